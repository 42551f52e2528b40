/*
 * Saves the rows of a TRealGrid to an .xls file through XlsWriter, and runs the Excel button
 * around that. ExportGridToExcel checks for an open result and gets a file name, from a dialog or
 * a test hook. It forces the .xls suffix, asks before overwriting, loads any pending rows and
 * writes the file. It then puts the grid's current cell back. Grid updates are off while writing,
 * and a failed write removes the file and shows an error. RunExcelExport adds the wait cursor and
 * offers to open the file, through the desktop service or the open hook.
 */
#include "framework/excel/ExcelExport.h"

#include "framework/FormHelpers.h"

#include "framework/excel/XlsWriter.h"
#include "framework/grid/RealGrid.h"

#include "shell/MessageBoxes.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace {

// Both hooks are function-local statics set through ExcelSeam; while they are empty, the real
// dialog and desktop service are used.
std::function<QString(const QString &)> &fileNameHook()
{
    static std::function<QString(const QString &)> hook;
    return hook;
}

std::function<void(const QString &)> &openHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

void status(const ExcelExportContext &c, const QString &text)
{
    if (c.setStatus)
        c.setStatus(text);
}

// "a.XLS" stays as it is, "a" and "a." become "a.xls", and "a.csv" becomes "a.xls" because the
// last suffix is replaced.
QString withXls(const QString &name)
{
    const QFileInfo fi(name);
    const QString suffix = fi.suffix();
    if (suffix.toLower() == QLatin1String("xls"))
        return name;
    if (suffix.isEmpty())
        return name.endsWith(QLatin1Char('.')) ? name + QStringLiteral("xls")
                                               : name + QStringLiteral(".xls");
    return name.left(name.size() - suffix.size()) + QStringLiteral("xls");
}

// The value of a text that passed the number rule (an optional "-" and digits).
double digitsValue(const QString &text)
{
    if (text.size() > 15)
        return text.toDouble();
    qint64 v = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    for (qsizetype i = negative ? 1 : 0; i < text.size(); ++i)
        v = v * 10 + (text.at(i).unicode() - '0');
    return double(negative ? -v : v);
}

bool writeGrid(const ExcelExportContext &c, QFile &file)
{
    TRealGrid *grid = c.grid;
    XlsWriter w(&file);
    w.begin();
    w.writeText(0, 0, c.caption);
    const QList<int> columns = grid->visibleColumns();
    for (int i = 0; i < columns.size(); ++i)
        w.writeText(2, i, grid->columnTitle(columns.at(i)));
    const int rows = grid->rowCount();
    // The caption is at row 0, the titles at row 2 and the data from row 3, so the last data row
    // is rows + 2 and must not pass kMaxRow. A longer grid makes the export fail after the titles
    // are buffered.
    if (rows + 3 > XlsWriter::kMaxRow + 1)
        return false;
    // Per-column flags are read once here, so the row loop does not look up each column's settings
    // again.
    QList<bool> right;
    QList<bool> pick;
    for (int col : columns) {
        right.append(grid->column(col).alignment & Qt::AlignRight);
        pick.append(grid->column(col).kind == TRealColumn::PickList);
    }
    // The loop stops early once the writer reports a failed write or a bad position.
    for (int r = 0; r < rows && w.ok(); ++r) {
        // Cells are read in place: copying 100,000 rows of texts costs more than writing them.
        const QStringList &values = grid->rowValues(r);
        for (int i = 0; i < columns.size(); ++i) {
            // The stored value, or the shown entry of a pick list.
            const int col = columns.at(i);
            QString shown;
            if (pick.at(i))
                shown = grid->displayText(r, col);
            // A pick-list cell exports its shown entry. Other cells export the stored value, or
            // the display text when the row holds fewer values than the column index.
            const QString &text = pick.at(i) ? shown
                                  : col < values.size() ? values.at(col) : shown;
            // Only right-aligned columns whose text is an optional '-' followed by digits become
            // number cells; "1,234" or "12.5" stay text.
            if (right.at(i) && XlsWriter::isNumberText(text))
                w.writeNumber(r + 3, i, digitsValue(text));
            else
                w.writeText(r + 3, i, text);
        }
    }
    w.end();
    return w.ok();
}

} // namespace

QString ExportGridToExcel(const ExcelExportContext &c)
{
    if (!c.grid || !c.grid->isActive()) {
        status(c, QStringLiteral("조회 결과가 없습니다. 조회를 먼저 하십시오."));
        return {};
    }
    QString name;
    if (fileNameHook()) {
        name = fileNameHook()(c.programId);
    } else {
        name = QFileDialog::getSaveFileName(c.parent, QString(), c.programId,
                                            QStringLiteral("Excel 파일(*.xls) (*.xls)"));
    }
    if (name.isEmpty()) {
        status(c, QStringLiteral("저장할 파일 이름을 지정하지 않았습니다."));
        return {};
    }
    name = withXls(name);
    // Declining the overwrite question ends the export quietly, with no status message.
    if (QFileInfo::exists(name)
        && !AskYesNo(QStringLiteral("이미 존재하는 파일입니다.\r새 내용으로 덮어쓸까요?")))
        return {};

    TRealGrid *grid = c.grid;
    // Rows still pending are loaded first, because the writer reads only loaded rows.
    grid->fetchAll();
    const int row = grid->currentRow();
    const int col = grid->currentColumn();
    grid->setUpdatesEnabled(false);
    bool ok = false;
    {
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            ok = writeGrid(c, file);
            file.close();
            // close flushes the file, so an error reported at close also counts as a failed
            // export.
            ok = ok && file.error() == QFileDevice::NoError;
        }
    }
    // The current cell saved before writing is put back, if there was one.
    if (row >= 0)
        grid->setCurrentCell(row, col);
    grid->setUpdatesEnabled(true);
    if (!ok) {
        QFile::remove(name);   // nothing half-written stays
        ShowError(QStringLiteral("Excel 파일로 저장할 수 없습니다."));
        return {};
    }
    return name;
}

QString RunExcelExport(const ExcelExportContext &c)
{
    WaitCursor wait;
    const QString name = ExportGridToExcel(c);
    if (name.isEmpty())
        return {};
    if (AskYesNo(QStringLiteral("저장한 파일(") + QFileInfo(name).fileName()
                 + QStringLiteral(")을 Excel로 불러올까요?"))) {
        // The hook, when set, replaces the desktop service entirely.
        if (openHook())
            openHook()(name);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(name));
    }
    return name;
}

namespace ExcelSeam {

void setFileNameHook(std::function<QString(const QString &)> hook)
{
    fileNameHook() = std::move(hook);
}

void setOpenHook(std::function<void(const QString &)> hook)
{
    openHook() = std::move(hook);
}

// Empties both hooks, which brings back the dialog and the desktop service.
void clear()
{
    fileNameHook() = nullptr;
    openHook() = nullptr;
}

} // namespace ExcelSeam
