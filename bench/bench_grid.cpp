// The result grid and its Excel export.
// 1. Time until the first rows of a result are on screen: 100,000 rows against 1,000 rows.
//    The grid reads the first packet of 100 rows and paints; the rest follows later, so the
//    figure should not grow with the result (goal <= 1.5x).
// 2. Exporting a grid to .xls against writing the same bytes with a plain buffered file write
//    (goal <= 3x). The file format addresses rows with 16 bits, so one export holds at most
//    65,533 result rows: the export measured is 65,000 rows.
#include "framework/excel/ExcelExport.h"
#include "framework/grid/RealGrid.h"

#include "BenchRatio.h"
#include "shell/MessageBoxes.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_grid";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
}

const QStringList kFields{QStringLiteral("SALE_DATE"), QStringLiteral("LOCKER_NO"),
                          QStringLiteral("COME_NAME"), QStringLiteral("CHARGE_GUBUN_NAME"),
                          QStringLiteral("PAY_AMT")};

const QList<QStringList> &result(int rows)
{
    static QHash<int, QList<QStringList>> cache;
    auto it = cache.find(rows);
    if (it == cache.end()) {
        QList<QStringList> data;
        data.reserve(rows);
        for (int i = 0; i < rows; ++i)
            data.append({QStringLiteral("20240105"), QString::number(100 + i % 900),
                         QStringLiteral("내장객%1").arg(i), QStringLiteral("정회원"),
                         QString::number(150000 + i)});
        it = cache.insert(rows, data);
    }
    return *it;
}

TRealGrid::RowSource sourceOf(const QList<QStringList> &data)
{
    auto next = std::make_shared<int>(0);
    return [&data, next](QStringList &row) {
        if (*next >= data.size())
            return false;
        row = data.at((*next)++);
        return true;
    };
}

void setUpColumns(TRealGrid &grid)
{
    grid.addColumn(TRealColumn("SALE_DATE", "영업일자").mask("9999-99-99;0; "));
    grid.addColumn(TRealColumn("LOCKER_NO", "락카번호", 60).center());
    grid.addColumn(TRealColumn("COME_NAME", "내장객명", 100));
    grid.addColumn(TRealColumn("CHARGE_GUBUN_NAME", "요금구분"));
    grid.addColumn(TRealColumn("PAY_AMT", "금액").right().numberFormat("#,##0").sumFooter());
    grid.setFooterVisible(true);
}

void BM_FirstRowsVisible(benchmark::State &state)
{
    ensureApplication();
    const QList<QStringList> &data = result(int(state.range(0)));
    TRealGrid grid;
    grid.setReadOnly(true);
    grid.setBackgroundFetch(false);
    setUpColumns(grid);
    grid.resize(1000, 600);
    grid.show();
    for (auto _ : state) {
        grid.fill(kFields, sourceOf(data));
        grid.repaint();
        benchmark::DoNotOptimize(grid.rowCount());
    }
    state.counters["shown"] = grid.rowCount();
}

void BM_ExportGrid(benchmark::State &state)
{
    ensureApplication();
    MessageSeam::script();
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("export.xls"));
    const QList<QStringList> &data = result(int(state.range(0)));
    TRealGrid grid;
    setUpColumns(grid);
    grid.fill(kFields, sourceOf(data));
    grid.fetchAll();
    ExcelSeam::setFileNameHook([&](const QString &) { return name; });
    ExcelExportContext c;
    c.grid = &grid;
    c.caption = QStringLiteral("내장객 조회");
    for (auto _ : state) {
        QFile::remove(name);
        benchmark::DoNotOptimize(ExportGridToExcel(c));
    }
    state.counters["bytes"] = double(QFileInfo(name).size());
    ExcelSeam::clear();
}

// The baseline: the bytes of the same export written with a plain buffered file write.
void BM_PlainWrite(benchmark::State &state)
{
    ensureApplication();
    MessageSeam::script();
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("export.xls"));
    const QString copy = dir.filePath(QStringLiteral("plain.xls"));
    {
        TRealGrid grid;
        setUpColumns(grid);
        grid.fill(kFields, sourceOf(result(int(state.range(0)))));
        grid.fetchAll();
        ExcelSeam::setFileNameHook([&](const QString &) { return name; });
        ExcelExportContext c;
        c.grid = &grid;
        ExportGridToExcel(c);
        ExcelSeam::clear();
    }
    QFile in(name);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    for (auto _ : state) {
        QFile::remove(copy);   // a new file each time, as the export makes
        QFile out(copy);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (qsizetype at = 0; at < bytes.size(); at += 1 << 16)
            out.write(bytes.constData() + at, qMin<qsizetype>(1 << 16, bytes.size() - at));
        out.close();
    }
    state.counters["bytes"] = double(bytes.size());
}

} // namespace

BENCHMARK(BM_FirstRowsVisible)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportGrid)->Arg(65000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Arg(65000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchratio::run(argc, argv,
                           {{"BM_FirstRowsVisible/100000", "BM_FirstRowsVisible/1000", 1.5},
                            {"BM_ExportGrid/65000", "BM_PlainWrite/65000", 3.0}});
}
