/*
 * Builds the base receipt layout. It picks A4 or roll paper from the settings, sets page size,
 * margins and a scale for fonts and line height, and exposes helpers that subclasses use to stack
 * labels into the title, column header, detail and summary bands, accumulating a top coordinate as
 * they go. prepare() fills the four detail columns through the virtual loadRows, masks the card
 * number and lays out the pages. print() prepares, names the document and prints. A detail hook
 * restores the laid-out label rectangles on each row, then widens section lines and shades listed
 * items.
 */
#include "receipts/ReceiptForm.h"

#include "core/Globals.h"
#include "core/Money.h"
#include "framework/report/ReportFont.h"
#include "framework/report/ReportSettings.h"

#include <QImage>
#include <QLocale>

namespace {

// Background of detail rows whose item is listed by shadedItems().
const QColor kShade(175, 175, 175);

// Detail label names in column order, matching the fields ITEM, CNT, NET_AMT and SALE_AMT bound in
// buildDetail.
const char *const kDetailLabels[] = {"qdtItem", "qdtCnt", "qdtNetAmt", "qdtSaleAmt"};

} // namespace

ReceiptForm::Paper ReceiptForm::paperSetting()
{
    // Anything but "A4" in any case, including an empty setting, selects roll paper. For example,
    // " a4 " trims and compares equal, so it gives A4.
    const QString paper = ReportSettings::value(settingsSection(), QStringLiteral("Paper"))
                              .trimmed();
    return paper.compare(QStringLiteral("A4"), Qt::CaseInsensitive) == 0 ? Paper::A4
                                                                          : Paper::Roll80;
}

ReceiptForm::ReceiptForm(const QString &name, const QString &caption, QObject *parent)
    : QObject(parent)
    , qrpReport(new Report(this))
    , m_caption(caption)
    , m_paper(paperSetting())
{
    setObjectName(name);
    qrpReport->setOutputSection(settingsSection());
    if (m_paper == Paper::A4) {
        // A receipt-sized column in the middle of the sheet, a little larger.
        qrpReport->setPageSize(QPageSize::A4);
        // The scale multiplies font points and lineHeight. On A4 a line is 4.6 × 1.15 = 5.29
        // instead of 4.6.
        qrpReport->setMargins(QMarginsF(45, 15, 45, 15));
        m_scale = 1.15;
    } else {
        // Roll paper: 80 mm wide, 72 mm printable; as long as the receipt.
        qrpReport->setPageSize(QSizeF(80, 0));
        qrpReport->setMargins(QMarginsF(4, 4, 4, 6));
        m_scale = 1.0;
    }
    qrpReport->setDetailHook([this](ReportBand &detail, const ReportRow &row) {
        return beforeDetailRow(detail, row);
    });
}

ReceiptForm::~ReceiptForm() = default;

ReportLabel *ReceiptForm::label(const QString &name) const
{
    return qrpReport->label(name);
}

void ReceiptForm::setLabelText(const QString &name, const QString &text)
{
    qrpReport->setText(name, text);
}

QString ReceiptForm::labelText(const QString &name) const
{
    return qrpReport->text(name);
}

void ReceiptForm::setSignImage(const QByteArray &image)
{
    // Forms that never called addSignature have no qriSign label, so the picture is dropped.
    ReportLabel *sign = label(QStringLiteral("qriSign"));
    if (!sign)
        return;
    // Unreadable data also gives a null image, which hasSignImage reports as no picture.
    sign->image = image.isEmpty() ? QImage() : QImage::fromData(image);
}

bool ReceiptForm::hasSignImage() const
{
    const ReportLabel *sign = label(QStringLiteral("qriSign"));
    return sign && !sign->image.isNull();
}

void ReceiptForm::setParam(const QString &name, const QString &value)
{
    m_params.insert(name, value);
}

// The default form has no detail lines, yet prepare still succeeds.
bool ReceiptForm::loadRows(ReportTable &, QString *)
{
    return true;
}

bool ReceiptForm::prepare()
{
    m_lastError.clear();
    ReportTable table;
    // The columns are fixed before loadRows, so subclasses fill rows against these four names.
    table.columns = {QStringLiteral("ITEM"), QStringLiteral("CNT"), QStringLiteral("NET_AMT"),
                     QStringLiteral("SALE_AMT")};
    QString error;
    if (!loadRows(table, &error)) {
        // A failing loadRows without its own message gets a generic one. The report keeps its
        // earlier data because setData is not reached.
        m_lastError = error.isEmpty() ? tr("영수증 자료를 읽지 못했습니다.") : error;
        return false;
    }
    // Whoever filled the card number, no more than its first 12 characters are printed.
    if (ReportLabel *card = label(QStringLiteral("qrlCardNo")))
        card->text = receiptCardNo(card->text);
    qrpReport->setData(table);
    qrpReport->prepare();
    return true;
}

