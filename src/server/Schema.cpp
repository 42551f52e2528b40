#include "Schema.h"

#include "FeeSchema.h"

#include <QHash>
#include <QRegularExpression>
#include <functional>

// The database schema, the same on SQLite and PostgreSQL.
//
// Types: TEXT for codes, dates (yyyymmdd), times (hhmm), names and numbers kept as written;
// BIGINT for money in won, counts and numeric sequences; the two large objects
// (IA030DT.SIGN_IMAGE, BX010MS.MEMBER_PHOTO) as BLOB on SQLite and BYTEA on PostgreSQL.
// Every table carries the audit columns U_EMP_NO, U_IP and U_DATE (yyyymmddhhmmss).
//
// HA200MS is addressed as TVUSER.HA200MS by the old client text; here it is the plain table
// HA200MS of the connection's own schema.
//
// Tables of our own design (not named by the screens):
//   ZX000MS  code groups (the heads of ZX010MS)
//   CA030MS  reservation deposits (FN_DZH030_02)
//   CA023MS  mobile-coupon dispatch queue (package meal coupons)
//   HA071MS  bill-number register: one row per issued bill number and business date
//   HA080MS  gift-certificate uses of a bill
//   HA081MS  group (event) post-pay ledger
//   HA082MS  hotel folio / room-charge transfers
//   HA083MS  fee-change history
//   HA084MS  prepaid-card top-ups
//
// ZX010MS has a SORT_SEQ column: the order in which the codes of a group were entered.
// Combos list codes ORDER BY SORT_SEQ (first and second entries are defaults for some groups).

