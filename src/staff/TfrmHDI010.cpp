/*
 * Builds the caddy master screen from a single column table. The kColumns entries drive the list's
 * columns, the grouped entry fields with their captions, and the query's select list, so all three
 * keep the same order. The constructor adds the search fields, builds the list and then the body,
 * names PR_HDI010_01 as the save procedure and enters search mode. Each entry field is bound under
 * its column's title and kept in m_fields by column name. A search turns the typed number into a
 * LIKE pattern and leaves running the query to the base class.
 */
#include "staff/TfrmHDI010.h"

#include "common/widgets/CodeFillers.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Picks the widget buildBody makes for a column; ReadOnly is the same edit as Edit, made
// read-only.
enum class Kind { Edit, ReadOnly, Date, Mask, Combo, Memo, Number };

// One HE010MS column, described once for the list, the entry field and the select list.
struct Column
{
    const char *name;
    const char16_t *title;      // list heading = the entry field's hint
    const char16_t *caption;    // caption beside the entry field ("" = the heading)
    Kind kind;
    int width;                  // characters, or digits of a number
    const char *extra;          // code head of a combo, mask of a masked edit
    // Index into kGroups of the box holding the entry field. Boxes follow kGroups order, not
    // column order, so group 5 (untitled) comes after group 4 even though its columns come earlier
    // in the list.
    int group;
    bool masked;                // read through FN_ZA010MS_04
};

// Shared by every Date column; Mask columns bring their own mask in extra.
const QString kDateMask = QStringLiteral("9999-99-99;0; ");

