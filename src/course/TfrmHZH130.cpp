/*
 * Dialog that assigns caddies and carts to the slots of one team, keyed by Team's post date,
 * course and time. On first show it loads the team's slot rows from HA011MS and HA012MS into the
 * two slot grids. The user then searches caddies or carts by number and name, and Enter on a
 * result copies its number and name into the current row of the matching slot grid. The slot grid
 * that receives focus becomes the active one and gets its own highlight colours. Entering a row in
 * a result or slot grid reloads the history pane below it with the day's other teams holding that
 * caddy or cart. OK refuses while any slot is blank, otherwise saves every slot in one transaction
 * and closes through the base class. RunAssignDialog can run an installed hook once the dialog's
 * event loop is running.
 */
#include "course/TfrmHZH130.h"

#include "core/Globals.h"
#include "framework/FormHelpers.h"
#include "framework/TfrmZZI000.h"
#include "framework/grid/RealGrid.h"
#include "shell/MessageBoxes.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Column names shared by the slot grids, the result grids and the SQL, so a cell copied from a
// result row lands in the slot column of the same name.
const QString kSeqNo = QStringLiteral("SEQ_NO");
const QString kCadyNo = QStringLiteral("CADY_NO");
const QString kCadyName = QStringLiteral("CADY_NAME");
const QString kCadyAmt = QStringLiteral("CADY_AMT");
const QString kCartNo = QStringLiteral("CART_NO");
const QString kCartName = QStringLiteral("CART_NAME");
// Sent as AEDITSTATUS for every slot row on save.
const QString kAssign = QStringLiteral("1");

// The current row of the active slot grid.
const QColor kActiveRow(0xE8, 0xCE, 0x9F);
const QColor kActiveRowText(0x2B, 0x21, 0xD6);

// A function-local static, so one hook serves every dialog. It stays empty until
// SetAssignDialogHook sets it.
std::function<void(TfrmHZH130 *)> &assignHook()
{
    static std::function<void(TfrmHZH130 *)> hook;
    return hook;
}

// Accepts both the main Return key and the keypad Enter key.
bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// "%" + text + "%", or "%" alone for an empty field.
QString pattern(const QLineEdit *field)
{
    // Surrounding spaces are trimmed, so "  12 " becomes "%12%", a substring match under LIKE.
    const QString text = field->text().trimmed();
    return text.isEmpty() ? QStringLiteral("%") : QLatin1Char('%') + text + QLatin1Char('%');
}

// Raised panel label used for the slot headings and history headings, at least 21 px high.
QLabel *heading(QWidget *parent, const QString &name, const QString &text)
{
    auto label = Named(new QLabel(text, parent), name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    label->setMinimumHeight(21);
    return label;
}

// Sets the maximum length on a copy of the column and returns it, so it can be used inline in
// column lists.
TRealColumn sized(TRealColumn column, int maxLength)
{
    column.maxLength = maxLength;
    return column;
}

// Every grid of the dialog is read-only, ignores title-click sorting and does not move on with
// Enter. The keyDown handlers in the constructor decide what Enter does.
TRealGrid *makeGrid(QWidget *parent, const QString &name, const QList<TRealColumn> &columns)
{
    auto grid = Named(new TRealGrid(parent), name);
    grid->setColors(TRealColors::golf());
    grid->setColumns(columns);
    grid->setReadOnly(true);
    grid->setSortOnTitleClick(false);
    grid->setEnterMovesOn(false);
    return grid;
}

// These names match the aliases that loadHistory selects: COURSE_NAME, TEE_TIME and COME_NAME1..4.
QList<TRealColumn> historyColumns()
{
    return {TRealColumn(QStringLiteral("COURSE_NAME"), QStringLiteral("코스"), 60).center(),
            TRealColumn(QStringLiteral("TEE_TIME"), QStringLiteral("티업시간"), 60).center(),
            TRealColumn(QStringLiteral("COME_NAME1"), QStringLiteral("내장객1"), 70),
            TRealColumn(QStringLiteral("COME_NAME2"), QStringLiteral("내장객2"), 70),
            TRealColumn(QStringLiteral("COME_NAME3"), QStringLiteral("내장객3"), 70),
            TRealColumn(QStringLiteral("COME_NAME4"), QStringLiteral("내장객4"), 70)};
}

} // namespace

