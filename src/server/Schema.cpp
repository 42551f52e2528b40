#include "server/Schema.h"

#include "server/SchemaSteps.h"
#include "server/SchemaTables.h"

// The database schema, the same on SQLite and PostgreSQL.
//
// What a database gets is the released text of the numbered steps (SchemaSteps.h,
// schema/*.sql). The tables and views below describe the result, for checks, tests and the
// demo data; they create nothing. A test holds the two the same.
//
// Types: TEXT for codes, dates (yyyymmdd), times (hhmm), names and numbers kept as written;
// BIGINT for money in won, counts and numeric sequences; the two large objects
// (IA030DT.SIGN_IMAGE, BX010MS.MEMBER_PHOTO) as BLOB on SQLite and BYTEA on PostgreSQL.
// Every table carries the audit columns U_EMP_NO, U_IP and U_DATE (yyyymmddhhmmss), but for
// the two bookkeeping tables SCHEMA_VERSION and NUMBER_COUNTER.
//
// The fee tables (HK0x0MS) are described with them, in FeeSchema.cpp.
//
// HA200MS is addressed as TVUSER.HA200MS by the old client text; here it is the plain table
// HA200MS of the connection's own schema.
//
// Tables of our own design (not named by the screens):
//   ZX000MS  code groups (the heads of ZX010MS)
//   CA030MS  reservation deposits (FN_DZH030_02)
//   HA071MS  bill-number register: one row per issued bill number and business date
//   HA080MS  gift-certificate uses of a bill
//   HA081MS  group (event) post-pay ledger
//   HA082MS  hotel folio / room-charge transfers
//   HA083MS  the club's own gift certificates: face and remaining amounts
//   HA015HS  fee-change history of a visit
//   HA084MS  prepaid-card top-ups
//   SM010MS  outbox of text messages (package meal coupons), taken by the sender
//   HA016MS  team record of the check-in: caddies, carts and cart discount of a tee time
//
// ZX010MS has a SORT_SEQ column: the order in which the codes of a group were entered.
// Combos list codes ORDER BY SORT_SEQ (first and second entries are defaults for some groups).