// The caddy master's columns in the order of the list and of the save procedure.
const Column kColumns[] = {
    {"CADY_NAME", u"캐디명", u"", Kind::Edit, 30, "", 0, false},
    // The identification number is listed masked ("9001012******"): a plain edit shows it,
    // where a digits-only mask would drop the hidden part.
    {"ID_NO", u"주민등록번호", u"", Kind::Edit, 14, "", 0, true},
    {"BIRTHDAY", u"생년월일", u"", Kind::Date, 0, "", 0, false},
    {"BIRTHDAY_GUBUN", u"생년월일구분", u"", Kind::Combo, 0, "Z0003", 0, false},
    {"BANK_CODE", u"은행코드", u"", Kind::Combo, 0, "H0020", 0, false},
    {"ACCT_NO", u"계좌번호", u"", Kind::Edit, 20, "", 0, true},
    {"JAEJIK_GUBUN", u"재직구분", u"재직여부", Kind::Combo, 0, "H0009", 0, false},
    {"IPSA_DATE", u"입사일자", u"", Kind::Date, 0, "", 0, false},
    {"TOISA_DATE", u"퇴사일자", u"퇴직일자", Kind::Date, 0, "", 0, false},
    {"GISUK_GUBUN", u"기숙사구분", u"", Kind::Combo, 0, "H0024", 0, false},
    {"GISUK_HOSIL", u"호실", u"", Kind::Edit, 4, "", 0, false},
    {"CAR_NO", u"차량번호", u"", Kind::Edit, 20, "", 0, false},
    {"GISUK_IPSO_DATE", u"기숙사입소일자", u"", Kind::Date, 0, "", 0, false},
    {"GISUK_TOISO_DATE", u"기숙사퇴소일자", u"", Kind::Date, 0, "", 0, false},
    {"CHUL_AREA", u"출신지역", u"", Kind::Combo, 0, "H0021", 0, false},
    {"SKILL_GD", u"숙련도", u"", Kind::Combo, 0, "H0025", 0, false},
    {"RIDER", u"기수", u"", Kind::Edit, 3, "", 0, false},
    {"TEAM", u"조", u"", Kind::Edit, 2, "", 0, false},
    {"CADY_GUBUN", u"캐디직급구분", u"캐디구분", Kind::Combo, 0, "H0010", 0, false},
    {"HOME_ZIP_CODE", u"우편번호(현주소)", u"", Kind::Mask, 0, "999-999;0; ", 1, false},
    {"HOME_ADDR1", u"주소1(현주소)", u"", Kind::ReadOnly, 60, "", 1, true},
    {"HOME_ADDR2", u"주소2(현주소)", u"", Kind::Edit, 60, "", 1, true},
    {"TEL_NO", u"전화번호", u"", Kind::Edit, 20, "", 1, true},
    {"MOBILE_NO", u"핸드폰번호", u"", Kind::Edit, 20, "", 1, true},
    {"HOME_LIST", u"가족사항", u"", Kind::Edit, 20, "", 1, false},
    {"PARENT_STAT", u"부모여부", u"", Kind::Combo, 0, "H0011", 1, false},
    {"PARENT_JOB_GUBUN", u"부모직업", u"", Kind::Combo, 0, "H0012", 1, false},
    {"PARENT_ZIP_CODE", u"우편번호(부모주소)", u"", Kind::Mask, 0, "999-999;0; ", 1, false},
    {"PARENT_ADDR1", u"주소1(부모주소)", u"", Kind::ReadOnly, 60, "", 1, false},
    {"PARENT_ADDR2", u"주소2(부모주소)", u"", Kind::Edit, 60, "", 1, false},
    {"WINTER_WORK_GUBUN", u"동계근무처", u"", Kind::Combo, 0, "H0014", 1, false},
    {"CAREER", u"경력사항", u"", Kind::Memo, 120, "", 1, false},
    {"LAST_SCHOOL", u"최종학교", u"", Kind::Edit, 20, "", 2, false},
    {"JUNGONG", u"전공", u"", Kind::Edit, 20, "", 2, false},
    {"HEIGHT", u"신장", u"", Kind::Number, 3, "", 3, false},
    {"WEIGHT", u"체중", u"", Kind::Number, 3, "", 3, false},
    {"EYESIGHT_LEFT", u"시력(좌)", u"", Kind::Edit, 3, "", 3, false},
    {"EYESIGHT_RIGHT", u"시력(우)", u"", Kind::Edit, 3, "", 3, false},
    {"WEDDING_YN", u"결혼여부", u"", Kind::Combo, 0, "H0026", 5, false},
    {"ENG_LEVEL", u"영어구사능력", u"", Kind::Combo, 0, "H0025", 5, false},
    {"JAP_LEVEL", u"일어구사능력", u"", Kind::Combo, 0, "H0025", 5, false},
    {"TEUKGI", u"특기", u"", Kind::Edit, 20, "", 4, false},
    {"CHIME", u"취미", u"", Kind::Edit, 20, "", 4, false},
};

// Group box titles, indexed by Column::group; the sixth box has an empty title.
const char16_t *const kGroups[] = {u" 1. 기본사항", u" 2. 기타사항(신상관리)", u"학 력",
                                   u"신체사항", u"특기사항", u""};

// "HOME_ADDR1" -> "HomeAddr1": the part of an entry field's name after its kind.
QString camel(const char *column)
{
    // Each part between underscores keeps its first letter upper-case and the rest lower-case, so
    // "ID_NO" gives "IdNo" and the field becomes "edtIdNo".
    QString out;
    for (const QString &part : QString::fromLatin1(column).split(QLatin1Char('_')))
        out += part.left(1).toUpper() + part.mid(1).toLower();
    return out;
}

} // namespace