namespace server {

namespace {

// ------------------------------------------------------------------------------------------
// Table model

// Columns are written "NAME" (TEXT), "NAME:I" (BIGINT) or "NAME:B" (large object);
// "NAME{1-9}" stands for NAME1 … NAME9.
struct TableDef
{
    const char *name;
    const char *columns;
    const char *key;      // primary key columns, comma separated
    const char *uniques;  // unique indexes: "A,B;C,D"
    const char *indexes;  // plain indexes: "A,B;C"
};

const TableDef kTables[] = {
    // --- Framework, menu, rights, codes ---------------------------------------------------
    {"ZX000MS", "HEAD HEAD_NAME REMARKS SORT_SEQ:I", "HEAD", "", ""},
    {"ZX010MS", "HEAD DETAIL DETAIL_NAME ITEM{1-15} SORT_SEQ:I", "HEAD,DETAIL", "", ""},
    {"ZA010MS", "EMP_NO EMP_NAME PASSWORD_CODE DEPT_NAME RETIRE_DATE", "EMP_NO", "", ""},
    {"ZA040MS", "PROJECT_ID MENU_ID MENU_NAME DISPLAY_SEQ:I", "PROJECT_ID,MENU_ID", "", ""},
    {"ZA050MS", "PROJECT_ID MENU_ID PROGRAM_ID PROGRAM_NAME DISPLAY_SEQ:I",
     "PROJECT_ID,MENU_ID,PROGRAM_ID", "", "PROJECT_ID,PROGRAM_ID"},
    {"ZA130MS", "EMP_NO PROJECT_ID PROJECT_LEVEL", "EMP_NO,PROJECT_ID", "", ""},
    {"ZA140MS", "PROJECT_ID PROJECT_LEVEL PROGRAM_ID", "PROJECT_ID,PROJECT_LEVEL,PROGRAM_ID", "",
     ""},
    {"ZA150MS", "EMP_NO PROJECT_ID PROGRAM_ID ADD_YN", "EMP_NO,PROJECT_ID,PROGRAM_ID", "", ""},

    // --- Members, events, reservations, credit --------------------------------------------
    {"BB010MS",
     "MEMBER_NO MAIN_MEMBER_NO MEMBER_NAME GOLF_CODE GOLF_RATE_CODE ID_NO MEMBER_GROUP_CODE "
     "SEX_CODE USE_DATE_FROM USE_DATE_TO CANCEL_DATE BUYING_CODE HAVE_NAME_CHECK MEMBER_INFO "
     "HOME_TEL_NO HOME_ZIP_CODE HOME_ADDR1 HOME_ADDR2 OFFICE_TEL_NO OFFICE_FAX OFFICE_ZIP_CODE "
     "OFFICE_ADDR1 OFFICE_ADDR2 MOBILE_NO",
     "MEMBER_NO", "", "MEMBER_NAME;MAIN_MEMBER_NO"},
    {"BX010MS", "MEMBER_NO MEMBER_PHOTO:B", "MEMBER_NO", "", ""},
    {"BA040MS", "MEMBER_NO MEMBER_NAME", "MEMBER_NO", "", ""},
    {"AA010MS", "MEMBER_NO SALEINLOT_CNT:I", "MEMBER_NO", "", ""},
    {"AD010MS", "SALES_EMP_NO SALES_EMP_NAME", "SALES_EMP_NO", "", ""},
    {"FA010MS",
     "EVENT_NO EVENT_NAME DATE_FROM DATE_TO MEMBER_NO EMP_CONTRACT_NO EMP_FACING_NO "
     "CANCEL_DATE CONFIRM_DATE TEAM_CNT:I PERSON_CNT:I",
     "EVENT_NO", "", "DATE_FROM"},
    {"FA010HH", "EVENT_NO GOLF_REMARKS", "EVENT_NO", "", ""},
    {"CA020MS",
     "RSV_NO COME_DATE COURSE_CODE COME_TIME STATUS_CODE GUEST_NAME MEMBER_NO CHARGE_GUBUN "
     "RATE_GUBUN VIP_YN GUEST_TYPE PERSON_CNT:I RSV_GUBUN ACCEPT_NO ACCEPT_NAME ACCEPT_TEL_NO "
     "MOBILE_NO REMARKS GUEST_ID_NO GUEST_TEL_NO RSV_WAY AUTO_CANCEL_YN I_EMP_NO I_IP I_DATE",
     "RSV_NO", "", "COME_DATE,COURSE_CODE,COME_TIME;MEMBER_NO"},
    {"CA022MS",
     "RSV_NO UPJANG_CODE FOOD_YN PKG_RSV_NO REMARKS COME_DATE COME_TIME CHARGE_GUBUN GUEST_NAME "
     "TEL_NO COUPON_NO",
     "RSV_NO,UPJANG_CODE", "", "PKG_RSV_NO;COME_DATE"},
    {"CA010MS", "PKG_RSV_NO UPJANG_CODE GUEST_NAME CHECKIN_DATE CHECKOUT_DATE", "PKG_RSV_NO", "",
     ""},
    {"CC060MS", "MEMBER_NO SEQ_NO:I CANCEL_YN LIMIT_BGN_DATE LIMIT_END_DATE LIMIT_REMARK",
     "MEMBER_NO,SEQ_NO", "", ""},
    {"CX032MS", "USE_DATE COURSE_CODE TEE_TIME STATUS_CODE BU_CODE",
     "USE_DATE,COURSE_CODE,TEE_TIME", "", ""},
    {"KB010MS", "MEMBER_NO MEMBER_NAME DATE_TO TRUST_YN LIMIT_AMT:I", "MEMBER_NO", "", ""},

    // --- Hotel ----------------------------------------------------------------------------
    {"DA010MS",
     "UPJANG_CODE RSV_NO MANAGE_NO ROOM_NO OUT_YN MEMBER_NO MEMBER_NAME GUEST_NAME CHECKIN_DATE "
     "CHECKOUT_DATE MOBILE_TEL",
     "UPJANG_CODE,RSV_NO,MANAGE_NO", "", "UPJANG_CODE,ROOM_NO"},
    {"DA050DT", "UPJANG_CODE RSV_NO MANAGE_NO MENU_CODE TO_UPJANG_CODE TO_RSV_NO TO_MANAGE_NO",
     "UPJANG_CODE,RSV_NO,MANAGE_NO,MENU_CODE", "", ""},
    {"DZ021MS", "UPJANG_CODE DONG_GUBUN DONG_NAME EXIST_ROOM", "UPJANG_CODE,DONG_GUBUN", "", ""},

    // --- Business places, POS, card and cash-receipt records ------------------------------
    {"JA010MS", "UPJANG_CODE UPJANG_NAME", "UPJANG_CODE", "", ""},
    {"JA010DT", "UPJANG_CODE POS_NO CARD_TID RECEIPT_REMARK1 RECEIPT_REMARK2 RECEIPT_REMARK3",
     "UPJANG_CODE,POS_NO", "", ""},
    {"JA020MS", "UPJANG_CODE POS_NO MULTI_UPJANG_CODE MULTI_POS_NO", "UPJANG_CODE,POS_NO", "", ""},
    {"JB010MS", "UPJANG_CODE MENU_CODE MENU_GUBUN_CODE MENU_NAME UNIT_AMT:I USE_YN",
     "UPJANG_CODE,MENU_CODE", "", "UPJANG_CODE,MENU_GUBUN_CODE"},
    {"IA010MS",
     "SALE_DATE UPJANG_CODE POS_NO BILL_NO BILL_SEQ:I SALE_YN MENU_CODE UNIT_AMT:I SALE_QTY:I "
     "DC_RATE:I DC_AMT:I SALE_AMT:I NET_AMT:I VAT_AMT:I COOK_METHOD",
     "SALE_DATE,UPJANG_CODE,POS_NO,BILL_NO,BILL_SEQ", "", "UPJANG_CODE,SALE_DATE"},
    {"IA020MS", "SALE_DATE UPJANG_CODE POS_NO BILL_NO PAY_SEQ:I PAY_CODE SALE_AMT:I REMARKS",
     "SALE_DATE,UPJANG_CODE,POS_NO,BILL_NO,PAY_SEQ", "", ""},
    {"IA030MS",
     "SALE_DATE UPJANG_CODE POS_NO BILL_NO PAY_SEQ:I SALE_YN AGREE_YN SALE_AMT:I CARD_NO "
     "VALID_THRU HALBU_MONTH AGREE_NO ORG_AGREE_NO CARD_COMPANY_CODE CARD_COMPANY_NAME "
     "ISSUE_COMPANY_CODE ISSUE_COMPANY_NAME CARD_JOIN_NO AGREE_DATE AGREE_TIME NORMAL_AGREE_YN "
     "TRACK_TWO",
     "SALE_DATE,UPJANG_CODE,POS_NO,BILL_NO,PAY_SEQ", "", "SALE_DATE,AGREE_NO"},
    {"IA030DT",
     "SALE_DATE UPJANG_CODE POS_NO BILL_NO SALE_YN PAY_SEQ:I SALE_AMT:I CARD_NO AGREE_NO "
     "SIGN_IMAGE:B",
     "SALE_DATE,UPJANG_CODE,POS_NO,BILL_NO,SALE_YN,PAY_SEQ", "", ""},
    {"IA035MS",
     "SALE_DATE UPJANG_CODE POS_NO BILL_NO PAY_SEQ:I SALE_YN AGREE_YN INDIVIDUAL_YN CARD_NO "
     "AGREE_AMT:I AGREE_NO AGREE_DATE TRACK_TWO",
     "SALE_DATE,UPJANG_CODE,POS_NO,BILL_NO,PAY_SEQ", "", ""},

    // --- Golf front -----------------------------------------------------------------------
    {"HA010MS",
     "SALE_DATE LOCKER_NO LOCKER_SEQ:I COME_COURSE COME_TIME COME_SEQ:I COME_NAME MEMBER_NO "
     "JIBUL_LOCKER_NO JIBUL_LOCKER_SEQ:I CHARGE_GUBUN RATE_GUBUN ROUND_GUBUN DOME_GUBUN "
     "SEX_GUBUN CHECKIN_TIME CHECKOUT_TIME PAY_YN GUEST_TYPE BUSINESS_GUBUN DETAIL_GUBUN "
     "EVENT_NO RSV_NO PREPAY_TIME REMARKS VIP_YN RSV_GUBUN",
     "SALE_DATE,LOCKER_NO,LOCKER_SEQ", "",
     "SALE_DATE,COME_COURSE,COME_TIME;SALE_DATE,JIBUL_LOCKER_NO,JIBUL_LOCKER_SEQ;"
     "SALE_DATE,RSV_NO;RSV_NO;LOCKER_NO,SALE_DATE;MEMBER_NO,SALE_DATE;EVENT_NO,SALE_DATE"},
    {"HA011MS", "POST_DATE POST_COURSE POST_TIME SEQ_NO CADY_NO CADY_NAME CADY_AMT:I",
     "POST_DATE,POST_COURSE,POST_TIME,SEQ_NO", "", "POST_DATE,CADY_NO"},
    {"HA012MS", "POST_DATE POST_COURSE POST_TIME SEQ_NO CART_NO CART_NAME",
     "POST_DATE,POST_COURSE,POST_TIME,SEQ_NO", "", "POST_DATE,CART_NO"},
    {"HA020MS",
     "SALE_DATE LOCKER_NO LOCKER_SEQ:I SEQ_NO:I COME_COURSE COME_TIME MENU_GUBUN MENU_CODE "
     "UNIT_AMT:I SALE_QTY:I DC_RATE:I DC_AMT:I SALE_AMT:I PREPAY_GUBUN PAY_YN NET_AMT:I "
     "VAT_AMT:I EXCISE_AMT:I EDU_AMT:I VILLAGE_AMT:I SPORTS_AMT:I",
     "SALE_DATE,LOCKER_NO,LOCKER_SEQ,SEQ_NO", "", "SALE_DATE,COME_COURSE,COME_TIME"},
    {"HA030MS",
     "SALE_DATE UPJANG_CODE POS_NO BILL_NO SALE_YN SEQ_NO UPJANG_NAME SALE_AMT:I HOTEL_RSV_NO "
     "HOTEL_MANAGE_NO HOTEL_SEQ_NO SAVE_GUBUN TEMP_LOCKER_NO TEMP_LOCKER_SEQ:I DECI_LOCKER_NO "
     "DECI_LOCKER_SEQ:I",
     "SALE_DATE,UPJANG_CODE,POS_NO,BILL_NO,SALE_YN,SEQ_NO", "",
     "SALE_DATE,DECI_LOCKER_NO,DECI_LOCKER_SEQ;SALE_DATE,TEMP_LOCKER_NO,TEMP_LOCKER_SEQ"},
    {"HA040MS",
     "SALE_DATE LOCKER_NO LOCKER_SEQ:I SEQ_NO:I PAY_CODE PAY_AMT:I PAY_NO:I MEMBER_NO "
     "MEMBER_NAME HOTEL_UPJANG_CODE HOTEL_RSV_NO HOTEL_MANAGE_NO HOTEL_SEQ_NO HOTEL_ROOM_NO "
     "REMARKS",
     "SALE_DATE,LOCKER_NO,LOCKER_SEQ,SEQ_NO", "", "SALE_DATE,PAY_CODE"},
    {"HA050MS",
     "SALE_DATE LOCKER_NO LOCKER_SEQ:I SEQ_NO:I PAY_CODE PAY_AMT:I PAY_NO:I MEMBER_NO "
     "MEMBER_NAME HOTEL_UPJANG_CODE HOTEL_RSV_NO HOTEL_MANAGE_NO HOTEL_SEQ_NO HOTEL_ROOM_NO "
     "REMARKS",
     "SALE_DATE,LOCKER_NO,LOCKER_SEQ,SEQ_NO", "", "SALE_DATE,PAY_CODE"},
    {"HA060MS",
     "SALE_DATE LOCKER_NO LOCKER_SEQ:I MEMBER_NO COME_NAME PAY_UNIT SALE_TOT_AMT:I "
     "PREPAY_TOT_AMT:I PREPAY_ENTR PREPAY_CART PREPAY_RENT PREPAY_ENTR_AMT:I PREPAY_CART_AMT:I "
     "PREPAY_RENT_AMT:I PAY_YN PAY_NO:I",
     "SALE_DATE,LOCKER_NO,LOCKER_SEQ", "", "SALE_DATE,PAY_NO"},
    // NET_AMT carries a comma-joined list after a merge; EXCISE_AMT, EDU_AMT and VILLAGE_AMT
    // carry texts the bill-splitting dialog moves around: those four are TEXT.
    {"HA070MS",
     "SALE_DATE LOCKER_NO LOCKER_SEQ:I MEMBER_NO COME_NAME PAY_UNIT SALE_TOT_AMT:I "
     "PREPAY_ENTR_AMT:I PREPAY_CART_AMT:I PREPAY_RENT_AMT:I PREPAY_TOT_AMT:I PAY_ENTR_AMT:I "
     "PAY_CART_AMT:I PAY_RENT_AMT:I PAY_HUBL_AMT:I PAY_TOT_AMT:I PAY_YN PAY_NO:I LOUNGE_AMT:I "
     "SHADE_HOUSE1T_AMT:I SHADE_HOUSE5T_AMT:I SHADE_HOUSE15T_AMT:I ETC_AMT:I SALE_QTY:I NET_AMT "
     "VAT_AMT:I EXCISE_AMT EDU_AMT VILLAGE_AMT SPORTS_AMT:I ETCSALE_FEE:I VIRTUALENTR_FEE:I "
     "LOCKER_NO_PLUS GOLF_SHOP:I REMARKS IO_GUBUN COME_TIME",
     "SALE_DATE,LOCKER_NO,LOCKER_SEQ", "", "SALE_DATE,PAY_NO;SALE_DATE,IO_GUBUN,COME_TIME"},
    {"HA071MS", "SALE_DATE PAY_GUBUN PAY_NO:I LOCKER_NO LOCKER_SEQ:I PAY_UNIT",
     "SALE_DATE,PAY_GUBUN,PAY_NO", "", ""},
    {"HA090MS", "SALE_DATE LOCKER_NO LOCKER_SEQ:I", "SALE_DATE,LOCKER_NO,LOCKER_SEQ", "", ""},
    {"HA100MS",
     "SALE_DATE LOCKER_NO LOCKER_SEQ:I ITEM_SEQ:I ITEM_NAME UNIT_AMT:I ITEM_QTY:I ITEM_AMT:I",
     "SALE_DATE,LOCKER_NO,LOCKER_SEQ,ITEM_SEQ", "", ""},
    {"HA101MS", "SALE_DATE LOCKER_NO LOCKER_SEQ:I ITEM_SEQ:I LOCKER_NO_PLUS ITEM_NAME ITEM_AMT:I",
     "SALE_DATE,LOCKER_NO,LOCKER_SEQ,ITEM_SEQ", "", "SALE_DATE,LOCKER_NO_PLUS;LOCKER_NO_PLUS"},
    {"HA200MS", "LOCKER_NO DIVIDE_CODE LOCKER_STAT BU_GUBUN DISPLAY_SEQ:I", "LOCKER_NO", "", ""},
    {"HC010MS",
     "SALE_DATE CLOSE_YN CLOSE_EMP_NO CLOSE_DATE CANCEL_EMP_NO CANCEL_EMP_NAME CANCEL_DATE",
     "SALE_DATE", "", ""},

    // --- Course records -------------------------------------------------------------------
    {"HD010MS",
     "GAME_DATE MEMBER_NO MEMBER_NAME IN_COURSE_GUBUN IN_HOLE_{1-9}:I OUT_COURSE_GUBUN "
     "OUT_HOLE_{1-9}:I SCORE_REMARK",
     "GAME_DATE,MEMBER_NO", "", "MEMBER_NO,GAME_DATE"},
    {"HD020MS",
     "GAME_DATE SEQ_NO:I MEMBER_NAME MEMBER_NO RECORD_GUBUN RECORD_COURSE RECORD_HOLE "
     "RECORD_TIME RECORD_ROAD:I RECORD_WEATHER ID_NO TEL_NO ZIP_CODE ADDR1 ADDR2 "
     "CADY_NAME{1-4} COME_NAME{1-3} USE_BALL USE_CLUB RECORD_DETAIL ISSUE_YN RECORD_REMARK",
     "GAME_DATE,SEQ_NO", "", ""},
    {"HD030MS", "GAME_NAME GAME_DATE IN_COURSE_GUBUN OUT_COURSE_GUBUN", "GAME_NAME,GAME_DATE", "",
     "GAME_DATE"},
    {"HD030DT",
     "GAME_NAME GAME_DATE SEQ_NO:I PLAY_NAME IN_HOLE_{1-9}:I IN_HOLE_TOT:I OUT_HOLE_{1-9}:I "
     "OUT_HOLE_TOT:I HOLE_TOT:I",
     "GAME_NAME,GAME_DATE,SEQ_NO", "", ""},
    {"HD040MS",
     "MEMBER_NO MEMBER_NAME CAR_NO EVENT_NAME DRIVER_{1-3} IRON_{1-3} PUTTER_{1-3} "
     "DRIVER_ROAD_{1-2}:I IRON_ROAD:I APPROACH_ROAD:I USE_WEDGE USE_CADYBAG USE_BALL "
     "CHARACTER_GUBUN SPEED_GUBUN ROUNDING_GUBUN CALL_CADYNAME CADY_CARE_GUBUN LANG_USE_GUBUN "
     "ROUNDING_ATMO CADY_SERV_GUBUN MEMBER_REMARK",
     "MEMBER_NO", "", ""},
    {"HD040DT",
     "MEMBER_NO GAME_DATE IN_COURSE_GUBUN IN_HOLE_TOT:I OUT_COURSE_GUBUN OUT_HOLE_TOT:I "
     "HOLE_TOT:I CADY_NO TODAY_REMARK",
     "MEMBER_NO,GAME_DATE", "", "GAME_DATE"},
    {"HD050MS",
     "TROB_DATE SEQ_NO:I TROB_NAME TROB_TIME TROB_COURSE TROB_HOLE TROB_PLACE CADY_NAME "
     "LOSS_NAME LOSS_JOB LOSS_TEL_NO LOSS_ID_NO LOSS_ZIP_CODE LOSS_ADDR1 LOSS_ADDR2 "
     "OFFENSE_NAME OFFENSE_JOB OFFENSE_TEL_NO OFFENSE_ID_NO OFFENSE_ZIP_CODE OFFENSE_ADDR1 "
     "OFFENSE_ADDR2 TROB_REMARK TROB_INJURY TROB_AFTER COME_NAME{1-3}",
     "TROB_DATE,SEQ_NO", "", ""},

    // --- Staff and equipment --------------------------------------------------------------
    {"HE010MS",
     "CADY_NO CADY_NAME ID_NO BIRTHDAY BIRTHDAY_GUBUN BANK_CODE ACCT_NO JAEJIK_GUBUN IPSA_DATE "
     "TOISA_DATE GISUK_GUBUN GISUK_HOSIL CAR_NO GISUK_IPSO_DATE GISUK_TOISO_DATE CHUL_AREA "
     "SKILL_GD RIDER TEAM CADY_GUBUN HOME_ZIP_CODE HOME_ADDR1 HOME_ADDR2 TEL_NO MOBILE_NO "
     "HOME_LIST PARENT_STAT PARENT_JOB_GUBUN PARENT_ZIP_CODE PARENT_ADDR1 PARENT_ADDR2 "
     "WINTER_WORK_GUBUN CAREER LAST_SCHOOL JUNGONG HEIGHT:I WEIGHT:I EYESIGHT_LEFT "
     "EYESIGHT_RIGHT WEDDING_YN ENG_LEVEL JAP_LEVEL TEUKGI CHIME",
     "CADY_NO", "", "JAEJIK_GUBUN"},
    {"HE020MS", "WORK_DATE CADY_NO WORK_GUBUN REMARK", "WORK_DATE,CADY_NO", "", ""},
    {"HE030MS", "WORK_DATE CADY_NO SEQ_NO:I PENALTY_GUBUN PENALTY REMARK",
     "WORK_DATE,CADY_NO,SEQ_NO", "", "CADY_NO,WORK_DATE"},
    {"HF010MS",
     "COURSE_GUBUN HOLE PAR:I YDS:I AREA1:I AREA2:I GREEN_AREA:I GREEN_COL_AREA:I "
     "TEE_AREA_TOT:I TEE_YDS{1-4}:I TEE_AREA{1-4}:I FW_AREA:I ROUGH_AREA_TOT:I ROUGH_AREA1:I "
     "ROUGH_AREA2:I BUK_AREA_TOT:I BUK_GN_AREA{1-5}:I BUK_FW_AREA{1-5}:I POND_AREA:I "
     "POND_TON:I POND_DEEP:I HAZARD:I CCTV_QTY:I TOP_QTY:I MAP_QTY:I WASH_QTY:I TONG_QTY:I",
     "COURSE_GUBUN,HOLE", "", ""},
    {"HG010MS", "CART_NO CART_NAME RUN_YN REMARK", "CART_NO", "", ""},

    // --- Tables the procedures need -------------------------------------------------------
    // Reservation deposits; refunds are negative rows. FN_DZH030_02 = their sum.
    {"CA030MS", "RSV_NO SEQ_NO:I DEPOSIT_DATE PAY_CODE DEPOSIT_AMT:I DEPOSITOR_NAME REMARKS",
     "RSV_NO,SEQ_NO", "", "DEPOSIT_DATE"},
    // Mobile coupons waiting to be sent (SEND_STAT "R" ready, "S" sent, "F" failed).
    {"CA023MS",
     "RSV_NO UPJANG_CODE SEQ_NO:I GUBUN COUPON_NO CHARGE_NAME COME_DATE COME_TIME GUEST_NAME "
     "TEL_NO MESSAGE REMARKS SEND_STAT REQ_DATE SEND_DATE SEND_RESULT",
     "RSV_NO,UPJANG_CODE,SEQ_NO", "", "SEND_STAT,REQ_DATE"},
    {"HA080MS", "SALE_DATE UPJANG_CODE POS_NO BILL_NO SEQ_NO:I PUB_NO PUB_KIND PUB_AMT:I USE_AMT:I",
     "SALE_DATE,UPJANG_CODE,POS_NO,BILL_NO,SEQ_NO", "", "PUB_NO"},
    {"HA081MS", "SALE_DATE EVENT_NO SEQ_NO:I LOCKER_NO LOCKER_SEQ:I PAY_NO:I DEFERED_AMT:I REMARKS",
     "SALE_DATE,EVENT_NO,SEQ_NO", "", "EVENT_NO,SALE_DATE;SALE_DATE,LOCKER_NO,LOCKER_SEQ"},
    {"HA082MS",
     "TASK_DATE RAISE_UPJANG_CODE LOCKER_NO LOCKER_SEQ:I SEQ_NO:I UPJANG_CODE RSV_NO MANAGE_NO "
     "DEFERED_AMT:I CO_UPJANG_CODE CO_RSV_NO CO_MANAGE_NO CO_TASK_DATE FIRST_UPJANG_CODE "
     "FIRST_RSV_NO FIRST_MANAGE_NO FIRST_TASK_DATE",
     "TASK_DATE,RAISE_UPJANG_CODE,LOCKER_NO,LOCKER_SEQ,SEQ_NO", "",
     "UPJANG_CODE,RSV_NO,MANAGE_NO;CO_UPJANG_CODE,CO_RSV_NO,CO_MANAGE_NO"},
    {"HA083MS",
     "SALE_DATE LOCKER_NO LOCKER_SEQ:I SEQ_NO:I COME_COURSE COME_TIME COME_NAME MEMBER_NO "
     "GUEST_TYPE BEFORE_BUSINESS_GUBUN BEFORE_CHARGE_GUBUN BEFORE_RATE_GUBUN BEFORE_ROUND_GUBUN "
     "BEFORE_DETAIL_GUBUN AFTER_BUSINESS_GUBUN AFTER_CHARGE_GUBUN AFTER_RATE_GUBUN "
     "AFTER_ROUND_GUBUN AFTER_DETAIL_GUBUN CHANGE_EMP_NO CHANGE_EMP_NAME CHANGE_REMARK",
     "SALE_DATE,LOCKER_NO,LOCKER_SEQ,SEQ_NO", "", ""},
    {"HA084MS", "SALE_DATE LOCKER_NO LOCKER_SEQ:I SEQ_NO:I SUNBUL_AMT:I SUNBUL_CARDNO",
     "SALE_DATE,LOCKER_NO,LOCKER_SEQ,SEQ_NO", "", "SUNBUL_CARDNO"},
};

// ------------------------------------------------------------------------------------------
// Views

// Score methods of the scorecard and tournament views (code group H0006):
//  P1 "페리오": six hidden holes (IN 2, 4, 7 and OUT 3, 5, 8);
//     handicap = round((hidden strokes x 3 - par of the 18 holes) x 0.8)
//  P2 "신페리오": twelve hidden holes (IN 1, 2, 4, 5, 7, 8 and OUT 2, 3, 5, 6, 8, 9);
//     handicap = round((hidden strokes x 1.5 - par) x 0.8)
// A negative handicap counts as 0; net = total - handicap. The par of a nine is the sum of
// HF010MS.PAR of its course (36 when the course has no holes recorded).
struct ScoreMethod
{
    QList<int> inHoles;
    QList<int> outHoles;
    const char *formula;  // in terms of S.HIDDEN_TOT and S.PAR_TOT
};

const ScoreMethod kPeoria{{2, 4, 7}, {3, 5, 8}, "(3 * S.HIDDEN_TOT - S.PAR_TOT) * 0.8"};
const ScoreMethod kNewPeoria{
    {1, 2, 4, 5, 7, 8}, {2, 3, 5, 6, 8, 9}, "(3 * S.HIDDEN_TOT - 2 * S.PAR_TOT) * 0.4"};

QString holeSum(const QString &alias, const QString &prefix, const QList<int> &holes)
{
    QStringList parts;
    for (int h : holes) parts << QStringLiteral("COALESCE(%1.%2%3, 0)").arg(alias, prefix).arg(h);
    return parts.join(QStringLiteral(" + "));
}

QList<int> allHoles() { return {1, 2, 3, 4, 5, 6, 7, 8, 9}; }

QString parOf(const QString &courseExpr)
{
    return QStringLiteral(
               "COALESCE((SELECT SUM(F.PAR) FROM HF010MS F WHERE F.COURSE_GUBUN = %1), 36)")
        .arg(courseExpr);
}

QString handicapExpr(const ScoreMethod &m)
{
    return QStringLiteral("CASE WHEN %1 < 0 THEN 0 ELSE CAST(ROUND(%1) AS BIGINT) END")
        .arg(QLatin1String(m.formula));
}

QString hiddenSum(const QString &alias, const ScoreMethod &m)
{
    return QStringLiteral("(%1 + %2)")
        .arg(holeSum(alias, QStringLiteral("IN_HOLE_"), m.inHoles),
             holeSum(alias, QStringLiteral("OUT_HOLE_"), m.outHoles));
}

QString scorecardView(const ScoreMethod &m)
{
    const QString inner =
        QStringLiteral(
            "SELECT H.GAME_DATE, H.MEMBER_NO, H.MEMBER_NAME, H.IN_COURSE_GUBUN, "
            "%1 AS IN_TOT, H.OUT_COURSE_GUBUN, %2 AS OUT_TOT, %3 AS HIDDEN_TOT, "
            "%4 + %5 AS PAR_TOT FROM HD010MS H")
            .arg(holeSum(QStringLiteral("H"), QStringLiteral("IN_HOLE_"), allHoles()),
                 holeSum(QStringLiteral("H"), QStringLiteral("OUT_HOLE_"), allHoles()),
                 hiddenSum(QStringLiteral("H"), m), parOf(QStringLiteral("H.IN_COURSE_GUBUN")),
                 parOf(QStringLiteral("H.OUT_COURSE_GUBUN")));
    const QString middle =
        QStringLiteral(
            "SELECT S.GAME_DATE, S.MEMBER_NO, S.MEMBER_NAME, S.IN_COURSE_GUBUN, "
            "S.IN_TOT, S.OUT_COURSE_GUBUN, S.OUT_TOT, S.IN_TOT + S.OUT_TOT AS TOT, "
            "%1 AS HANDICAP FROM (%2) S")
            .arg(handicapExpr(m), inner);
    return QStringLiteral(
               "SELECT M.GAME_DATE, M.MEMBER_NO, M.MEMBER_NAME, M.IN_COURSE_GUBUN, "
               "M.IN_TOT, M.OUT_COURSE_GUBUN, M.OUT_TOT, M.TOT, M.HANDICAP, "
               "M.TOT - M.HANDICAP AS NET FROM (%1) M")
        .arg(middle);
}

QString holeColumns(const QString &alias)
{
    QStringList cols;
    for (int h = 1; h <= 9; ++h) cols << QStringLiteral("%1.IN_HOLE_%2").arg(alias).arg(h);
    cols << QStringLiteral("%1.IN_HOLE_TOT").arg(alias);
    for (int h = 1; h <= 9; ++h) cols << QStringLiteral("%1.OUT_HOLE_%2").arg(alias).arg(h);
    cols << QStringLiteral("%1.OUT_HOLE_TOT").arg(alias);
    return cols.join(QStringLiteral(", "));
}

QString tournamentView(const ScoreMethod &m)
{
    QStringList holes;
    for (int h = 1; h <= 9; ++h) holes << QStringLiteral("D.IN_HOLE_%1").arg(h);
    holes << QStringLiteral("%1 AS IN_HOLE_TOT")
                 .arg(holeSum(QStringLiteral("D"), QStringLiteral("IN_HOLE_"), allHoles()));
    for (int h = 1; h <= 9; ++h) holes << QStringLiteral("D.OUT_HOLE_%1").arg(h);
    holes << QStringLiteral("%1 AS OUT_HOLE_TOT")
                 .arg(holeSum(QStringLiteral("D"), QStringLiteral("OUT_HOLE_"), allHoles()));
    const QString inner =
        QStringLiteral(
            "SELECT D.GAME_NAME, D.GAME_DATE, D.SEQ_NO, D.PLAY_NAME, %1, "
            "%2 AS HIDDEN_TOT, %3 + %4 AS PAR_TOT FROM HD030DT D "
            "LEFT JOIN HD030MS G ON G.GAME_NAME = D.GAME_NAME "
            "AND G.GAME_DATE = D.GAME_DATE")
            .arg(holes.join(QStringLiteral(", ")), hiddenSum(QStringLiteral("D"), m),
                 parOf(QStringLiteral("G.IN_COURSE_GUBUN")),
                 parOf(QStringLiteral("G.OUT_COURSE_GUBUN")));
    const QString middle =
        QStringLiteral(
            "SELECT S.GAME_NAME, S.GAME_DATE, S.SEQ_NO, S.PLAY_NAME, %1, "
            "S.IN_HOLE_TOT + S.OUT_HOLE_TOT AS HOLE_TOT, %2 AS HANDICAP FROM (%3) S")
            .arg(holeColumns(QStringLiteral("S")), handicapExpr(m), inner);
    const QString netted =
        QStringLiteral(
            "SELECT M.GAME_NAME, M.GAME_DATE, M.SEQ_NO, M.PLAY_NAME, %1, M.HOLE_TOT, "
            "M.HANDICAP, M.HOLE_TOT - M.HANDICAP AS NET FROM (%2) M")
            .arg(holeColumns(QStringLiteral("M")), middle);
    return QStringLiteral(
               "SELECT R.GAME_NAME, R.GAME_DATE, R.SEQ_NO, "
               "RANK() OVER (PARTITION BY R.GAME_NAME, R.GAME_DATE "
               "ORDER BY R.NET, R.HOLE_TOT) AS RANK_NO, R.PLAY_NAME, %1, R.HOLE_TOT, "
               "R.HANDICAP, R.NET FROM (%2) R")
        .arg(holeColumns(QStringLiteral("R")), netted);
}

// Member view: the member table with the main membership's member as representative.
const char *kMemberView =
    "SELECT B.MEMBER_NO, B.MEMBER_NAME, B.MAIN_MEMBER_NO, "
    "COALESCE(M.MEMBER_NAME, B.MEMBER_NAME) AS MAIN_MEMBER_NAME, B.GOLF_CODE, B.GOLF_RATE_CODE, "
    "B.ID_NO, B.MEMBER_GROUP_CODE, B.SEX_CODE, B.USE_DATE_FROM, B.USE_DATE_TO, B.CANCEL_DATE, "
    "B.BUYING_CODE, B.HAVE_NAME_CHECK, B.MEMBER_INFO, B.HOME_TEL_NO, B.HOME_ZIP_CODE, "
    "B.HOME_ADDR1, B.HOME_ADDR2, B.OFFICE_TEL_NO, B.OFFICE_FAX, B.OFFICE_ZIP_CODE, "
    "B.OFFICE_ADDR1, B.OFFICE_ADDR2, B.MOBILE_NO "
    "FROM BB010MS B LEFT JOIN BB010MS M ON M.MEMBER_NO = B.MAIN_MEMBER_NO";

// Visitor structure: one row per team that came (SALE_DATE, course, tee time) with its
// head counts, and one row per reservation of which nobody came (a no-show, or a
// cancellation when its status is "RC").
const char *kVisitorView =
    "SELECT V.SALE_DATE, V.COME_COURSE, V.COME_TIME, MAX(V.RSV_NO) AS RSV_NO, "
    "1 AS TEAM_CNT, COUNT(*) AS VISIT_CNT, "
    "SUM(CASE WHEN V.SEX_GUBUN = '2' THEN 0 ELSE 1 END) AS MALE_CNT, "
    "SUM(CASE WHEN V.SEX_GUBUN = '2' THEN 1 ELSE 0 END) AS FEMALE_CNT, "
    "SUM(CASE WHEN SUBSTR(V.MEMBER_NO, 1, 2) IN ('00', '10') THEN 1 ELSE 0 END) AS MEMBER_CNT, "
    "SUM(CASE WHEN SUBSTR(V.MEMBER_NO, 1, 2) IN ('00', '10') THEN 0 ELSE 1 END) AS GUEST_CNT, "
    "0 AS NOSHOW_TEAM_CNT, 0 AS NOSHOW_PERSON_CNT, 0 AS CANCEL_TEAM_CNT, "
    "0 AS CANCEL_PERSON_CNT "
    "FROM HA010MS V GROUP BY V.SALE_DATE, V.COME_COURSE, V.COME_TIME "
    "UNION ALL "
    "SELECT R.COME_DATE, R.COURSE_CODE, R.COME_TIME, R.RSV_NO, 0, 0, 0, 0, 0, 0, "
    "CASE WHEN R.STATUS_CODE = 'RC' THEN 0 ELSE 1 END, "
    "CASE WHEN R.STATUS_CODE = 'RC' THEN 0 ELSE COALESCE(R.PERSON_CNT, 0) END, "
    "CASE WHEN R.STATUS_CODE = 'RC' THEN 1 ELSE 0 END, "
    "CASE WHEN R.STATUS_CODE = 'RC' THEN COALESCE(R.PERSON_CNT, 0) ELSE 0 END "
    "FROM CA020MS R WHERE NOT EXISTS (SELECT 1 FROM HA010MS X "
    "WHERE X.SALE_DATE = R.COME_DATE AND X.RSV_NO = R.RSV_NO)";

struct ViewDef
{
    QString name;
    QString columns;
    QString sql;
};

QString holeNames()
{
    return QStringLiteral("IN_HOLE_{1-9} IN_HOLE_TOT OUT_HOLE_{1-9} OUT_HOLE_TOT");
}

const QList<ViewDef> &views()
{
    static const QList<ViewDef> list = [] {
        const QString scoreCols = QStringLiteral(
            "GAME_DATE MEMBER_NO MEMBER_NAME IN_COURSE_GUBUN IN_TOT OUT_COURSE_GUBUN OUT_TOT TOT "
            "HANDICAP NET");
        const QString gameCols = QStringLiteral("GAME_NAME GAME_DATE SEQ_NO RANK_NO PLAY_NAME ") +
                                 holeNames() + QStringLiteral(" HOLE_TOT HANDICAP NET");
        return QList<ViewDef>{
            {QStringLiteral("BB010VE"),
             QStringLiteral("MEMBER_NO MEMBER_NAME MAIN_MEMBER_NO MAIN_MEMBER_NAME GOLF_CODE "
                            "GOLF_RATE_CODE ID_NO MEMBER_GROUP_CODE SEX_CODE USE_DATE_FROM "
                            "USE_DATE_TO CANCEL_DATE BUYING_CODE HAVE_NAME_CHECK MEMBER_INFO "
                            "HOME_TEL_NO HOME_ZIP_CODE HOME_ADDR1 HOME_ADDR2 OFFICE_TEL_NO "
                            "OFFICE_FAX OFFICE_ZIP_CODE OFFICE_ADDR1 OFFICE_ADDR2 MOBILE_NO"),
             QString::fromLatin1(kMemberView)},
            {QStringLiteral("HA010VE"),
             QStringLiteral("SALE_DATE COME_COURSE COME_TIME RSV_NO TEAM_CNT VISIT_CNT MALE_CNT "
                            "FEMALE_CNT MEMBER_CNT GUEST_CNT NOSHOW_TEAM_CNT NOSHOW_PERSON_CNT "
                            "CANCEL_TEAM_CNT CANCEL_PERSON_CNT"),
             QString::fromLatin1(kVisitorView)},
            {QStringLiteral("HD010VE"), scoreCols, scorecardView(kPeoria)},
            {QStringLiteral("HD011VE"), scoreCols, scorecardView(kNewPeoria)},
            {QStringLiteral("HD030VE"), gameCols, tournamentView(kPeoria)},
            {QStringLiteral("HD031VE"), gameCols, tournamentView(kNewPeoria)},
        };
    }();
    return list;
}

// ------------------------------------------------------------------------------------------
// Column lists

const QStringList kAudit{QStringLiteral("U_EMP_NO"), QStringLiteral("U_IP"),
                         QStringLiteral("U_DATE")};

// Expands "A B:I C{1-3}" into (name, type) pairs; type "TEXT", "BIGINT" or "BLOB".
QList<SchemaColumn> expandColumns(const QString &columnText)
{
    static const QRegularExpression range(QStringLiteral("^(.*)\\{(\\d+)-(\\d+)\\}(.*)$"));
    QList<SchemaColumn> out;
    const QStringList tokens = columnText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        QString name = token;
        QString type = QStringLiteral("TEXT");
        const qsizetype colon = token.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            name = token.left(colon);
            const QString t = token.mid(colon + 1);
            type = t == QLatin1String("I") ? QStringLiteral("BIGINT") : QStringLiteral("BLOB");
        }
        const QRegularExpressionMatch m = range.match(name);
        if (m.hasMatch()) {
            for (int i = m.captured(2).toInt(); i <= m.captured(3).toInt(); ++i)
                out.append({m.captured(1) + QString::number(i) + m.captured(4), type});
        } else {
            out.append({name, type});
        }
    }
    return out;
}

