/*
 * Report shell with a framed title and a standard page footer, built on Report. The constructors
 * set up an A4 page with 10 mm margins and run FormCreate, which lays out both bands and fills in
 * the program id. Label access, data and row sources pass straight through to qrpReport. prepare
 * lays out the pages and writes the page count into the footer's total label; print, preview and
 * exportPdf prepare first when that has not yet happened. The report's beforePrint signal calls
 * qrpReportBeforePrint.
 */
#include "framework/TfrmZZP010.h"

#include "framework/report/ReportFont.h"
#include "framework/report/ReportSettings.h"

namespace {
// Font family for every label; mappedFont turns it into the font actually used.
const QString kFontName = QStringLiteral("굴림");
constexpr qreal kTitleBoxWidth = 110;
constexpr qreal kTitleBoxHeight = 11;
constexpr qreal kShadowOffset = 1.0; // mm, four screen pixels
} // namespace

// Delegates to the other constructor with portrait orientation.
TfrmZZP010::TfrmZZP010(const QString &name, QObject *parent)
    : TfrmZZP010(name, QPageLayout::Portrait, parent)
{
}

TfrmZZP010::TfrmZZP010(const QString &name, QPageLayout::Orientation orientation,
                       QObject *parent)
    : QObject(parent)
    , qrpReport(new Report(this))
{
    setObjectName(name);
    qrpReport->setObjectName(QStringLiteral("qrpReport"));
    qrpReport->setPageSize(QPageSize::A4);
    qrpReport->setOrientation(orientation);
    qrpReport->setMargins(QMarginsF(10, 10, 10, 10));
    // FormCreate runs after page size, orientation and margins are set, because the band layout
    // depends on contentWidth.
    FormCreate();
    connect(qrpReport, &Report::beforePrint, this, [this] { qrpReportBeforePrint(); });
}

TfrmZZP010::~TfrmZZP010() = default;

void TfrmZZP010::FormCreate()
{
    qrpReport->setDocumentName(programId());
    buildTitleBand();
    buildPageFooter();
    setLabelText(QStringLiteral("qrlProgramID"), programId());
}

void TfrmZZP010::FormClose()
{
    // deleteLater instead of delete keeps the object alive until control returns to the event
    // loop.
    deleteLater();
}

ReportLabel &TfrmZZP010::addLabel(ReportBand::Kind band, const QString &name,
                                  const QRectF &rect, const QString &text, const QFont &font,
                                  Qt::Alignment alignment)
{
    ReportLabel l;
    l.name = name;
    l.rect = rect;
    l.text = text;
    l.font = font;
    l.alignment = alignment;
    // Returns the label as stored in the band, so callers can go on to set fields such as system.
    return qrpReport->band(band).add(l);
}

void TfrmZZP010::buildTitleBand()
{
    ReportBand &title = qrpReport->band(ReportBand::Title);
    title.height = 22;
    const qreal width = contentWidth();
    // Centred horizontally: with a content width of 190 mm the 110 mm box starts at 40 mm; it sits
    // 2 mm below the top of the band.
    const QRectF box((width - kTitleBoxWidth) / 2, 2, kTitleBoxWidth, kTitleBoxHeight);

    ReportLabel shadow;
    shadow.name = QStringLiteral("qrsTitleShadow");
    shadow.kind = ReportLabel::Box;
    // The shadow is the same box moved 1 mm right and down, filled grey.
    shadow.rect = box.translated(kShadowOffset, kShadowOffset);
    shadow.background = QColor(128, 128, 128);
    shadow.color = QColor(128, 128, 128);
    title.add(shadow);

    ReportLabel frameBox;
    frameBox.name = QStringLiteral("qrsTitle");
    frameBox.kind = ReportLabel::Box;
    frameBox.rect = box;
    frameBox.background = QColor(240, 202, 166);
    frameBox.frame = ReportLabel::FrameAll;
    frameBox.frameWidth = 0.3;
    title.add(frameBox);

    // The title text shares the box's rectangle; qrlCondition spans the full width beneath it,
    // from 16 to 21 mm in the 22 mm band.
    addLabel(ReportBand::Title, QStringLiteral("qrlTitle"), box, QStringLiteral("제목"),
             mappedFont(kFontName, 14, true), Qt::AlignCenter);
    addLabel(ReportBand::Title, QStringLiteral("qrlCondition"), QRectF(0, 16, width, 5),
             QString(), mappedFont(kFontName, 10));
}

