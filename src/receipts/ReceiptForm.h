#pragma once
// The base of the receipt forms: one banded layout on the receipt paper of the settings, with
// labels the caller fills by name, query parameters the caller sets, and the query rows of
// the form's detail lines. A form lives for one printout: created, filled, printed, freed.
//
// Settings ([Receipt] of the program's ini file, falling back to [Report] for the last three):
//   Paper      "80mm" (roll, default) or "A4"
//   Printer    the receipt printer; empty = the system's default printer
//   Output     "printer" (default) or "pdf": each printout becomes a new PDF file
//   PdfFolder  folder of those files (default <program folder>/print)

#include "framework/report/Report.h"
#include "common/SharedQuery.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class ReceiptForm : public QObject
{
    Q_OBJECT
public:
    enum class Paper { Roll80, A4 };
    static Paper paperSetting();
    static QString settingsSection() { return QStringLiteral("Receipt"); }

    ~ReceiptForm() override;

    Report *const qrpReport;

    // The form's caption ("영수증(요금정산)").
    QString caption() const { return m_caption; }
    Paper paper() const { return m_paper; }

    // Labels of every band by name. Setting a label the form does not have is ignored.
    ReportLabel *label(const QString &name) const;
    void setLabelText(const QString &name, const QString &text);
    QString labelText(const QString &name) const;
    // The signature picture `qriSign` (empty or unreadable data: no picture).
    void setSignImage(const QByteArray &image);
    bool hasSignImage() const;

    // Query parameters of the detail lines, by name.
    void setParam(const QString &name, const QString &value);
    QString param(const QString &name) const { return m_params.value(name); }
    const common::Params &params() const { return m_params; }

    // Reads the detail lines and lays out the pages; false (lastError) when the query failed.
    bool prepare();
    // Prepares when needed and prints to the receipt printer or a new PDF file.
    bool print();
    QString lastError() const { return m_lastError; }
    QString lastOutputFile() const { return qrpReport->lastOutputFile(); }
    // The detail lines of the last preparation (columns ITEM, CNT, NET_AMT, SALE_AMT).
    const ReportTable &rows() const { return qrpReport->data(); }

protected:
    ReceiptForm(const QString &name, const QString &caption, QObject *parent);

    // The detail lines. Columns ITEM, CNT, NET_AMT, SALE_AMT as printed texts; a line with
    // only ITEM is a section line over the whole width. Default: none.
    virtual bool loadRows(ReportTable &rows, QString *error);
    // Items printed on the grey band.
    virtual QStringList shadedItems() const { return {}; }

    // --- layout ---------------------------------------------------------------------------
    qreal width() const { return qrpReport->contentWidth(); }
    qreal lineHeight() const { return 4.6 * m_scale; }
    QFont font(qreal points, bool bold = false) const;
    ReportLabel &addText(ReportBand::Kind band, const QString &name, const QRectF &rect,
                         const QString &text, qreal points = 8.5, bool bold = false,
                         Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    void addRule(ReportBand::Kind band, qreal top, Qt::PenStyle style = Qt::SolidLine);
    // A summary line "caption value" (the value label named `name`); returns the next top.
    qreal addField(qreal top, qreal captionWidth, const QString &caption, const QString &name,
                   qreal captionPoints = 8, qreal valuePoints = 8.5);
    // The caption and the signature picture `qriSign` (three lines high); returns the next top.
    qreal addSignature(qreal top, qreal captionWidth, const QString &caption,
                       qreal captionPoints = 8);

    // Title band: company, heading `qrlTitle`, copy label `qrlSup`, the visit fields
    // (`qrlComeDate`, `qrlComeName`, `qrlComeCourse`, `qrlComeTime`, `qrlLockerNo`).
    void buildHeader(const QString &heading, bool visitFields = true);
    // Column captions and the detail line (`qdtItem`, `qdtCnt`, `qdtNetAmt`, `qdtSaleAmt`).
    void buildDetail(const QString &itemCaption);
    // A two-column detail line (`qdtItem`, `qdtSaleAmt`) without captions.
    void buildTextDetail();
    // The card block of the receipts (summary band) from `top`; returns the next top.
    qreal buildCardBlock(qreal top);
    // The representative line `qrlCEO` and the print time; returns the next top.
    qreal buildFooter(qreal top);
    // Height of the summary band once everything is in it.
    void setSummaryHeight(qreal height);

private:
    bool beforeDetailRow(ReportBand &detail, const ReportRow &row);

    QString m_caption;
    Paper m_paper;
    qreal m_scale = 1.0;
    common::Params m_params;
    QString m_lastError;
    QList<QPair<QString, QRectF>> m_detailRects; // the detail labels as laid out
};

// Card numbers never print beyond their first 12 characters: those, then "****".
QString receiptCardNo(const QString &cardNo);
// Identification numbers print with their last four characters as "****".
QString receiptIdNo(const QString &idNo);
// "FM9,999,999,999": thousands separators, 0 printed as "0" (money::format, exactly).
QString receiptAmount(qint64 amount);
