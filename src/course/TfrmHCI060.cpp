/*
 * Builds the golf accident screen from kColumns, one descriptor per column, which drives the list
 * columns, the entry fields spread over five boxes, the SELECT list and the binding of each field
 * under its title. The list and the row handling come from TRecordListScreen; this class adds the
 * query, the date each saved row gets and two overrides around showing and saving rows. Search
 * remembers the accident date it searched, and every saved row is sent with that date as
 * ATROB_DATE, so a later change to the date field does not move the rows.
 */
#include "course/TfrmHCI060.h"

#include "common/widgets/CodeFillers.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/grid/RealGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Label is display only; ReadOnly is an edit built read-only, used for the first address lines.
enum class Kind { Label, Edit, ReadOnly, Mask, Combo };

struct Column
{
    const char *name;
    const char16_t *title;   // list heading = the entry field's hint
    Kind kind;
    // Also sets the list width: length × 7 held to 50..160, or 14 × 7 = 98 when zero; 40 gives
    // 280, cut to 160, and 1 gives 7, raised to 50.
    int length;              // characters of an edit
    // Empty for the other kinds; buildBody compares it with kZipMask by content to add the
    // post-code button.
    const char *extra;       // mask of a masked edit, code head of a combo
    // Index into kGroups: the box the entry field is placed in.
    int group;
    bool masked;             // read through FN_ZA010MS_04
};

const char kTimeMask[] = "99:99;0; ";
const char kZipMask[] = "999-999;0; ";
// A registration number is listed in its masked form ("7203151******"): the field keeps the
// shape 6-7 and takes the hidden digits' marks, which a digits-only mask would drop.
const char kIdMask[] = "cccccc-ccccccc;0; ";

// The accident's columns in the order of the table, of the list and of the save procedure.
const Column kColumns[] = {
    {"SEQ_NO", u"순번", Kind::Label, 0, "", 0, false},
    {"TROB_NAME", u"사고명", Kind::Edit, 40, "", 0, false},
    {"TROB_TIME", u"사고시간", Kind::Mask, 0, kTimeMask, 0, false},
    {"TROB_COURSE", u"사고코스", Kind::Combo, 0, "C0101", 0, false},
    {"TROB_HOLE", u"사고홀", Kind::Edit, 1, "", 0, false},
    {"TROB_PLACE", u"사고장소", Kind::Edit, 40, "", 0, false},
    {"CADY_NAME", u"배치캐디", Kind::Edit, 30, "", 0, false},
    {"LOSS_NAME", u"피해자명(피해자)", Kind::Edit, 30, "", 1, false},
    {"LOSS_JOB", u"직업(피해자)", Kind::Edit, 40, "", 1, false},
    {"LOSS_TEL_NO", u"연락처(피해자)", Kind::Edit, 20, "", 1, false},
    {"LOSS_ID_NO", u"주민등록번호(피해자)", Kind::Mask, 0, kIdMask, 1, true},
    {"LOSS_ZIP_CODE", u"우편번호(피해자)", Kind::Mask, 0, kZipMask, 1, false},
    {"LOSS_ADDR1", u"주소1(피해자)", Kind::ReadOnly, 60, "", 1, false},
    {"LOSS_ADDR2", u"주소2(피해자)", Kind::Edit, 60, "", 1, false},
    {"OFFENSE_NAME", u"가해자명(가해자)", Kind::Edit, 30, "", 2, false},
    {"OFFENSE_JOB", u"직업(가해자)", Kind::Edit, 40, "", 2, false},
    {"OFFENSE_TEL_NO", u"연락처(가해자)", Kind::Edit, 20, "", 2, false},
    {"OFFENSE_ID_NO", u"주민등록번호(가해자)", Kind::Mask, 0, kIdMask, 2, true},
    {"OFFENSE_ZIP_CODE", u"우편번호(가해자)", Kind::Mask, 0, kZipMask, 2, false},
    {"OFFENSE_ADDR1", u"주소1(가해자)", Kind::ReadOnly, 60, "", 2, false},
    {"OFFENSE_ADDR2", u"주소2(가해자)", Kind::Edit, 60, "", 2, false},
    {"TROB_REMARK", u"사건개요", Kind::Edit, 60, "", 3, false},
    {"TROB_INJURY", u"부상부위", Kind::Edit, 60, "", 3, false},
    {"TROB_AFTER", u"조치사항", Kind::Edit, 60, "", 3, false},
    {"COME_NAME1", u"동반자1", Kind::Edit, 30, "", 4, false},
    {"COME_NAME2", u"동반자2", Kind::Edit, 30, "", 4, false},
    {"COME_NAME3", u"동반자3", Kind::Edit, 30, "", 4, false},
};

