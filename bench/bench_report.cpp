// Preparing a printed list: the cost of laying out the pages of a 1,000-row report against a
// 100-row one (the preparation runs once before every print to count the pages). The ratio
// is the figure to read: ten times the rows may cost at most ten times the time (goal <= 10x:
// the layout grows no faster than its rows).
#include "BenchRatio.h"
#include "framework/TfrmHZP010.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_report";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
}

ReportTable rows(int count)
{
    ReportTable t;
    t.columns = {QStringLiteral("COURSE"), QStringLiteral("TEE_TIME"), QStringLiteral("LOCKER_NO"),
                 QStringLiteral("COME_NAME"), QStringLiteral("SALE_TOT_AMT"),
                 QStringLiteral("PAY_ENTR_AMT"), QStringLiteral("PAY_YN")};
    t.rows.reserve(count);
    for (int i = 0; i < count; ++i)
        t.rows << QStringList{QStringLiteral("IN"), QStringLiteral("07:%1").arg(i % 60, 2, 10,
                                                                                QLatin1Char('0')),
                              QString::number(100 + i), QStringLiteral("내장객%1").arg(i),
                              QString::number(150000 + i), QString::number(120000 + i),
                              QStringLiteral("Y")};
    return t;
}

void BM_PrepareReport(benchmark::State &state)
{
    ensureApplication();
    const ReportTable data = rows(int(state.range(0)));
    TfrmHZP010 layout(QStringLiteral("frmHAP071"));
    layout.setColumns({{QStringLiteral("코스"), QStringLiteral("COURSE"), 10},
                       {QStringLiteral("티업\n시간"), QStringLiteral("TEE_TIME"), 10},
                       {QStringLiteral("락카번호"), QStringLiteral("LOCKER_NO"), 10},
                       {QStringLiteral("내장객명"), QStringLiteral("COME_NAME"), 20},
                       {QStringLiteral("매출총액"), QStringLiteral("SALE_TOT_AMT"), 15,
                        Qt::AlignRight, QString(), QStringLiteral("#,##0"), true},
                       {QStringLiteral("입장금액"), QStringLiteral("PAY_ENTR_AMT"), 15,
                        Qt::AlignRight, QString(), QStringLiteral("#,##0"), true},
                       {QStringLiteral("입금\n여부"), QStringLiteral("PAY_YN"), 8}},
                      QStringLiteral("계"));
    int pages = 0;
    for (auto _ : state) {
        layout.setData(data);
        pages = layout.prepare();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_PrepareReport)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchratio::run(argc, argv,
                           {{"BM_PrepareReport/1000", "BM_PrepareReport/100", 10.0}});
}