// The search row holds a caption, the number edit and its button. The list and body are then built
// from kColumns before search mode is set.
TfrmHDI010::TfrmHDI010(QWidget *parent)
    : TCaddyInputScreen(QStringLiteral("frmHDI010"), parent)
    , edtCadyNo(MakeEdit(panSearch, QStringLiteral("edtCadyNo"), 4))
    , bbtCadyNo(MakeSpeedButton(panSearch, QStringLiteral("bbtCadyNo"), QStringLiteral("…"),
                                QStringLiteral("캐디번호")))
    , wlbCadyNo(MakeValueLabel(panBody, QStringLiteral("wlbCadyNo")))
    , bbtPhoto(MakeButton(panBody, QStringLiteral("bbtPhoto"), QStringLiteral("사진등록")))
{
    setWindowTitle(QStringLiteral("캐디신상 등록"));
    edtCadyNo->setFixedWidth(60);
    bbtCadyNo->setFocusPolicy(Qt::NoFocus);   // no action of its own
    addSearchField(MakeCaption(panSearch, QStringLiteral("캐디번호")));
    addSearchField(edtCadyNo);
    addSearchField(bbtCadyNo);
    buildGrid();
    buildBody();
    prcSaveData.setName(QStringLiteral("PR_HDI010_01"));
    SetSearchMode(true);
}

void TfrmHDI010::buildGrid()
{
    // CADY_NO leads the list but is not in kColumns: it has no entry field, only wlbCadyNo bound
    // under the same heading.
    QList<TRealColumn> columns{
        TRealColumn(QStringLiteral("CADY_NO"), QStringLiteral("캐디번호"), 60).center()};
    for (const Column &c : kColumns) {
        // Combos get 80 pixels; other kinds get seven per character, clamped to 50–160. For
        // example, CADY_NAME (30) gives 210 and becomes 160, TEAM (2) gives 14 and becomes 50, and
        // a Date (width 0) gets 50.
        const int width = c.kind == Kind::Combo ? 80 : qBound(50, c.width * 7, 160);
        columns.append(TRealColumn(QLatin1String(c.name), QString::fromUtf16(c.title), width));
    }
    rgrGrid->setColumns(columns);
    // Second pass after setColumns, so each combo column can be looked up by name and filled from
    // the code head in extra.
    for (const Column &c : kColumns) {
        if (c.kind == Kind::Combo) {
            FillCodeColumn(rgrGrid, rgrGrid->columnIndex(QLatin1String(c.name)),
                           QLatin1String(c.extra));
        }
    }
}