bool ReceiptForm::print()
{
    if (!prepare())
        return false;
    const QString copy = labelText(QStringLiteral("qrlSup")).trimmed();
    // The name drops the first three characters of the object name and appends the copy label. For
    // example, "frmABC" with copy "X" becomes "ABC_X"; with no copy label it is just "ABC".
    qrpReport->setDocumentName(objectName().mid(3)
                               + (copy.isEmpty() ? QString() : QLatin1Char('_') + copy));
    if (!qrpReport->print()) {
        m_lastError = qrpReport->lastError();
        return false;
    }
    return true;
}

bool ReceiptForm::beforeDetailRow(ReportBand &detail, const ReportRow &row)
{
    // The first row records every detail rectangle as laid out. Each row then restores them,
    // because widening qdtItem for a section line changes its rect in place and would otherwise
    // carry over to the ordinary rows after it.
    if (m_detailRects.isEmpty()) {
        for (const ReportLabel &l : std::as_const(detail.labels))
            m_detailRects.append({l.name, l.rect});
    }
    for (ReportLabel &l : detail.labels) {
        for (const auto &r : std::as_const(m_detailRects)) {
            if (r.first == l.name)
                l.rect = r.second;
        }
    }
    const QString item = row.value(QStringLiteral("ITEM"));
    // A section line is one where CNT, NET_AMT and SALE_AMT are all empty.
    const bool section = row.value(QStringLiteral("CNT")).isEmpty()
                         && row.value(QStringLiteral("NET_AMT")).isEmpty()
                         && row.value(QStringLiteral("SALE_AMT")).isEmpty();
    if (section) {
        // Widened from its left edge to the right edge of the content area.
        if (ReportLabel *l = detail.label(QStringLiteral("qdtItem")))
            l->rect.setWidth(width() - l->rect.left());
    }
    // The background is set on every row, so a shaded row's grey does not carry over to the next
    // row. Items are compared after trimming.
    detail.background = shadedItems().contains(item.trimmed()) ? kShade : QColor();
    return true;
}

QFont ReceiptForm::font(qreal points, bool bold) const
{
    // Points are scaled with the paper: 8.5 points becomes 9.775 on A4.
    return mappedFont(QStringLiteral("굴림"), points * m_scale, bold);
}

ReportLabel &ReceiptForm::addText(ReportBand::Kind band, const QString &name, const QRectF &rect,
                                  const QString &text, qreal points, bool bold,
                                  Qt::Alignment alignment)
{
    ReportLabel l;
    l.name = name;
    l.rect = rect;
    l.text = text;
    l.font = font(points, bold);
    l.alignment = alignment;
    // Every text label shrinks its font to fit its rectangle rather than overflowing.
    l.shrinkToFit = true;
    return qrpReport->band(band).add(l);
}

void ReceiptForm::addRule(ReportBand::Kind band, qreal top, Qt::PenStyle style)
{
    ReportLabel l;
    l.kind = ReportLabel::Line;
    // The rule spans the full content width, 0.6 high, drawn with a 0.25 pen.
    l.rect = QRectF(0, top, width(), 0.6);
    l.frameWidth = 0.25;
    l.lineStyle = style;
    qrpReport->band(band).add(l);
}