TfrmHZH130::TfrmHZH130(QWidget *parent)
    : TfrmZZH000(QStringLiteral("frmHZH130"), parent)
    , lblCadyHeading(heading(panMain, QStringLiteral("lblCadyHeading"),
                             QStringLiteral(" 캐디 배치[F5]]")))
    , rgrCadyPost(makeGrid(panMain, QStringLiteral("rgrCadyPost"),
                           {sized(TRealColumn(kSeqNo, QStringLiteral("순번"), 40).center(), 2),
                            sized(TRealColumn(kCadyNo, QStringLiteral("캐디번호"), 70).center(), 6),
                            sized(TRealColumn(kCadyName, QStringLiteral("캐디명"), 100), 30),
                            TRealColumn(kCadyAmt, QStringLiteral("캐디금액"), 80)
                                .right()
                                .numberFormat(QStringLiteral("#,##0"))}))
    , edtCadyNo(MakeEdit(panMain, QStringLiteral("edtCadyNo"), 5))
    , edtCadyName(MakeEdit(panMain, QStringLiteral("edtCadyName"), 30))
    , bbtCadySearch(MakeButton(panMain, QStringLiteral("bbtCadySearch"), QStringLiteral("조회")))
    , rgrCady(makeGrid(panMain, QStringLiteral("rgrCady"),
                       {TRealColumn(kCadyNo, QStringLiteral("캐디번호"), 70).center(),
                        TRealColumn(kCadyName, QStringLiteral("캐디명"), 100),
                        TRealColumn(QStringLiteral("RIDER"), QStringLiteral("기수"), 50).center(),
                        TRealColumn(QStringLiteral("TEAM"), QStringLiteral("조"), 50).center(),
                        TRealColumn(QStringLiteral("CADY_GUBUN_NAME"), QStringLiteral("직급"),
                                    70)}))
    , rgrCadyPostHistory(makeGrid(panMain, QStringLiteral("rgrCadyPostHistory"),
                                  historyColumns()))
    , lblCartHeading(heading(panMain, QStringLiteral("lblCartHeading"),
                             QStringLiteral(" 카트 배치[F6]")))
    , rgrCartPost(makeGrid(panMain, QStringLiteral("rgrCartPost"),
                           {sized(TRealColumn(kSeqNo, QStringLiteral("순번"), 40).center(), 2),
                            sized(TRealColumn(kCartNo, QStringLiteral("카트번호"), 70).center(), 5),
                            sized(TRealColumn(kCartName, QStringLiteral("카트명"), 120), 30)}))
    , edtCartNo(MakeEdit(panMain, QStringLiteral("edtCartNo"), 5))
    , edtCartName(MakeEdit(panMain, QStringLiteral("edtCartName"), 30))
    , bbtCartSearch(MakeButton(panMain, QStringLiteral("bbtCartSearch"), QStringLiteral("조회")))
    , rgrCart(makeGrid(panMain, QStringLiteral("rgrCart"),
                       {TRealColumn(kCartNo, QStringLiteral("카트번호"), 70).center(),
                        TRealColumn(kCartName, QStringLiteral("카트명"), 100),
                        TRealColumn(QStringLiteral("RUN_YN"), QStringLiteral("운행여부"), 60)
                            .center(),
                        TRealColumn(QStringLiteral("REMARK"), QStringLiteral("비고"), 120)}))
    , rgrCartPostHistory(makeGrid(panMain, QStringLiteral("rgrCartPostHistory"),
                                  historyColumns()))
    , prcSaveCady(screenDb())
    , prcSaveCart(screenDb())
{
    setWindowTitle(QStringLiteral("캐디,카트 배치"));
    bbtOK->setText(QStringLiteral("배치(F10)"));
    resize(900, 600);

    auto layout = new QHBoxLayout(panMain);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(8);
    // Builds one vertical half: heading, slot grid (stretch 2), search line, result grid (stretch
    // 3), history heading and history grid (stretch 2). It is called for caddies first, then
    // carts, so caddies sit at the left. Both halves stretch equally.
    auto half = [&](QLabel *head, TRealGrid *post, const QString &noCaption, QLineEdit *no,
                    const QString &nameCaption, QLineEdit *name, QPushButton *search,
                    TRealGrid *result, const QString &historyName, const QString &historyText,
                    TRealGrid *history) {
        auto column = new QVBoxLayout;
        column->setSpacing(4);
        column->addWidget(head);
        column->addWidget(post, 2);
        auto line = new QHBoxLayout;
        line->addWidget(MakeCaption(panMain, noCaption));
        line->addWidget(no);
        line->addWidget(MakeCaption(panMain, nameCaption));
        line->addWidget(name, 1);
        line->addWidget(search);
        column->addLayout(line);
        column->addWidget(result, 3);
        column->addWidget(heading(panMain, historyName, historyText));
        column->addWidget(history, 2);
        layout->addLayout(column, 1);
    };
    half(lblCadyHeading, rgrCadyPost, QStringLiteral("캐디번호"), edtCadyNo,
         QStringLiteral("캐디명"), edtCadyName, bbtCadySearch, rgrCady,
         QStringLiteral("lblCadyHistory"), QStringLiteral(" 캐디배치 내역"), rgrCadyPostHistory);
    half(lblCartHeading, rgrCartPost, QStringLiteral("카트번호"), edtCartNo,
         QStringLiteral("카트명"), edtCartName, bbtCartSearch, rgrCart,
         QStringLiteral("lblCartHistory"), QStringLiteral(" 카트배치 내역"), rgrCartPostHistory);

    // The search buttons run the same searches that Enter on a name field starts.
    ConnectClick(bbtCadySearch, [this] { bbtCadySearchClick(); });
    ConnectClick(bbtCartSearch, [this] { bbtCartSearchClick(); });

    // The active slot grid paints its current row in its own colours.
    for (TRealGrid *grid : {rgrCadyPost, rgrCartPost}) {
        // The property "tag" marks the active slot grid: 1 active, 0 not. The style hook paints
        // the current row in the active colours only when the tag is 1. rowEnter repaints so the
        // highlight follows the current row.
        grid->setProperty("tag", 0);
        grid->installEventFilter(this);
        grid->setCellStyleHook([this, grid](int row, int, QColor &bg, QColor &fg) {
            if (grid->property("tag").toInt() == 1 && row == grid->currentRow()) {
                bg = kActiveRow;
                fg = kActiveRowText;
            }
        });
        connect(grid, &TRealGrid::rowEnter, grid, [grid](int) { grid->viewport()->update(); });
    }

    // Enter on a slot row moves to the number field, starting a search for that slot. Other keys
    // are left alone.
    connect(rgrCadyPost, &TRealGrid::keyDown, this, [this](QKeyEvent *e) {
        if (isEnter(e)) {
            e->accept();
            edtCadyNo->setFocus();
        }
    });
    connect(rgrCartPost, &TRealGrid::keyDown, this, [this](QKeyEvent *e) {
        if (isEnter(e)) {
            e->accept();
            edtCartNo->setFocus();
        }
    });
    // Enter on a result row copies it into the current slot through SelectCady, run by RunHandler.
    connect(rgrCady, &TRealGrid::keyDown, this, [this](QKeyEvent *e) {
        if (isEnter(e)) {
            e->accept();
            RunHandler([this] { SelectCady(); });
        }
    });
    connect(rgrCart, &TRealGrid::keyDown, this, [this](QKeyEvent *e) {
        if (isEnter(e)) {
            e->accept();
            RunHandler([this] { SelectCart(); });
        }
    });

    // The history panes follow the caddy (cart) under the cursor: in the result list while
    // choosing, in the slot grid while looking at the team's slots.
    connect(rgrCady, &TRealGrid::rowEnter, this,
            [this](int row) { LoadCadyHistory(rgrCady->cell(row, kCadyNo)); });
    connect(rgrCadyPost, &TRealGrid::rowEnter, this,
            [this](int row) { LoadCadyHistory(rgrCadyPost->cell(row, kCadyNo)); });
    connect(rgrCart, &TRealGrid::rowEnter, this,
            [this](int row) { LoadCartHistory(rgrCart->cell(row, kCartNo)); });
    connect(rgrCartPost, &TRealGrid::rowEnter, this,
            [this](int row) { LoadCartHistory(rgrCartPost->cell(row, kCartNo)); });
}

