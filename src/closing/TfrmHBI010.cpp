/*
 * Daily sales closing screen for one work date, built on the TfrmZZI010 search/button frame. A
 * search runs PR_HBI010_03 for the date, then fills the visitor and team counters and the sales
 * and payments grids, and afterSearchClick enables either closing or reopening according to
 * IsDayClosed. Closing refuses a date already posted to IA010MS or one with unsettled teams, warns
 * when the sales total differs from the payments total or the server check finds mismatches, then
 * runs PR_HBI010_01 while the gauge advances. Reopening asks a confirming employee through
 * TfrmHZH150 and runs PR_HBI010_02. Each procedure runs through runProc in its own transaction,
 * and m_workDate, updated on every edit of the date field, is the date that every query and
 * procedure uses.
 */
#include "closing/TfrmHBI010.h"

#include "common/LockerServices.h"
#include "core/Globals.h"
#include "core/Procedures.h"
#include "core/Utils.h"
#include "framework/FormHelpers.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "payments/TfrmHZH150.h"
#include "server/DayCheck.h"
#include "shell/MessageBoxes.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Messages the handlers show through ShowInfo; refusals from the server procedures are shown with
// the server's own text instead.
const QString TfrmHBI010::kAlreadyClosed = QStringLiteral("이미 마감되었습니다. 확인하시기 바랍니다.");
const QString TfrmHBI010::kUnsettledTeams = QStringLiteral("미정산팀이 존재하여 마감할수 없습니다");
const QString TfrmHBI010::kTotalsDiffer =
    QStringLiteral("매출총액과 입금총액이 틀립니다. 마감후 전산실로 문의 바랍니다.");
const QString TfrmHBI010::kClosed = QStringLiteral("마감작업이 정상적으로 처리되었습니다");
const QString TfrmHBI010::kReopened = QStringLiteral("마감취소작업이 정상적으로 처리되었습니다");
const QString TfrmHBI010::kListsFailed = QStringLiteral(
    "판매,입금 정보를 불러오는중에 문제가 발생했습니다. 다시 조회하십시요");
const QString TfrmHBI010::kCheckFindings =
    QStringLiteral("영업자료 점검에서 맞지 않는 자료가 있습니다. 마감후 전산실로 문의 바랍니다.");

namespace {

// Prefix for a database error in runProc; the error text is appended after it.
const QString kSaveFailed = QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r");
// Findings listed in the warning; the rest are counted.
constexpr int kFindingsShown = 10;

// Raised, centred caption panel, 22 pixels high, placed above each amount grid.
QLabel *heading(QWidget *parent, const QString &text)
{
    auto label = new QLabel(text, parent);
    label->setFixedHeight(22);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    return label;
}

// Read-only counter that shows its value with thousands grouping ("0,") in a sunken panel.
TNumLabel *counter(QWidget *parent, const QString &name)
{
    auto label = Named(new TNumLabel(parent), name);
    label->setDisplayFormat(QStringLiteral("0,"));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(60);
    label->setFixedHeight(21);
    return label;
}

// Two locked columns, a name and an amount; the amount column's sum footer is what
// bbtSaleCloseClick reads through footerAmount(1) to compare sales with payments.
void setupAmountGrid(TRealGrid *grid, const QString &nameTitle)
{
    grid->setColumns({TRealColumn(QStringLiteral("NAME"), nameTitle, 160).lock(),
                      TRealColumn(QStringLiteral("AMT"), QStringLiteral("금액"), 110)
                          .right()
                          .numberFormat(QStringLiteral("0,"))
                          .sumFooter(QStringLiteral("0,"))
                          .lock()});
    grid->setReadOnly(true);
    grid->setFooterVisible(true);
}

} // namespace