// Boxes are made in this order, top to bottom, so group 0 to 4 in kColumns picks the box by
// position.
const char16_t *const kGroups[] = {u"사고내용", u"피해자", u"가해자", u"사고처리", u"동반자"};

// "LOSS_ID_NO" -> "LossIdNo": the part of an entry field's name after its kind.
QString camel(const char *column)
{
    // Each part keeps an upper-case first letter and a lower-case rest, so "TROB_TIME" gives
    // "TrobTime".
    QString out;
    for (const QString &part : QString::fromLatin1(column).split(QLatin1Char('_')))
        out += part.left(1).toUpper() + part.mid(1).toLower();
    return out;
}

// The caption beside a field: the heading without the block it belongs to.
QString captionOf(const QString &title)
{
    // Only a bracket after the first character cuts: "직업(피해자)" gives "직업"; a title without one, or
    // starting with one, stays whole.
    const int open = title.indexOf(QLatin1Char('('));
    return open > 0 ? title.left(open) : title;
}

} // namespace

TfrmHCI060::TfrmHCI060(QWidget *parent)
    : TRecordListScreen(QStringLiteral("frmHCI060"), parent)
    , mdtWorkDate(Named(new TMaskEdit(QStringLiteral("9999-99-99;0; "), panSearch),
                        QStringLiteral("mdtWorkDate")))
    , wlbYoil(MakeValueLabel(panSearch, QStringLiteral("wlbYoil")))
{
    setWindowTitle(QStringLiteral("골프사고기록 등록"));
    mdtWorkDate->setFixedWidth(90);
    wlbYoil->setFixedWidth(40);
    addSearchField(MakeCaption(panSearch, QStringLiteral("사고일자")));
    addSearchField(mdtWorkDate);
    addSearchField(wlbYoil);
    buildGrid();
    buildBody();
    // The procedure is named once; the rows are saved through it by the base class, with
    // BeforeSaveRow adding the date.
    prcSaveData.setName(QStringLiteral("PR_HCI060_01"));
    SetSearchMode(true);
}

void TfrmHCI060::buildGrid()
{
    QList<TRealColumn> columns;
    for (const Column &c : kColumns) {
        // Combos and the number label are 60 wide; for example TROB_HOLE, length 1, gets 50, and
        // TROB_TIME, length 0, gets 98.
        const int width = c.kind == Kind::Combo || c.kind == Kind::Label
                              ? 60
                              : qBound(50, (c.length ? c.length : 14) * 7, 160);
        TRealColumn column(QLatin1String(c.name), QString::fromUtf16(c.title), width);
        if (c.kind == Kind::Label)
            column.center();
        columns.append(column);
    }
    rgrGrid->setColumns(columns);
    // The course column decodes its codes from the same group, C0101, as the course combo.
    FillCodeColumn(rgrGrid, rgrGrid->columnIndex(QStringLiteral("TROB_COURSE")),
                   QStringLiteral("C0101"));
}