namespace server {

namespace {

// ------------------------------------------------------------------------------------------
// Tables, in the notation of SchemaTables.h. A table a later step makes is one more entry here
// (a fee table one in FeeSchema.cpp); a column a later step adds goes after "|" in the
// table's entry.

const SchemaTableDef kTables[] = {
    // --- Framework, menu, rights, codes ---------------------------------------------------
    {"ZX000MS", "HEAD HEAD_NAME REMARKS SORT_SEQ:I", "HEAD"},
    {"ZX010MS", "HEAD DETAIL DETAIL_NAME ITEM{1-15} SORT_SEQ:I", "HEAD,DETAIL"},
    {"ZA010MS", "EMP_NO EMP_NAME PASSWORD_CODE DEPT_NAME RETIRE_DATE", "EMP_NO"},
    {"ZA040MS", "PROJECT_ID MENU_ID MENU_NAME DISPLAY_SEQ:I", "PROJECT_ID,MENU_ID"},
    {"ZA050MS", "PROJECT_ID MENU_ID PROGRAM_ID PROGRAM_NAME DISPLAY_SEQ:I",
     "PROJECT_ID,MENU_ID,PROGRAM_ID", "", "PROJECT_ID,PROGRAM_ID"},
    {"ZA130MS", "EMP_NO PROJECT_ID PROJECT_LEVEL", "EMP_NO,PROJECT_ID"},
    {"ZA140MS", "PROJECT_ID PROJECT_LEVEL PROGRAM_ID", "PROJECT_ID,PROJECT_LEVEL,PROGRAM_ID"},
    {"ZA150MS", "EMP_NO PROJECT_ID PROGRAM_ID ADD_YN", "EMP_NO,PROJECT_ID,PROGRAM_ID"},

    // --- Members, events, reservations, credit --------------------------------------------
    {"BB010MS",
     "MEMBER_NO MAIN_MEMBER_NO MEMBER_NAME GOLF_CODE GOLF_RATE_CODE ID_NO MEMBER_GROUP_CODE "
     "SEX_CODE USE_DATE_FROM USE_DATE_TO CANCEL_DATE BUYING_CODE HAVE_NAME_CHECK MEMBER_INFO "
     "HOME_TEL_NO HOME_ZIP_CODE HOME_ADDR1 HOME_ADDR2 OFFICE_TEL_NO OFFICE_FAX OFFICE_ZIP_CODE "
     "OFFICE_ADDR1 OFFICE_ADDR2 MOBILE_NO",
     "MEMBER_NO", "", "MEMBER_NAME;MAIN_MEMBER_NO"},
    {"BX010MS", "MEMBER_NO MEMBER_PHOTO:B", "MEMBER_NO"},
    {"BA040MS", "MEMBER_NO MEMBER_NAME", "MEMBER_NO"},
    {"AA010MS", "MEMBER_NO SALEINLOT_CNT:I", "MEMBER_NO"},
    {"AD010MS", "SALES_EMP_NO SALES_EMP_NAME", "SALES_EMP_NO"},
    {"FA010MS",
     "EVENT_NO EVENT_NAME DATE_FROM DATE_TO MEMBER_NO EMP_CONTRACT_NO EMP_FACING_NO "
     "CANCEL_DATE CONFIRM_DATE TEAM_CNT:I PERSON_CNT:I",
     "EVENT_NO", "", "DATE_FROM"},
    {"FA010HH", "EVENT_NO GOLF_REMARKS", "EVENT_NO"},
    {"CA020MS",
     "RSV_NO COME_DATE COURSE_CODE COME_TIME STATUS_CODE GUEST_NAME MEMBER_NO CHARGE_GUBUN "
     "RATE_GUBUN VIP_YN GUEST_TYPE PERSON_CNT:I RSV_GUBUN ACCEPT_NO ACCEPT_NAME ACCEPT_TEL_NO "
     "MOBILE_NO REMARKS GUEST_ID_NO GUEST_TEL_NO RSV_WAY AUTO_CANCEL_YN I_EMP_NO I_IP I_DATE",
     "RSV_NO", "", "COME_DATE,COURSE_CODE,COME_TIME;MEMBER_NO"},
    {"CA022MS",
     "RSV_NO UPJANG_CODE FOOD_YN PKG_RSV_NO REMARKS COME_DATE COME_TIME CHARGE_GUBUN GUEST_NAME "
     "TEL_NO COUPON_NO",
     "RSV_NO,UPJANG_CODE", "", "PKG_RSV_NO;COME_DATE"},
    {"CA010MS", "PKG_RSV_NO UPJANG_CODE GUEST_NAME CHECKIN_DATE CHECKOUT_DATE", "PKG_RSV_NO"},
    {"CC060MS", "MEMBER_NO SEQ_NO:I CANCEL_YN LIMIT_BGN_DATE LIMIT_END_DATE LIMIT_REMARK",
     "MEMBER_NO,SEQ_NO"},
    {"CX032MS", "USE_DATE COURSE_CODE TEE_TIME STATUS_CODE BU_CODE",
     "USE_DATE,COURSE_CODE,TEE_TIME"},
    {"KB010MS", "MEMBER_NO MEMBER_NAME DATE_TO TRUST_YN LIMIT_AMT:I", "MEMBER_NO"},

    // --- Hotel ----------------------------------------------------------------------------
    {"DA010MS",
     "UPJANG_CODE RSV_NO MANAGE_NO ROOM_NO OUT_YN MEMBER_NO MEMBER_NAME GUEST_NAME CHECKIN_DATE "
     "CHECKOUT_DATE MOBILE_TEL",
     "UPJANG_CODE,RSV_NO,MANAGE_NO", "", "UPJANG_CODE,ROOM_NO"},
    {"DA050DT", "UPJANG_CODE RSV_NO MANAGE_NO MENU_CODE TO_UPJANG_CODE TO_RSV_NO TO_MANAGE_NO",
     "UPJANG_CODE,RSV_NO,MANAGE_NO,MENU_CODE"},
    {"DZ021MS", "UPJANG_CODE DONG_GUBUN DONG_NAME EXIST_ROOM", "UPJANG_CODE,DONG_GUBUN"},

    // --- Business places, POS, card and cash-receipt records ------------------------------
    {"JA010MS", "UPJANG_CODE UPJANG_NAME", "UPJANG_CODE"},
    {"JA010DT", "UPJANG_CODE POS_NO CARD_TID RECEIPT_REMARK1 RECEIPT_REMARK2 RECEIPT_REMARK3",
     "UPJANG_CODE,POS_NO"},
    {"JA020MS", "UPJANG_CODE POS_NO MULTI_UPJANG_CODE MULTI_POS_NO", "UPJANG_CODE,POS_NO"},
    {"JB010MS", "UPJANG_CODE MENU_CODE MENU_GUBUN_CODE MENU_NAME UNIT_AMT:I USE_YN",
     "UPJANG_CODE,MENU_CODE", "", "UPJANG_CODE,MENU_GUBUN_CODE"},
    {"IA010MS",
     "SALE_DATE UPJANG_CODE POS_NO BILL_NO BILL_SEQ:I SALE_YN MENU_CODE UNIT_AMT:I SALE_QTY:I "
     "DC_RATE:I DC_AMT:I SALE_AMT:I NET_AMT:I VAT_AMT:I COOK_METHOD",
     "SALE_DATE,UPJANG_CODE,POS_NO,BILL_NO,BILL_SEQ", "", "UPJANG_CODE,SALE_DATE"},
    {"IA020MS", "SALE_DATE UPJANG_CODE POS_NO BILL_NO PAY_SEQ:I PAY_CODE SALE_AMT:I REMARKS",
     "SALE_DATE,UPJANG_CODE,POS_NO,BILL_NO,PAY_SEQ"},
    {"IA030MS",
     "SALE_DATE UPJANG_CODE POS_NO BILL_NO PAY_SEQ:I SALE_YN AGREE_YN SALE_AMT:I CARD_NO "
     "VALID_THRU HALBU_MONTH AGREE_NO ORG_AGREE_NO CARD_COMPANY_CODE CARD_COMPANY_NAME "
     "ISSUE_COMPANY_CODE ISSUE_COMPANY_NAME CARD_JOIN_NO AGREE_DATE AGREE_TIME NORMAL_AGREE_YN "
     "TRACK_TWO",
     "SALE_DATE,UPJANG_CODE,POS_NO,BILL_NO,PAY_SEQ", "", "SALE_DATE,AGREE_NO"},
    {"IA030DT",
     "SALE_DATE UPJANG_CODE POS_NO BILL_NO SALE_YN PAY_SEQ:I SALE_AMT:I CARD_NO AGREE_NO "
     "SIGN_IMAGE:B",
     "SALE_DATE,UPJANG_CODE,POS_NO,BILL_NO,SALE_YN,PAY_SEQ"},
    {"IA035MS",
     "SALE_DATE UPJANG_CODE POS_NO BILL_NO PAY_SEQ:I SALE_YN AGREE_YN INDIVIDUAL_YN CARD_NO "
     "AGREE_AMT:I AGREE_NO AGREE_DATE TRACK_TWO",
     "SALE_DATE,UPJANG_CODE,POS_NO,BILL_NO,PAY_SEQ"},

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
     "SALE_DATE,PAY_GUBUN,PAY_NO"},
    // PROGRAM_ID: the screen that took the mark (HAI030, HAS030); with U_EMP_NO and U_IP the
    // cashier who holds the visit (PR_HAI030_06).
    {"HA090MS", "SALE_DATE LOCKER_NO LOCKER_SEQ:I | PROGRAM_ID", "SALE_DATE,LOCKER_NO,LOCKER_SEQ"},
    {"HA100MS",
     "SALE_DATE LOCKER_NO LOCKER_SEQ:I ITEM_SEQ:I ITEM_NAME UNIT_AMT:I ITEM_QTY:I ITEM_AMT:I",
     "SALE_DATE,LOCKER_NO,LOCKER_SEQ,ITEM_SEQ"},
    {"HA101MS", "SALE_DATE LOCKER_NO LOCKER_SEQ:I ITEM_SEQ:I LOCKER_NO_PLUS ITEM_NAME ITEM_AMT:I",
     "SALE_DATE,LOCKER_NO,LOCKER_SEQ,ITEM_SEQ", "", "SALE_DATE,LOCKER_NO_PLUS;LOCKER_NO_PLUS"},
    // HOLD_IP, HOLD_EMP_NO: the desk that holds the locker in state "M".
    {"HA200MS", "LOCKER_NO DIVIDE_CODE LOCKER_STAT BU_GUBUN DISPLAY_SEQ:I | HOLD_IP HOLD_EMP_NO",
     "LOCKER_NO"},
    {"HC010MS",
     "SALE_DATE CLOSE_YN CLOSE_EMP_NO CLOSE_DATE CANCEL_EMP_NO CANCEL_EMP_NAME CANCEL_DATE",
     "SALE_DATE"},