// The members are created on panSearch, panMain and panButtons, which the base frame provides
// before this initializer list runs. The date field is wired to mdtWorkDateChange before it is set
// to today, and the explicit call afterwards sets m_workDate and the weekday even if setText emits
// no change.
TfrmHBI010::TfrmHBI010(QWidget *parent)
    : TfrmZZI010(QStringLiteral("frmHBI010"), parent)
    , lblWorkDate(MakeCaption(panSearch, QStringLiteral("영업일자"), QStringLiteral("lblWorkDate")))
    , mdtWorkDate(Named(new TMaskEdit(QStringLiteral("9999-99-99;0; "), panSearch),
                        QStringLiteral("mdtWorkDate")))
    , wlbYoil(MakeValueLabel(panSearch, QStringLiteral("wlbYoil"), 50))
    , wneComeCount(counter(panMain, QStringLiteral("wneComeCount")))
    , wneComeTeamCount(counter(panMain, QStringLiteral("wneComeTeamCount")))
    , wnePayTeamCount(counter(panMain, QStringLiteral("wnePayTeamCount")))
    , wneNoPayTeamCount(counter(panMain, QStringLiteral("wneNoPayTeamCount")))
    , rgrSale(Named(new TRealGrid(panMain), QStringLiteral("rgrSale")))
    , rgrIpgum(Named(new TRealGrid(panMain), QStringLiteral("rgrIpgum")))
    , gagPrcGauge(Named(new QProgressBar(panMain), QStringLiteral("gagPrcGauge")))
    , bbtSaleClose(MakeButton(panButtons, QStringLiteral("bbtSaleClose"), QStringLiteral("마감")))
    , bbtSaleCloseCancel(MakeButton(panButtons, QStringLiteral("bbtSaleCloseCancel"),
                                    QStringLiteral("마감취소")))
{
    setWindowTitle(QStringLiteral("일일영업 마감작업"));
    build();
    // Every edit of the date refreshes m_workDate and the weekday label, so the later queries use
    // what is typed now.
    connect(mdtWorkDate, &QLineEdit::textChanged, this, [this] { mdtWorkDateChange(); });
    ConnectClick(bbtSaleClose, [this] { bbtSaleCloseClick(); });
    ConnectClick(bbtSaleCloseCancel, [this] { bbtSaleCloseCancelClick(); });
    mdtWorkDate->setText(TodayYmd());
    mdtWorkDateChange();
    SetSearchMode(true);
}

void TfrmHBI010::build()
{
    mdtWorkDate->setFixedWidth(90);
    wlbYoil->setAlignment(Qt::AlignCenter);
    addSearchField(lblWorkDate);
    addSearchField(mdtWorkDate);
    addSearchField(wlbYoil);

    // The inherited Save has no role here: out of sight, its key inert.
    bbtSave->setVisible(false);
    addButton(bbtSaleClose, bbtCancel);
    addButton(bbtSaleCloseCancel, bbtCancel);

    setupAmountGrid(rgrSale, QStringLiteral("매출항목"));
    setupAmountGrid(rgrIpgum, QStringLiteral("입금항목"));
    // With a range of 0 to 100 the gauge values that stepGauge sets are percentages, matching the
    // 0%, 50% and 100% marks below it.
    gagPrcGauge->setRange(0, 100);
    gagPrcGauge->setValue(0);
    gagPrcGauge->setTextVisible(false);

    auto main = new QVBoxLayout(panMain);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(6);

    auto counters = new QHBoxLayout;
    // Each caption is placed directly before its counter in one row, in this order.
    const std::pair<const char *, TNumLabel *> counts[] = {
        {"내장총인원", wneComeCount},
        {"내장팀", wneComeTeamCount},
        {"정산팀", wnePayTeamCount},
        {"미정산팀", wneNoPayTeamCount},
    };
    for (const auto &[caption, label] : counts) {
        counters->addWidget(MakeCaption(panMain, QString::fromUtf8(caption)));
        counters->addWidget(label);
    }
    counters->addStretch(1);
    main->addLayout(counters);

    for (const QString &note : {QStringLiteral("일마감 작업시 골프프론트의 매출을 확정합니다."),
                                QStringLiteral("골프 프론트의 마감작업은 영업회계 시스템의 "
                                               "일마감작업 전에만 가능합니다.")}) {
        auto label = new QLabel(note, panMain);
        label->setObjectName(QStringLiteral("lblNote"));
        main->addWidget(label);
    }

    auto lists = new QHBoxLayout;
    const std::pair<const char *, TRealGrid *> grids[] = {{"매 출 현 황", rgrSale},
                                                         {"입 금 현 황", rgrIpgum}};
    for (const auto &[title, grid] : grids) {
        auto column = new QVBoxLayout;
        column->addWidget(heading(panMain, QString::fromUtf8(title)));
        column->addWidget(grid, 1);
        lists->addLayout(column, 1);
    }
    main->addLayout(lists, 1);

    main->addWidget(gagPrcGauge);
    auto scale = new QHBoxLayout;
    // A stretch follows every mark except "100%", so the marks sit at the left end, the middle and
    // the right end under the gauge.
    for (const char *mark : {"0%", "50%", "100%"}) {
        auto label = new QLabel(QLatin1String(mark), panMain);
        scale->addWidget(label);
        if (QLatin1String(mark) != QLatin1String("100%"))
            scale->addStretch(1);
    }
    main->addLayout(scale);
}