// m_loaded makes the slots load only on the first show. A later show keeps the choices already
// made. After loading, row 0 of each slot grid is selected, and the caddy grid gets focus and is
// marked active explicitly.
void TfrmHZH130::showEvent(QShowEvent *event)
{
    TfrmZZH000::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    LoadSlots();
    if (rgrCadyPost->rowCount() > 0)
        rgrCadyPost->setCurrentRow(0);
    if (rgrCartPost->rowCount() > 0)
        rgrCartPost->setCurrentRow(0);
    rgrCadyPost->setFocus();
    setActiveSlotGrid(rgrCadyPost);
}

// FocusIn on either slot grid makes it the active one. The event is still passed to the base
// class, never consumed here.
bool TfrmHZH130::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == rgrCadyPost || watched == rgrCartPost)
            setActiveSlotGrid(static_cast<TRealGrid *>(watched));
    }
    return TfrmZZH000::eventFilter(watched, event);
}

// Both grids are reset to the golf colours. Only the grid passed gets the active selection colours
// and tag 1. Passing null leaves both grids inactive.
void TfrmHZH130::setActiveSlotGrid(TRealGrid *grid)
{
    for (TRealGrid *g : {rgrCadyPost, rgrCartPost}) {
        g->setProperty("tag", g == grid ? 1 : 0);
        TRealColors colors = TRealColors::golf();
        if (g == grid) {
            colors.selection = kActiveRow;
            colors.selectionText = kActiveRowText;
        }
        g->setColors(colors);
        g->viewport()->update();
    }
}