void TfrmZZP010::buildPageFooter()
{
    ReportBand &footer = qrpReport->band(ReportBand::PageFooter);
    footer.height = 8;
    footer.frame = ReportLabel::FrameTop;
    const qreal width = contentWidth();
    const QFont font = mappedFont(kFontName, 8);
    const qreal top = 1.5;
    const qreal h = 5;

    addLabel(ReportBand::PageFooter, QStringLiteral("qrlDateCaption"), QRectF(0, top, 10, h),
             QStringLiteral("Date :"), font);
    ReportLabel &date = addLabel(ReportBand::PageFooter, QStringLiteral("qrlDate"),
                                 QRectF(10, top, 34, h), QString(), font);
    // qrlDate has no text of its own; its system kind fills it with the print date and time.
    date.system = ReportLabel::PrintDateTime;

    // The page-number group is centred: the current number ends at centre − 1.7 mm, the slash
    // covers centre ± 2 mm and the total starts at centre + 1.7 mm, so "3 / 12" sits around the
    // middle.
    const qreal centre = width / 2;
    ReportLabel &current = addLabel(ReportBand::PageFooter, QStringLiteral("qrlPageCurrent"),
                                    QRectF(centre - 11.7, top, 10, h), QString(), font,
                                    Qt::AlignRight | Qt::AlignVCenter);
    current.system = ReportLabel::PageNumber;
    addLabel(ReportBand::PageFooter, QStringLiteral("qrlPageSlash"),
             QRectF(centre - 2, top, 4, h), QStringLiteral("/"), font, Qt::AlignCenter);
    addLabel(ReportBand::PageFooter, QStringLiteral("qrlPageTotal"),
             QRectF(centre + 1.7, top, 10, h), QString(), font);

    // Its text is set by FormCreate once the footer exists.
    addLabel(ReportBand::PageFooter, QStringLiteral("qrlProgramID"),
             QRectF(centre + 16, top, 22, h), QString(), font);

    ReportLabel logo;
    logo.name = QStringLiteral("qriLogo");
    logo.kind = ReportLabel::Image;
    // The logo slot, hidden by default, lies to the left of the company names, which fill the last
    // 75 mm up to the right edge.
    logo.rect = QRectF(width - 88, 0.5, 12, 7);
    logo.visible = false;
    footer.add(logo);

    addLabel(ReportBand::PageFooter, QStringLiteral("qrlCompany"),
             QRectF(width - 75, top, 35, h), ReportSettings::company(), font,
             Qt::AlignRight | Qt::AlignVCenter);
    addLabel(ReportBand::PageFooter, QStringLiteral("qrlCompanyEng"),
             QRectF(width - 39, top, 39, h), ReportSettings::companyEng(), font,
             Qt::AlignRight | Qt::AlignVCenter);
}

ReportLabel *TfrmZZP010::label(const QString &name) const
{
    return qrpReport->label(name);
}

void TfrmZZP010::setLabelText(const QString &name, const QString &text)
{
    qrpReport->setText(name, text);
}

QString TfrmZZP010::labelText(const QString &name) const
{
    return qrpReport->text(name);
}

void TfrmZZP010::setData(const ReportTable &table)
{
    qrpReport->setData(table);
}

void TfrmZZP010::setRowSource(const QStringList &columns, const ReportRowSource &source)
{
    qrpReport->setRowSource(columns, source);
}

int TfrmZZP010::prepare()
{
    const int pages = qrpReport->prepare();
    // The total can be written only here, because only prepare knows the page count; an unprepared
    // print, preview or export calls prepare first.
    setLabelText(QStringLiteral("qrlPageTotal"), QString::number(pages));
    return pages;
}

bool TfrmZZP010::print()
{
    // A report that is already prepared is output as it is, without a new layout.
    if (!qrpReport->isPrepared())
        prepare();
    return qrpReport->print();
}

bool TfrmZZP010::preview(QWidget *parent)
{
    if (!qrpReport->isPrepared())
        prepare();
    return qrpReport->preview(parent);
}

bool TfrmZZP010::exportPdf(const QString &path)
{
    if (!qrpReport->isPrepared())
        prepare();
    return qrpReport->exportPdf(path);
}