void ReceiptForm::buildHeader(const QString &heading, bool visitFields)
{
    const qreal w = width();
    const qreal lh = lineHeight();
    // An empty company setting falls back to SiteName.
    const QString company = ReportSettings::company().isEmpty() ? SiteName
                                                                 : ReportSettings::company();
    qreal y = 0;
    addText(ReportBand::Title, QStringLiteral("qrlCompany"), QRectF(0, y, w, lh * 1.3), company,
            10, true, Qt::AlignCenter);
    y += lh * 1.3;
    addText(ReportBand::Title, QStringLiteral("qrlTitle"), QRectF(0, y, w, lh * 1.6), heading,
            12.5, true, Qt::AlignCenter);
    y += lh * 1.7;
    addText(ReportBand::Title, QStringLiteral("qrlSup"), QRectF(w * 0.6, y, w * 0.4, lh),
            QString(), 8.5, true, Qt::AlignRight | Qt::AlignVCenter);
    y += lh;
    addRule(ReportBand::Title, y);
    y += 1.2;
    if (visitFields) {
        // Each visit column is 20% caption plus 30% value, so the second column starts at half
        // width.
        const qreal cap = w * 0.2;
        const qreal val = w * 0.3;
        struct Field
        {
            const char *caption;
            const char *name;
        };
        const Field fields[][2] = {
            {{"일    자 :", "qrlComeDate"}, {"락카번호 :", "qrlLockerNo"}},
            {{"성    명 :", "qrlComeName"}, {"코    스 :", "qrlComeCourse"}},
            {{"티업시간 :", "qrlComeTime"}, {nullptr, nullptr}},
        };
        for (const auto &row : fields) {
            for (int c = 0; c < 2; ++c) {
                // The third row's second slot is null, so tee time stands alone.
                if (!row[c].name)
                    continue;
                const qreal x = c * (cap + val);
                addText(ReportBand::Title, QString(), QRectF(x, y, cap, lh),
                        QString::fromUtf8(row[c].caption), 8);
                addText(ReportBand::Title, QString::fromLatin1(row[c].name),
                        QRectF(x + cap, y, val, lh), QString(), 8.5);
            }
            y += lh;
        }
        y += 0.6;
        addRule(ReportBand::Title, y);
        y += 1.2;
    }
    // The band height is the final top, so it grows with whatever was added above.
    qrpReport->band(ReportBand::Title).height = y;
}

void ReceiptForm::buildDetail(const QString &itemCaption)
{
    const qreal w = width();
    const qreal lh = lineHeight();
    // Column shares are item 40%, quantity 9%, unit price 23% and amount 28%. On a 72-wide roll
    // that gives 28.8, 6.48, 16.56 and 20.16.
    const qreal edges[] = {0, w * 0.40, w * 0.49, w * 0.72, w};
    const QString captions[] = {itemCaption, QStringLiteral("수량"), QStringLiteral("단가"),
                                QStringLiteral("금액")};
    for (int i = 0; i < 4; ++i) {
        const QRectF rect(edges[i], 0, edges[i + 1] - edges[i], lh);
        const Qt::Alignment align = i == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                           : Qt::AlignRight | Qt::AlignVCenter;
        addText(ReportBand::ColumnHeader, QString(), rect, captions[i], 8.5, true, align);
        // Detail labels reuse the caption rectangles, so values line up under their captions.
        addText(ReportBand::Detail, QString::fromLatin1(kDetailLabels[i]), rect, QString(), 8.5,
                false, align);
    }
    // A dashed rule sits just under the captions; the header band adds 1.2 below it.
    addRule(ReportBand::ColumnHeader, lh + 0.2, Qt::DashLine);
    qrpReport->band(ReportBand::ColumnHeader).height = lh + 1.2;
    ReportBand &detail = qrpReport->band(ReportBand::Detail);
    detail.height = lh;
    const QString fields[] = {QStringLiteral("ITEM"), QStringLiteral("CNT"),
                              QStringLiteral("NET_AMT"), QStringLiteral("SALE_AMT")};
    // Fields are bound after the labels exist, looked up by the names added just above.
    for (int i = 0; i < 4; ++i)
        detail.label(QString::fromLatin1(kDetailLabels[i]))->field = fields[i];
}

void ReceiptForm::buildTextDetail()
{
    const qreal w = width();
    const qreal lh = lineHeight();
    // Item 42% left-aligned, value 58% right-aligned, with no column header band.
    ReportLabel &item = addText(ReportBand::Detail, QStringLiteral("qdtItem"),
                                QRectF(0, 0, w * 0.42, lh), QString(), 8.5);
    item.field = QStringLiteral("ITEM");
    ReportLabel &value = addText(ReportBand::Detail, QStringLiteral("qdtSaleAmt"),
                                 QRectF(w * 0.42, 0, w * 0.58, lh), QString(), 8.5, false,
                                 Qt::AlignRight | Qt::AlignVCenter);
    value.field = QStringLiteral("SALE_AMT");
    qrpReport->band(ReportBand::Detail).height = lh;
}