void TfrmHCI060::buildBody()
{
    // The boxes scroll inside panBody, which would otherwise have to be tall enough for all 27
    // fields.
    auto scroll = new QScrollArea(panBody);
    scroll->setObjectName(QStringLiteral("scbBody"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto content = new QWidget(scroll);
    scroll->setWidget(content);
    auto outer = new QVBoxLayout(panBody);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto contentLayout = new QVBoxLayout(content);

    QList<QGridLayout *> grids;
    // The boxes and their grids are created before any field, so grids[i] exists for every group
    // index used below.
    for (const char16_t *title : kGroups) {
        auto box = new QGroupBox(QString::fromUtf16(title), content);
        contentLayout->addWidget(box);
        auto grid = new QGridLayout(box);
        grid->setColumnStretch(1, 1);
        grids.append(grid);
    }
    contentLayout->addStretch(1);

    for (const Column &c : kColumns) {
        QWidget *w = nullptr;
        const QString name = camel(c.name);
        switch (c.kind) {
        case Kind::Label:
            w = MakeValueLabel(content, QStringLiteral("wlb") + name);
            break;
        case Kind::Edit:
        case Kind::ReadOnly:
            w = MakeEdit(content, QStringLiteral("edt") + name, c.length,
                         c.kind == Kind::ReadOnly);
            break;
        case Kind::Mask:
            w = Named(new TMaskEdit(QLatin1String(c.extra), content),
                      QStringLiteral("mdt") + name);
            break;
        case Kind::Combo: {
            auto combo = Named(new TCodeCombo(content), QStringLiteral("cbo") + name);
            FillCodeCombo(combo, QLatin1String(c.extra));
            w = combo;
            break;
        }
        }
        const QString title = QString::fromUtf16(c.title);
        // The heading doubles as the field's hint, as noted on Column::title.
        bindField(w, title);
        m_fields.insert(QLatin1String(c.name), w);
        // rowCount() puts each field on a row after those already in its box, so fields of a group
        // keep their kColumns order.
        QGridLayout *grid = grids[c.group];
        const int row = grid->rowCount();
        grid->addWidget(MakeCaption(content, captionOf(title)), row, 0);
        grid->addWidget(w, row, 1);
        // qstrcmp compares text, so any column given the post-code mask gets the button, not only
        // the two listed.
        if (qstrcmp(c.extra, kZipMask) == 0) {
            // No post-code search on this screen: the button has no action.
            auto zip = MakeSpeedButton(content, QStringLiteral("bbt") + name, QStringLiteral("…"),
                                       QStringLiteral("우편번호"));
            zip->setFocusPolicy(Qt::NoFocus);
            grid->addWidget(zip, row, 2);
        }
    }
}

QString TfrmHCI060::querySql()
{
    QStringList select;
    for (const Column &c : kColumns) {
        const QString name = QLatin1String(c.name);
        // The alias keeps the column's own name, so the list and the field bound to it find the
        // value read through the function.
        select << (c.masked ? QStringLiteral("FN_ZA010MS_04(%1) AS %1").arg(name) : name);
    }
    // Rows come ordered by SEQ_NO; the date is bound, not spliced into the text.
    return QStringLiteral("SELECT %1 FROM HD050MS WHERE TROB_DATE = :TROB_DATE ORDER BY SEQ_NO")
        .arg(select.join(QStringLiteral(", ")));
}

void TfrmHCI060::bbtSearchClick()
{
    // Without the search button usable nothing is read and the remembered date stays as it was.
    if (!IsButtonUsable(bbtSearch))
        return;
    // The date searched is kept for BeforeSaveRow, so rows are saved under it even if the field
    // changes later.
    m_searchedDate = workDate();
    qryQuery.setSql(querySql());
    qryQuery.bind(QStringLiteral("TROB_DATE"), m_searchedDate);
    TfrmHZI000::bbtSearchClick();
}

void TfrmHCI060::BeforeSaveRow(const TChangeEntry &)
{
    // Every changed row gets the searched date, whatever the row itself holds.
    prcSaveData.setParam(QStringLiteral("ATROB_DATE"), m_searchedDate);
}

void TfrmHCI060::ShowCurrentRow()
{
    TfrmHZI000::ShowCurrentRow();
    // An accident off the courses has no course: the combo shows none rather than the first.
    const int row = rgrGrid->currentRow();
    // Nothing to do with no current row or when the row has a course.
    if (row < 0 || row >= rgrGrid->rowCount()
        || !rgrGrid->cell(row, QStringLiteral("TROB_COURSE")).isEmpty())
        return;
    auto combo = qobject_cast<TCodeCombo *>(m_fields.value(QStringLiteral("TROB_COURSE")));
    // The blocker keeps the combo from signalling a change while its choice is cleared.
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(-1);
}

bool TfrmHCI060::SaveChanges()
{
    // Rows left empty are no accidents.
    dropEmptyRows();
    // The remaining rows are saved by the base class, each passing through BeforeSaveRow.
    return TRecordListScreen::SaveChanges();
}