QList<SchemaColumn> tableColumns(const TableDef &t)
{
    QList<SchemaColumn> cols = expandColumns(QString::fromLatin1(t.columns));
    for (const QString &a : kAudit) cols.append({a, QStringLiteral("TEXT")});
    return cols;
}

QString sqlType(const QString &type, const db::Dialect &dialect)
{
    return type == QLatin1String("BLOB") ? dialect.blobType() : type;
}

QStringList splitList(const char *text, char sep)
{
    return QString::fromLatin1(text).split(QLatin1Char(sep), Qt::SkipEmptyParts);
}

QStringList tableStatements(const TableDef &t, const db::Dialect &dialect)
{
    const QString name = QString::fromLatin1(t.name);
    const QStringList key = splitList(t.key, ',');
    QStringList lines;
    for (const SchemaColumn &c : tableColumns(t)) {
        QString line = QStringLiteral("    %1 %2").arg(c.name, sqlType(c.type, dialect));
        if (key.contains(c.name)) line += QStringLiteral(" NOT NULL");
        lines << line;
    }
    lines << QStringLiteral("    CONSTRAINT PK_%1 PRIMARY KEY (%2)").arg(name, key.join(u','));
    QStringList out;
    out << QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(name, lines.join(QStringLiteral(",\n")));
    int n = 0;
    for (const QString &u : splitList(t.uniques, ';'))
        out << QStringLiteral("CREATE UNIQUE INDEX UX_%1_%2 ON %1 (%3)").arg(name).arg(++n).arg(u);
    n = 0;
    for (const QString &i : splitList(t.indexes, ';'))
        out << QStringLiteral("CREATE INDEX IX_%1_%2 ON %1 (%3)").arg(name).arg(++n).arg(i);
    return out;
}

