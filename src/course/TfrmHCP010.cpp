/*
 * Lays out and fills the team sheet report. The constructor sizes the page to the stationery and
 * builds a single title band: three header labels, plus six labels per line for each of the four
 * lines, at fixed millimetre positions. Setters write text into labels by name. The date and time
 * are normalised from their digits, and lines outside 0..3 are ignored. print and exportPdf both
 * call prepare first, so whatever the setters wrote before either call is what comes out.
 */
#include "course/TfrmHCP010.h"

#include "framework/report/ReportFont.h"

namespace {

// Column of a sheet line: label prefix, left edge and width (mm), and how much lower than the
// line's top the value sits (the member number box of the stationery is 0.3 mm lower).
struct LineColumn
{
    const char *prefix;
    qreal left;
    qreal width;
    qreal drop;
};

// Each line gets one label per entry, so 6 columns times 4 lines gives the 24 line labels. This
// order is also the order within a line of lineLabelNames.
constexpr LineColumn kColumns[] = {
    {"qrlComeName", 8.2, 14.8, 0.0},  {"qrlMemberNo", 23.3, 19.3, 0.3},
    {"qrlLockerNo", 44.5, 9.3, 0.0},  {"qrlCadyNo", 56.4, 13.5, 0.0},
    {"qrlCadyName", 71.2, 15.9, 0.0}, {"qrlCartNo", 87.8, 12.7, 0.0},
};

constexpr qreal kLineTops[TfrmHCP010::kLines] = {35.2, 40.7, 46.3, 52.1};
// Label height: one line of 10 pt text.
constexpr qreal kLabelHeight = 4.6;

// Every label is one line of left-aligned, vertically centred text, kLabelHeight high, in the font
// mapped from "굴림" 10 pt.
ReportLabel text(const QString &name, qreal left, qreal top, qreal width)
{
    ReportLabel l;
    l.name = name;
    l.kind = ReportLabel::Text;
    l.rect = QRectF(left, top, width, kLabelHeight);
    l.font = mappedFont(QStringLiteral("굴림"), 10);
    l.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return l;
}

// Keeps only the digits, so "07:30" becomes "0730". The setters then decide by the count of
// digits.
QString digitsOnly(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c.isDigit())
            out += c;
    }
    return out;
}

// Builds prefix plus line number: ("qrlCadyNo", 2) gives "qrlCadyNo2". setLineText composes names
// the same way, so a setter reaches the label the layout created.
QString lineName(const char *prefix, int line)
{
    return QLatin1String(prefix) + QString::number(line);
}

} // namespace

// buildLayout runs last, so every label exists before any setter can address it by name.
TfrmHCP010::TfrmHCP010(QObject *parent) : QObject(parent), qrpReport(new Report(this))
{
    setObjectName(QStringLiteral("frmHCP010"));
    qrpReport->setObjectName(QStringLiteral("qrpReport"));
    qrpReport->setPageSize(QSizeF(kPaperWidth, kPaperHeight));
    qrpReport->setOrientation(QPageLayout::Portrait);
    qrpReport->setMargins(QMarginsF(0, 0, 0, 0));
    qrpReport->setCopies(1);
    qrpReport->setDocumentName(QStringLiteral("TeamSheet"));
    qrpReport->setOutputSection(settingsSection());
    buildLayout();
}

TfrmHCP010::~TfrmHCP010() = default;

void TfrmHCP010::buildLayout()
{
    ReportBand &band = qrpReport->band(ReportBand::Title);
    // Just short of the paper, so that rounding never starts a second page.
    band.height = kPaperHeight - 0.5;
    band.add(text(QStringLiteral("qrlComeDate"), 16.1, 5.6, 27.5));
    band.add(text(QStringLiteral("qrlComeCourse"), 16.1, 10.6, 27.5));
    band.add(text(QStringLiteral("qrlComeTime"), 16.1, 16.1, 27.5));
    // Outer loop over lines, inner loop over columns. lineLabelNames walks the same order, which
    // keeps the names of both in step.
    for (int line = 0; line < kLines; ++line) {
        for (const LineColumn &c : kColumns)
            band.add(text(lineName(c.prefix, line), c.left, kLineTops[line] + c.drop, c.width));
    }
}

QStringList TfrmHCP010::lineLabelNames()
{
    QStringList names;
    for (int line = 0; line < kLines; ++line) {
        for (const LineColumn &c : kColumns)
            names << lineName(c.prefix, line);
    }
    return names;
}

ReportLabel *TfrmHCP010::label(const QString &name) const
{
    return qrpReport->label(name);
}

QString TfrmHCP010::labelText(const QString &name) const
{
    return qrpReport->text(name);
}

// Exactly 8 digits are printed as yyyy-mm-dd. Any other count leaves the value exactly as passed.
void TfrmHCP010::setComeDate(const QString &date)
{
    const QString digits = digitsOnly(date);
    qrpReport->setText(QStringLiteral("qrlComeDate"),
                       digits.size() == 8 ? digits.left(4) + QLatin1Char('-') + digits.mid(4, 2)
                                                + QLatin1Char('-') + digits.mid(6, 2)
                                          : date);
}

void TfrmHCP010::setComeCourse(const QString &courseName)
{
    qrpReport->setText(QStringLiteral("qrlComeCourse"), courseName);
}

// "0730" is printed as "07:30". "7:30" has only 3 digits, so it is printed unchanged.
void TfrmHCP010::setComeTime(const QString &time)
{
    const QString digits = digitsOnly(time);
    qrpReport->setText(QStringLiteral("qrlComeTime"),
                       digits.size() == 4 ? digits.left(2) + QLatin1Char(':') + digits.mid(2)
                                          : time);
}

// Only the 24 line labels are emptied. Date, course and time keep their text.
void TfrmHCP010::clearLines()
{
    for (const QString &name : lineLabelNames())
        qrpReport->setText(name, QString());
}

// A line such as 4 or -1 is dropped without notice, because the stationery has only four lines.
void TfrmHCP010::setLineText(const QString &prefix, int line, const QString &value)
{
    if (line < 0 || line >= kLines)
        return;
    qrpReport->setText(prefix + QString::number(line), value);
}

void TfrmHCP010::setPlayer(int line, const QString &name, const QString &memberNo,
                           const QString &lockerNo)
{
    setLineText(QStringLiteral("qrlComeName"), line, name);
    setLineText(QStringLiteral("qrlMemberNo"), line, memberNo);
    setLineText(QStringLiteral("qrlLockerNo"), line, lockerNo);
}

void TfrmHCP010::setCady(int line, const QString &cadyNo, const QString &cadyName)
{
    setLineText(QStringLiteral("qrlCadyNo"), line, cadyNo);
    setLineText(QStringLiteral("qrlCadyName"), line, cadyName);
}

void TfrmHCP010::setCart(int line, const QString &cartNo)
{
    setLineText(QStringLiteral("qrlCartNo"), line, cartNo);
}

// prepare comes before output so the band reflects the labels' current text. The result of print
// is returned as-is, and lastError explains a false.
bool TfrmHCP010::print()
{
    qrpReport->prepare();
    return qrpReport->print();
}

bool TfrmHCP010::exportPdf(const QString &path)
{
    qrpReport->prepare();
    return qrpReport->exportPdf(path);
}
