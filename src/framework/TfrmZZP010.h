#pragma once
#include "framework/report/Report.h"

#include <QObject>

// Printed report layout of the framework: A4 portrait, a title band printed on the first
// page (the caption `qrlTitle` over the filled box `qrsTitle` and its shadow `qrsTitleShadow`,
// the condition line `qrlCondition`) and a page footer on every page, the last one too
// ("Date :" `qrlDate`, `qrlPageCurrent` "/" `qrlPageTotal`, `qrlProgramID`, the disabled logo
// `qriLogo`, the operator's names `qrlCompany` and `qrlCompanyEng` from ReportSettings).
// Not a window: a layout the caller fills, prepares and sends to the printer, the preview or
// a PDF file. An empty result still prints one page.
//
// A layout class passes its component name ("frmHAP071"); `qrlProgramID` shows it from the
// fourth character on ("HAP071").
class TfrmZZP010 : public QObject
{
    Q_OBJECT
public:
    explicit TfrmZZP010(const QString &name = QStringLiteral("frmZZP010"),
                        QObject *parent = nullptr);
    ~TfrmZZP010() override;

    // The report object (prepare, print, preview).
    Report *const qrpReport;

    // Labels of every band by name (`qrlTitle`, `qrlCondition`, ...).
    ReportLabel *label(const QString &name) const;
    void setLabelText(const QString &name, const QString &text);
    QString labelText(const QString &name) const;

    // The rows of the detail band (`cdsQuery`).
    void setData(const ReportTable &table);
    void setRowSource(const QStringList &columns, const ReportRowSource &source);

    // Prepares the pages once and writes their number into `qrlPageTotal`.
    int prepare();
    int pageCount() const { return qrpReport->pageCount(); }
    bool print();
    bool preview(QWidget *parent = nullptr);
    bool exportPdf(const QString &path);
    // The PDF written by the last print or preview when output goes to PDF files.
    QString lastOutputFile() const { return qrpReport->lastOutputFile(); }

    QString programId() const { return objectName().mid(3); }

    // Destroyed on close.
    void FormClose();

protected:
    TfrmZZP010(const QString &name, QPageLayout::Orientation orientation, QObject *parent);

    // Before preparing and printing; empty here.
    virtual void qrpReportBeforePrint() {}

    // Width between the margins, mm.
    qreal contentWidth() const { return qrpReport->contentWidth(); }
    ReportLabel &addLabel(ReportBand::Kind band, const QString &name, const QRectF &rect,
                          const QString &text, const QFont &font,
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

private:
    void FormCreate();
    void buildTitleBand();
    void buildPageFooter();
};