    // --- Course records -------------------------------------------------------------------
    {"HD010MS",
     "GAME_DATE MEMBER_NO MEMBER_NAME IN_COURSE_GUBUN IN_HOLE_{1-9}:I OUT_COURSE_GUBUN "
     "OUT_HOLE_{1-9}:I SCORE_REMARK",
     "GAME_DATE,MEMBER_NO", "", "MEMBER_NO,GAME_DATE"},
    {"HD020MS",
     "GAME_DATE SEQ_NO:I MEMBER_NAME MEMBER_NO RECORD_GUBUN RECORD_COURSE RECORD_HOLE "
     "RECORD_TIME RECORD_ROAD:I RECORD_WEATHER ID_NO TEL_NO ZIP_CODE ADDR1 ADDR2 "
     "CADY_NAME{1-4} COME_NAME{1-3} USE_BALL USE_CLUB RECORD_DETAIL ISSUE_YN RECORD_REMARK",
     "GAME_DATE,SEQ_NO"},
    {"HD030MS", "GAME_NAME GAME_DATE IN_COURSE_GUBUN OUT_COURSE_GUBUN", "GAME_NAME,GAME_DATE", "",
     "GAME_DATE"},
    {"HD030DT",
     "GAME_NAME GAME_DATE SEQ_NO:I PLAY_NAME IN_HOLE_{1-9}:I IN_HOLE_TOT:I OUT_HOLE_{1-9}:I "
     "OUT_HOLE_TOT:I HOLE_TOT:I",
     "GAME_NAME,GAME_DATE,SEQ_NO"},
    {"HD040MS",
     "MEMBER_NO MEMBER_NAME CAR_NO EVENT_NAME DRIVER_{1-3} IRON_{1-3} PUTTER_{1-3} "
     "DRIVER_ROAD_{1-2}:I IRON_ROAD:I APPROACH_ROAD:I USE_WEDGE USE_CADYBAG USE_BALL "
     "CHARACTER_GUBUN SPEED_GUBUN ROUNDING_GUBUN CALL_CADYNAME CADY_CARE_GUBUN LANG_USE_GUBUN "
     "ROUNDING_ATMO CADY_SERV_GUBUN MEMBER_REMARK",
     "MEMBER_NO"},
    {"HD040DT",
     "MEMBER_NO GAME_DATE IN_COURSE_GUBUN IN_HOLE_TOT:I OUT_COURSE_GUBUN OUT_HOLE_TOT:I "
     "HOLE_TOT:I CADY_NO TODAY_REMARK",
     "MEMBER_NO,GAME_DATE", "", "GAME_DATE"},
    {"HD050MS",
     "TROB_DATE SEQ_NO:I TROB_NAME TROB_TIME TROB_COURSE TROB_HOLE TROB_PLACE CADY_NAME "
     "LOSS_NAME LOSS_JOB LOSS_TEL_NO LOSS_ID_NO LOSS_ZIP_CODE LOSS_ADDR1 LOSS_ADDR2 "
     "OFFENSE_NAME OFFENSE_JOB OFFENSE_TEL_NO OFFENSE_ID_NO OFFENSE_ZIP_CODE OFFENSE_ADDR1 "
     "OFFENSE_ADDR2 TROB_REMARK TROB_INJURY TROB_AFTER COME_NAME{1-3}",
     "TROB_DATE,SEQ_NO"},

