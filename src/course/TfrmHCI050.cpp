/*
 * Builds the member profile screen from one table of column descriptors, kFields, which drives the
 * widget names, the layout lookups, the SELECT list and the save procedure's parameters alike, so
 * the order of kFields is the order of each. m_fields maps each column to its widget; fieldValue
 * and showValue translate between a column's text and whatever widget kind holds it. Search reads
 * the member's row into the fields through showValue; Save and Delete both read every field back
 * through fieldValue into PR_HCI050_01 inside one transaction. m_labelNo ties the name label to
 * the number it was looked up for.
 */
#include "course/TfrmHCI050.h"

#include "common/CodeTables.h"
#include "common/widgets/CodeFillers.h"
#include "core/Globals.h"
#include "framework/FormHelpers.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "frontdesk/CheckinDialogs.h"
#include "shell/MessageBoxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Kind picks both the widget built for a column and its name prefix; Distance is a line edit held
// to four digits, unlike Number, which is a TNumEdit.
enum class Kind { Edit, Number, Distance, Combo, Memo };

struct ProfileField
{
    const char *column;
    Kind kind;
    // Empty for every kind but Combo; buildBody hands it to FillCodeCombo only for combos.
    const char *head;   // code group of a combo
};

// The profile fields in the order of the table, of the query and of the save procedure.
const ProfileField kFields[] = {
    {"CAR_NO", Kind::Edit, ""},
    {"EVENT_NAME", Kind::Edit, ""},
    {"DRIVER_1", Kind::Edit, ""},
    {"DRIVER_2", Kind::Edit, ""},
    {"DRIVER_3", Kind::Edit, ""},
    {"IRON_1", Kind::Edit, ""},
    {"IRON_2", Kind::Edit, ""},
    {"IRON_3", Kind::Edit, ""},
    {"PUTTER_1", Kind::Edit, ""},
    {"PUTTER_2", Kind::Edit, ""},
    {"PUTTER_3", Kind::Edit, ""},
    {"DRIVER_ROAD_1", Kind::Number, ""},
    {"DRIVER_ROAD_2", Kind::Number, ""},
    {"IRON_ROAD", Kind::Distance, ""},
    {"APPROACH_ROAD", Kind::Distance, ""},
    {"USE_WEDGE", Kind::Edit, ""},
    {"USE_CADYBAG", Kind::Edit, ""},
    {"USE_BALL", Kind::Edit, ""},
    {"CHARACTER_GUBUN", Kind::Combo, "H0015"},
    {"SPEED_GUBUN", Kind::Combo, "H0016"},
    {"ROUNDING_GUBUN", Kind::Combo, "H0017"},
    {"CALL_CADYNAME", Kind::Edit, ""},
    {"CADY_CARE_GUBUN", Kind::Combo, "H0025"},
    {"LANG_USE_GUBUN", Kind::Combo, "H0025"},
    {"ROUNDING_ATMO", Kind::Memo, ""},
    {"CADY_SERV_GUBUN", Kind::Memo, ""},
    {"MEMBER_REMARK", Kind::Memo, ""},
};

// The AEDITSTATUS codes sent to PR_HCI050_01; bbtSaveClick(sender) takes kDelete only when the
// sender is bbtDelete.
const QString kSave = QStringLiteral("1");
const QString kDelete = QStringLiteral("2");

// "DRIVER_ROAD_1" -> "DriverRoad1": the part of a field's name after its kind.
QString camel(const char *column)
{
    // Each underscore-separated part keeps its first letter upper case and the rest lower case, so
    // "CAR_NO" gives "CarNo"; an empty part, as from a doubled underscore, adds nothing.
    QString out;
    for (const QString &part : QString::fromLatin1(column).split(QLatin1Char('_')))
        out += part.left(1).toUpper() + part.mid(1).toLower();
    return out;
}

// Distance shares "edt" with Edit since both are line edits, so "IRON_ROAD" is named edtIronRoad
// while "DRIVER_ROAD_1" is wneDriverRoad1.
QString prefixOf(Kind kind)
{
    switch (kind) {
    case Kind::Number: return QStringLiteral("wne");
    case Kind::Combo: return QStringLiteral("cbo");
    case Kind::Memo: return QStringLiteral("mmo");
    case Kind::Edit:
    case Kind::Distance: break;
    }
    return QStringLiteral("edt");
}

} // namespace