// ------------------------------------------------------------------------------------------
// Server functions on PostgreSQL (SQLite registers its twins per connection: Functions.cpp).

const char *kPgFunctions[] = {
    R"SQL(CREATE OR REPLACE FUNCTION FN_GET_CODE_NAME(p_head text, p_code text) RETURNS text
LANGUAGE sql STABLE AS $$
SELECT COALESCE((SELECT DETAIL_NAME FROM ZX010MS
                  WHERE HEAD = p_head AND TRIM(DETAIL) = TRIM(p_code) AND TRIM(DETAIL) <> ''
                  ORDER BY SORT_SEQ, DETAIL LIMIT 1), '')
$$)SQL",
    R"SQL(CREATE OR REPLACE FUNCTION FN_GET_CODE_NAME(p_head text, p_code bigint) RETURNS text
LANGUAGE sql STABLE AS $$
SELECT FN_GET_CODE_NAME(p_head, p_code::text)
$$)SQL",
    R"SQL(CREATE OR REPLACE FUNCTION FN_DZH030_02(p_rsv_no text) RETURNS bigint
LANGUAGE sql STABLE AS $$
SELECT COALESCE(SUM(DEPOSIT_AMT), 0)::bigint FROM CA030MS WHERE RSV_NO = p_rsv_no
$$)SQL",
    // The rule is that of server::maskPersonalText (Functions.h); keep the two in step.
    R"SQL(CREATE OR REPLACE FUNCTION FN_ZA010MS_04(p_text text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    t text;
    card text;
    eq integer;
    keep integer;
    seen integer := 0;
    c text;
    result text := '';