    // --- Staff and equipment --------------------------------------------------------------
    {"HE010MS",
     "CADY_NO CADY_NAME ID_NO BIRTHDAY BIRTHDAY_GUBUN BANK_CODE ACCT_NO JAEJIK_GUBUN IPSA_DATE "
     "TOISA_DATE GISUK_GUBUN GISUK_HOSIL CAR_NO GISUK_IPSO_DATE GISUK_TOISO_DATE CHUL_AREA "
     "SKILL_GD RIDER TEAM CADY_GUBUN HOME_ZIP_CODE HOME_ADDR1 HOME_ADDR2 TEL_NO MOBILE_NO "
     "HOME_LIST PARENT_STAT PARENT_JOB_GUBUN PARENT_ZIP_CODE PARENT_ADDR1 PARENT_ADDR2 "
     "WINTER_WORK_GUBUN CAREER LAST_SCHOOL JUNGONG HEIGHT:I WEIGHT:I EYESIGHT_LEFT "
     "EYESIGHT_RIGHT WEDDING_YN ENG_LEVEL JAP_LEVEL TEUKGI CHIME",
     "CADY_NO", "", "JAEJIK_GUBUN"},
    {"HE020MS", "WORK_DATE CADY_NO WORK_GUBUN REMARK", "WORK_DATE,CADY_NO"},
    {"HE030MS", "WORK_DATE CADY_NO SEQ_NO:I PENALTY_GUBUN PENALTY REMARK",
     "WORK_DATE,CADY_NO,SEQ_NO", "", "CADY_NO,WORK_DATE"},
    {"HF010MS",
     "COURSE_GUBUN HOLE PAR:I YDS:I AREA1:I AREA2:I GREEN_AREA:I GREEN_COL_AREA:I "
     "TEE_AREA_TOT:I TEE_YDS{1-4}:I TEE_AREA{1-4}:I FW_AREA:I ROUGH_AREA_TOT:I ROUGH_AREA1:I "
     "ROUGH_AREA2:I BUK_AREA_TOT:I BUK_GN_AREA{1-5}:I BUK_FW_AREA{1-5}:I POND_AREA:I "
     "POND_TON:I POND_DEEP:I HAZARD:I CCTV_QTY:I TOP_QTY:I MAP_QTY:I WASH_QTY:I TONG_QTY:I",
     "COURSE_GUBUN,HOLE"},
    {"HG010MS", "CART_NO CART_NAME RUN_YN REMARK", "CART_NO"},