// Returns the grid tagged 1, or null when neither is tagged.
TRealGrid *TfrmHZH130::activeSlotGrid() const
{
    for (TRealGrid *g : {rgrCadyPost, rgrCartPost}) {
        if (g->property("tag").toInt() == 1)
            return g;
    }
    return nullptr;
}

// Both grids are cleared first, so a failed load leaves them empty. The same three key values are
// bound to both queries. If the cart query fails after the caddy query succeeded, the caddy grid
// keeps its rows, the cart grid stays empty, and false is returned without resetting row states.
bool TfrmHZH130::LoadSlots()
{
    rgrCadyPost->clearRows();
    rgrCartPost->clearRows();
    const QHash<QString, QString> key{{QStringLiteral("POST_DATE"), Team.PostDate},
                                      {QStringLiteral("POST_COURSE"), Team.PostCourse},
                                      {QStringLiteral("POST_TIME"), Team.PostTime}};
    try {
        db::Database &db = screenDb();
        db::Query caddies(db);
        caddies.setSql(QStringLiteral(
            "SELECT SEQ_NO, CADY_NO, CADY_NAME, CADY_AMT FROM HA011MS WHERE POST_DATE = "
            ":POST_DATE AND POST_COURSE = :POST_COURSE AND POST_TIME = :POST_TIME "
            "ORDER BY SEQ_NO"));
        for (auto it = key.begin(); it != key.end(); ++it)
            caddies.bind(it.key(), it.value());
        caddies.open();
        rgrCadyPost->fillAll(caddies);

        db::Query carts(db);
        carts.setSql(QStringLiteral(
            "SELECT SEQ_NO, CART_NO, CART_NAME FROM HA012MS WHERE POST_DATE = :POST_DATE "
            "AND POST_COURSE = :POST_COURSE AND POST_TIME = :POST_TIME ORDER BY SEQ_NO"));
        for (auto it = key.begin(); it != key.end(); ++it)
            carts.bind(it.key(), it.value());
        carts.open();
        rgrCartPost->fillAll(carts);
    } catch (const db::DbError &) {
        ShowInfo(QStringLiteral("기본배치정보를 불러오는중에 문제가 발생했습니다. 다시 "
                                "조회하십시요"));
        return false;
    }
    // Row states are reset only after both fills succeed.
    rgrCadyPost->resetRowStates();
    rgrCartPost->resetRowStates();
    return true;
}

