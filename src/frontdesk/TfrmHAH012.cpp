/*
 * Lays out and fills a one-page locker ticket for a golfer: name, play date, course, tee-off time
 * and locker number on a single title band the size of the paper. The constructor builds the
 * report and its labels once. The setters only change the texts of named labels, formatting digit
 * strings along the way. print and exportPdf prepare the report again before output, so texts set
 * since the last run are included.
 */
#include "frontdesk/TfrmHAH012.h"

#include "framework/report/ReportFont.h"

namespace {

// The ticket was laid out in "굴림" and, for the locker number, "HY견고딕". mappedFont() maps
// them to the Korean fonts Debian ships (fonts-nanum): "굴림" -> NanumGothic, "HY견고딕" ->
// NanumGothic in its heaviest installed face (ExtraBold when fonts-nanum-extra is present,
// otherwise NanumGothic Bold).
QFont gulim(qreal points, bool bold = false)
{
    // A "굴림" face at the given point size, optionally bold, resolved through mappedFont.
    return mappedFont(QStringLiteral("굴림"), points, bold);
}

QFont heavy(qreal points)
{
    // The heavy face used for the locker number, always bold.
    return mappedFont(QStringLiteral("HY견고딕"), points, true);
}

// Builds one text label. Its default alignment is left and vertically centred.
ReportLabel text(const QString &name, const QRectF &rect, const QString &caption, const QFont &font,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    ReportLabel l;
    l.name = name;
    l.kind = ReportLabel::Text;
    l.rect = rect;
    l.text = caption;
    l.font = font;
    l.alignment = alignment;
    return l;
}

// A dashed rule 0.4 high, inset 3 on each side: it spans from 3 to width - 3.
ReportLabel dashedLine(const QString &name, qreal top, qreal width)
{
    ReportLabel l;
    l.name = name;
    l.kind = ReportLabel::Line;
    l.rect = QRectF(3, top, width - 6, 0.4);
    l.lineStyle = Qt::DashLine;
    l.frameWidth = 0.3;
    return l;
}

// Keeps only digit characters, so "12:30" becomes "1230". The date and time setters use this to
// decide which format applies.
QString digitsOnly(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c.isDigit())
            out += c;
    }
    return out;
}

}   // namespace

// The report is owned by this object, has no margins, and takes its output settings from
// settingsSection().
TfrmHAH012::TfrmHAH012(QObject *parent) : QObject(parent), qrpReport(new Report(this))
{
    setObjectName(QStringLiteral("frmHAH012"));
    qrpReport->setObjectName(QStringLiteral("qrpReport"));
    qrpReport->setPageSize(QSizeF(kPaperWidth, kPaperHeight));
    qrpReport->setMargins(QMarginsF(0, 0, 0, 0));
    qrpReport->setDocumentName(QStringLiteral("LockerTicket"));
    qrpReport->setOutputSection(settingsSection());
    buildLayout();
}

TfrmHAH012::~TfrmHAH012() = default;

