#pragma once
// Export of a result grid to an .xls file, and the Excel button's whole action.

#include <QString>

#include <functional>

class TRealGrid;
class QWidget;

struct ExcelExportContext
{
    TRealGrid *grid = nullptr;
    QString caption;          // the screen caption, written at row 0, column 0
    QString programId;        // initial file name in the save dialog (status panel 0)
    QWidget *parent = nullptr;
    std::function<void(const QString &)> setStatus;   // the screen's SetStatusMessage
};

// The steps of the grid inquiry's export: no open result -> status "조회 결과가 없습니다. ...";
// save dialog (or the test hook); ".xls" enforced; overwrite question; records written (grid
// caption, visible column titles in display order at row 2, rows from row 3). Returns the
// file name written, or empty.
QString ExportGridToExcel(const ExcelExportContext &context);

// The Excel button: hourglass, ExportGridToExcel, then the question
// "저장한 파일(<name>)을 Excel로 불러올까요?" and on Yes the file opens in its associated program.
// Returns the file name written, or empty.
QString RunExcelExport(const ExcelExportContext &context);

// Test seam for the save dialog: while set, the hook gives the chosen file name (empty: the
// user chose none) instead of a dialog. The hook receives the initial name.
namespace ExcelSeam {
void setFileNameHook(std::function<QString(const QString &initialName)> hook);
void clear();
// Test seam for opening the file; while set, called instead of the desktop service.
void setOpenHook(std::function<void(const QString &fileName)> hook);
} // namespace ExcelSeam