BEGIN
    IF p_text IS NULL THEN
        RETURN NULL;
    END IF;
    t := btrim(p_text, ' ');
    eq := strpos(t, '=');
    IF eq > 0 THEN
        card := substr(t, 1, eq - 1);
        IF card ~ '^[0-9]{13,19}$' THEN
            RETURN substr(card, 1, 12) || repeat('*', length(card) - 12) || '='
                   || repeat('*', length(t) - eq);
        END IF;
        RETURN p_text;
    END IF;
    IF t ~ '^[0-9]{13}$' OR t ~ '^[0-9]{6}-[0-9]{7}$' THEN
        keep := 7;
    ELSIF t ~ '^[0-9][0-9 -]*$'
          AND length(regexp_replace(t, '[^0-9]', '', 'g')) BETWEEN 14 AND 19 THEN
        keep := 12;
    ELSE
        RETURN p_text;
    END IF;
    FOR i IN 1..length(t) LOOP
        c := substr(t, i, 1);
        IF c ~ '^[0-9]$' THEN
            seen := seen + 1;
            IF seen > keep THEN
                c := '*';
            END IF;
        END IF;
        result := result || c;
    END LOOP;
    RETURN result;
END;
$$)SQL",
};

// ------------------------------------------------------------------------------------------
// Steps