// On Enter the cursor chains number field, then name field, then search, for caddies and carts
// alike. It returns true when handled. Other keys and other fields go to the base class.
bool TfrmHZH130::edtKeyDown(QWidget *field, QKeyEvent *event)
{
    if (!isEnter(event))
        return TfrmZZH000::edtKeyDown(field, event);
    if (field == edtCadyNo) {
        edtCadyName->setFocus();
        return true;
    }
    if (field == edtCadyName) {
        RunHandler([this] { bbtCadySearchClick(); });
        return true;
    }
    if (field == edtCartNo) {
        edtCartName->setFocus();
        return true;
    }
    if (field == edtCartName) {
        RunHandler([this] { bbtCartSearchClick(); });
        return true;
    }
    return TfrmZZH000::edtKeyDown(field, event);
}

// The grid is closed first, so a failed search leaves it empty. The LEFT JOIN keeps a caddy whose
// rank code has no name, with an empty rank. COALESCE lets a caddy with no name still match "%".
// Only caddies with JAEJIK_GUBUN "C" are listed.
void TfrmHZH130::bbtCadySearchClick()
{
    rgrCady->close();
    try {
        db::Query q(screenDb());
        q.setSql(QStringLiteral(
            "SELECT A.CADY_NO, A.CADY_NAME, A.RIDER, A.TEAM, G.DETAIL_NAME AS CADY_GUBUN_NAME "
            "FROM HE010MS A LEFT JOIN ZX010MS G ON G.HEAD = :CCH_CADY_GUBUN "
            "AND G.DETAIL = A.CADY_GUBUN WHERE A.CADY_NO LIKE :CADY_NO "
            "AND COALESCE(A.CADY_NAME, '') LIKE :CADY_NAME AND A.JAEJIK_GUBUN = :CCD_JAEJIK_CODE "
            "ORDER BY A.CADY_NO"));
        q.bind(QStringLiteral("CCH_CADY_GUBUN"), QStringLiteral("H0010"))
            .bind(QStringLiteral("CADY_NO"), pattern(edtCadyNo))
            .bind(QStringLiteral("CADY_NAME"), pattern(edtCadyName))
            .bind(QStringLiteral("CCD_JAEJIK_CODE"), QStringLiteral("C"));
        q.open();
        rgrCady->fillAll(q);
    } catch (const db::DbError &) {
        // A failed search shows nothing.
        rgrCady->close();
    }
    // Focus moves to the results, and the first row becomes current when there is one.
    rgrCady->setFocus();
    if (rgrCady->rowCount() > 0)
        rgrCady->setCurrentRow(0);
}

// Same flow as the caddy search. No RUN_YN filter is applied, so every matching cart is listed
// whatever its flag.
void TfrmHZH130::bbtCartSearchClick()
{
    rgrCart->close();
    try {
        db::Query q(screenDb());
        q.setSql(QStringLiteral(
            "SELECT CART_NO, CART_NAME, RUN_YN, REMARK FROM HG010MS WHERE CART_NO LIKE :CART_NO "
            "AND COALESCE(CART_NAME, '') LIKE :CART_NAME ORDER BY CART_NO"));
        q.bind(QStringLiteral("CART_NO"), pattern(edtCartNo))
            .bind(QStringLiteral("CART_NAME"), pattern(edtCartName));
        q.open();
        rgrCart->fillAll(q);
    } catch (const db::DbError &) {
        rgrCart->close();
    }
    rgrCart->setFocus();
    if (rgrCart->rowCount() > 0)
        rgrCart->setCurrentRow(0);
}

// Copies number and name only; the slot's CADY_AMT keeps its loaded value. With no current result
// row or no current slot row nothing is copied, but focus still returns to the slot grid.
void TfrmHZH130::SelectCady()
{
    const int from = rgrCady->currentRow();
    const int to = rgrCadyPost->currentRow();
    if (from >= 0 && to >= 0) {
        rgrCadyPost->setCell(to, kCadyNo, rgrCady->cell(from, kCadyNo));
        rgrCadyPost->setCell(to, kCadyName, rgrCady->cell(from, kCadyName));
    }
    rgrCadyPost->setFocus();
}

// Copies number and name of the current cart into the current cart slot. With either row missing
// nothing is copied, and focus returns to the slot grid anyway.
void TfrmHZH130::SelectCart()
{
    const int from = rgrCart->currentRow();
    const int to = rgrCartPost->currentRow();
    if (from >= 0 && to >= 0) {
        rgrCartPost->setCell(to, kCartNo, rgrCart->cell(from, kCartNo));
        rgrCartPost->setCell(to, kCartName, rgrCart->cell(from, kCartName));
    }
    rgrCartPost->setFocus();
}