// The member number, its search button and name label sit in the search panel, Delete among the
// buttons and the visit grid in the main panel.
TfrmHCI050::TfrmHCI050(QWidget *parent)
    : TfrmZZI010(QStringLiteral("frmHCI050"), parent)
    , edtMemberNo(MakeEdit(panSearch, QStringLiteral("edtMemberNo"), 10))
    , bbtMemberNo(MakeSpeedButton(panSearch, QStringLiteral("bbtMemberNo"), QStringLiteral("…"),
                                  QStringLiteral("회원검색")))
    , wlbMemberName(MakeValueLabel(panSearch, QStringLiteral("wlbMemberName"), 120))
    , bbtDelete(MakeButton(panButtons, QStringLiteral("bbtDelete"), QStringLiteral("삭제(F9)")))
    , rgrVisit(Named(new TRealGrid(panMain), QStringLiteral("rgrVisit")))
    , prcSaveData(screenDb())
{
    setWindowTitle(QStringLiteral("회원특기사항 등록"));
    addButton(bbtDelete, bbtSave);
    buildSearchPanel();
    buildBody();
    // The procedure's name is set once here; each save only clears and refills its parameters.
    prcSaveData.setName(QStringLiteral("PR_HCI050_01"));
    // Save and Delete run the same handler; the button tells which.
    ConnectClick(bbtDelete, [this] { bbtSaveClick(bbtDelete); });
    addHotkey(Qt::Key_F9, QStringLiteral("삭제"), [this] { bbtSaveClick(bbtDelete); });
    // The screen opens in search mode; afterSearchClick moves focus into the profile only once the
    // search has left that mode.
    SetSearchMode(true);
}

// Rebuilt from kFields on every call, so the SELECT list, the reading loop in bbtSearchClick and
// the save parameters all follow one order.
QStringList TfrmHCI050::profileColumns()
{
    QStringList columns;
    for (const ProfileField &f : kFields)
        columns << QLatin1String(f.column);
    return columns;
}

QString TfrmHCI050::querySql()
{
    // Gives "SELECT CAR_NO, EVENT_NAME, ... FROM HD040MS WHERE MEMBER_NO = :MEMBER_NO"; the member
    // number is bound, not spliced into the text.
    return QStringLiteral("SELECT %1 FROM HD040MS WHERE MEMBER_NO = :MEMBER_NO")
        .arg(profileColumns().join(QStringLiteral(", ")));
}

void TfrmHCI050::buildSearchPanel()
{
    edtMemberNo->setFixedWidth(90);
    bbtMemberNo->setFocusPolicy(Qt::NoFocus);
    addSearchField(MakeCaption(panSearch, QStringLiteral("회원번호")));
    addSearchField(edtMemberNo);
    addSearchField(bbtMemberNo);
    addSearchField(wlbMemberName);
    // Typing another number: the name shown belongs to no number any more.
    connect(edtMemberNo, &QLineEdit::textEdited, this, [this] {
        wlbMemberName->clear();
        // Clearing m_labelNo as well makes edtExit look the name up again even when the same
        // number is typed back.
        m_labelNo.clear();
    });
    ConnectClick(bbtMemberNo, [this] { bbtMemberNoClick(); });
}