    // --- Tables the procedures need -------------------------------------------------------
    // Reservation deposits; refunds are negative rows. FN_DZH030_02 = their sum.
    {"CA030MS", "RSV_NO SEQ_NO:I DEPOSIT_DATE PAY_CODE DEPOSIT_AMT:I DEPOSITOR_NAME REMARKS",
     "RSV_NO,SEQ_NO", "", "DEPOSIT_DATE"},
    {"HA080MS", "SALE_DATE UPJANG_CODE POS_NO BILL_NO SEQ_NO:I PUB_NO PUB_KIND PUB_AMT:I USE_AMT:I",
     "SALE_DATE,UPJANG_CODE,POS_NO,BILL_NO,SEQ_NO", "", "PUB_NO"},
    // Our own gift certificates: what each still pays (PR_HZI010_05 takes uses off it).
    {"HA083MS", "PUB_NO PUB_KIND! FACE_AMT:I! REMAIN_AMT:I! ISSUE_DATE", "PUB_NO"},
    {"HA081MS", "SALE_DATE EVENT_NO SEQ_NO:I LOCKER_NO LOCKER_SEQ:I PAY_NO:I DEFERED_AMT:I REMARKS",
     "SALE_DATE,EVENT_NO,SEQ_NO", "", "EVENT_NO,SALE_DATE;SALE_DATE,LOCKER_NO,LOCKER_SEQ"},
    {"HA082MS",
     "TASK_DATE RAISE_UPJANG_CODE LOCKER_NO LOCKER_SEQ:I SEQ_NO:I UPJANG_CODE RSV_NO MANAGE_NO "
     "DEFERED_AMT:I CO_UPJANG_CODE CO_RSV_NO CO_MANAGE_NO CO_TASK_DATE FIRST_UPJANG_CODE "
     "FIRST_RSV_NO FIRST_MANAGE_NO FIRST_TASK_DATE",
     "TASK_DATE,RAISE_UPJANG_CODE,LOCKER_NO,LOCKER_SEQ,SEQ_NO", "",
     "UPJANG_CODE,RSV_NO,MANAGE_NO;CO_UPJANG_CODE,CO_RSV_NO,CO_MANAGE_NO"},
    {"HA015HS",
     "SALE_DATE LOCKER_NO LOCKER_SEQ CHANGE_SEQ:I COME_COURSE COME_TIME COME_NAME MEMBER_NO "
     "GUEST_TYPE BEFORE_BUSINESS_GUBUN BEFORE_CHARGE_GUBUN BEFORE_RATE_GUBUN BEFORE_ROUND_GUBUN "
     "BEFORE_DETAIL_GUBUN AFTER_BUSINESS_GUBUN AFTER_CHARGE_GUBUN AFTER_RATE_GUBUN "
     "AFTER_ROUND_GUBUN AFTER_DETAIL_GUBUN BEFORE_GREEN_FEE:I AFTER_GREEN_FEE:I CHANGE_EMP_NO "
     "CHANGE_EMP_NAME CHANGE_REMARK CHANGE_IP CHANGE_DATE",
     "SALE_DATE,LOCKER_NO,LOCKER_SEQ,CHANGE_SEQ"},
    {"HA084MS", "SALE_DATE LOCKER_NO LOCKER_SEQ:I SEQ_NO:I SUNBUL_AMT:I SUNBUL_CARDNO",
     "SALE_DATE,LOCKER_NO,LOCKER_SEQ,SEQ_NO", "", "SUNBUL_CARDNO"},
    // Text messages to send: STATUS "W" waiting, "S" sent, "F" given up; REF_KEY (the coupon
    // number) once per kind.
    {"SM010MS",
     "MSG_NO:I MSG_KIND! REF_KEY! PHONE_NO! MSG_TEXT STATUS! TRY_CNT:I! LAST_ERROR CREATED_DATE "
     "SENT_DATE",
     "MSG_NO", "MSG_KIND,REF_KEY", "STATUS"},
    // The team panel of the check-in: caddies, carts charged, cart discount in percent.
    {"HA016MS", "SALE_DATE COME_COURSE COME_TIME CADY_CNT:I CART_CNT:I CART_DC_RATE:I",
     "SALE_DATE,COME_COURSE,COME_TIME"},
    // The club's settings read alike by every workstation (golf-admin setting).
    {"GOLF_SETTING", "SETTING_KEY SETTING_VALUE", "SETTING_KEY"},
    // Prepaid-card top-ups sold at the cash-receipt dialog (PR_HZH180_01), per visit; the
    // card number in its masked display form only.
    {"PREPAID_TOPUP",
     "SALE_DATE LOCKER_NO LOCKER_SEQ:I SEQ_NO:I BILL_NO! SUNBUL_AMT:I! SUNBUL_CARDNO!",
     "SALE_DATE,LOCKER_NO,LOCKER_SEQ,SEQ_NO"},
};

// Bookkeeping tables: no audit columns but the date of the last change.
//   SCHEMA_VERSION  the step the schema has reached (one row)
//   NUMBER_COUNTER  the number allocator's counters: the last number of each series
const SchemaTableDef kBookkeeping[] = {
    {"SCHEMA_VERSION", "VERSION:I! U_DATE", "", "", "", false},
    {"NUMBER_COUNTER", "COUNTER_KEY LAST_NO:I! U_DATE", "COUNTER_KEY", "", "", false},
};

// ------------------------------------------------------------------------------------------
// Views: their columns (the queries are in the step texts).

const SchemaViewDef kViews[] = {
    // Members with the main membership's member as representative.
    {"BB010VE",
     "MEMBER_NO MEMBER_NAME MAIN_MEMBER_NO MAIN_MEMBER_NAME GOLF_CODE GOLF_RATE_CODE ID_NO "
     "MEMBER_GROUP_CODE SEX_CODE USE_DATE_FROM USE_DATE_TO CANCEL_DATE BUYING_CODE "
     "HAVE_NAME_CHECK MEMBER_INFO HOME_TEL_NO HOME_ZIP_CODE HOME_ADDR1 HOME_ADDR2 OFFICE_TEL_NO "
     "OFFICE_FAX OFFICE_ZIP_CODE OFFICE_ADDR1 OFFICE_ADDR2 MOBILE_NO"},
    // Visitor structure: teams that came, no-shows and cancellations.
    {"HA010VE",
     "SALE_DATE COME_COURSE COME_TIME RSV_NO TEAM_CNT VISIT_CNT MALE_CNT FEMALE_CNT MEMBER_CNT "
     "GUEST_CNT NOSHOW_TEAM_CNT NOSHOW_PERSON_CNT CANCEL_TEAM_CNT CANCEL_PERSON_CNT"},
    // Scorecards (페리오, 신페리오).
    {"HD010VE",
     "GAME_DATE MEMBER_NO MEMBER_NAME IN_COURSE_GUBUN IN_TOT OUT_COURSE_GUBUN OUT_TOT TOT "
     "HANDICAP NET"},
    {"HD011VE",
     "GAME_DATE MEMBER_NO MEMBER_NAME IN_COURSE_GUBUN IN_TOT OUT_COURSE_GUBUN OUT_TOT TOT "
     "HANDICAP NET"},
    // Tournament rankings (페리오, 신페리오).
    {"HD030VE",
     "GAME_NAME GAME_DATE SEQ_NO RANK_NO PLAY_NAME IN_HOLE_{1-9} IN_HOLE_TOT OUT_HOLE_{1-9} "
     "OUT_HOLE_TOT HOLE_TOT HANDICAP NET"},
    {"HD031VE",
     "GAME_NAME GAME_DATE SEQ_NO RANK_NO PLAY_NAME IN_HOLE_{1-9} IN_HOLE_TOT OUT_HOLE_{1-9} "
     "OUT_HOLE_TOT HOLE_TOT HANDICAP NET"},
};

const SchemaTableDef *findTable(const QString &object)
{
    if (const SchemaTableDef *t = findSchemaTable(kBookkeeping, object)) return t;
    if (const SchemaTableDef *t = findSchemaTable(kTables, object)) return t;
    return findSchemaTable(feeSchemaTables(), object);
}

// ------------------------------------------------------------------------------------------
// Versions

bool hasVersionTable(db::Database &db)
{
    return db.tables().contains(QStringLiteral("SCHEMA_VERSION"));
}

int readVersion(db::Database &db)
{
    if (!hasVersionTable(db)) return 0;
    return db.scalar(QStringLiteral("SELECT MAX(VERSION) FROM SCHEMA_VERSION")).toInt();
}

SchemaState stateOf(int version)
{
    if (version <= 0) return SchemaState::Empty;
    if (version < latestSchemaVersion()) return SchemaState::Older;
    if (version > latestSchemaVersion()) return SchemaState::Newer;
    return SchemaState::Current;
}

}  // namespace

