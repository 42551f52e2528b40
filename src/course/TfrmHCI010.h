#pragma once
// "경기진행 등록": the starter's board of one playing day. The two starting courses side by side,
// `rgrInCourse` ("IC") and `rgrOutCourse` ("OC"), one row per tee time shown on the tee sheet
// (CX032MS, statuses of code head C0103 with ITEM4 'Y'); each row carries the names of the team
// checked in for that time (HA010MS, check-in order 1-5) and whether a caddy (HA011MS) and a cart
// (HA012MS) are assigned to it ("Y"/"N", empty for a time without a team).
//
// For the team of the current row of the active board the panes show the players
// (`rgrComeInfo`), the reservation remarks (`memRsvRemark`) and the assigned caddies
// (`rgrCadyInfo`) and carts (`rgrCartInfo`). F10 in a board opens the assignment dialog for the
// team, F11 cancels the team's assignment (PR_HCI010_01 and PR_HCI010_02 with "2", one
// transaction), "팀배정표출력(F4)" prints the team sheet (TfrmHCP010).
//
// After a search the board refreshes itself every `wneAutoSearchTime` seconds (10-360) while
// `chbAutoSearch` is checked: the team columns of the rows shown are filled anew; rows are
// never added or removed. The refresh is suspended while the assignment dialog is open and
// while a cancellation runs.

#include "core/Db.h"
#include "core/Procedures.h"
#include "course/TeamKey.h"
#include "framework/TfrmZZI010.h"
#include "framework/grid/RealGrid.h"

#include <QHash>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class TMaskEdit;
class TRefreshTimer;
class TfrmHCP010;

// The board's reading: the same statements and row matching serve the screen and the
// measurements of its refresh.
namespace hci010 {

inline constexpr int kColTime = 0;
inline constexpr int kColName1 = 1;
inline constexpr int kColCady = 6;
inline constexpr int kColCart = 7;
inline constexpr int kColCourse = 8;

// Tee times of one date and course shown on the board, in time order.
inline QString teeTimeSql()
{
    return QStringLiteral(
        "SELECT T.TEE_TIME, T.COURSE_CODE FROM CX032MS T "
        "WHERE T.USE_DATE = :USE_DATE AND T.COURSE_CODE = :COURSE_CODE "
        "AND T.STATUS_CODE IN (SELECT Z.DETAIL FROM ZX010MS Z "
        "WHERE Z.HEAD = :CCH_TIME_STATUS_CODE AND Z.ITEM4 = 'Y') "
        "ORDER BY T.TEE_TIME");
}

// The teams checked in for one date and course: tee time, the five names by check-in order
// and the caddy and cart flags.
inline QString teamSql()
{
    QString names;
    for (int seq = 1; seq <= 5; ++seq)
        names += QStringLiteral("MAX(CASE WHEN V.COME_SEQ = %1 THEN V.COME_NAME END) AS COME_NAME%1, ")
                     .arg(seq);
    return QStringLiteral(
               "SELECT V.COME_TIME, %1"
               "CASE WHEN EXISTS (SELECT 1 FROM HA011MS C WHERE C.POST_DATE = V.SALE_DATE "
               "AND C.POST_COURSE = V.COME_COURSE AND C.POST_TIME = V.COME_TIME "
               "AND C.CADY_NO IS NOT NULL AND C.CADY_NO <> '') THEN 'Y' ELSE 'N' END "
               "AS CADY_POST_YN, "
               "CASE WHEN EXISTS (SELECT 1 FROM HA012MS K WHERE K.POST_DATE = V.SALE_DATE "
               "AND K.POST_COURSE = V.COME_COURSE AND K.POST_TIME = V.COME_TIME "
               "AND K.CART_NO IS NOT NULL AND K.CART_NO <> '') THEN 'Y' ELSE 'N' END "
               "AS CART_POST_YN "
               "FROM HA010MS V WHERE V.SALE_DATE = :SALE_DATE AND V.COME_COURSE = :COURSE_CODE "
               "GROUP BY V.SALE_DATE, V.COME_COURSE, V.COME_TIME "
               "ORDER BY V.COME_COURSE, V.COME_TIME")
        .arg(names);
}

// Runs the team statement in `query` for one course and puts each team into the board rows of
// its tee time (names in columns 1-5, flags in 6-7). Rows without a team keep what they show;
// teams whose time has no row are left out. Returns the number of rows written. Throws
// db::DbError.
inline int fillTeams(db::Query &query, TRealGrid *grid, const QString &date, const QString &course)
{
    if (query.sql().isEmpty())
        query.setSql(teamSql());
    query.bind(QStringLiteral("SALE_DATE"), date);
    query.bind(QStringLiteral("COURSE_CODE"), course);
    query.open();
    // The rows of each tee time (one normally; the tee sheet's key makes the time unique).
    QHash<QString, QList<int>> rowsOfTime;
    for (int r = 0; r < grid->rowCount(); ++r)
        rowsOfTime[grid->cell(r, kColTime)].append(r);
    int written = 0;
    while (query.next()) {
        const auto rows = rowsOfTime.constFind(query.value(0));
        if (rows == rowsOfTime.constEnd())
            continue;
        for (int r : *rows) {
            // Cells already showing the value are left alone: most ticks change nothing.
            const QStringList shown = grid->rowValues(r);   // a copy: setCell changes the row
            for (int c = kColName1; c <= kColCart; ++c) {
                const QString value = query.value(c);
                if (shown.value(c) != value)
                    grid->setCell(r, c, value);
            }
            ++written;
        }
    }
    query.close();
    return written;
}

} // namespace hci010