void step1Tables(db::Database &db)
{
    db.execScript(
        QStringLiteral("CREATE TABLE SCHEMA_VERSION (VERSION BIGINT NOT NULL, "
                       "U_DATE TEXT)"));
    db.execScript(QStringLiteral("INSERT INTO SCHEMA_VERSION (VERSION, U_DATE) VALUES (0, NULL)"));
    for (const TableDef &t : kTables) {
        for (const QString &s : tableStatements(t, db.dialect())) db.execScript(s);
    }
    for (const ViewDef &v : views())
        db.execScript(QStringLiteral("CREATE VIEW %1 AS\n%2").arg(v.name, v.sql));
}

void step2Functions(db::Database &db)
{
    if (!db.dialect().isPostgres()) return;  // registered on every SQLite connection instead
    for (const char *f : kPgFunctions) db.execScript(QString::fromUtf8(f));
}

struct Step
{
    int version;
    std::function<void(db::Database &)> apply;
};

const QList<Step> &steps()
{
    static const QList<Step> list{
        {1, step1Tables},
        {2, step2Functions},
        {3, [](db::Database &db) {
             // The fee rule tables and their default rows.
             for (const auto &apply : feeSchemaSteps())
                 apply(db);
         }},
    };
    return list;
}

bool hasVersionTable(db::Database &db)
{
    return db.tables().contains(QStringLiteral("SCHEMA_VERSION"));
}

