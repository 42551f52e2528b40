/*
 * Lists a day's golf records from HD020MS and edits the current one through entry fields, both
 * built from one column table. buildGrid makes one grid column per table entry, and buildBody
 * makes one entry field per entry, binds it under the same title and keeps it in m_fields by
 * column name. A search stores the date in m_date, and each saved row carries that date to
 * PR_HCI030_01. Before saving, empty rows are removed and the empty code cells of the other rows
 * get a default.
 */
#include "course/TfrmHCI030.h"

#include "common/widgets/CodeFillers.h"
#include "core/Utils.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How a column is edited: the kind picks its entry widget and, in the grid, its alignment, mask or
// pick list.
enum class Kind { Label, Edit, ReadOnly, Mask, Number, Code, Issue };

struct Column
{
    const char *name;
    const char16_t *title;   // list heading = the entry field's hint
    Kind kind;
    int length;              // characters (0: no limit)
    const char *extra;       // code head of a combo, mask of a masked edit
    bool masked;             // listed through FN_ZA010MS_04
};

// The golf record's columns in the order of the table and of the save procedure.
const Column kColumns[] = {
    {"SEQ_NO", u"순번", Kind::Label, 0, "", false},
    {"MEMBER_NAME", u"내장객명", Kind::Edit, 30, "", false},
    {"MEMBER_NO", u"회원번호", Kind::Edit, 10, "", false},
    {"RECORD_GUBUN", u"기록구분", Kind::Code, 0, "H0005", false},
    {"RECORD_COURSE", u"코스", Kind::Code, 0, "C0101", false},
    {"RECORD_HOLE", u"홀번호", Kind::Edit, 1, "", false},
    {"RECORD_TIME", u"기록시간", Kind::Mask, 0, "99:99;0; ", false},
    {"RECORD_ROAD", u"기록거리", Kind::Number, 4, "", false},
    {"RECORD_WEATHER", u"날씨", Kind::Edit, 30, "", false},
    // Listed masked ("7203151******"): a plain edit shows it, where a digits-only mask would
    // drop the hidden part.
    {"ID_NO", u"주민번호", Kind::Edit, 14, "", true},
    {"TEL_NO", u"전화번호", Kind::Edit, 13, "", false},
    {"ZIP_CODE", u"우편번호", Kind::Mask, 0, "999-999;0; ", false},
    {"ADDR1", u"주소1", Kind::ReadOnly, 60, "", false},
    {"ADDR2", u"주소2", Kind::Edit, 0, "", false},
    {"CADY_NAME1", u"캐디1", Kind::Edit, 30, "", false},
    {"CADY_NAME2", u"캐디2", Kind::Edit, 30, "", false},
    {"CADY_NAME3", u"캐디3", Kind::Edit, 30, "", false},
    {"CADY_NAME4", u"캐디4", Kind::Edit, 30, "", false},
    {"COME_NAME1", u"동반자1", Kind::Edit, 30, "", false},
    {"COME_NAME2", u"동반자2", Kind::Edit, 30, "", false},
    {"COME_NAME3", u"동반자3", Kind::Edit, 30, "", false},
    {"USE_BALL", u"사용볼", Kind::Edit, 20, "", false},
    {"USE_CLUB", u"사용클럽", Kind::Edit, 20, "", false},
    {"RECORD_DETAIL", u"기념내역", Kind::Edit, 60, "", false},
    {"ISSUE_YN", u"증명서발급여부", Kind::Issue, 0, "", false},
    {"RECORD_REMARK", u"적요사항", Kind::Edit, 60, "", false},
};

// Display names and stored codes of the certificate flag, paired by position: 발급 is Y and 미발급 is
// N.
const QStringList kIssueNames{QStringLiteral("발급"), QStringLiteral("미발급")};
const QStringList kIssueCodes{QStringLiteral("Y"), QStringLiteral("N")};