void TfrmHCI050::buildBody()
{
    // The fields, each named after its column.
    for (const ProfileField &f : kFields) {
        // For example {"DRIVER_ROAD_1", Number} becomes wneDriverRoad1 and {"USE_BALL", Edit}
        // edtUseBall.
        const QString name = prefixOf(f.kind) + camel(f.column);
        QWidget *w = nullptr;
        switch (f.kind) {
        case Kind::Edit:
            w = MakeEdit(panMain, name, 0);
            break;
        case Kind::Distance: {
            auto edit = MakeEdit(panMain, name, 4);
            // The pattern accepts zero to four digits, empty text included, so "12a" or "12345"
            // cannot be entered.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("\\d{0,4}")), edit));
            edit->setAlignment(Qt::AlignRight);
            w = edit;
            break;
        }
        case Kind::Number: {
            auto num = Named(new TNumEdit(panMain), name);
            // Range 0 to 9999, the same four-digit span the Distance edits get from their
            // validator.
            num->setRange(0, 9999);
            w = num;
            break;
        }
        case Kind::Combo: {
            auto combo = Named(new TCodeCombo(panMain), name);
            FillCodeCombo(combo, QLatin1String(f.head));
            // A new combo shows its first code before any profile is read; an empty code group
            // leaves it with no entry chosen.
            if (combo->count() > 0)
                combo->setCurrentIndex(0);
            w = combo;
            break;
        }
        case Kind::Memo: {
            auto memo = Named(new QPlainTextEdit(panMain), name);
            memo->setFixedHeight(60);
            w = memo;
            break;
        }
        }
        // Keyed by column name; the layout below, fieldValue, showValue and clearFields reach the
        // widgets only through this map.
        m_fields.insert(QLatin1String(f.column), w);
    }
    // f gives null for a column missing from kFields; each of the 27 columns is placed exactly
    // once below, 15 on the left, 9 on the right and 3 as memos.
    auto f = [this](const char *column) { return m_fields.value(QLatin1String(column)); };
    auto caption = [this](const QString &text) { return MakeCaption(panMain, text); };

    auto outer = new QVBoxLayout(panMain);
    outer->setContentsMargins(8, 8, 8, 8);
    auto top = new QHBoxLayout;
    outer->addLayout(top);

    // Left: the car and the group, the clubs and the distances.
    auto left = new QGroupBox(panMain);
    left->setObjectName(QStringLiteral("grbClubs"));
    auto lg = new QGridLayout(left);
    int row = 0;
    lg->addWidget(caption(QStringLiteral("차량번호")), row, 0);
    lg->addWidget(f("CAR_NO"), row, 1);
    lg->addWidget(caption(QStringLiteral("단체명")), row, 2);
    // The group name spans two grid columns.
    lg->addWidget(f("EVENT_NAME"), row, 3, 1, 2);
    ++row;
    // The caption takes a row of its own, hence the row++ inside the call.
    lg->addWidget(caption(QStringLiteral("클럽종류")), row++, 0);
    // Each club has three entries, laid out as columns 1 to 3 of one grid row.
    const struct
    {
        const char16_t *title;
        const char *columns[3];
    } clubs[] = {
        {u"드라이버", {"DRIVER_1", "DRIVER_2", "DRIVER_3"}},
        {u"아 이 언", {"IRON_1", "IRON_2", "IRON_3"}},
        {u"퍼    터", {"PUTTER_1", "PUTTER_2", "PUTTER_3"}},
    };
    for (const auto &club : clubs) {
        lg->addWidget(caption(QString::fromUtf16(club.title)), row, 0);
        for (int i = 0; i < 3; ++i)
            lg->addWidget(f(club.columns[i]), row, 1 + i);
        ++row;
    }
    // A heading row alone; the two driver distances then sit side by side on the next row.
    lg->addWidget(caption(QStringLiteral("비거리")), row++, 0);
    lg->addWidget(caption(QStringLiteral("드라이버")), row, 0);
    lg->addWidget(f("DRIVER_ROAD_1"), row, 1);
    lg->addWidget(f("DRIVER_ROAD_2"), row, 2);
    ++row;
    lg->addWidget(caption(QStringLiteral("아 이 언")), row, 0);
    lg->addWidget(f("IRON_ROAD"), row, 1);
    lg->addWidget(caption(QStringLiteral("어프로치")), row, 2);
    lg->addWidget(f("APPROACH_ROAD"), row, 3);
    ++row;
    // The stretch row below the last field keeps the fields packed at the top of the box.
    lg->setRowStretch(row, 1);
    top->addWidget(left, 1);

    // Right: equipment, character and how the member deals with the caddy.
    auto right = new QGroupBox(panMain);
    right->setObjectName(QStringLiteral("grbHabits"));
    auto rg = new QGridLayout(right);
    const struct
    {
        const char16_t *title;
        const char *column;
    } habits[] = {
        {u"사용웨지", "USE_WEDGE"},         {u"캐디백", "USE_CADYBAG"},
        {u"애용볼", "USE_BALL"},            {u"고객의성격", "CHARACTER_GUBUN"},
        {u"진행속도", "SPEED_GUBUN"},       {u"라운딩성격", "ROUNDING_GUBUN"},
        {u"캐디호칭", "CALL_CADYNAME"},     {u"캐디배려수준", "CADY_CARE_GUBUN"},
        {u"언어구사수준", "LANG_USE_GUBUN"},
    };
    row = 0;
    for (const auto &h : habits) {
        rg->addWidget(caption(QString::fromUtf16(h.title)), row, 0);
        rg->addWidget(f(h.column), row, 1);
        ++row;
    }
    rg->setRowStretch(row, 1);
    rg->setColumnStretch(1, 1);
    top->addWidget(right, 1);

    // The memos.
    auto memos = new QGridLayout;
    outer->addLayout(memos);
    const struct
    {
        const char16_t *title;
        const char *column;
    } notes[] = {
        {u"라운딩분위기", "ROUNDING_ATMO"},
        {u"캐디서비스반응", "CADY_SERV_GUBUN"},
        {u"회원특기", "MEMBER_REMARK"},
    };
    row = 0;
    for (const auto &n : notes) {
        // Captions align to the top because each memo beside them is 60 pixels high.
        memos->addWidget(caption(QString::fromUtf16(n.title)), row, 0, Qt::AlignTop);
        memos->addWidget(f(n.column), row, 1);
        ++row;
    }
    memos->setColumnStretch(1, 1);

    // The visit notes: headings only; the inquiry of member notes lists them.
    const QStringList in{QStringLiteral("IN COURSE")};
    const QStringList out{QStringLiteral("OUT COURSE")};
    // The two course and stroke pairs sit under the shared IN COURSE and OUT COURSE headings;
    // nothing in this class fills the grid.
    rgrVisit->setColumns({
        TRealColumn(QStringLiteral("GAME_DATE"), QStringLiteral("내장일자"), 80).center(),
        TRealColumn(QStringLiteral("IN_COURSE"), QStringLiteral("코스"), 50).center().under(in),
        TRealColumn(QStringLiteral("IN_HOLE_TOT"), QStringLiteral("타수"), 50).right().under(in),
        TRealColumn(QStringLiteral("OUT_COURSE"), QStringLiteral("코스"), 50).center().under(out),
        TRealColumn(QStringLiteral("OUT_HOLE_TOT"), QStringLiteral("타수"), 50).right().under(out),
        TRealColumn(QStringLiteral("HOLE_TOT"), QStringLiteral("TOT"), 50).right(),
        TRealColumn(QStringLiteral("CADY_NAME"), QStringLiteral("도우미명"), 90),
        TRealColumn(QStringLiteral("TODAY_REMARK"), QStringLiteral("오늘의 특기사항"), 360),
    });
    rgrVisit->setReadOnly(true);
    outer->addWidget(rgrVisit, 1);
}