int readVersion(db::Database &db)
{
    if (!hasVersionTable(db)) return 0;
    return db.scalar(QStringLiteral("SELECT MAX(VERSION) FROM SCHEMA_VERSION")).toInt();
}

}  // namespace

int latestSchemaVersion() { return steps().last().version; }

int currentSchemaVersion(db::Database &db) { return readVersion(db); }

int upgradeSchema(db::Database &db)
{
    for (const Step &step : steps()) {
        if (readVersion(db) >= step.version) continue;
        db::Transaction tx(db);
        if (db.dialect().isPostgres()) {
            // Two workstations upgrading at once: the second waits, then finds the step done.
            db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(720101)"));
        }
        if (readVersion(db) >= step.version) {
            tx.commit();
            continue;
        }
        step.apply(db);
        db.exec(QStringLiteral("UPDATE SCHEMA_VERSION SET VERSION = :VERSION, U_DATE = %1")
                    .arg(db.dialect().nowText()),
                {{QStringLiteral("VERSION"), QString::number(step.version)}});
        tx.commit();
    }
    return readVersion(db);
}

QStringList schemaObjects()
{
    QStringList out{QStringLiteral("SCHEMA_VERSION")};
    for (const TableDef &t : kTables) out << QString::fromLatin1(t.name);
    for (const ViewDef &v : views()) out << v.name;
    out << feeSchemaObjects();
    return out;
}

bool isSchemaView(const QString &object)
{
    for (const ViewDef &v : views()) {
        if (v.name.compare(object, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QList<SchemaColumn> schemaColumns(const QString &object)
{
    const QString name = object.toUpper();
    if (name == QLatin1String("SCHEMA_VERSION"))
        return {{QStringLiteral("VERSION"), QStringLiteral("BIGINT")},
                {QStringLiteral("U_DATE"), QStringLiteral("TEXT")}};
    for (const TableDef &t : kTables) {
        if (name == QLatin1String(t.name)) return tableColumns(t);
    }
    for (const ViewDef &v : views()) {
        if (v.name == name) {
            QList<SchemaColumn> cols = expandColumns(v.columns);
            for (SchemaColumn &c : cols) c.type.clear();
            return cols;
        }
    }
    return feeSchemaColumns(name);
}

}  // namespace server