namespace {

// The day's other teams whose slots of `table` hold `no` in `column`, with their first four
// players, into `grid`.
void loadHistory(TRealGrid *grid, const TTeamKey &team, const QString &table,
                 const QString &column, const QString &no)
{
    // The pane is emptied first. A blank number or an empty team key leaves it empty with no query
    // run.
    grid->close();
    if (no.trimmed().isEmpty() || team.isEmpty())
        return;
    QString names;
    // Adds COME_NAME1..COME_NAME4, one subquery per player sequence. MAX picks a single name when
    // several rows share the sequence.
    for (int seq = 1; seq <= 4; ++seq) {
        names += QStringLiteral(", (SELECT MAX(V.COME_NAME) FROM HA010MS V "
                                "WHERE V.SALE_DATE = S.POST_DATE AND V.COME_COURSE = "
                                "S.POST_COURSE AND V.COME_TIME = S.POST_TIME AND V.COME_SEQ = %1) "
                                "AS COME_NAME%1")
                     .arg(seq);
    }
    try {
        db::Query q(screenDb());
        // Lists each other team of the day whose slots in the given table hold the number. The
        // team itself is left out by matching its course and time. The course name falls back to
        // the course code when no code name exists, and rows are sorted by time, then course.
        q.setSql(QStringLiteral(
                     "SELECT COALESCE(C.DETAIL_NAME, S.POST_COURSE) AS COURSE_NAME, "
                     "S.POST_TIME AS TEE_TIME%1 FROM (SELECT DISTINCT POST_DATE, POST_COURSE, "
                     "POST_TIME FROM %2 WHERE POST_DATE = :POST_DATE AND %3 = :NO) S "
                     "LEFT JOIN ZX010MS C ON C.HEAD = 'C0101' AND C.DETAIL = S.POST_COURSE "
                     "WHERE NOT (S.POST_COURSE = :POST_COURSE AND S.POST_TIME = :POST_TIME) "
                     "ORDER BY S.POST_TIME, S.POST_COURSE")
                     .arg(names, table, column));
        q.bind(QStringLiteral("POST_DATE"), team.PostDate)
            .bind(QStringLiteral("NO"), no.trimmed())
            .bind(QStringLiteral("POST_COURSE"), team.PostCourse)
            .bind(QStringLiteral("POST_TIME"), team.PostTime);
        q.open();
        grid->fillAll(q);
    } catch (const db::DbError &) {
        grid->close();
        return;
    }
    // A four-character time such as "0730" is shown as "07:30". Other lengths are left as they
    // came.
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QString time = grid->cell(row, QStringLiteral("TEE_TIME")).trimmed();
        if (time.size() == 4)
            grid->setCell(row, QStringLiteral("TEE_TIME"), time.left(2) + u':' + time.mid(2));
    }
}

} // namespace

// Caddy slots are in HA011MS, matched on CADY_NO.
void TfrmHZH130::LoadCadyHistory(const QString &cadyNo)
{
    loadHistory(rgrCadyPostHistory, Team, QStringLiteral("HA011MS"), kCadyNo, cadyNo);
}

// Cart slots are in HA012MS, matched on CART_NO.
void TfrmHZH130::LoadCartHistory(const QString &cartNo)
{
    loadHistory(rgrCartPostHistory, Team, QStringLiteral("HA012MS"), kCartNo, cartNo);
}