// "RECORD_GUBUN" -> "RecordGubun".
QString camel(const char *column)
{
    // Each underscore-separated part gets an upper-case first letter and lower-case rest, so
    // "ID_NO" becomes "IdNo" and "ADDR1" becomes "Addr1".
    QString out;
    for (const QString &part : QString::fromLatin1(column).split(QLatin1Char('_')))
        out += part.left(1).toUpper() + part.mid(1).toLower();
    return out;
}

} // namespace

TfrmHCI030::TfrmHCI030(QWidget *parent)
    : TRecordListScreen(QStringLiteral("frmHCI030"), parent)
    , lblWorkDate(MakeCaption(panSearch, QStringLiteral("기록일자"), QStringLiteral("lblWorkDate")))
    , mdtWorkDate(Named(new TMaskEdit(QStringLiteral("9999-99-99;0; "), panSearch),
                        QStringLiteral("mdtWorkDate")))
    , wlbYoil(MakeValueLabel(panSearch, QStringLiteral("wlbYoil")))
{
    setWindowTitle(QStringLiteral("골프기록 등록"));
    mdtWorkDate->setFixedWidth(90);
    wlbYoil->setFixedWidth(40);
    wlbYoil->setAlignment(Qt::AlignCenter);
    addSearchField(lblWorkDate);
    addSearchField(mdtWorkDate);
    addSearchField(wlbYoil);
    // The grid and the entry fields are both built from the table before prepareFields is called.
    buildGrid();
    buildBody();
    prcSaveData.setName(QStringLiteral("PR_HCI030_01"));
    prepareFields();
    SetSearchMode(true);
}

void TfrmHCI030::buildGrid()
{
    QList<TRealColumn> columns;
    for (const Column &c : kColumns) {
        const QString name = QLatin1String(c.name);
        // Widths are 40 for the sequence label, otherwise six pixels per character kept between 50
        // and 160, with 20 characters assumed for an unlimited column. For example, MEMBER_NO (10)
        // gives 60, TEL_NO (13) gives 78, and MEMBER_NAME (30) is capped at 160.
        TRealColumn column(name, QString::fromUtf16(c.title),
                           c.kind == Kind::Label
                               ? 40
                               : qBound(50, (c.length ? c.length : 20) * 6, 160));
        // The sequence number and the distance are right-aligned.
        if (c.kind == Kind::Label || c.kind == Kind::Number)
            column.right();
        if (c.kind == Kind::Mask)
            column.mask(QLatin1String(c.extra));
        if (c.kind == Kind::Issue)
            column.picks(kIssueNames, kIssueCodes);
        columns.append(column);
    }
    rgrGrid->setColumns(columns);
    // Code columns are filled after setColumns, since their index is looked up in the grid.
    for (const Column &c : kColumns) {
        if (c.kind == Kind::Code)
            FillCodeColumn(rgrGrid, rgrGrid->columnIndex(QLatin1String(c.name)),
                           QLatin1String(c.extra));
    }
}