int latestSchemaVersion() { return schemaSteps().last().version; }

int currentSchemaVersion(db::Database &db) { return readVersion(db); }

int upgradeSchema(db::Database &db) { return upgradeSchema(db, latestSchemaVersion()); }

int upgradeSchema(db::Database &db, int targetVersion)
{
    for (const SchemaStep &step : schemaSteps()) {
        if (step.version > targetVersion) break;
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
        applySchemaStep(db, step);
        db.exec(QStringLiteral("UPDATE SCHEMA_VERSION SET VERSION = :VERSION, U_DATE = %1")
                    .arg(db.dialect().nowText()),
                {{QStringLiteral("VERSION"), QString::number(step.version)}});
        tx.commit();
    }
    return readVersion(db);
}

SchemaState schemaState(db::Database &db) { return stateOf(readVersion(db)); }

QString schemaVersionMessage(db::Database &db)
{
    const int have = readVersion(db);
    const int latest = latestSchemaVersion();
    const QString init = QStringLiteral("golf-admin init --db ") + db.dbTarget().describe();
    switch (stateOf(have)) {
    case SchemaState::Current:
        return {};
    case SchemaState::Empty:
        return QStringLiteral("데이터베이스에 스키마가 없습니다.\r\r"
                              "관리자가 다음 명령으로 스키마를 만든 뒤 다시 실행하십시오.\r%1")
            .arg(init);
    case SchemaState::Older:
        return QStringLiteral("데이터베이스가 이 프로그램보다 오래된 버전입니다. "
                              "(데이터베이스 %1, 프로그램 %2)\r\r"
                              "관리자가 다음 명령으로 데이터베이스를 올린 뒤 다시 실행하십시오.\r%3")
            .arg(have)
            .arg(latest)
            .arg(init);
    case SchemaState::Newer:
        return QStringLiteral("이 프로그램이 데이터베이스보다 오래된 버전입니다. "
                              "(데이터베이스 %1, 프로그램 %2)\r\r"
                              "이 프로그램으로는 이 데이터베이스를 쓸 수 없습니다.\r"
                              "프로그램을 새 버전으로 바꾼 뒤 다시 실행하십시오.")
            .arg(have)
            .arg(latest);
    }
    return {};
}

QStringList schemaObjects()
{
    QStringList out{QStringLiteral("SCHEMA_VERSION")};
    for (const SchemaTableDef &t : kTables) out << QString::fromLatin1(t.name);
    for (const SchemaViewDef &v : kViews) out << QString::fromLatin1(v.name);
    for (const SchemaTableDef &t : feeSchemaTables()) out << QString::fromLatin1(t.name);
    out << QStringLiteral("NUMBER_COUNTER");
    return out;
}

bool isSchemaView(const QString &object) { return findSchemaView(kViews, object) != nullptr; }

QList<SchemaColumn> schemaColumns(const QString &object)
{
    if (const SchemaTableDef *t = findTable(object)) return tableColumns(*t);
    if (const SchemaViewDef *v = findSchemaView(kViews, object)) return viewColumns(*v);
    return {};
}

QList<SchemaIndex> schemaIndexes(const QString &table)
{
    if (const SchemaTableDef *t = findTable(table)) return tableIndexes(*t);
    return {};
}

}  // namespace server