// One procedure call for every row of each grid, changed or not. The name is set and the
// parameters cleared on each pass, so nothing carries over from the previous row. Cell values are
// passed as their text.
void TfrmHZH130::SaveSlots()
{
    for (int row = 0; row < rgrCadyPost->rowCount(); ++row) {
        prcSaveCady.setName(QStringLiteral("PR_HCI010_01"));
        prcSaveCady.clearParams();
        prcSaveCady.setParam(QStringLiteral("APOST_DATE"), Team.PostDate);
        prcSaveCady.setParam(QStringLiteral("APOST_COURSE"), Team.PostCourse);
        prcSaveCady.setParam(QStringLiteral("APOST_TIME"), Team.PostTime);
        prcSaveCady.setParam(QStringLiteral("ASEQ_NO"), rgrCadyPost->cell(row, kSeqNo));
        prcSaveCady.setParam(QStringLiteral("ACADY_NO"), rgrCadyPost->cell(row, kCadyNo));
        prcSaveCady.setParam(QStringLiteral("ACADY_NAME"), rgrCadyPost->cell(row, kCadyName));
        prcSaveCady.setParam(QStringLiteral("ACADY_AMT"), rgrCadyPost->cell(row, kCadyAmt));
        prcSaveCady.setParam(QStringLiteral("AU_EMP_NO"), EmpNo);
        prcSaveCady.setParam(QStringLiteral("AU_IP"), LocalIp);
        prcSaveCady.setParam(QStringLiteral("AEDITSTATUS"), kAssign);
        prcSaveCady.exec();
    }
    for (int row = 0; row < rgrCartPost->rowCount(); ++row) {
        prcSaveCart.setName(QStringLiteral("PR_HCI010_02"));
        prcSaveCart.clearParams();
        prcSaveCart.setParam(QStringLiteral("APOST_DATE"), Team.PostDate);
        prcSaveCart.setParam(QStringLiteral("APOST_COURSE"), Team.PostCourse);
        prcSaveCart.setParam(QStringLiteral("APOST_TIME"), Team.PostTime);
        prcSaveCart.setParam(QStringLiteral("ASEQ_NO"), rgrCartPost->cell(row, kSeqNo));
        prcSaveCart.setParam(QStringLiteral("ACART_NO"), rgrCartPost->cell(row, kCartNo));
        prcSaveCart.setParam(QStringLiteral("ACART_NAME"), rgrCartPost->cell(row, kCartName));
        prcSaveCart.setParam(QStringLiteral("AU_EMP_NO"), EmpNo);
        prcSaveCart.setParam(QStringLiteral("AU_IP"), LocalIp);
        prcSaveCart.setParam(QStringLiteral("AEDITSTATUS"), kAssign);
        prcSaveCart.exec();
    }
}

void TfrmHZH130::bbtOKClick()
{
    // Caddy rows are checked before cart rows, so a blank caddy slot is reported first.
    beginHandler(bbtOK);
    for (int row = 0; row < rgrCadyPost->rowCount(); ++row) {
        if (rgrCadyPost->cell(row, kCadyNo).trimmed().isEmpty()) {
            ShowInfo(QStringLiteral("배치되지 않은 캐디가 존재합니다"));
            Abort();
        }
    }
    for (int row = 0; row < rgrCartPost->rowCount(); ++row) {
        if (rgrCartPost->cell(row, kCartNo).trimmed().isEmpty()) {
            ShowInfo(QStringLiteral("배치되지 않은 카트가 존재합니다"));
            Abort();
        }
    }
    // Every slot of both kinds in one transaction; a refusal rolls all of it back, shows the
    // save error box and stops here, the dialog staying open with the choices made.
    SaveInTransaction(screenDb(), [this] { SaveSlots(); });
    // The base OK runs only after SaveInTransaction returns.
    TfrmZZH000::bbtOKClick();
}

bool RunAssignDialog(TfrmHZH130 &dialog)
{
    // With no hook installed the dialog simply runs modally.
    if (assignHook()) {
        // The hook is copied, so a later SetAssignDialogHook does not change this run.
        const std::function<void(TfrmHZH130 *)> hook = assignHook();
        QPointer<TfrmHZH130> guard(&dialog);
        // The zero-delay timer fires once exec's event loop is running. The QPointer stops a call
        // on a dialog destroyed inside the hook. A dialog still visible after the hook is
        // rejected, so exec returns and this returns false.
        QTimer::singleShot(0, &dialog, [guard, hook] {
            if (guard)
                hook(guard.data());
            if (guard && guard->isVisible())
                guard->done(QDialog::Rejected);
        });
    }
    return dialog.exec() == QDialog::Accepted;
}

// Replaces the shared hook. An empty function removes it, and RunAssignDialog then just runs the
// dialog.
void SetAssignDialogHook(std::function<void(TfrmHZH130 *)> hook)
{
    assignHook() = std::move(hook);
}