void TfrmHCI030::buildBody()
{
    // The fields sit in a borderless scroll area filling panBody, one grid row per table entry.
    auto scroll = new QScrollArea(panBody);
    scroll->setObjectName(QStringLiteral("scbBody"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto content = new QWidget(scroll);
    scroll->setWidget(content);
    auto outer = new QVBoxLayout(panBody);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto grid = new QGridLayout(content);
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(3);

    for (const Column &c : kColumns) {
        QWidget *w = nullptr;
        const QString name = camel(c.name);
        switch (c.kind) {
        case Kind::Label:
            w = MakeValueLabel(content, QStringLiteral("wlb") + name);
            break;
        case Kind::Edit:
        case Kind::ReadOnly:
            w = MakeEdit(content, QStringLiteral("edt") + name, c.length, c.kind == Kind::ReadOnly);
            break;
        case Kind::Mask:
            w = Named(new TMaskEdit(QLatin1String(c.extra), content), QStringLiteral("mdt") + name);
            break;
        case Kind::Number: {
            auto num = Named(new TNumEdit(content), QStringLiteral("wne") + name);
            // RECORD_ROAD takes up to four digits, from 0 to 9999, without a sign.
            num->setMaxLength(c.length);
            num->setRange(0, 9999);
            num->setAllowNegative(false);
            w = num;
            break;
        }
        case Kind::Code: {
            auto combo = Named(new TCodeCombo(content), QStringLiteral("cbo") + name);
            FillCodeCombo(combo, QLatin1String(c.extra));
            w = combo;
            break;
        }
        case Kind::Issue: {
            auto combo = Named(new TCodeCombo(content), QStringLiteral("cbo") + name);
            combo->setItems(kIssueNames, kIssueCodes);
            w = combo;
            break;
        }
        }
        const QString title = QString::fromUtf16(c.title);
        // The field is bound with the same title its grid column carries.
        bindField(w, title);
        // Keyed by the raw column name, as field() and SaveChanges look it up.
        m_fields.insert(QLatin1String(c.name), w);
        const int row = grid->rowCount();
        grid->addWidget(MakeCaption(content, title), row, 0);
        grid->addWidget(w, row, 1);
        if (qstrcmp(c.name, "ZIP_CODE") == 0) {
            // No post-code search on this screen: the button has no action.
            auto zip = MakeSpeedButton(content, QStringLiteral("bbtZipCode"), QStringLiteral("…"),
                                       QStringLiteral("우편번호"));
            zip->setFocusPolicy(Qt::NoFocus);
            grid->addWidget(zip, row, 2);
        }
    }
    // A stretching empty row below the last field keeps the fields at the top.
    grid->setRowStretch(grid->rowCount(), 1);
}

QString TfrmHCI030::querySql()
{
    QStringList select;
    for (const Column &c : kColumns) {
        const QString name = QLatin1String(c.name);
        // The masked column is wrapped in FN_ZA010MS_04 but aliased back to its own name, so the
        // grid column ID_NO still receives it.
        select << (c.masked ? QStringLiteral("FN_ZA010MS_04(%1) AS %1").arg(name) : name);
    }
    return QStringLiteral("SELECT %1 FROM HD020MS WHERE GAME_DATE = :GAME_DATE ORDER BY SEQ_NO")
        .arg(select.join(QStringLiteral(", ")));
}

void TfrmHCI030::bbtSearchClick()
{
    if (!IsButtonUsable(bbtSearch))
        return;
    const QString day = mdtWorkDate->text();
    if (day.trimmed().isEmpty()) {
        ShowMissingInput(lblWorkDate, mdtWorkDate);
        Abort();
    }
    if (!IsValidYmd(day)) {
        ShowInvalidInput(lblWorkDate, mdtWorkDate);
        Abort();
    }
    // The date is kept so that rows saved later go under the listed date, even if the date field
    // is edited afterwards.
    m_date = day;
    qryQuery.setSql(querySql());
    qryQuery.bind(QStringLiteral("GAME_DATE"), m_date);
    TfrmHZI000::bbtSearchClick();
}

void TfrmHCI030::BeforeSaveRow(const TChangeEntry &)
{
    // Every saved row gets the date of the list shown.
    prcSaveData.setParam(QStringLiteral("AGAME_DATE"), m_date);
}

bool TfrmHCI030::SaveChanges()
{
    // Empty rows are no records; a new record is saved with what its combos show.
    for (int r = rgrGrid->rowCount() - 1; r >= 0; --r) {
        if (rgrGrid->isRowEmpty(r)) {
            removeRowQuietly(r);
            continue;
        }
        // Rows whose TEMP cell is Y get no defaults.
        if (rgrGrid->cell(r, QStringLiteral("TEMP")) == QLatin1String("Y"))
            continue;
        for (const Column &c : kColumns) {
            auto combo = qobject_cast<TCodeCombo *>(field(QLatin1String(c.name)));
            const QString column = QLatin1String(c.name);
            // Only combo fields that have items fill an empty cell, using their first code; an
            // empty ISSUE_YN, for example, becomes Y.
            if (combo && combo->count() > 0 && rgrGrid->cell(r, column).isEmpty())
                rgrGrid->setCell(r, column, combo->valueAt(0));
        }
    }
    return TRecordListScreen::SaveChanges();
}