qreal ReceiptForm::addField(qreal top, qreal captionWidth, const QString &caption,
                            const QString &name, qreal captionPoints, qreal valuePoints)
{
    const qreal lh = lineHeight();
    addText(ReportBand::Summary, QString(), QRectF(0, top, captionWidth, lh), caption,
            captionPoints);
    addText(ReportBand::Summary, name, QRectF(captionWidth, top, width() - captionWidth, lh),
            QString(), valuePoints);
    return top + lh;
}

qreal ReceiptForm::addSignature(qreal top, qreal captionWidth, const QString &caption,
                                qreal captionPoints)
{
    const qreal lh = lineHeight();
    addText(ReportBand::Summary, QString(), QRectF(0, top, captionWidth, lh), caption,
            captionPoints);
    ReportLabel sign;
    sign.name = QStringLiteral("qriSign");
    sign.kind = ReportLabel::Image;
    // The picture is half the width and three lines tall; 0.6 extra is left below before the next
    // line.
    sign.rect = QRectF(captionWidth, top, width() * 0.5, lh * 3);
    qrpReport->band(ReportBand::Summary).add(sign);
    return top + lh * 3 + 0.6;
}

qreal ReceiptForm::buildCardBlock(qreal top)
{
    const qreal w = width();
    const qreal lh = lineHeight();
    const qreal cap = w * 0.2;
    qreal y = top;
    addRule(ReportBand::Summary, y);
    y += 1.2;
    // The lambda captures y by reference, so each half-line pair advances the same top as the
    // addField calls.
    auto half = [&](const QString &c1, const QString &n1, const QString &c2, const QString &n2) {
        addText(ReportBand::Summary, QString(), QRectF(0, y, cap, lh), c1, 8);
        addText(ReportBand::Summary, n1, QRectF(cap, y, w / 2 - cap, lh), QString(), 8.5);
        addText(ReportBand::Summary, QString(), QRectF(w / 2, y, cap, lh), c2, 8);
        addText(ReportBand::Summary, n2, QRectF(w / 2 + cap, y, w / 2 - cap, lh), QString(), 8.5,
                false, Qt::AlignRight | Qt::AlignVCenter);
        y += lh;
    };
    y = addField(y, cap, QStringLiteral("카 드 사 :"), QStringLiteral("qrlCardCompanyName"));
    y = addField(y, cap, QStringLiteral("가맹번호 :"), QStringLiteral("qrlCardJoinNo"));
    y = addField(y, cap, QStringLiteral("카드번호 :"), QStringLiteral("qrlCardNo"));
    half(QStringLiteral("승인번호 :"), QStringLiteral("qrlAgreeNo"), QStringLiteral("유효기간 :"),
         QStringLiteral("qrlValidThru"));
    half(QStringLiteral("할부개월:"), QStringLiteral("qrlHalbu"), QStringLiteral("승인금액:"),
         QStringLiteral("qrlAgreeAmt"));
    return addSignature(y, cap, QStringLiteral("서    명 :"));
}

qreal ReceiptForm::buildFooter(qreal top)
{
    const qreal cap = width() * 0.2;
    qreal y = top;
    addRule(ReportBand::Summary, y);
    y += 1.2;
    y = addField(y, cap, QStringLiteral("대표이사 :"), QStringLiteral("qrlCEO"));
    // The text is fixed at layout time from ReceiptRemark, set right after its label exists.
    setLabelText(QStringLiteral("qrlCEO"), ReceiptRemark);
    y = addField(y, cap, QStringLiteral("출력일시 :"), QStringLiteral("qrlPrintTime"), 8, 8);
    ReportLabel *time = label(QStringLiteral("qrlPrintTime"));
    // The report fills this label with the print date and time in the given format.
    time->system = ReportLabel::PrintDateTime;
    time->dateFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    return y;
}

void ReceiptForm::setSummaryHeight(qreal height)
{
    qrpReport->band(ReportBand::Summary).height = height;
}

QString receiptCardNo(const QString &cardNo)
{
    const QString trimmed = cardNo.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // At most 12 characters are kept. A number of 12 or fewer keeps all its characters and still
    // gets "****".
    return trimmed.left(12) + QStringLiteral("****");
}

QString receiptIdNo(const QString &idNo)
{
    const QString trimmed = idNo.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // For example, "1234567890" prints as "123456****". Four characters or fewer print as "****"
    // alone, because the kept length is clamped at zero.
    return trimmed.left(qMax<qsizetype>(0, trimmed.size() - 4)) + QStringLiteral("****");
}

QString receiptAmount(qint64 amount)
{
    return money::format(amount);
}