void TfrmHAH012::buildLayout()
{
    const qreal w = kPaperWidth;
    ReportBand &band = qrpReport->band(ReportBand::Title);
    // Just short of the paper, so that rounding never starts a second page.
    band.height = kPaperHeight - 0.5;
    // Header.
    band.add(text(QStringLiteral("qrlComeName"), QRectF(3, 3, 48, 8), QString(), gulim(16, true)));
    band.add(text(QStringLiteral("qrlComeDate"), QRectF(50, 4, w - 53, 6), QString(), gulim(9),
                  Qt::AlignRight | Qt::AlignVCenter));
    // Body.
    band.add(
        text(QStringLiteral("qrlComeCourse"), QRectF(3, 14, w - 6, 8), QString(), gulim(16, true)));
    band.add(
        text(QStringLiteral("qrlComeTime"), QRectF(3, 23, w - 6, 8), QString(), gulim(16, true)));
    band.add(text(QStringLiteral("qrlLockerCaption"), QRectF(3, 33, 40, 5),
                  QStringLiteral("LOCKER No."), gulim(9)));
    // shrinkToFit lets a long sex, block and number text still fit the full paper width at 43
    // points.
    ReportLabel &number = band.add(text(QStringLiteral("qrlLockerNo"), QRectF(0, 38, w, 18),
                                        QString(), heavy(43), Qt::AlignCenter));
    number.shrinkToFit = true;
    band.add(dashedLine(QStringLiteral("qrsLine1"), 59, w));
    band.add(text(QStringLiteral("qrlNotice1"), QRectF(3, 61, w - 6, 6),
                  QStringLiteral("*CLOSE / OPEN : 비밀번호 4자리 입력+OK"), gulim(9)));
    band.add(dashedLine(QStringLiteral("qrsLine2"), 68.5, w));
    band.add(text(QStringLiteral("qrlNotice2"), QRectF(3, 70, w - 6, 6),
                  QStringLiteral("귀중품은 프론트에 맡겨주세요"), gulim(9)));
    ReportLabel logo;
    logo.name = QStringLiteral("qrImgLOGO");
    logo.kind = ReportLabel::Image;
    // Centred horizontally: the 36-wide logo starts at (w - 36) / 2.
    logo.rect = QRectF((w - 36) / 2, 77.5, 36, 12);
    band.add(logo);
}

void TfrmHAH012::setText(const QString &name, const QString &value)
{
    qrpReport->setText(name, value);
}

ReportLabel *TfrmHAH012::label(const QString &name) const
{
    return qrpReport->label(name);
}

QString TfrmHAH012::labelText(const QString &name) const
{
    return qrpReport->text(name);
}

void TfrmHAH012::setComeName(const QString &name)
{
    // Appends " 님" to the name.
    setText(QStringLiteral("qrlComeName"), name + QStringLiteral(" 님"));
}

void TfrmHAH012::setComeDate(const QString &date)
{
    // Eight digits are shown as yyyy-mm-dd, whatever separators the input had. Any other digit
    // count prints the input unchanged.
    const QString digits = digitsOnly(date);
    setText(QStringLiteral("qrlComeDate"),
            digits.size() == 8 ? digits.left(4) + QLatin1Char('-') + digits.mid(4, 2) +
                                     QLatin1Char('-') + digits.mid(6, 2)
                               : date);
}

void TfrmHAH012::setComeCourse(const QString &inOut)
{
    // Trimmed, with " 코스" appended.
    setText(QStringLiteral("qrlComeCourse"), inOut.trimmed() + QStringLiteral(" 코스"));
}

void TfrmHAH012::setComeTime(const QString &time)
{
    const QString digits = digitsOnly(time);
    // Four digits become hh:mm, so "0730" becomes "07:30". "7:30" has three digits and is shown as
    // given, followed by " 티오프".
    const QString shown =
        digits.size() == 4 ? digits.left(2) + QLatin1Char(':') + digits.mid(2) : time;
    setText(QStringLiteral("qrlComeTime"), shown + QStringLiteral(" 티오프"));
}

QString TfrmHAH012::sexOfLocker(const QString &lockerNo)
{
    // A text comparison: "100" and lower three-digit numbers give "여", so "099" gives "여" and
    // "101" gives "남".
    return lockerNo <= QStringLiteral("100") ? QStringLiteral("여") : QStringLiteral("남");
}

void TfrmHAH012::setLocker(const QString &lockerNo, const QString &divideCode)
{
    // The sex, a space, the trimmed block code and the number: locker "023" with block " A" prints
    // "여 A023".
    setText(QStringLiteral("qrlLockerNo"),
            sexOfLocker(lockerNo) + QLatin1Char(' ') + divideCode.trimmed() + lockerNo);
}

int TfrmHAH012::prepare()
{
    return qrpReport->prepare();
}

bool TfrmHAH012::print()
{
    // Prepares again before each print, so the labels carry the latest texts.
    qrpReport->prepare();
    return qrpReport->print();
}

bool TfrmHAH012::exportPdf(const QString &path)
{
    qrpReport->prepare();
    return qrpReport->exportPdf(path);
}