class TfrmHCI010 : public TfrmZZI010
{
    Q_OBJECT
public:
    explicit TfrmHCI010(QWidget *parent = nullptr);
    ~TfrmHCI010() override;

    static constexpr const char *kInCourse = "IC";
    static constexpr const char *kOutCourse = "OC";

    // Search panel.
    QLabel *const lblWorkDate;
    TMaskEdit *const mdtWorkDate;
    QLabel *const wlbYoil;
    QCheckBox *const chbAutoSearch;
    QSpinBox *const wneAutoSearchTime;

    // Board.
    QLabel *const lblInCourse;
    QLabel *const lblOutCourse;
    TRealGrid *const rgrInCourse;
    TRealGrid *const rgrOutCourse;

    // Details of the selected team.
    TRealGrid *const rgrComeInfo;
    QPlainTextEdit *const memRsvRemark;
    TRealGrid *const rgrCadyInfo;
    TRealGrid *const rgrCartInfo;

    QPushButton *const bbtTeamPrint;
    QPushButton *const bbtMemberInfo;
    QPushButton *const bbtRefresh;

    TRefreshTimer *const tmeAutoSearch;

    db::Query qryTeeUpTime;
    db::Query qryComeCourse;
    db::Query qryCome;
    db::Query qryRemarks;
    db::Query qryCadyPost;
    db::Query qryCartPost;
    db::StoredProc prcSaveCady;
    db::StoredProc prcSaveCart;

    // The business date (the digits of mdtWorkDate) and the selected team.
    QString workDate() const { return m_workDate; }
    TTeamKey selectedTeam() const { return m_team; }
    // The board that last had the focus (its tag is 1); nullptr after Cancel.
    TRealGrid *activeGrid() const;

    void bbtSearchClick() override;
    void bbtCancelClick() override;
    void bbtTeamPrintClick();
    void bbtRefreshClick();

    // The team columns of both boards filled anew from the database; false when a query
    // failed (nothing is reported).
    bool RefreshBoards();
    // Makes `grid` the active board and loads its current team.
    void rgrCourseEnter(TRealGrid *grid);
    void rgrCourseRowEnter(TRealGrid *grid, int row);
    // F10 and F11 on the current row of `grid`.
    void AssignTeam(TRealGrid *grid);
    void CancelAssignment(TRealGrid *grid);
    // Loads players, remarks, caddies and carts of the selected team; false (after the
    // message) when the player, caddy or cart list could not be read.
    bool LoadDetails();
    // Fills the team sheet from the details shown.
    void FillTeamSheet(TfrmHCP010 &sheet) const;
    // The PDF file of the last sheet printed to PDF.
    QString lastSheetFile() const { return m_lastSheetFile; }

    bool edtKeyDown(QWidget *field, QKeyEvent *event) override;

protected:
    // Opens the assignment dialog for `team` modally; true when it closed with OK.
    virtual bool OpenAssignDialog(const TTeamKey &team);
    // Prints the sheet: printer or PDF by the settings; false (after the message) on failure.
    virtual bool PrintTeamSheet();

    bool eventFilter(QObject *watched, QEvent *event) override;
    // The search itself puts the focus on the board that has rows.
    void afterSearchClick() override {}

private:
    void buildSearchPanel();
    void buildBoard();
    void buildDetails();
    void buildButtons();
    void setupBoardGrid(TRealGrid *grid);
    void setupDetailGrid(TRealGrid *grid, const QList<TRealColumn> &columns);
    void setActiveGrid(TRealGrid *grid);
    void clearDetails();
    void startAutoRefresh();
    void loadTeeTimes(TRealGrid *grid, const QString &course);
    void takeTeamOf(TRealGrid *grid);
    void mdtWorkDateChange();
    QLabel *headingOf(TRealGrid *grid) const;
    void boardKeyDown(TRealGrid *grid, QKeyEvent *event);
    void procParams(db::StoredProc &proc, const QString &name);

    QString m_workDate;
    TTeamKey m_team;
    QString m_lastSheetFile;
};