void TfrmHDI010::buildBody()
{
    // A resizable scroll area fills panBody with no margins. The content widget inside it holds
    // the group boxes one under another.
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

    // One grid per kGroups entry, so grids[c.group] is that column's box. Column 0 holds captions,
    // column 1 the fields (stretched to take spare width) and column 2 buttons or notes.
    QList<QGridLayout *> grids;
    for (const char16_t *title : kGroups) {
        auto box = new QGroupBox(QString::fromUtf16(title), content);
        contentLayout->addWidget(box);
        auto grid = new QGridLayout(box);
        grid->setColumnStretch(1, 1);
        grids.append(grid);
    }
    // The trailing stretch keeps the boxes at the top when the scroll area is taller than they
    // are.
    contentLayout->addStretch(1);

    // The caddy number heads the first group, with the photo button (no action).
    wlbCadyNo->setParent(content);
    // Bound under the same title as the CADY_NO list heading.
    bindField(wlbCadyNo, QStringLiteral("캐디번호"));
    bbtPhoto->setParent(content);
    bbtPhoto->setFocusPolicy(Qt::NoFocus);
    // Takes row 0 of the first box, so the loop below places that box's first column at row 1.
    grids[0]->addWidget(MakeCaption(content, QStringLiteral("캐디번호")), 0, 0);
    grids[0]->addWidget(wlbCadyNo, 0, 1);
    grids[0]->addWidget(bbtPhoto, 0, 2);

    // For each column, build the widget its kind asks for, name it with a kind prefix plus
    // camel(), bind it, register it in m_fields, then add it on the next free row of its group.
    for (const Column &c : kColumns) {
        QWidget *w = nullptr;
        const QString name = camel(c.name);
        switch (c.kind) {
        case Kind::Edit:
        case Kind::ReadOnly:
            w = MakeEdit(content, QStringLiteral("edt") + name, c.width, c.kind == Kind::ReadOnly);
            break;
        case Kind::Date:
            w = Named(new TMaskEdit(kDateMask, content), QStringLiteral("mdt") + name);
            break;
        case Kind::Mask:
            w = Named(new TMaskEdit(QLatin1String(c.extra), content), QStringLiteral("mdt") + name);
            break;
        case Kind::Combo: {
            // Filled from the same code head as its list column in buildGrid, so field and list
            // show the same codes.
            auto combo = Named(new TCodeCombo(content), QStringLiteral("cbo") + name);
            FillCodeCombo(combo, QLatin1String(c.extra));
            w = combo;
            break;
        }
        case Kind::Memo: {
            auto memo = Named(new QPlainTextEdit(content), QStringLiteral("mmo") + name);
            memo->setFixedHeight(48);
            w = memo;
            break;
        }
        case Kind::Number: {
            auto num = Named(new TNumEdit(content), QStringLiteral("wne") + name);
            // Accepts 0 to 999, the three digits given as the column's width.
            num->setRange(0, 999);
            w = num;
            break;
        }
        }
        // The title binds the field and is the caption unless a separate caption is given. For
        // example, TOISA_DATE is listed as "퇴사일자" but captioned "퇴직일자".
        const QString title = QString::fromUtf16(c.title);
        bindField(w, title);
        m_fields.insert(QLatin1String(c.name), w);
        QGridLayout *grid = grids[c.group];
        // rowCount is the next free row, so columns of one group stack in kColumns order.
        const int row = grid->rowCount();
        const QString caption = QString::fromUtf16(c.caption);
        grid->addWidget(MakeCaption(content, caption.isEmpty() ? title : caption), row, 0);
        grid->addWidget(w, row, 1);
        // Only the two post-code fields are Mask kinds, so only they get the extra button in
        // column 2.
        if (c.kind == Kind::Mask) {
            // The post-code search is not part of this screen: the button has no action.
            auto zip = MakeSpeedButton(content, QStringLiteral("bbt") + name, QStringLiteral("…"),
                                       QStringLiteral("우편번호"));
            zip->setFocusPolicy(Qt::NoFocus);
            grid->addWidget(zip, row, 2);
        }
        // Account numbers get a note in column 2 about typing the '-'; ACCT_NO uses a plain Edit
        // with no mask.
        if (qstrcmp(c.name, "ACCT_NO") == 0) {
            grid->addWidget(MakeCaption(content, QStringLiteral("('-' 포함 입력)"),
                                        QStringLiteral("wlbAcctNoNote")),
                            row, 2);
        }
    }
}

// Selects CADY_NO, then every kColumns column in table order. A masked column is read through
// FN_ZA010MS_04 and aliased to its own name, e.g. "FN_ZA010MS_04(ID_NO) AS ID_NO", so the list
// column still finds it.
QString TfrmHDI010::querySql()
{
    QStringList select{QStringLiteral("CADY_NO")};
    for (const Column &c : kColumns) {
        const QString name = QLatin1String(c.name);
        select << (c.masked ? QStringLiteral("FN_ZA010MS_04(%1) AS %1").arg(name) : name);
    }
    return QStringLiteral("SELECT %1 FROM HE010MS WHERE CADY_NO LIKE :CADY_NO ORDER BY CADY_NO")
        .arg(select.join(QStringLiteral(", ")));
}

void TfrmHDI010::bbtSearchClick()
{
    // When the search button is not usable, nothing is queried.
    if (!IsButtonUsable(bbtSearch))
        return;
    qryQuery.setSql(querySql());
    // The typed part is wrapped for a contains match: "12" becomes "%12%". An empty box gives
    // "%%", which matches every caddy with a number.
    qryQuery.bind(QStringLiteral("CADY_NO"),
                  QStringLiteral("%") + edtCadyNo->text().trimmed() + QStringLiteral("%"));
    // The SQL and its parameter must be set before the base class runs the query.
    TCaddyInputScreen::bbtSearchClick();
}