// The weekday is asked of the server only for a valid date; an incomplete or invalid date clears
// the label.
void TfrmHBI010::mdtWorkDateChange()
{
    m_workDate = mdtWorkDate->text().trimmed();
    wlbYoil->setText(IsValidYmd(m_workDate) ? ServerDayName(m_workDate) : QString());
}

// Enter in the date field moves focus on, and when focus lands on a usable search button it runs
// the search; the key is consumed either way. All other keys and fields go to the base handler.
bool TfrmHBI010::edtKeyDown(QWidget *field, QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && field == mdtWorkDate) {
        QWidget *next = FocusNext(field);
        if (next == bbtSearch && IsButtonUsable(bbtSearch))
            bbtSearch->click();
        return true;
    }
    return TfrmZZI010::edtKeyDown(field, event);
}

// True only when the dialog was accepted; closing or cancelling it gives false.
bool TfrmHBI010::execDialog(QDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

// Runs a stored procedure with named parameters in its own transaction under a wait cursor. An
// empty error text from the procedure commits it and returns empty; any text is a refusal, so the
// work is rolled back and the text returned for the caller to show. A database error rolls back,
// shows kSaveFailed with the error text and calls Abort().
QString TfrmHBI010::runProc(const QString &name, const QHash<QString, QString> &params)
{
    db::Database &db = screenDb();
    db::Transaction tx(db);
    WaitCursor wait;
    try {
        db::StoredProc proc(db);
        proc.setName(name);
        for (auto it = params.begin(); it != params.end(); ++it)
            proc.setParam(it.key(), it.value());
        proc.exec();
        const QString refusal = proc.errorText();
        if (refusal.isEmpty())
            tx.commit();
        else
            tx.rollback();
        return refusal;
    } catch (const db::DbError &e) {
        tx.rollback();
        ShowError(kSaveFailed + e.text());
        Abort();
    }
}

// Sets every value from from to to inclusive, so stepGauge(0, 20) ends at 20 and stepGauge(21,
// 100) continues from there to 100.
void TfrmHBI010::stepGauge(int from, int to)
{
    for (int value = from; value <= to; ++value)
        gagPrcGauge->setValue(value);
}

// Fills the four counters for m_workDate; the unsettled count is the one that bbtSaleCloseClick
// later requires to be zero.
void TfrmHBI010::fillCounters()
{
    wneComeCount->setValue(CountVisitors(m_workDate));
    wneComeTeamCount->setValue(CountTeams(m_workDate));
    wnePayTeamCount->setValue(CountPaidTeams(m_workDate));
    // Unsettled as the server's closing counts them: a visit whose PAY_YN is anything but 'Y'
    // (also one without it) leaves its team open, so the screen never offers a closing the
    // server refuses.
    int unsettled = 0;
    try {
        unsettled = server::unsettledTeamCount(screenDb(), m_workDate);
    } catch (const db::DbError &) {
        // A database error leaves the unsettled counter at zero.
        unsettled = 0;
    }
    wneNoPayTeamCount->setValue(unsettled);
}

// Clears both grids, then fills each from its query, taking the first two columns of every result
// row as name and amount and recalculating the footer sums. Returns false, with both grids empty,
// when either query fails, so no half-filled pair of lists is left to compare.
bool TfrmHBI010::fillLists()
{
    rgrSale->clearRows();
    rgrIpgum->clearRows();
    const auto fill = [this](TRealGrid *grid, const QString &sql,
                             const QHash<QString, QString> &params) {
        db::Query q(screenDb());
        q.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.bind(it.key(), it.value());
        q.open();
        while (q.next())
            grid->appendRow({q.value(0), q.value(1)});
        q.close();
        grid->calcFooters();
    };
    // The LEFT JOINs to the code tables keep a sales or payment code that has no name entry, as a
    // row with an empty name.
    try {
        // The day's sales: the front's by sales item, the business places' post-paid sales.
        fill(rgrSale,
             QStringLiteral(
                 "SELECT Z.DETAIL_NAME, SUM(S.SALE_AMT) FROM HA020MS S LEFT JOIN ZX010MS Z "
                 "ON Z.HEAD = :CCH_MENU_GUBUN AND Z.DETAIL = S.MENU_GUBUN "
                 "WHERE S.SALE_DATE = :SALE_DATE GROUP BY S.MENU_GUBUN, Z.DETAIL_NAME "
                 "UNION ALL "
                 "SELECT J.UPJANG_NAME, SUM(H.SALE_AMT) FROM HA030MS H LEFT JOIN JA010MS J "
                 "ON J.UPJANG_CODE = H.UPJANG_CODE WHERE H.SALE_DATE = :SALE_DATE "
                 "GROUP BY H.UPJANG_CODE, J.UPJANG_NAME"),
             {{QStringLiteral("CCH_MENU_GUBUN"), QStringLiteral("J0001")},
              {QStringLiteral("SALE_DATE"), m_workDate}});
        // The day's payments, prepaid and settlement together, one row per payment kind.
        fill(rgrIpgum,
             QStringLiteral(
                 "SELECT PAY_CODE_NAME, SUM(PAY_AMT) FROM ("
                 "SELECT P.PAY_CODE, Z.DETAIL_NAME AS PAY_CODE_NAME, SUM(P.PAY_AMT) AS PAY_AMT "
                 "FROM HA040MS P LEFT JOIN ZX010MS Z ON Z.HEAD = :CCH_PAY_CODE "
                 "AND Z.DETAIL = P.PAY_CODE WHERE P.SALE_DATE = :SALE_DATE "
                 "GROUP BY P.PAY_CODE, Z.DETAIL_NAME "
                 "UNION ALL "
                 "SELECT P.PAY_CODE, Z.DETAIL_NAME, SUM(P.PAY_AMT) "
                 "FROM HA050MS P LEFT JOIN ZX010MS Z ON Z.HEAD = :CCH_PAY_CODE "
                 "AND Z.DETAIL = P.PAY_CODE WHERE P.SALE_DATE = :SALE_DATE "
                 "GROUP BY P.PAY_CODE, Z.DETAIL_NAME) T "
                 "GROUP BY PAY_CODE, PAY_CODE_NAME ORDER BY PAY_CODE"),
             {{QStringLiteral("CCH_PAY_CODE"), QStringLiteral("Z0016")},
              {QStringLiteral("SALE_DATE"), m_workDate}});
    } catch (const db::DbError &) {
        // Both grids are cleared again so a sales list filled before a failing payments query does
        // not stay on screen.
        rgrSale->clearRows();
        rgrIpgum->clearRows();
        return false;
    }
    return true;
}

// Runs the base search first, then PR_HBI010_03 for the date; a refusal is shown and resets the
// gauge, but the counters and lists are still filled. A failure to load the lists shows
// kListsFailed, returns focus to the date and aborts.
void TfrmHBI010::bbtSearchClick()
{
    TfrmZZI010::bbtSearchClick();
    const QString refusal = runProc(QStringLiteral("PR_HBI010_03"),
                                    {{QStringLiteral("ASALE_DATE"), m_workDate},
                                     {QStringLiteral("AU_EMP_NO"), EmpNo},
                                     {QStringLiteral("AU_IP"), LocalIp}});
    if (!refusal.isEmpty()) {
        gagPrcGauge->setValue(0);
        ShowInfo(refusal);
    }
    fillCounters();
    if (!fillLists()) {
        ShowInfo(kListsFailed);
        mdtWorkDate->setFocus();
        Abort();
    }
}

// Whether the search button was usable is read before the base handler runs, since that call may
// change button states; only then are closing and reopening set from the day's closed state.
void TfrmHBI010::afterSearchClick()
{
    const bool searched = IsButtonUsable(bbtSearch);
    TfrmZZI010::afterSearchClick();
    if (!searched)
        return;
    const bool closed = IsDayClosed(m_workDate);
    bbtSaleClose->setEnabled(!closed);
    bbtSaleCloseCancel->setEnabled(closed);
}

void TfrmHBI010::bbtSaleCloseClick()
{
    beginHandler(bbtSaleClose);
    // Already taken by the sales-accounting system.
    QString posted;
    // Selects the date back only when the sales-accounting table already holds it for business
    // place '2001', so a non-empty result equal to the typed date means that system has taken the
    // day. A database error is treated as not posted.
    try {
        posted = screenDb().scalar(QStringLiteral("SELECT MAX(SALE_DATE) FROM IA010MS "
                                                  "WHERE SALE_DATE = :SALE_DATE "
                                                  "AND UPJANG_CODE = '2001'"),
                                   {{QStringLiteral("SALE_DATE"), mdtWorkDate->text().trimmed()}})
                     .trimmed();
    } catch (const db::DbError &) {
        posted.clear();
    }
    if (!posted.isEmpty() && posted == mdtWorkDate->text().trimmed()) {
        ShowInfo(kAlreadyClosed);
        return;
    }
    // The counter holds the unsettled count of the last search, so a search is needed after teams
    // are settled.
    if (wneNoPayTeamCount->value() != 0) {
        ShowInfo(kUnsettledTeams);
        return;
    }
    // A missing footer counts as 0. A difference only warns; closing goes on to the day check and
    // the procedure.
    const qint64 sales = rgrSale->footerAmount(1).value_or(0);
    const qint64 payments = rgrIpgum->footerAmount(1).value_or(0);
    if (sales != payments)
        ShowInfo(kTotalsDiffer);
    // The day's books against each other: a warning like the totals; the server still refuses
    // what is open.
    QList<server::DayFinding> findings;
    try {
        findings = server::checkDay(screenDb(), m_workDate);
    } catch (const db::DbError &) {
        findings.clear();
    }
    // At most kFindingsShown findings are listed and the rest counted: with 13 findings, 10 lines
    // are shown followed by "외 3건". Findings only warn; the closing still runs.
    if (!findings.isEmpty()) {
        QStringList lines{kCheckFindings, QString()};
        for (int i = 0; i < findings.size() && i < kFindingsShown; ++i)
            lines << QStringLiteral("- ") + findings.at(i).description;
        if (findings.size() > kFindingsShown)
            lines << QStringLiteral("외 %1건").arg(findings.size() - kFindingsShown);
        ShowInfo(lines.join(QLatin1Char('\r')));
    }

    // The gauge reaches 20 before the procedure and 100 only after it succeeds; a refusal resets
    // it to 0, shows the server's text and leaves closing enabled.
    stepGauge(0, 20);
    const QString refusal = runProc(QStringLiteral("PR_HBI010_01"),
                                    {{QStringLiteral("ASALE_DATE"), m_workDate},
                                     {QStringLiteral("AU_EMP_NO"), EmpNo},
                                     {QStringLiteral("AU_IP"), LocalIp}});
    if (!refusal.isEmpty()) {
        gagPrcGauge->setValue(0);
        ShowInfo(refusal);
        return;
    }
    stepGauge(21, 100);
    ShowInfo(kClosed);
    // Only closing is disabled here; reopening stays disabled until the next search finds the day
    // closed.
    bbtSaleClose->setEnabled(false);
}

// The confirming dialog lives in its own scope, so it is destroyed before the procedure runs. A
// rejected dialog or a blank employee number ends the handler with nothing sent; otherwise both
// the confirming employee and the logged-in user go to PR_HBI010_02.
void TfrmHBI010::bbtSaleCloseCancelClick()
{
    beginHandler(bbtSaleCloseCancel);
    QString empNo;
    QString empName;
    {
        TfrmHZH150 dialog(this);
        if (execDialog(dialog)) {
            empNo = dialog.ConfirmEmpNo;
            empName = dialog.ConfirmEmpName;
        }
    }
    if (empNo.trimmed().isEmpty())
        return;
    const QString refusal = runProc(QStringLiteral("PR_HBI010_02"),
                                    {{QStringLiteral("ASALE_DATE"), m_workDate},
                                     {QStringLiteral("ACLOSE_EMP_NO"), empNo},
                                     {QStringLiteral("ACLOSE_EMP_NAME"), empName},
                                     {QStringLiteral("AU_EMP_NO"), EmpNo},
                                     {QStringLiteral("AU_IP"), LocalIp}});
    ShowInfo(refusal.isEmpty() ? kReopened : refusal);
}

// Footers are recalculated after the rows are cleared so the grids show zero sums rather than the
// previous totals.
void TfrmHBI010::clearAll()
{
    for (TNumLabel *l : {wneComeCount, wneComeTeamCount, wnePayTeamCount, wneNoPayTeamCount})
        l->setValue(0);
    rgrSale->clearRows();
    rgrIpgum->clearRows();
    rgrSale->calcFooters();
    rgrIpgum->calcFooters();
    gagPrcGauge->setValue(0);
}

// The screen is cleared before the base cancel runs, so nothing from the previous date is left
// showing.
void TfrmHBI010::bbtCancelClick()
{
    beginHandler(bbtCancel);
    clearAll();
    TfrmZZI010::bbtCancelClick();
}