QString TfrmHCI050::fieldValue(const QString &column) const
{
    // A column with no field, or a widget of none of these kinds, gives an empty string; a number
    // gives valueText and a combo its code.
    QWidget *w = m_fields.value(column);
    if (auto num = qobject_cast<TNumEdit *>(w))
        return num->valueText();
    if (auto combo = qobject_cast<TCodeCombo *>(w))
        return combo->value();
    if (auto memo = qobject_cast<QPlainTextEdit *>(w))
        return memo->toPlainText();
    if (auto edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    return QString();
}

void TfrmHCI050::showValue(const QString &column, const QString &value)
{
    QWidget *w = m_fields.value(column);
    if (auto num = qobject_cast<TNumEdit *>(w)) {
        // Trimmed and parsed as an integer, so " 12 " shows 12 and text that is not a number shows
        // 0.
        num->setValue(value.trimmed().toLongLong());
    } else if (auto combo = qobject_cast<TCodeCombo *>(w)) {
        // Trimmed first, so a code padded with spaces still matches the combo's entry.
        combo->setValue(value.trimmed());   // no entry chosen when the code is not listed
    } else if (auto memo = qobject_cast<QPlainTextEdit *>(w)) {
        memo->setPlainText(value);
    } else if (auto edit = qobject_cast<QLineEdit *>(w)) {
        // Distances are parsed the same way, so " 150" or "0150" shows "150" and an empty value
        // shows "0"; other edits get the value as stored, spaces included.
        const bool distance = column == QLatin1String("IRON_ROAD")
                              || column == QLatin1String("APPROACH_ROAD");
        edit->setText(distance ? QString::number(value.trimmed().toLongLong()) : value);
    }
}

void TfrmHCI050::clearFields()
{
    // Numbers go to 0 and texts to empty; combos are not touched and keep their current code.
    for (QWidget *w : std::as_const(m_fields)) {
        if (auto num = qobject_cast<TNumEdit *>(w))
            num->setValue(0);
        else if (auto memo = qobject_cast<QPlainTextEdit *>(w))
            memo->clear();
        else if (auto edit = qobject_cast<QLineEdit *>(w))
            edit->clear();
    }
}

void TfrmHCI050::bbtSearchClick()
{
    // The base search runs first; the member's profile is then read into the fields.
    TfrmZZI010::bbtSearchClick();
    try {
        qryQuery.setSql(querySql());
        // Trimmed as in the save, so spaces typed around the number do not change which member is
        // read.
        qryQuery.bind(QStringLiteral("MEMBER_NO"), edtMemberNo->text().trimmed());
        qryQuery.open();
        // Without a profile the fields keep what they show.
        if (qryQuery.next()) {
            // Only the first row is used; each column is shown by its name in the result.
            for (const QString &column : profileColumns())
                showValue(column, qryQuery.value(column));
        }
        qryQuery.close();
    } catch (const db::DbError &) {
        // On a database error the query is closed, the user is told to search again, focus goes
        // back to the number and Abort is called.
        qryQuery.close();
        ShowInfo(QStringLiteral("회원정보를 불러오는중에 문제가 발생했습니다. 다시 조회하십시요"));
        edtMemberNo->setFocus();
        Abort();
    }
}

void TfrmHCI050::afterSearchClick()
{
    TfrmZZI010::afterSearchClick();
    // Focus moves to the car number only when the search left search mode.
    if (!isSearchMode())
        m_fields.value(QStringLiteral("CAR_NO"))->setFocus();
}

void TfrmHCI050::bbtSaveClick()
{
    // The plain Save reaches the shared handler with bbtSave as sender, which means status "1".
    bbtSaveClick(bbtSave);
}

void TfrmHCI050::bbtSaveClick(QPushButton *sender)
{
    beginHandler(sender);
    const QString status = sender == bbtDelete ? kDelete : kSave;
    // All parameters are set and the procedure run inside SaveInTransaction; a failed exec is
    // raised as a DbError so it is handled like any database error.
    SaveInTransaction(screenDb(), [&] {
        prcSaveData.clearParams();
        prcSaveData.setParam(QStringLiteral("AMEMBER_NO"), edtMemberNo->text().trimmed());
        // The name comes from the label, so it is whatever the last lookup showed, or empty after
        // the number was edited.
        prcSaveData.setParam(QStringLiteral("AMEMBER_NAME"), wlbMemberName->text());
        for (const QString &column : profileColumns())
            prcSaveData.setParam(QStringLiteral("A") + column, fieldValue(column));
        prcSaveData.setParam(QStringLiteral("AU_EMP_NO"), EmpNo);
        prcSaveData.setParam(QStringLiteral("AU_IP"), LocalIp);
        prcSaveData.setParam(QStringLiteral("AEDITSTATUS"), status);
        prcSaveData.exec();
        if (prcSaveData.failed())
            throw db::DbError(prcSaveData.errorText());
    });
    // The base save step runs only after the transaction returns.
    TfrmZZI010::bbtSaveClick();
}

void TfrmHCI050::bbtCancelClick()
{
    beginHandler(bbtCancel);
    // Fields are cleared before the base cancel so the previous member's profile is no longer
    // shown.
    clearFields();
    TfrmZZI010::bbtCancelClick();
    edtMemberNo->setFocus();
}

void TfrmHCI050::bbtMemberNoClick()
{
    beginHandler(bbtMemberNo);
    QString memberNo = edtMemberNo->text().trimmed();
    QString memberName = memberNo;   // the dialog searches by number or name
    QString personalName;
    // When SearchMember returns false nothing shown changes and focus goes back to the number.
    if (!SearchMember(memberNo, memberName, personalName)) {
        edtMemberNo->setFocus();
        return;
    }
    // The personal name is shown when the dialog gives one, otherwise the member name.
    wlbMemberName->setText(personalName.isEmpty() ? memberName : personalName);
    // Recording the number here stops edtExit from looking the same name up again.
    m_labelNo = memberNo;
    edtMemberNo->setText(memberNo);
    // Clicking Search reads the chosen member's profile straight away.
    bbtSearch->click();
}

void TfrmHCI050::edtExit(QWidget *field)
{
    TfrmZZI010::edtExit(field);
    if (field != edtMemberNo)
        return;
    // The name of the number left in the field, unless the label already shows it.
    const QString no = edtMemberNo->text().trimmed();
    // An empty number looks nothing up; a number equal to m_labelNo is skipped, so leaving the
    // field twice costs one lookup.
    if (no.isEmpty() || no == m_labelNo)
        return;
    wlbMemberName->setText(GetMemberName(no));
    m_labelNo = no;
}
