/*
 * Checks the server schema on the backend TestDb selects. The upgrade steps must build it, and an
 * upgrade from any earlier version, or from two connections at once, must end in the same state.
 * Each released step's text must still hash to its pinned digest, and tables, keys, indexes,
 * seeded codes, SQL functions and views must answer as the screens need. Helpers read the catalog
 * back as sorted text lines, so one database can be compared line by line with another or with the
 * declared lists. Most slots share the connection m_db and run in declaration order: it starts
 * empty, upgradeCreatesEveryObject builds and seeds it, and later slots insert rows and delete
 * them again, while upgrade-path and version-state tests each take a database of their own from
 * freshDatabase.
 */
#include <QtTest>

#include "core/Db.h"
#include "server/Functions.h"
#include "server/Schema.h"
#include "server/SchemaSteps.h"
#include "support/TestDb.h"

#include <QCryptographicHash>

#include <memory>
#include <thread>

// The server schema, its reference codes and its SQL functions, on the backend the test runs on
// (GOLF_TEST_BACKEND): both backends must give the same tables, columns and answers.

namespace {

// Every table and view the screens name, with the columns they name.
struct NamedObject
{
    const char *name;
    // Space-separated column names, split on single blanks in namedColumnsExist_data.
    const char *columns;
};

// Only a subset check: each listed object must exist and hold each listed column, but it may hold
// more, unlike columnsAsDeclared which demands the exact list. Names are upper case because the
// catalog helpers upper-case what the database reports.
const NamedObject kNamed[] = {
    {"ZX010MS",
     "HEAD DETAIL DETAIL_NAME ITEM1 ITEM2 ITEM3 ITEM4 ITEM5 ITEM6 ITEM7 ITEM8 ITEM9 "
     "ITEM10 ITEM11 ITEM12 ITEM13 ITEM14 ITEM15"},
    {"ZA010MS", "EMP_NO EMP_NAME PASSWORD_CODE"},
    {"ZA040MS", "PROJECT_ID MENU_ID MENU_NAME DISPLAY_SEQ"},
    {"ZA050MS", "PROJECT_ID MENU_ID PROGRAM_ID PROGRAM_NAME DISPLAY_SEQ"},
    {"ZA130MS", "EMP_NO PROJECT_ID PROJECT_LEVEL"},
    {"ZA140MS", "PROJECT_ID PROJECT_LEVEL PROGRAM_ID"},
    {"ZA150MS", "EMP_NO PROJECT_ID PROGRAM_ID ADD_YN"},
    {"BB010VE",
     "MEMBER_NO MEMBER_NAME USE_DATE_TO CANCEL_DATE BUYING_CODE HAVE_NAME_CHECK ID_NO "
     "MAIN_MEMBER_NAME MEMBER_INFO OFFICE_FAX"},
    {"BB010MS", "MEMBER_NO MAIN_MEMBER_NO MEMBER_NAME GOLF_CODE GOLF_RATE_CODE ID_NO"},
    {"BX010MS", "MEMBER_NO MEMBER_PHOTO"},
    {"BA040MS", "MEMBER_NO"},
    {"AA010MS", "SALEINLOT_CNT"},
    {"AD010MS", "SALES_EMP_NO SALES_EMP_NAME"},
    {"FA010MS",
     "EVENT_NO EVENT_NAME DATE_FROM DATE_TO MEMBER_NO EMP_CONTRACT_NO EMP_FACING_NO "
     "CANCEL_DATE CONFIRM_DATE"},
    {"FA010HH", "EVENT_NO GOLF_REMARKS"},
    {"CA020MS",
     "RSV_NO COME_DATE COURSE_CODE COME_TIME STATUS_CODE GUEST_NAME MEMBER_NO "
     "CHARGE_GUBUN RATE_GUBUN VIP_YN GUEST_TYPE PERSON_CNT RSV_GUBUN ACCEPT_NAME "
     "ACCEPT_TEL_NO MOBILE_NO REMARKS ACCEPT_NO GUEST_ID_NO GUEST_TEL_NO RSV_WAY "
     "AUTO_CANCEL_YN"},
    {"CA022MS",
     "RSV_NO FOOD_YN UPJANG_CODE PKG_RSV_NO REMARKS COME_DATE COME_TIME CHARGE_GUBUN "
     "GUEST_NAME TEL_NO COUPON_NO"},
    {"CA010MS", "CHECKIN_DATE"},
    {"CC060MS", "MEMBER_NO CANCEL_YN LIMIT_BGN_DATE LIMIT_END_DATE"},
    {"CX032MS", "USE_DATE COURSE_CODE TEE_TIME STATUS_CODE BU_CODE"},
    {"KB010MS", "MEMBER_NO DATE_TO TRUST_YN"},
    {"DA010MS",
     "UPJANG_CODE ROOM_NO OUT_YN RSV_NO MANAGE_NO MEMBER_NO MEMBER_NAME GUEST_NAME "
     "CHECKIN_DATE CHECKOUT_DATE MOBILE_TEL"},
    {"DA050DT", "UPJANG_CODE RSV_NO MANAGE_NO MENU_CODE TO_UPJANG_CODE TO_RSV_NO TO_MANAGE_NO"},
    {"DZ021MS", "UPJANG_CODE EXIST_ROOM DONG_GUBUN DONG_NAME"},
    {"JA010MS", "UPJANG_CODE UPJANG_NAME"},
    {"JA010DT", "UPJANG_CODE POS_NO CARD_TID RECEIPT_REMARK1"},
    {"JA020MS", "UPJANG_CODE POS_NO MULTI_UPJANG_CODE MULTI_POS_NO"},
    {"JB010MS", "UPJANG_CODE MENU_GUBUN_CODE MENU_CODE MENU_NAME UNIT_AMT"},
    {"IA010MS",
     "SALE_DATE UPJANG_CODE POS_NO BILL_NO BILL_SEQ SALE_YN MENU_CODE UNIT_AMT "
     "SALE_QTY DC_RATE DC_AMT SALE_AMT NET_AMT COOK_METHOD"},
    {"IA020MS", "SALE_DATE UPJANG_CODE POS_NO BILL_NO PAY_CODE SALE_AMT PAY_SEQ"},
    {"IA030MS",
     "SALE_DATE UPJANG_CODE POS_NO BILL_NO PAY_SEQ SALE_YN AGREE_YN SALE_AMT CARD_NO "
     "VALID_THRU HALBU_MONTH AGREE_NO ORG_AGREE_NO CARD_COMPANY_CODE "
     "CARD_COMPANY_NAME ISSUE_COMPANY_CODE ISSUE_COMPANY_NAME CARD_JOIN_NO AGREE_DATE "
     "NORMAL_AGREE_YN TRACK_TWO"},
    {"IA030DT",
     "SALE_DATE UPJANG_CODE POS_NO BILL_NO SALE_YN PAY_SEQ SALE_AMT CARD_NO AGREE_NO "
     "SIGN_IMAGE U_EMP_NO U_DATE U_IP"},
    {"IA035MS",
     "SALE_DATE UPJANG_CODE POS_NO BILL_NO PAY_SEQ SALE_YN AGREE_YN INDIVIDUAL_YN "
     "CARD_NO AGREE_AMT AGREE_NO AGREE_DATE TRACK_TWO"},
    {"HA010MS",
     "SALE_DATE LOCKER_NO LOCKER_SEQ COME_COURSE COME_TIME COME_SEQ COME_NAME "
     "MEMBER_NO JIBUL_LOCKER_NO JIBUL_LOCKER_SEQ CHARGE_GUBUN RATE_GUBUN ROUND_GUBUN "
     "DOME_GUBUN SEX_GUBUN CHECKIN_TIME CHECKOUT_TIME PAY_YN GUEST_TYPE "
     "BUSINESS_GUBUN DETAIL_GUBUN EVENT_NO RSV_NO PREPAY_TIME REMARKS VIP_YN "
     "RSV_GUBUN"},
    {"HA010VE", "SALE_DATE"},
    {"HA011MS", "POST_DATE POST_COURSE POST_TIME SEQ_NO CADY_NO CADY_NAME CADY_AMT"},
    {"HA012MS", "POST_DATE POST_COURSE POST_TIME SEQ_NO CART_NO CART_NAME"},
    {"HA020MS",
     "SALE_DATE COME_COURSE COME_TIME LOCKER_NO LOCKER_SEQ MENU_GUBUN MENU_CODE "
     "SALE_AMT PREPAY_GUBUN SALE_QTY NET_AMT VAT_AMT EXCISE_AMT EDU_AMT VILLAGE_AMT "
     "SPORTS_AMT"},
    {"HA030MS",
     "SALE_DATE UPJANG_CODE POS_NO BILL_NO SALE_YN SEQ_NO SALE_AMT HOTEL_RSV_NO "
     "HOTEL_MANAGE_NO HOTEL_SEQ_NO SAVE_GUBUN TEMP_LOCKER_NO TEMP_LOCKER_SEQ "
     "DECI_LOCKER_NO DECI_LOCKER_SEQ"},
    {"HA040MS",
     "SALE_DATE PAY_CODE PAY_AMT LOCKER_NO LOCKER_SEQ MEMBER_NO MEMBER_NAME "
     "HOTEL_UPJANG_CODE HOTEL_RSV_NO HOTEL_MANAGE_NO HOTEL_SEQ_NO HOTEL_ROOM_NO "
     "REMARKS"},
    {"HA050MS",
     "SALE_DATE LOCKER_NO LOCKER_SEQ PAY_CODE PAY_AMT REMARKS MEMBER_NO MEMBER_NAME "
     "HOTEL_UPJANG_CODE HOTEL_RSV_NO HOTEL_MANAGE_NO HOTEL_SEQ_NO HOTEL_ROOM_NO"},
    {"HA060MS",
     "SALE_DATE LOCKER_NO LOCKER_SEQ MEMBER_NO COME_NAME PAY_UNIT SALE_TOT_AMT "
     "PREPAY_TOT_AMT PREPAY_ENTR PREPAY_CART PREPAY_RENT PREPAY_ENTR_AMT "
     "PREPAY_CART_AMT PREPAY_RENT_AMT PAY_YN PAY_NO"},
    {"HA070MS",
     "SALE_DATE LOCKER_NO LOCKER_SEQ MEMBER_NO COME_NAME PAY_UNIT SALE_TOT_AMT "
     "PREPAY_ENTR_AMT PREPAY_CART_AMT PREPAY_RENT_AMT PREPAY_TOT_AMT PAY_ENTR_AMT "
     "PAY_CART_AMT PAY_RENT_AMT PAY_HUBL_AMT PAY_TOT_AMT PAY_YN PAY_NO LOUNGE_AMT "
     "SHADE_HOUSE1T_AMT SHADE_HOUSE5T_AMT SHADE_HOUSE15T_AMT ETC_AMT SALE_QTY NET_AMT "
     "VAT_AMT EXCISE_AMT EDU_AMT VILLAGE_AMT SPORTS_AMT ETCSALE_FEE VIRTUALENTR_FEE "
     "LOCKER_NO_PLUS GOLF_SHOP REMARKS IO_GUBUN COME_TIME"},
    {"HA090MS", "SALE_DATE LOCKER_NO LOCKER_SEQ U_EMP_NO U_DATE U_IP"},
    {"HA100MS", "SALE_DATE LOCKER_NO LOCKER_SEQ"},
    {"HA101MS", "LOCKER_NO_PLUS"},
    {"HA200MS", "LOCKER_NO DIVIDE_CODE LOCKER_STAT BU_GUBUN DISPLAY_SEQ U_DATE U_EMP_NO U_IP"},
    {"HC010MS", "SALE_DATE CLOSE_YN"},
    {"HD010MS",
     "GAME_DATE MEMBER_NO IN_COURSE_GUBUN IN_HOLE_1 IN_HOLE_2 IN_HOLE_3 IN_HOLE_4 "
     "IN_HOLE_5 IN_HOLE_6 IN_HOLE_7 IN_HOLE_8 IN_HOLE_9 OUT_COURSE_GUBUN OUT_HOLE_1 "
     "OUT_HOLE_2 OUT_HOLE_3 OUT_HOLE_4 OUT_HOLE_5 OUT_HOLE_6 OUT_HOLE_7 OUT_HOLE_8 "
     "OUT_HOLE_9 SCORE_REMARK MEMBER_NAME"},
    {"HD010VE", "GAME_DATE MEMBER_NO MEMBER_NAME"},
    {"HD011VE", "GAME_DATE MEMBER_NO MEMBER_NAME"},
    {"HD020MS",
     "GAME_DATE SEQ_NO MEMBER_NAME MEMBER_NO RECORD_GUBUN RECORD_COURSE RECORD_HOLE "
     "RECORD_TIME RECORD_ROAD RECORD_WEATHER ID_NO TEL_NO ZIP_CODE ADDR1 ADDR2 "
     "CADY_NAME1 CADY_NAME2 CADY_NAME3 CADY_NAME4 COME_NAME1 COME_NAME2 COME_NAME3 "
     "USE_BALL USE_CLUB RECORD_DETAIL ISSUE_YN RECORD_REMARK"},
    {"HD030MS", "GAME_NAME GAME_DATE IN_COURSE_GUBUN OUT_COURSE_GUBUN"},
    {"HD030DT",
     "GAME_NAME GAME_DATE SEQ_NO PLAY_NAME IN_HOLE_1 IN_HOLE_9 IN_HOLE_TOT OUT_HOLE_1 "
     "OUT_HOLE_9 OUT_HOLE_TOT HOLE_TOT"},
    {"HD030VE", "PLAY_NAME"},
    {"HD031VE", "PLAY_NAME"},
    {"HD040MS",
     "MEMBER_NO CAR_NO EVENT_NAME DRIVER_1 DRIVER_2 DRIVER_3 IRON_1 IRON_2 IRON_3 "
     "PUTTER_1 PUTTER_2 PUTTER_3 DRIVER_ROAD_1 DRIVER_ROAD_2 IRON_ROAD APPROACH_ROAD "
     "USE_WEDGE USE_CADYBAG USE_BALL CHARACTER_GUBUN SPEED_GUBUN ROUNDING_GUBUN "
     "CALL_CADYNAME CADY_CARE_GUBUN LANG_USE_GUBUN ROUNDING_ATMO CADY_SERV_GUBUN "
     "MEMBER_REMARK MEMBER_NAME"},
    {"HD040DT", "MEMBER_NO"},
    {"HD050MS",
     "TROB_DATE SEQ_NO TROB_NAME TROB_TIME TROB_COURSE TROB_HOLE TROB_PLACE "
     "CADY_NAME LOSS_NAME LOSS_JOB LOSS_TEL_NO LOSS_ID_NO LOSS_ZIP_CODE LOSS_ADDR1 "
     "LOSS_ADDR2 OFFENSE_NAME OFFENSE_JOB OFFENSE_TEL_NO OFFENSE_ID_NO "
     "OFFENSE_ZIP_CODE OFFENSE_ADDR1 OFFENSE_ADDR2 TROB_REMARK TROB_INJURY TROB_AFTER "
     "COME_NAME1 COME_NAME2 COME_NAME3"},
    {"HE010MS",
     "CADY_NO CADY_NAME ID_NO BIRTHDAY BIRTHDAY_GUBUN BANK_CODE ACCT_NO JAEJIK_GUBUN "
     "IPSA_DATE TOISA_DATE GISUK_GUBUN GISUK_HOSIL CAR_NO GISUK_IPSO_DATE "
     "GISUK_TOISO_DATE CHUL_AREA SKILL_GD RIDER TEAM CADY_GUBUN HOME_ZIP_CODE "
     "HOME_ADDR1 HOME_ADDR2 TEL_NO MOBILE_NO HOME_LIST PARENT_STAT PARENT_JOB_GUBUN "
     "PARENT_ZIP_CODE PARENT_ADDR1 PARENT_ADDR2 WINTER_WORK_GUBUN CAREER LAST_SCHOOL "
     "JUNGONG HEIGHT WEIGHT EYESIGHT_LEFT EYESIGHT_RIGHT WEDDING_YN ENG_LEVEL "
     "JAP_LEVEL TEUKGI CHIME"},
    {"HE020MS", "WORK_DATE CADY_NO WORK_GUBUN REMARK"},
    {"HE030MS", "WORK_DATE CADY_NO SEQ_NO PENALTY_GUBUN REMARK"},
    {"HF010MS",
     "COURSE_GUBUN HOLE PAR YDS AREA1 AREA2 GREEN_AREA GREEN_COL_AREA TEE_AREA_TOT "
     "TEE_YDS1 TEE_YDS2 TEE_YDS3 TEE_YDS4 TEE_AREA1 TEE_AREA2 TEE_AREA3 TEE_AREA4 "
     "FW_AREA ROUGH_AREA_TOT ROUGH_AREA1 ROUGH_AREA2 BUK_AREA_TOT BUK_GN_AREA1 "
     "BUK_GN_AREA5 BUK_FW_AREA1 BUK_FW_AREA5 POND_AREA POND_TON POND_DEEP HAZARD "
     "CCTV_QTY TOP_QTY MAP_QTY WASH_QTY TONG_QTY"},
    {"HG010MS", "CART_NO CART_NAME RUN_YN REMARK"},
};

// The 41 code groups the screens use.
const char *const kGroups[] = {
    "B0001", "B0003", "B0021", "C0010", "C0021", "C0101", "C0102", "C0103", "H0002",
    "H0003", "H0004", "H0005", "H0006", "H0009", "H0010", "H0011", "H0012", "H0013",
    "H0014", "H0015", "H0016", "H0017", "H0018", "H0020", "H0021", "H0022", "H0024",
    "H0025", "H0026", "H0027", "J0001", "K0006", "Z0003", "Z0006", "Z0008", "Z0016",
    "Z0017", "Z0021", "Z0022", "Z0023", "Z9999",
};

// Turns a UTF-16 literal such as u"..." into a QString, so the non-Latin texts in the data rows
// are built without going through an 8-bit source encoding.
QString u(const char16_t *s) { return QString::fromUtf16(s); }

// The tables without the audit columns.
const QStringList kBookkeeping{QStringLiteral("SCHEMA_VERSION"), QStringLiteral("NUMBER_COUNTER")};

// The keys and indexes of a table as the database reports them, one line each:
// "PK_T UNIQUE (A,B)", "UX_T_1 UNIQUE (C)", "IX_T_1 (D,E)"; sorted. SQLite does not keep the
// name of a primary key: its index counts as PK_<table>.
QStringList catalogIndexes(db::Database &db, const QString &table)
{
    // A query of its own on db, so catalogShape can call this between its own queries on the same
    // connection.
    db::Query q(db);
    if (TestDb::isPostgres()) {
        // PostgreSQL: indkey holds the column numbers in key order, and WITH ORDINALITY carries
        // that order into string_agg. Unquoted table names are stored in lower case there, so the
        // upper-case name passed in is lowered.
        q.setSql(QStringLiteral(
            "SELECT upper(i.relname) AS NAME, "
            "CASE WHEN x.indisprimary THEN 'P' WHEN x.indisunique THEN 'U' ELSE 'I' END AS KIND, "
            "(SELECT string_agg(upper(a.attname), ',' ORDER BY k.n) "
            " FROM unnest(x.indkey) WITH ORDINALITY AS k(attnum, n) "
            " JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.attnum) AS COLS "
            "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
            "JOIN pg_class t ON t.oid = x.indrelid "
            "JOIN pg_namespace ns ON ns.oid = t.relnamespace "
            "WHERE ns.nspname = current_schema() AND t.relname = lower(:T)"));
    } else {
        q.setSql(QStringLiteral(
            "SELECT upper(l.name) AS NAME, "
            "CASE WHEN l.origin = 'pk' THEN 'P' WHEN l.\"unique\" THEN 'U' ELSE 'I' END AS KIND, "
            "(SELECT group_concat(c.name, ',') FROM "
            " (SELECT upper(name) AS name FROM pragma_index_info(l.name) ORDER BY seqno) c) AS "
            "COLS "
            "FROM pragma_index_list(:T) l"));
    }
    q.bind(QStringLiteral("T"), table);
    q.open();
    QStringList out;
    while (q.next()) {
        const QString kind = q.value(QStringLiteral("KIND"));
        // Example: a primary key on (SALE_DATE, LOCKER_NO) of table HA010MS becomes "PK_HA010MS
        // UNIQUE (SALE_DATE,LOCKER_NO)" on either backend; a plain index IX_X_1 on D gives "IX_X_1
        // (D)" with no UNIQUE word.
        const QString name = kind == QLatin1String("P") ? QStringLiteral("PK_") + table.toUpper()
                                                        : q.value(QStringLiteral("NAME"));
        out << QStringLiteral("%1%2 (%3)")
                   .arg(name, kind == QLatin1String("I") ? QString() : QStringLiteral(" UNIQUE"),
                        q.value(QStringLiteral("COLS")));
    }
    // Sorted so the result does not depend on the order the catalog lists indexes; keysAsDeclared
    // sorts its declared lines the same way before comparing.
    out.sort();
    return out;
}

// Everything the schema made, one line each: tables and views (with the view's query), columns
// with type and NOT NULL, keys and indexes, the rows each table holds, and on PostgreSQL the
// server functions with a digest of their body. Two databases with the same lines are the same
// schema.
QStringList catalogShape(db::Database &db)
{
    QStringList out;
    const bool pg = TestDb::isPostgres();
    db::Query q(db);
    // Tables and views of the current schema, named in upper case and sorted by name, with
    // SQLite's internal sqlite_ tables left out. Both branches report KIND as TABLE or VIEW, which
    // the loop below relies on, and DEF is null for tables.
    q.setSql(pg ? QStringLiteral(
                      "SELECT upper(table_name) AS NAME, "
                      "CASE WHEN table_type = 'VIEW' THEN 'VIEW' ELSE 'TABLE' END AS KIND, "
                      "(SELECT definition FROM pg_views v WHERE v.schemaname = t.table_schema "
                      " AND v.viewname = t.table_name) AS DEF "
                      "FROM information_schema.tables t "
                      "WHERE table_schema = current_schema() ORDER BY 1")
                : QStringLiteral("SELECT upper(name) AS NAME, upper(type) AS KIND, "
                                 "CASE WHEN type = 'view' THEN sql END AS DEF FROM sqlite_master "
                                 "WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%' "
                                 "ORDER BY 1"));
    q.open();
    // The names are gathered first and q is closed at the end, because the same Query object is
    // then reset for each object's columns.
    QList<std::pair<QString, QString>> objects;
    while (q.next()) {
        objects.append({q.value(QStringLiteral("NAME")), q.value(QStringLiteral("KIND"))});
        // One line per object, e.g. "TABLE HA010MS " or "VIEW HD010VE " followed by its SQL: the
        // view text is part of the line, so a changed view body changes the shape.
        out << QStringLiteral("%1 %2 %3")
                   .arg(objects.last().second, objects.last().first,
                        q.value(QStringLiteral("DEF")));
    }
    q.close();
    for (const auto &[name, kind] : objects) {
        // Columns in declared order, with the type as the catalog names it (not normalised as in
        // catalogColumns, since shapes are only compared within one backend) and NN as 1 or 0 on
        // both backends.
        q.setSql(pg ? QStringLiteral("SELECT upper(column_name) AS NAME, upper(data_type) AS TYPE, "
                                     "CASE WHEN is_nullable = 'NO' THEN 1 ELSE 0 END AS NN "
                                     "FROM information_schema.columns "
                                     "WHERE table_schema = current_schema() "
                                     "AND table_name = lower(:T) ORDER BY ordinal_position")
                    : QStringLiteral("SELECT upper(name) AS NAME, upper(type) AS TYPE, "
                                     "\"notnull\" AS NN FROM pragma_table_info(:T) ORDER BY cid"));
        q.bind(QStringLiteral("T"), name);
        q.open();
        while (q.next()) {
            out << QStringLiteral("COLUMN %1.%2 %3%4")
                       .arg(name, q.value(QStringLiteral("NAME")), q.value(QStringLiteral("TYPE")),
                            q.value(QStringLiteral("NN")) == QLatin1String("1")
                                ? QStringLiteral(" NOT NULL")
                                : QString());
        }
        q.close();
        // Views have columns but no indexes or row counts to compare.
        if (kind != QLatin1String("TABLE")) continue;
        for (const QString &index : catalogIndexes(db, name))
            out << QStringLiteral("INDEX %1 %2").arg(name, index);
        // The version table's row is left out of the shape; the tests that compare shapes check
        // separately that it holds one row. Every other table's row count is included, so a
        // difference in the rows the steps insert shows up, e.g. the 17 rows of HK030MS.
        if (name != QLatin1String("SCHEMA_VERSION")) {
            // The name comes from the catalog above.
            out << QStringLiteral("ROWS %1 %2")
                       .arg(name, db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(name)));
        }
    }
    if (pg) {
        // Each PostgreSQL function of the schema as NAME(argument types) plus the MD5 of its
        // source, so an overload or a changed body gives a different line. SQLite keeps no
        // functions in its catalog, so on that backend only tables and views are compared.
        q.setSql(
            QStringLiteral("SELECT upper(p.proname) || '(' || "
                           "pg_get_function_identity_arguments(p.oid) || ') ' || md5(p.prosrc) "
                           "FROM pg_proc p JOIN pg_namespace ns ON ns.oid = p.pronamespace "
                           "WHERE ns.nspname = current_schema() ORDER BY 1"));
        q.open();
        while (q.next()) out << QStringLiteral("FUNCTION ") + q.value(0);
    }
    return out;
}

// A fresh, empty database of the test's backend on a connection of its own.
std::unique_ptr<db::Database> freshDatabase(QString *error)
{
    // Numbers the connection names tst_schema_1, tst_schema_2, ... so each call gets a name of its
    // own, distinct from m_db's "tst_schema".
    static int n = 0;
    auto db = std::make_unique<db::Database>(QStringLiteral("tst_schema_%1").arg(++n));
    // On failure error is filled and nullptr returned; every caller checks the pointer with
    // QVERIFY2 before use.
    if (!TestDb::open(*db, error)) return nullptr;
    return db;
}

// What the released text of each step hashes to (SHA-256 of its statements joined by "\n;\n",
// comments left out). A released step never changes: a change to the schema is a new step.
const struct
{
    // Step number; the table holds one entry per step from 1 up, and releasedStepsAreFrozen_data
    // fails when the number of entries and the number of steps differ.
    int version;
    // Lower-case hex, the form QByteArray::toHex gives, so it compares as text with the digest
    // computed in releasedStepsAreFrozen.
    const char *sha256;
} kReleasedSteps[] = {
    {1, "367386efb094d2cc4b56f589e7f7c3c261ab87e59ec509733f1054e3f9807a6e"},
    {2, "107d1833ebd6c93996a555f01fa39cf5e0f3be22deed44e7f0ef2853e1664ed6"},
    {3, "8455a308dda4a6f2bcf628337c943a40b2bfaf45cdfd05d75ee9d78b144b84ce"},
    {4, "140108a84551d08b0f1521872568ade5ea45ee41bd03b5031d5a985ee6778aaa"},
    {5, "75dc80ee2b9adb1941afd54e5fd2388a267400c7da449b8436b4e3386a3b60aa"},
    {6, "58b236968f5d5a347e7fcfb2585410e4844130307c790990bb5f7dfb357c2d5c"},
    {7, "1b07432e2156aeca55da7b98be45028fbff58572b964822eabb279f3b3b1c63b"},
    {8, "6a39bab879bf90fcccedaa3151001cd12be40184a2b6dcc86c9ac1d6094188d3"},
    {9, "2e9f2fc7dcf6023f8e01ce86cd0444df36b25026e174645e44c1ab6fbc8e5124"},
    {10, "1f561b6ccc0055925759e8379075f939f44cc92dbf49912b85a7691acd19b63b"},
};

}  // namespace

// Each data-driven slot takes its rows from the matching _data slot. The slots share m_db and rely
// on QtTest running them in declaration order, so a slot that inserts rows deletes them before the
// next slot reads the same tables.
class TestSchema : public QObject
{
    Q_OBJECT

private:
    // Opened in initTestCase on the backend's test database and closed in cleanupTestCase; it goes
    // from empty to the latest version in the first two tests and stays there.
    db::Database m_db{QStringLiteral("tst_schema")};
    bool m_open = false;
    // Filled by the first row of upgradeFromEveryVersion and reused by the following rows, so one
    // fresh database at the latest version serves all of them.
    QStringList m_latestShape;  // of a database made new at the latest version

    // Columns as the database reports them: "NAME" -> normalised type ("" for views).
    QList<server::SchemaColumn> catalogColumns(const QString &object, bool view);
    // Sorted object names from the connection, views included, as compared with the sorted
    // schemaObjects().
    QStringList catalogObjects();
    // First value of the result read as an int; a result that is not a number, such as an empty
    // one, reads as 0.
    int count(const QString &sql, const QHash<QString, QString> &params = {});
    QStringList planOf(const QString &select);

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Must run before anything touches m_db, and upgradeCreatesEveryObject must run before every
    // slot after it: it upgrades m_db and seeds the reference codes they read.
    void emptyDatabaseIsVersionZero();
    void upgradeCreatesEveryObject();
    void upgradeIsIdempotent();
    void upgradeFromEveryVersion_data();
    void upgradeFromEveryVersion();
    void upgradeAtOnceFromTwoConnections();
    void releasedStepsAreFrozen_data();
    void releasedStepsAreFrozen();
    void versionCheck_data();
    void versionCheck();

    void columnsAsDeclared_data();
    void columnsAsDeclared();
    void keysAsDeclared_data();
    void keysAsDeclared();
    void namedColumnsExist_data();
    void namedColumnsExist();
    void columnTypes_data();
    void columnTypes();
    void textAndBytesRoundTrip();

    void uniqueKeys_data();
    void uniqueKeys();
    void dailyLookupsUseIndexes_data();
    void dailyLookupsUseIndexes();

    void codeGroupsSeeded();
    void statedCodes_data();
    void statedCodes();
    void comboOrder_data();
    void comboOrder();
    void seedingIsIdempotent();

    void maskRule_data();
    void maskRule();
    void maskNullStaysNull();
    void codeName_data();
    void codeName();
    void reservationDeposit();

    void scorecardViews();
    void tournamentViews();
    void visitorView();
    void memberView();
};

// ---------------------------------------------------------------------------------------------
// helpers

QList<server::SchemaColumn> TestSchema::catalogColumns(const QString &object, bool view)
{
    // The PostgreSQL branch reports lower-case type names such as "bigint" and "text"; both
    // branches are upper-cased below so they match the types schemaColumns() declares.
    db::Query q(m_db);
    if (TestDb::isPostgres()) {
        q.setSql(
            QStringLiteral("SELECT upper(column_name) AS NAME, data_type AS TYPE "
                           "FROM information_schema.columns "
                           "WHERE table_schema = current_schema() AND table_name = lower(:T) "
                           "ORDER BY ordinal_position"));
    } else {
        q.setSql(
            QStringLiteral("SELECT upper(name) AS NAME, type AS TYPE FROM pragma_table_info(:T) "
                           "ORDER BY cid"));
    }
    q.bind(QStringLiteral("T"), object);
    q.open();
    QList<server::SchemaColumn> out;
    while (q.next()) {
        QString type = q.value(QStringLiteral("TYPE")).toUpper();
        // PostgreSQL names its byte type BYTEA while SQLite keeps the declared BLOB; mapping one
        // to the other lets a single declared list serve both backends.
        if (type == QLatin1String("BYTEA")) type = QStringLiteral("BLOB");
        // Views get an empty type whatever the catalog says, matching the empty type declared for
        // view columns.
        out.append({q.value(QStringLiteral("NAME")), view ? QString() : type});
    }
    return out;
}

QStringList TestSchema::catalogObjects()
{
    QStringList t = m_db.tables();
    t.sort();
    return t;
}

int TestSchema::count(const QString &sql, const QHash<QString, QString> &params)
{
    return m_db.scalar(sql, params).toInt();
}

// The plan of a SELECT; on PostgreSQL with sequential scans priced out, so that a plan still
// showing one means no index serves the query.
QStringList TestSchema::planOf(const QString &select)
{
    db::Query q(m_db);
    // SQLite needs EXPLAIN QUERY PLAN to describe the plan in words; plain EXPLAIN there lists
    // bytecode instead.
    q.setSql((TestDb::isPostgres() ? QStringLiteral("EXPLAIN ")
                                   : QStringLiteral("EXPLAIN QUERY PLAN ")) +
             select);
    q.open();
    QStringList out;
    while (q.next()) out << q.value(q.fieldCount() - 1);
    return out;
}

// ---------------------------------------------------------------------------------------------

void TestSchema::initTestCase()
{
    QString error;
    // Every later slot uses m_db, so a failed open here stops the whole run.
    m_open = TestDb::open(m_db, &error);
    QVERIFY2(m_open, qPrintable(error));
    // Registers the SQL functions on this connection, so calls such as FN_ZA010MS_04 in later
    // slots resolve; it is called whichever backend runs.
    server::registerSqliteFunctions(m_db);
}

void TestSchema::cleanupTestCase() { m_db.close(); }

void TestSchema::emptyDatabaseIsVersionZero()
{
    // TestDb::open is expected to hand over an empty database: version 0 and no tables at all.
    QCOMPARE(server::currentSchemaVersion(m_db), 0);
    QVERIFY(m_db.tables().isEmpty());
}

void TestSchema::upgradeCreatesEveryObject()
{
    // Run from version 0, the upgrade returns the version it reached, which must be the latest and
    // match what the database now reports.
    const int reached = server::upgradeSchema(m_db);
    QCOMPARE(reached, server::latestSchemaVersion());
    QCOMPARE(server::currentSchemaVersion(m_db), reached);
    // The version lives in one row, not one row per step.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SCHEMA_VERSION")), 1);

    QStringList expected = server::schemaObjects();
    expected.sort();
    QCOMPARE(catalogObjects(), expected);
    // removeDuplicates returns how many entries it removed, so 0 means no object is declared
    // twice.
    QCOMPARE(expected.removeDuplicates(), qsizetype(0));

    // 58 tables and 6 views the screens name, 13 of our own, 4 fee tables and the two
    // bookkeeping tables (the version and the number counters).
    int views = 0;
    for (const QString &o : expected) views += server::isSchemaView(o) ? 1 : 0;
    QCOMPARE(views, 6);
    // 58 + 6 + 13 + 4 + 2 = 83 objects in all.
    QCOMPARE(expected.size(), qsizetype(58 + 6 + 13 + 4 + 2));

    // The charge kinds and taxes a new database starts with carry the time their step ran.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM HK030MS WHERE LENGTH(U_DATE) = 14")), 17);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM HK040MS WHERE LENGTH(U_DATE) = 14")), 5);

    // Seeding follows the upgrade; codeGroupsSeeded and the code tests further down read these
    // codes from m_db.
    server::seedReferenceCodes(m_db);
}

void TestSchema::upgradeIsIdempotent()
{
    const QStringList before = catalogObjects();
    // Object names, a row count and one user row are recorded first, to show the upgrade neither
    // adds, removes nor overwrites data.
    const int codes = count(QStringLiteral("SELECT COUNT(*) FROM ZX010MS"));
    m_db.exec(QStringLiteral("INSERT INTO HC010MS (SALE_DATE, CLOSE_YN) VALUES ('20240101', 'Y')"));

    // Run twice at the latest version: each run must find nothing to do and still report the
    // latest.
    QCOMPARE(server::upgradeSchema(m_db), server::latestSchemaVersion());
    QCOMPARE(server::upgradeSchema(m_db), server::latestSchemaVersion());

    QCOMPARE(catalogObjects(), before);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SCHEMA_VERSION")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZX010MS")), codes);
    QCOMPARE(
        m_db.scalar(QStringLiteral("SELECT CLOSE_YN FROM HC010MS WHERE SALE_DATE = '20240101'")),
        QStringLiteral("Y"));
    // Removed so later slots see HC010MS empty.
    m_db.exec(QStringLiteral("DELETE FROM HC010MS"));

    // A database left at an earlier step takes only the steps after it.
    m_db.exec(QStringLiteral("UPDATE SCHEMA_VERSION SET VERSION = 1"));
    QCOMPARE(server::currentSchemaVersion(m_db), 1);
    QCOMPARE(server::upgradeSchema(m_db), server::latestSchemaVersion());
    QCOMPARE(catalogObjects(), before);
    // The mask function still answers after the rerun: the 13-digit number keeps its first 7
    // digits and the last 6 become asterisks.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT FN_ZA010MS_04(:T)"), {{"T", "8001011234567"}}),
             QStringLiteral("8001011******"));
}

void TestSchema::upgradeFromEveryVersion_data()
{
    QTest::addColumn<int>("from");
    // One row per version from 0 up to one below the latest; the latest itself is the target of
    // every row.
    for (int v = 0; v < server::latestSchemaVersion(); ++v)
        QTest::newRow(qPrintable(QStringLiteral("from version %1").arg(v))) << v;
}

// A database an older program left at version `from` and then upgraded is the same as one made
// new at the latest version: tables, views, columns, keys, indexes, rows and functions.
void TestSchema::upgradeFromEveryVersion()
{
    QFETCH(int, from);
    QString error;
    // The shape of a database made new at the latest version, built once on the first data row.
    if (m_latestShape.isEmpty()) {
        const auto latest = freshDatabase(&error);
        QVERIFY2(latest, qPrintable(error));
        QCOMPARE(server::upgradeSchema(*latest), server::latestSchemaVersion());
        m_latestShape = catalogShape(*latest);
    }
    const auto db = freshDatabase(&error);
    QVERIFY2(db, qPrintable(error));

    // With a limit the upgrade stops at that version and returns it.
    QCOMPARE(server::upgradeSchema(*db, from), from);
    QCOMPARE(server::currentSchemaVersion(*db), from);
    // Version 0 leaves no tables, and any later stop must differ from the latest shape, so the
    // final comparison shows the upgrade did real work from there.
    if (from == 0) QVERIFY(db->tables().isEmpty());
    if (from > 0) QVERIFY(catalogShape(*db) != m_latestShape);

    QCOMPARE(server::upgradeSchema(*db), server::latestSchemaVersion());
    QCOMPARE(catalogShape(*db), m_latestShape);
    QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEMA_VERSION")),
             QStringLiteral("1"));

    // Asking for an older version of a newer database changes nothing.
    QCOMPARE(server::upgradeSchema(*db, from), server::latestSchemaVersion());
    QCOMPARE(catalogShape(*db), m_latestShape);
}

// Two workstations that start the upgrade of the same empty database at once: each step runs
// once, the other connection waits and finds it done.
void TestSchema::upgradeAtOnceFromTwoConnections()
{
    QString error;
    const auto setup = freshDatabase(&error);
    QVERIFY2(setup, qPrintable(error));
    // Both threads reach the same database through the target of this setup connection, which
    // stays open for the checks after the join.
    const db::ConnectTarget target = TestDb::targetOf(*setup);

    struct Outcome
    {
        int version = -1;
        QString error;
    };
    // One outcome per thread, each written only by its own thread and read after both joins, so
    // the checks run on the test's thread.
    Outcome outcomes[2];
    // Each thread opens its own Database under its own connection name. A DbError from the upgrade
    // is kept as text, because an exception escaping a std::thread function calls std::terminate.
    auto upgrade = [&target](const QString &connection, Outcome *outcome) {
        db::Database db(connection);
        db.setTarget(target);
        if (!db.open(&outcome->error)) return;
        try {
            outcome->version = server::upgradeSchema(db);
        } catch (const db::DbError &e) {
            outcome->error = e.text();
        }
        db.close();
    };
    std::thread first(upgrade, QStringLiteral("tst_schema_first"), &outcomes[0]);
    std::thread second(upgrade, QStringLiteral("tst_schema_second"), &outcomes[1]);
    first.join();
    second.join();

    for (const Outcome &o : outcomes) {
        QVERIFY2(o.error.isEmpty(), qPrintable(o.error));
        // Each thread must come back with the latest version and no error, whichever of the two
        // ran the steps.
        QCOMPARE(o.version, server::latestSchemaVersion());
    }
    // One version row and 17 HK030MS rows, not 34, show that the steps' inserts ran once.
    QCOMPARE(setup->scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEMA_VERSION")),
             QStringLiteral("1"));
    QCOMPARE(setup->scalar(QStringLiteral("SELECT COUNT(*) FROM HK030MS")), QStringLiteral("17"));
    QStringList expected = server::schemaObjects();
    expected.sort();
    QStringList actual = setup->tables();
    actual.sort();
    QCOMPARE(actual, expected);
}

void TestSchema::releasedStepsAreFrozen_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("released");
    QHash<int, QString> pinned;
    // Versions with no pinned digest get an empty string, so their rows fail until a digest is
    // added.
    for (const auto &r : kReleasedSteps) pinned.insert(r.version, QString::fromLatin1(r.sha256));
    int expected = 0;
    for (const server::SchemaStep &step : server::schemaSteps()) {
        // Fails in the data slot itself when a number is skipped or repeated; for example, steps
        // numbered 1, 2, 4 fail at the third.
        QCOMPARE(step.version, ++expected);  // numbered 1, 2, 3, ... without gaps
        QTest::newRow(step.file) << step.version << pinned.value(step.version);
    }
    // As many pinned digests as steps: a step added without its digest, or a digest left behind
    // for a step that is gone, fails here.
    QCOMPARE(qsizetype(expected), qsizetype(std::size(kReleasedSteps)));
}

// The statements of a released step never change (a new database would differ from the ones
// made before); a new step pins its digest here when it is released.
void TestSchema::releasedStepsAreFrozen()
{
    QFETCH(int, version);
    QFETCH(QString, released);
    // Index version - 1 is valid because the data slot proved the steps are numbered 1, 2, 3, ...
    // in order.
    const server::SchemaStep &step = server::schemaSteps().at(version - 1);
    const QStringList statements = server::schemaStepStatements(step);
    QVERIFY(!statements.isEmpty());
    // Example: statements A and B are hashed as the UTF-8 bytes of A, a newline, a semicolon, a
    // newline, B; any change to a statement's text or to their order changes the digest.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(statements.join(QStringLiteral("\n;\n")).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex());
    QCOMPARE(digest, released);
}

void TestSchema::versionCheck_data()
{
    QTest::addColumn<int>("reached");      // the version the database is upgraded to
    QTest::addColumn<int>("stamped");      // then written as its version (-1: left as it is)
    QTest::addColumn<bool>("strayTable");  // a table made without the schema
    // A server::SchemaState value carried as an int and compared as one in versionCheck.
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("says");       // a phrase of the message
    QTest::addColumn<bool>("namesUpgrade");  // the message names "golf-admin init --db <target>"

    const int latest = server::latestSchemaVersion();
    const int current = int(server::SchemaState::Current);
    const int older = int(server::SchemaState::Older);
    const int newer = int(server::SchemaState::Newer);
    const int empty = int(server::SchemaState::Empty);
    // Each row gives the version reached, the stamp, the stray-table flag, the expected state, a
    // phrase and whether the init command is named; an empty phrase means the message must be
    // empty.
    QTest::newRow("latest") << latest << -1 << false << current << QString() << false;
    QTest::newRow("one version older")
        << latest - 1 << -1 << false << older
        << u(u"데이터베이스가 이 프로그램보다 오래된 버전입니다") << true;
    QTest::newRow("first version")
        << 1 << -1 << false << older << u(u"데이터베이스가 이 프로그램보다 오래된 버전입니다")
        << true;
    // Reached at the latest, then stamped one above it, so the database carries a version this
    // program does not have.
    QTest::newRow("newer than the program")
        << latest << latest + 1 << false << newer
        << u(u"이 프로그램이 데이터베이스보다 오래된 버전입니다") << false;
    QTest::newRow("empty database")
        << 0 << -1 << false << empty << u(u"데이터베이스에 스키마가 없습니다") << true;
    // Version 0 leaves no schema, and a table made by hand does not count as one, so the state is
    // still Empty.
    QTest::newRow("tables but no version")
        << 0 << -1 << true << empty << u(u"데이터베이스에 스키마가 없습니다") << true;
}

void TestSchema::versionCheck()
{
    QFETCH(int, reached);
    QFETCH(int, stamped);
    QFETCH(bool, strayTable);
    QFETCH(int, state);
    QFETCH(QString, says);
    QFETCH(bool, namesUpgrade);
    QString error;
    const auto db = freshDatabase(&error);
    QVERIFY2(db, qPrintable(error));
    // With reached 0 the upgrade does nothing and the database stays empty.
    server::upgradeSchema(*db, reached);
    if (stamped >= 0) {
        // Overwrites the version row the upgrade made with the stamp.
        db->exec(QStringLiteral("UPDATE SCHEMA_VERSION SET VERSION = :V"),
                 {{QStringLiteral("V"), QString::number(stamped)}});
    }
    // A table with a name the schema uses, made without any step and without a version row.
    if (strayTable) db->exec(QStringLiteral("CREATE TABLE HA010MS (SALE_DATE TEXT)"));

    QCOMPARE(int(server::schemaState(*db)), state);
    const QString message = server::schemaVersionMessage(*db);
    if (says.isEmpty()) {
        QCOMPARE(message, QString());
        return;
    }
    QVERIFY2(message.contains(says), qPrintable(message));
    // The command includes this database's own target text, so the message must name the very
    // database that needs it.
    const QString upgrade = QStringLiteral("golf-admin init --db ") + db->dbTarget().describe();
    QCOMPARE(message.contains(upgrade), namesUpgrade);
    // An older or newer database: both versions are named.
    if (state != int(server::SchemaState::Empty)) {
        // Example: the "one version older" row has reached latest - 1 and no stamp, so the text
        // must name latest - 1 for the database and latest for the program; the "newer" row names
        // latest + 1 and latest.
        const QString versions = u(u"(데이터베이스 %1, 프로그램 %2)")
                                     .arg(stamped >= 0 ? stamped : reached)
                                     .arg(server::latestSchemaVersion());
        QVERIFY2(message.contains(versions), qPrintable(message));
    }
}

void TestSchema::columnsAsDeclared_data()
{
    QTest::addColumn<QString>("object");
    // One row per declared object, views included.
    for (const QString &o : server::schemaObjects()) QTest::newRow(qPrintable(o)) << o;
}

// The database holds exactly the declared columns, in order and with their types. The steps'
// texts make the database and schemaColumns() describes it: this and upgradeCreatesEveryObject
// hold the two the same, and the same on both backends.
void TestSchema::columnsAsDeclared()
{
    QFETCH(QString, object);
    const bool view = server::isSchemaView(object);
    const QList<server::SchemaColumn> actual = catalogColumns(object, view);
    const QList<server::SchemaColumn> declared = server::schemaColumns(object);
    // An object with no declared columns fails here, so the comparison below cannot pass on two
    // empty lists.
    QVERIFY(!declared.isEmpty());
    QStringList a;
    QStringList d;
    // Lines of "NAME TYPE" (type empty for views), so a failing QCOMPARE shows the first column
    // that differs in name, order or type.
    for (const auto &c : actual) a << c.name + QLatin1Char(' ') + c.type;
    for (const auto &c : declared) d << c.name + QLatin1Char(' ') + c.type;
    QCOMPARE(a, d);
    if (!view) {
        // Every table except the two bookkeeping ones also carries U_EMP_NO, U_IP and U_DATE typed
        // TEXT.
        for (const char *audit : {"U_EMP_NO", "U_IP", "U_DATE"}) {
            if (!kBookkeeping.contains(object))
                QVERIFY2(a.contains(QLatin1String(audit) + QLatin1String(" TEXT")), audit);
        }
    }
}

void TestSchema::keysAsDeclared_data()
{
    QTest::addColumn<QString>("table");
    for (const QString &o : server::schemaObjects()) {
        // Views have no keys, so only tables get a row.
        if (!server::isSchemaView(o)) QTest::newRow(qPrintable(o)) << o;
    }
}

// The keys and indexes the steps made are exactly those schemaIndexes() declares.
void TestSchema::keysAsDeclared()
{
    QFETCH(QString, table);
    QStringList declared;
    for (const server::SchemaIndex &i : server::schemaIndexes(table)) {
        // Built in catalogIndexes' form, with columns joined by a bare comma. catalogIndexes names
        // every primary key PK_<table> on both backends, so a declared primary key matches only
        // under that name.
        declared << QStringLiteral("%1%2 (%3)")
                        .arg(i.name, i.unique ? QStringLiteral(" UNIQUE") : QString(),
                             i.columns.join(u','));
    }
    declared.sort();
    QCOMPARE(catalogIndexes(m_db, table), declared);
}

void TestSchema::namedColumnsExist_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QStringList>("columns");
    for (const NamedObject &n : kNamed) {
        QTest::newRow(n.name) << QString::fromLatin1(n.name)
                              << QString::fromLatin1(n.columns).split(QLatin1Char(' '));
    }
}

void TestSchema::namedColumnsExist()
{
    QFETCH(QString, object);
    QFETCH(QStringList, columns);
    // The object must exist first, so a missing table fails with its name rather than with its
    // first column.
    QVERIFY2(catalogObjects().contains(object), qPrintable(object));
    QStringList names;
    // Passing view as true drops the types, which this check does not need, for tables too.
    for (const auto &c : catalogColumns(object, true)) names << c.name;
    for (const QString &c : columns)
        QVERIFY2(names.contains(c), qPrintable(object + QLatin1Char('.') + c));
}

void TestSchema::columnTypes_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type");
    // Types as catalogColumns normalises them: upper case, with PostgreSQL's BYTEA reported as
    // BLOB.
    const struct
    {
        const char *table, *column, *type;
    } rows[] = {
        {"HA010MS", "SALE_DATE", "TEXT"},     {"HA010MS", "LOCKER_NO", "TEXT"},
        {"HA010MS", "LOCKER_SEQ", "BIGINT"},  {"HA010MS", "COME_TIME", "TEXT"},
        {"HA020MS", "SALE_AMT", "BIGINT"},    {"HA020MS", "EXCISE_AMT", "BIGINT"},
        {"HA070MS", "PAY_TOT_AMT", "BIGINT"}, {"HA070MS", "PAY_NO", "BIGINT"},
        {"HA070MS", "NET_AMT", "TEXT"},  // comma-joined after a merge
        {"HA070MS", "EXCISE_AMT", "TEXT"},    {"HA070MS", "EDU_AMT", "TEXT"},
        {"HA070MS", "VILLAGE_AMT", "TEXT"},   {"HA070MS", "LOCKER_NO_PLUS", "TEXT"},
        {"HA060MS", "PAY_NO", "BIGINT"},      {"IA030MS", "SALE_AMT", "BIGINT"},
        {"IA030MS", "HALBU_MONTH", "TEXT"},   {"IA030DT", "SIGN_IMAGE", "BLOB"},
        {"BX010MS", "MEMBER_PHOTO", "BLOB"},  {"ZA010MS", "PASSWORD_CODE", "TEXT"},
        {"CA030MS", "DEPOSIT_AMT", "BIGINT"}, {"ZX010MS", "SORT_SEQ", "BIGINT"},
    };
    for (const auto &r : rows)
        QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(r.table, r.column)))
            << QString::fromLatin1(r.table) << QString::fromLatin1(r.column)
            << QString::fromLatin1(r.type);
}

void TestSchema::columnTypes()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, type);
    QString found;
    for (const auto &c : catalogColumns(table, false)) {
        // A missing column leaves found empty, so the comparison fails showing an empty type.
        if (c.name == column) found = c.type;
    }
    QCOMPARE(found, type);
}

void TestSchema::textAndBytesRoundTrip()
{
    // A merged bill line keeps its joined net amounts and empty tax texts.
    m_db.exec(
        QStringLiteral("INSERT INTO HA070MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, PAY_NO, NET_AMT, "
                       "EXCISE_AMT, PAY_TOT_AMT, LOCKER_NO_PLUS) "
                       "VALUES (:D, '101', :S, :N, :NET, :EX, :TOT, :PLUS)"),
        {{"D", "20240301"},
         {"S", "1"},
         {"N", "7"},
         {"NET", "120000,95000,95000"},
         {"EX", ""},
         {"TOT", "310000"},
         {"PLUS", "101,102,103"}});
    db::Query q(m_db);
    q.setSql(
        QStringLiteral("SELECT NET_AMT, EXCISE_AMT, PAY_TOT_AMT + 1 AS NEXT_AMT, LOCKER_NO_PLUS "
                       "FROM HA070MS WHERE SALE_DATE = :D AND PAY_NO = :N"));
    q.bind("D", "20240301").bind("N", "7");
    q.open();
    QVERIFY(q.next());
    QCOMPARE(q.value("NET_AMT"), QStringLiteral("120000,95000,95000"));
    QCOMPARE(q.value("EXCISE_AMT"), QString());
    // PAY_TOT_AMT + 1 giving 310001 shows the stored total is used as a number in SQL arithmetic.
    QCOMPARE(q.value("NEXT_AMT"), QStringLiteral("310001"));
    QCOMPARE(q.value("LOCKER_NO_PLUS"), QStringLiteral("101,102,103"));
    q.close();

    // Signature bytes come back whole, zero bytes and all.
    QByteArray image("BM\0\0\x01\xff\x00sign", 11);
    // The first 11 bytes come from a literal with its length given, since otherwise the zero byte
    // after "BM" would end it; 70000 more bytes bring the image to 70011.
    image.append(QByteArray(70000, '\x7f'));
    db::Query ins(m_db);
    ins.setSql(
        QStringLiteral("INSERT INTO IA030DT (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, "
                       "PAY_SEQ, SALE_AMT, SIGN_IMAGE, U_EMP_NO, U_IP, U_DATE) VALUES "
                       "(:D, '2001', '01', '1011D', 'Y', 1, :AMT, :IMG, 'E1', '10.0.0.1', %1)")
            .arg(m_db.dialect().nowText()));
    // The image goes in through bindBytes while the other values are bound as text; it must read
    // back byte for byte.
    ins.bind("D", "20240301").bind("AMT", "55000").bindBytes("IMG", image);
    QCOMPARE(ins.exec(), 1);
    q.setSql(QStringLiteral("SELECT SIGN_IMAGE, U_DATE FROM IA030DT WHERE BILL_NO = '1011D'"));
    q.open();
    QVERIFY(q.next());
    QCOMPARE(q.bytes("SIGN_IMAGE"), image);
    QCOMPARE(q.value("U_DATE").size(), 14);
    q.close();

    // Both tables are emptied so later slots start without these rows.
    m_db.exec(QStringLiteral("DELETE FROM HA070MS"));
    m_db.exec(QStringLiteral("DELETE FROM IA030DT"));
}

void TestSchema::uniqueKeys_data()
{
    // Each row holds an insert, a second insert differing from it in one key part, and the delete
    // that clears both.
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("other");  // differs from the first in one key part: accepted
    QTest::addColumn<QString>("cleanup");

    // Here only LOCKER_SEQ differs, 1 then 2.
    QTest::newRow("visit per locker, sequence and date")
        << "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ) VALUES ('20240105', '101', 1)"
        << "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ) VALUES ('20240105', '101', 2)"
        << "DELETE FROM HA010MS";
    QTest::newRow("one in-settlement mark per visit")
        << "INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ) VALUES ('20240105', '101', 1)"
        << "INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ) VALUES ('20240106', '101', 1)"
        << "DELETE FROM HA090MS";
    QTest::newRow("bill number per business date")
        << "INSERT INTO HA071MS (SALE_DATE, PAY_GUBUN, PAY_NO) VALUES ('20240105', 'D', 3)"
        << "INSERT INTO HA071MS (SALE_DATE, PAY_GUBUN, PAY_NO) VALUES ('20240106', 'D', 3)"
        << "DELETE FROM HA071MS";
    QTest::newRow("one settlement line per visit")
        << "INSERT INTO HA070MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, PAY_NO) VALUES ('20240105', "
           "'101', 1, 1)"
        << "INSERT INTO HA070MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, PAY_NO) VALUES ('20240105', "
           "'102', 1, 1)"
        << "DELETE FROM HA070MS";
    QTest::newRow("one prepaid line per visit")
        << "INSERT INTO HA060MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, PAY_NO) VALUES ('20240105', "
           "'101', 1, 1)"
        << "INSERT INTO HA060MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, PAY_NO) VALUES ('20240105', "
           "'101', 2, 1)"
        << "DELETE FROM HA060MS";
    QTest::newRow("code per group")
        << "INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME) VALUES ('T9999', '01', 'A')"
        << "INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME) VALUES ('T9998', '01', 'A')"
        << "DELETE FROM ZX010MS WHERE HEAD IN ('T9999', 'T9998')";
    QTest::newRow("employee number")
        << "INSERT INTO ZA010MS (EMP_NO, EMP_NAME) VALUES ('T001', 'A')"
        << "INSERT INTO ZA010MS (EMP_NO, EMP_NAME) VALUES ('T002', 'A')"
        << "DELETE FROM ZA010MS WHERE EMP_NO IN ('T001', 'T002')";
    QTest::newRow("locker") << "INSERT INTO HA200MS (LOCKER_NO, LOCKER_STAT) VALUES ('901', 'V')"
                            << "INSERT INTO HA200MS (LOCKER_NO, LOCKER_STAT) VALUES ('902', 'V')"
                            << "DELETE FROM HA200MS WHERE LOCKER_NO IN ('901', '902')";
    QTest::newRow("card row per bill and payment sequence")
        << "INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ) VALUES "
           "('20240105', '2001', '01', '1011D', 1)"
        << "INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ) VALUES "
           "('20240105', '2001', '01', '1011D', 2)"
        << "DELETE FROM IA030MS";
    QTest::newRow("scorecard per member and date")
        << "INSERT INTO HD010MS (GAME_DATE, MEMBER_NO) VALUES ('20240105', '0012345601')"
        << "INSERT INTO HD010MS (GAME_DATE, MEMBER_NO) VALUES ('20240106', '0012345601')"
        << "DELETE FROM HD010MS";
    QTest::newRow("attendance per caddy and day")
        << "INSERT INTO HE020MS (WORK_DATE, CADY_NO) VALUES ('20240105', '000001')"
        << "INSERT INTO HE020MS (WORK_DATE, CADY_NO) VALUES ('20240105', '000002')"
        << "DELETE FROM HE020MS";
}

void TestSchema::uniqueKeys()
{
    QFETCH(QString, insert);
    QFETCH(QString, other);
    QFETCH(QString, cleanup);
    // exec returns the number of rows changed.
    QCOMPARE(m_db.exec(insert), 1);
    bool refused = false;
    // Repeating the same insert must raise DbError from the unique key.
    try {
        m_db.exec(insert);
    } catch (const db::DbError &) {
        refused = true;
    }
    QVERIFY2(refused, "a second row with the same key was accepted");
    // Accepted because the part it changes belongs to the key; a key that left that part out would
    // refuse it as a duplicate.
    QCOMPARE(m_db.exec(other), 1);
    m_db.exec(cleanup);
}

void TestSchema::dailyLookupsUseIndexes_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("select");
    const struct
    {
        const char *table, *select;
    } rows[] = {
        {"HA010MS",
         "SELECT * FROM HA010MS WHERE SALE_DATE = '20240105' AND COME_COURSE = 'IC' AND COME_TIME "
         "= '0700'"},
        {"HA010MS",
         "SELECT MAX(LOCKER_SEQ) FROM HA010MS WHERE SALE_DATE = '20240105' AND LOCKER_NO = '101'"},
        {"HA010MS",
         "SELECT * FROM HA010MS WHERE SALE_DATE = '20240105' AND JIBUL_LOCKER_NO = '101' AND "
         "JIBUL_LOCKER_SEQ = 1"},
        {"HA010MS", "SELECT * FROM HA010MS WHERE RSV_NO = 'R1'"},
        {"HA010MS", "SELECT * FROM HA010MS WHERE LOCKER_NO = '101' AND PAY_YN = 'N'"},
        {"HA020MS",
         "SELECT SUM(SALE_AMT) FROM HA020MS WHERE SALE_DATE = '20240105' AND LOCKER_NO = '101' AND "
         "LOCKER_SEQ = 1"},
        {"HA020MS",
         "SELECT * FROM HA020MS WHERE SALE_DATE = '20240105' AND COME_COURSE = 'IC' AND COME_TIME "
         "= '0700'"},
        {"HA030MS",
         "SELECT * FROM HA030MS WHERE SALE_DATE = '20240105' AND DECI_LOCKER_NO = '101' AND "
         "DECI_LOCKER_SEQ = 1"},
        {"HA050MS",
         "SELECT * FROM HA050MS WHERE SALE_DATE = '20240105' AND LOCKER_NO = '101' AND LOCKER_SEQ "
         "= 1"},
        {"HA040MS",
         "SELECT * FROM HA040MS WHERE SALE_DATE = '20240105' AND LOCKER_NO = '101' AND LOCKER_SEQ "
         "= 1"},
        {"HA060MS", "SELECT * FROM HA060MS WHERE SALE_DATE = '20240105' AND PAY_NO = 3"},
        {"HA070MS", "SELECT * FROM HA070MS WHERE SALE_DATE = '20240105' AND PAY_NO = 3"},
        {"HA070MS", "SELECT MAX(PAY_NO) FROM HA070MS WHERE SALE_DATE = '20240105'"},
        {"HA090MS", "SELECT * FROM HA090MS WHERE SALE_DATE = '20240105'"},
        {"CA020MS",
         "SELECT * FROM CA020MS WHERE COME_DATE = '20240105' AND COURSE_CODE = 'IC' AND COME_TIME "
         "= '0700'"},
        {"IA030MS",
         "SELECT * FROM IA030MS WHERE SALE_DATE = '20240105' AND UPJANG_CODE = '2001' AND POS_NO = "
         "'01' AND BILL_NO = '1011D'"},
        {"IA035MS",
         "SELECT * FROM IA035MS WHERE SALE_DATE = '20240105' AND UPJANG_CODE = '2001' AND POS_NO = "
         "'01' AND BILL_NO = '1011'"},
        {"IA010MS", "SELECT MAX(SALE_DATE) FROM IA010MS WHERE UPJANG_CODE = '2001'"},
        {"HA011MS",
         "SELECT COUNT(*) FROM HA011MS WHERE POST_DATE = '20240105' AND POST_COURSE = 'IC' AND "
         "POST_TIME = '0700'"},
        {"CX032MS", "SELECT * FROM CX032MS WHERE USE_DATE = '20240105'"},
    };
    for (const auto &r : rows)
        QTest::newRow(r.select) << QString::fromLatin1(r.table) << QString::fromLatin1(r.select);
}

void TestSchema::dailyLookupsUseIndexes()
{
    QFETCH(QString, table);
    QFETCH(QString, select);
    // With sequential scans switched off for this session, PostgreSQL still picks one only when no
    // index fits; the setting is restored before any check can return.
    if (TestDb::isPostgres()) m_db.exec(QStringLiteral("SET enable_seqscan = off"));
    const QStringList plan = planOf(select);
    if (TestDb::isPostgres()) m_db.exec(QStringLiteral("SET enable_seqscan = on"));
    const QString text = plan.join(QLatin1Char('\n'));
    bool fullScan = false;
    // PostgreSQL: any Seq Scan line fails. SQLite: a line starting with SCAN and the table fails
    // and a SEARCH line passes; a SCAN through a covering index starts the same way, so it fails
    // too.
    for (const QString &line : plan) {
        if (TestDb::isPostgres() ? line.contains(QLatin1String("Seq Scan"))
                                 : line.startsWith(QLatin1String("SCAN ") + table))
            fullScan = true;
    }
    QVERIFY2(!fullScan, qPrintable(text));
}

void TestSchema::codeGroupsSeeded()
{
    // Every listed group needs at least two codes with a non-blank DETAIL and a name, plus a group
    // name in ZX000MS.
    for (const char *g : kGroups) {
        const QHash<QString, QString> p{{QStringLiteral("H"), QString::fromLatin1(g)}};
        QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM ZX010MS WHERE HEAD = :H "
                                      "AND TRIM(DETAIL) <> '' AND DETAIL_NAME IS NOT NULL"),
                       p) >= 2,
                 g);
        QVERIFY2(!m_db.scalar(QStringLiteral("SELECT HEAD_NAME FROM ZX000MS WHERE HEAD = :H"), p)
                      .isEmpty(),
                 g);
    }
    // 41 group rows and 41 distinct heads, the size of kGroups, so no group exists beyond those
    // listed.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZX000MS")), 41);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT HEAD) FROM ZX010MS")), 41);
}

void TestSchema::statedCodes_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");  // "*" = any non-empty value

    const struct
    {
        const char *head, *detail, *column;
        const char16_t *value;
    } rows[] = {
        {"B0003", "00", "DETAIL_NAME", u"정회원"},
        {"B0003", "01", "DETAIL_NAME", u"부회원"},
        {"B0003", "03", "DETAIL_NAME", u"주중회원"},
        {"B0003", "04", "DETAIL_NAME", u"위임장"},
        {"B0003", "88", "DETAIL_NAME", u"조조할인"},
        {"B0003", "95", "DETAIL_NAME", u"회원동반"},
        {"B0003", "99", "DETAIL_NAME", u"*"},
        {"B0003", "02", "DETAIL_NAME", u"*"},
        {"B0003", "05", "DETAIL_NAME", u"*"},
        {"B0003", "42", "DETAIL_NAME", u"*"},
        {"B0003", "43", "DETAIL_NAME", u"*"},
        {"C0101", "IC", "DETAIL_NAME", u"IN"},
        {"C0101", "OC", "DETAIL_NAME", u"OUT"},
        {"C0103", "RC", "DETAIL_NAME", u"*"},
        {"C0103", "WI", "ITEM7", u"Y"},
        {"C0103", "WI", "ITEM4", u"Y"},
        {"C0103", "RC", "ITEM7", u"N"},
        {"H0002", "A2", "DETAIL_NAME", u"*"},
        {"H0003", "1", "DETAIL_NAME", u"*"},
        {"H0004", "A", "DETAIL_NAME", u"*"},
        {"H0004", "B", "DETAIL_NAME", u"*"},
        {"H0004", "C", "DETAIL_NAME", u"*"},
        {"H0006", "P1", "DETAIL_NAME", u"*"},
        {"H0006", "P2", "DETAIL_NAME", u"*"},
        {"H0009", "C", "DETAIL_NAME", u"*"},
        {"H0009", "H", "DETAIL_NAME", u"*"},
        {"H0022", "01", "ITEM1", u"*"},
        {"J0001", "21", "DETAIL_NAME", u"그린피"},
        {"J0001", "22", "DETAIL_NAME", u"*"},
        {"J0001", "23", "DETAIL_NAME", u"*"},
        {"J0001", "20", "DETAIL_NAME", u"*"},
        {"K0006", "101", "ITEM2", u"Y"},
        {"K0006", "201", "ITEM2", u"N"},
        {"K0006", "201", "ITEM6", u"50000"},
        {"K0006", "201", "ITEM7", u"2010000000"},
        {"Z0006", "100", "DETAIL_NAME", u"*"},
        {"Z0006", "310", "DETAIL_NAME", u"*"},
        {"Z0006", "701", "DETAIL_NAME", u"*"},
        {"Z0008", "1", "ITEM1", u"Y"},
        {"Z0008", "2", "DETAIL_NAME", u"여"},
        {"Z0008", "2", "ITEM1", u"Y"},
        {"Z0016", "110", "DETAIL_NAME", u"현금"},
        {"Z0016", "120", "DETAIL_NAME", u"신용카드"},
        {"Z0016", "125", "DETAIL_NAME", u"이지체크"},
        {"Z0016", "130", "DETAIL_NAME", u"객실후불"},
        {"Z0016", "150", "DETAIL_NAME", u"단체후불"},
        {"Z0016", "160", "DETAIL_NAME", u"*"},
        {"Z0016", "170", "DETAIL_NAME", u"외상"},
        {"Z0016", "210", "DETAIL_NAME", u"예약금"},
        {"Z0016", "440", "DETAIL_NAME", u"예약금"},
        {"Z0017", "N", "DETAIL_NAME", u"사업자"},
        {"Z0017", "Y", "ITEM2", u"*"},
        {"Z0021", "01", "ITEM2", u"*"},
        {"Z0023", "001", "ITEM4", u"16"},
        {"Z0023", "012", "ITEM4", u"15"},
    };
    for (const auto &r : rows) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(r.head, r.detail, r.column)))
            << QString::fromLatin1(r.head) << QString::fromLatin1(r.detail)
            << QString::fromLatin1(r.column) << u(r.value);
    }
}

void TestSchema::statedCodes()
{
    QFETCH(QString, head);
    QFETCH(QString, detail);
    QFETCH(QString, column);
    QFETCH(QString, value);
    // The column name is pasted into the SQL because names cannot be bound; the names come only
    // from the rows of statedCodes_data.
    const QString got =
        m_db.scalar(QStringLiteral("SELECT %1 FROM ZX010MS WHERE HEAD = :H AND DETAIL = :D")
                        .arg(column),  // column names from the table above
                    {{"H", head}, {"D", detail}});
    // "*" checks only that the value is not empty; any other value must match exactly.
    if (value == QLatin1String("*"))
        QVERIFY2(!got.isEmpty(), qPrintable(head + detail));
    else
        QCOMPARE(got, value);
}

void TestSchema::comboOrder_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QStringList>("leading");
    QTest::newRow("H0004 settlement units") << "H0004" << QStringList{"A", "B", "C"};
    QTest::newRow("C0101 courses") << "C0101" << QStringList{"IC", "OC"};
    QTest::newRow("H0002 second is A2") << "H0002" << QStringList{"A1", "A2"};
    QTest::newRow("Z0017 second is individual") << "Z0017" << QStringList{"N", "Y"};
}

void TestSchema::comboOrder()
{
    QFETCH(QString, head);
    QFETCH(QStringList, leading);
    db::Query q(m_db);
    // Blank-detail rows are left out and the rest are ordered by SORT_SEQ; only the first entries
    // are compared, so later codes may follow in any order.
    q.setSql(
        QStringLiteral("SELECT DETAIL FROM ZX010MS WHERE HEAD = :H AND TRIM(DETAIL) <> '' "
                       "ORDER BY SORT_SEQ"));
    q.bind("H", head);
    q.open();
    QStringList got;
    while (q.next()) got << q.value(0);
    // mid returns fewer items when the group has fewer codes, so a short group fails too.
    QCOMPARE(got.mid(0, leading.size()), leading);
}

void TestSchema::seedingIsIdempotent()
{
    const int codes = count(QStringLiteral("SELECT COUNT(*) FROM ZX010MS"));
    const int groups = count(QStringLiteral("SELECT COUNT(*) FROM ZX000MS"));
    // A site's own name for a code survives a second seeding.
    m_db.exec(QStringLiteral(
                  "UPDATE ZX010MS SET DETAIL_NAME = :N WHERE HEAD = 'Z9999' AND DETAIL = 'TVUSER'"),
              {{"N", u(u"우리 골프장")}});
    // Seeding twice checks that it adds no rows and leaves an edited name as it was.
    server::seedReferenceCodes(m_db);
    server::seedReferenceCodes(m_db);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZX010MS")), codes);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZX000MS")), groups);
    QCOMPARE(m_db.scalar(QStringLiteral(
                 "SELECT DETAIL_NAME FROM ZX010MS WHERE HEAD = 'Z9999' AND DETAIL = 'TVUSER'")),
             u(u"우리 골프장"));
    // A removed code comes back.
    m_db.exec(QStringLiteral("DELETE FROM ZX010MS WHERE HEAD = 'H0004' AND DETAIL = 'B'"));
    server::seedReferenceCodes(m_db);
    // Back to the first count: the one deleted code was added again and nothing else.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZX010MS")), codes);
}

void TestSchema::maskRule_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("display");

    // Resident numbers: 13 digits keep the first 7 and mask the last 6; a dash after the sixth
    // digit stays in place, and blanks around the number are trimmed.
    QTest::newRow("resident number") << "8001011234567"
                                     << "8001011******";
    QTest::newRow("resident number with dash") << "800101-2234567"
                                               << "800101-2******";
    QTest::newRow("resident number, blanks around") << "  8001011234567 "
                                                    << "8001011******";
    // Card numbers of 14 to 19 digits keep the first 12 digits and mask the rest: 16 digits leave
    // 4 asterisks, 15 leave 3, 14 leave 2 and 19 leave 7; dashes and blanks stay where they were.
    QTest::newRow("card 16 digits") << "9410123456789012"
                                    << "941012345678****";
    QTest::newRow("card with dashes") << "9410-1234-5678-9012"
                                      << "9410-1234-5678-****";
    QTest::newRow("card with blanks") << "9410 1234 5678 9012"
                                      << "9410 1234 5678 ****";
    QTest::newRow("card 15 digits") << "376012345678901"
                                    << "376012345678***";
    QTest::newRow("card 14 digits") << "36123456789012"
                                    << "361234567890**";
    QTest::newRow("card 19 digits") << "6210123456789012345"
                                    << "621012345678*******";
    // Track two: the number before '=' is masked as a card, and every character after '=' becomes
    // an asterisk, 11 here.
    QTest::newRow("track two") << "9410123456789012=25121010000"
                               << "941012345678****=***********";
    // Phone numbers, addresses, account and business numbers are shown in full.
    QTest::newRow("mobile in full") << "010-1234-5678"
                                    << "010-1234-5678";
    QTest::newRow("mobile digits in full") << "01012345678"
                                           << "01012345678";
    QTest::newRow("telephone in full") << "02-123-4567"
                                       << "02-123-4567";
    QTest::newRow("address in full")
        << u(u"서울시 강남구 테헤란로 123") << u(u"서울시 강남구 테헤란로 123");
    QTest::newRow("account number in full") << "110-123-456789"
                                            << "110-123-456789";
    QTest::newRow("business number in full") << "1234567890"
                                             << "1234567890";
    // Digit counts outside both rules stay as given: 20 digits, 12 digits, and 13 digits whose
    // dash does not follow the sixth digit.
    QTest::newRow("20 digits are not a card") << "12345678901234567890"
                                              << "12345678901234567890";
    QTest::newRow("12 digits in full") << "123456789012"
                                       << "123456789012";
    QTest::newRow("13 digits, other dash, in full") << "1002-123-456789"
                                                    << "1002-123-456789";
    // Masking an already masked value gives it back unchanged.
    QTest::newRow("masked stays masked") << "8001011******"
                                         << "8001011******";
    QTest::newRow("masked card stays") << "941012345678****"
                                       << "941012345678****";
    QTest::newRow("name in full") << u(u"홍길동") << u(u"홍길동");
    // A number of fewer than 14 digits before '=' is not a card, so the whole text stays.
    QTest::newRow("track two, short number") << "12345=2512"
                                             << "12345=2512";
}

// The same display form from SQL on this backend and from the C++ rule.
void TestSchema::maskRule()
{
    QFETCH(QString, input);
    QFETCH(QString, display);
    // The C++ rule, the SQL function on a bound value and the SQL function on a stored column must
    // all give the same display.
    QCOMPARE(server::maskPersonalText(input), display);
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT FN_ZA010MS_04(:T)"), {{"T", input}}), display);
    // Through a stored column as the screens use it.
    m_db.exec(
        QStringLiteral("INSERT INTO IA035MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, "
                       "CARD_NO) VALUES ('20240107', '2001', '01', '1011', 1, :T)"),
        {{"T", input}});
    // The value was stored in IA035MS.CARD_NO and is masked when read back; the row is then
    // deleted so the next data row can reuse the same key.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT FN_ZA010MS_04(CARD_NO) FROM IA035MS "
                                        "WHERE SALE_DATE = '20240107'")),
             display);
    m_db.exec(QStringLiteral("DELETE FROM IA035MS"));
}

void TestSchema::maskNullStaysNull()
{
    // A null QString stays null in C++.
    QVERIFY(server::maskPersonalText(QString()).isNull());
    // SQL NULL in gives NULL out, which COALESCE turns into the text 'null'.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COALESCE(FN_ZA010MS_04(NULL), 'null')")),
             QStringLiteral("null"));
    // An empty string also comes back as SQL NULL, not as an empty text.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT COALESCE(FN_ZA010MS_04(:T), 'null')"), {{"T", ""}}),
             QStringLiteral("null"));
}

void TestSchema::codeName_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain code") << "T0001"
                                << "01" << u(u"첫째");
    // The code is trimmed before lookup, so " 01 " finds '01'.
    QTest::newRow("code with blanks") << "T0001"
                                      << " 01 " << u(u"첫째");
    // The stored DETAIL ' 02  ' is found by the plain code "02", so the stored side is trimmed
    // too.
    QTest::newRow("stored with blanks") << "T0001"
                                        << "02" << u(u"둘째");
    QTest::newRow("unknown code") << "T0001"
                                  << "99"
                                  << "";
    QTest::newRow("other group") << "T0002"
                                 << "01"
                                 << "";
    // A blank code names nothing, even though the group has a blank-detail row.
    QTest::newRow("blank code is never named") << "T0001"
                                               << "   "
                                               << "";
    QTest::newRow("empty code") << "T0001"
                                << ""
                                << "";
    // Seeded codes are found the same way.
    QTest::newRow("seeded pay code") << "Z0016"
                                     << "110" << u(u"현금");
    QTest::newRow("seeded acquirer") << "Z0021"
                                     << "04" << u(u"삼성카드");
}

void TestSchema::codeName()
{
    QFETCH(QString, head);
    QFETCH(QString, code);
    QFETCH(QString, name);
    // Fixture rows for T0001, inserted for each data row and deleted again before the comparisons.
    m_db.exec(QStringLiteral("INSERT INTO ZX010MS (HEAD, DETAIL, DETAIL_NAME, SORT_SEQ) VALUES "
                             "('T0001', '01', :A, 1), ('T0001', ' 02  ', :B, 2), "
                             "('T0001', '   ', :C, 0), ('T0001', '7', :D, 3)"),
              {{"A", u(u"첫째")}, {"B", u(u"둘째")}, {"C", u(u"그룹 이름")}, {"D", u(u"일곱")}});
    const QString got =
        m_db.scalar(QStringLiteral("SELECT FN_GET_CODE_NAME(:H, :C)"), {{"H", head}, {"C", code}});
    // A number column as the code (e.g. a BIGINT sequence) works too.
    const QString numeric =
        m_db.scalar(QStringLiteral("SELECT FN_GET_CODE_NAME('T0001', SEQ_NO) "
                                   "FROM CA030MS WHERE RSV_NO = 'NUM'"));
    // Before this insert no CA030MS row matches, so the numeric call above returns nothing; after
    // it, SEQ_NO 7 matches DETAIL '7'.
    m_db.exec(
        QStringLiteral("INSERT INTO CA030MS (RSV_NO, SEQ_NO, DEPOSIT_AMT) VALUES ('NUM', 7, 0)"));
    const QString seven =
        m_db.scalar(QStringLiteral("SELECT FN_GET_CODE_NAME('T0001', SEQ_NO) "
                                   "FROM CA030MS WHERE RSV_NO = 'NUM'"));
    // The deletes run before any QCOMPARE, because a failing QCOMPARE returns from the slot and
    // would leave the rows behind for later rows and slots.
    m_db.exec(QStringLiteral("DELETE FROM CA030MS"));
    m_db.exec(QStringLiteral("DELETE FROM ZX010MS WHERE HEAD = 'T0001'"));
    QCOMPARE(got, name);
    QCOMPARE(numeric, QString());
    QCOMPARE(seven, u(u"일곱"));
}

void TestSchema::reservationDeposit()
{
    auto deposit = [this](const QString &rsv) {
        return m_db.scalar(QStringLiteral("SELECT FN_DZH030_02(:R)"), {{"R", rsv}});
    };
    // With no deposit rows, and for a null number, the function returns 0 rather than NULL.
    QCOMPARE(deposit(QStringLiteral("R0001")), QStringLiteral("0"));
    QCOMPARE(deposit(QString()), QStringLiteral("0"));
    m_db.exec(
        QStringLiteral("INSERT INTO CA030MS (RSV_NO, SEQ_NO, DEPOSIT_DATE, PAY_CODE, DEPOSIT_AMT) "
                       "VALUES ('R0001', 1, '20240101', '110', 100000), "
                       "('R0001', 2, '20240102', '120', 50000), "
                       "('R0001', 3, '20240103', '110', -30000), "
                       "('R0002', 1, '20240101', '110', 70000)"));
    // R0001 sums all its rows, the negative one subtracting: 100000 + 50000 - 30000 = 120000.
    QCOMPARE(deposit(QStringLiteral("R0001")), QStringLiteral("120000"));
    QCOMPARE(deposit(QStringLiteral("R0002")), QStringLiteral("70000"));
    // R0003 has no rows and gives 0. In the list query next, SEQ_NO = 1 picks one row each of
    // R0001 and R0002, and each call returns that reservation's whole total: 120000 + 70000 =
    // 190000.
    QCOMPARE(deposit(QStringLiteral("R0003")), QStringLiteral("0"));
    // In a list query, as the locker and reservation look-ups use it.
    QCOMPARE(m_db.scalar(
                 QStringLiteral("SELECT SUM(FN_DZH030_02(RSV_NO)) FROM CA030MS WHERE SEQ_NO = 1")),
             QStringLiteral("190000"));
    m_db.exec(QStringLiteral("DELETE FROM CA030MS"));
}

void TestSchema::scorecardViews()
{
    // IC has one par-3 (35 for the nine); OC has no holes recorded and counts 36.
    for (int h = 1; h <= 9; ++h) {
        m_db.exec(
            QStringLiteral("INSERT INTO HF010MS (COURSE_GUBUN, HOLE, PAR) VALUES ('IC', :H, :P)"),
            {{"H", QString::number(h)}, {"P", h == 3 ? "3" : "4"}});
    }
    // One scorecard: the IN holes add to 39, the OUT holes to 40, 79 in all.
    m_db.exec(
        QStringLiteral(
            "INSERT INTO HD010MS (GAME_DATE, MEMBER_NO, MEMBER_NAME, IN_COURSE_GUBUN, "
            "IN_HOLE_1, IN_HOLE_2, IN_HOLE_3, IN_HOLE_4, IN_HOLE_5, IN_HOLE_6, IN_HOLE_7, "
            "IN_HOLE_8, "
            "IN_HOLE_9, OUT_COURSE_GUBUN, OUT_HOLE_1, OUT_HOLE_2, OUT_HOLE_3, OUT_HOLE_4, "
            "OUT_HOLE_5, "
            "OUT_HOLE_6, OUT_HOLE_7, OUT_HOLE_8, OUT_HOLE_9) VALUES ('20240110', '0012345601', :N, "
            "'IC', 4, 5, 3, 6, 4, 5, 4, 3, 5, 'OC', 5, 4, 4, 6, 3, 5, 4, 4, 5)"),
        {{"N", u(u"김회원")}});

    struct Expect
    {
        const char *view;
        const char *handicap;
        const char *net;
    };
    // Peoria: hidden 5+6+4 + 4+3+4 = 26, (78 - 71) x 0.8 = 5.6 -> 6.
    // New Peoria: hidden 51, (76.5 - 71) x 0.8 = 4.4 -> 4.
    for (const Expect &e : {Expect{"HD010VE", "6", "73"}, Expect{"HD011VE", "4", "75"}}) {
        // The 71 is the par of both nines, 35 for IC plus 36 for OC; NET is TOT less HANDICAP, 79
        // - 6 = 73 and 79 - 4 = 75; the New Peoria 76.5 is the hidden 51 times 1.5.
        db::Query q(m_db);
        q.setSql(QStringLiteral("SELECT * FROM %1 WHERE GAME_DATE = '20240110'").arg(e.view));
        q.open();
        QVERIFY(q.next());
        QCOMPARE(q.value("MEMBER_NAME"), u(u"김회원"));
        QCOMPARE(q.value("IN_TOT"), QStringLiteral("39"));
        QCOMPARE(q.value("OUT_TOT"), QStringLiteral("40"));
        QCOMPARE(q.value("TOT"), QStringLiteral("79"));
        QCOMPARE(q.value("HANDICAP"), QString::fromLatin1(e.handicap));
        QCOMPARE(q.value("NET"), QString::fromLatin1(e.net));
        // Exactly one row for the one scorecard.
        QVERIFY(!q.next());
    }
    // HF010MS is cleared too, so the next slot finds no hole pars.
    m_db.exec(QStringLiteral("DELETE FROM HD010MS"));
    m_db.exec(QStringLiteral("DELETE FROM HF010MS"));
}

void TestSchema::tournamentViews()
{
    m_db.exec(QStringLiteral(
                  "INSERT INTO HD030MS (GAME_NAME, GAME_DATE, IN_COURSE_GUBUN, OUT_COURSE_GUBUN) "
                  "VALUES (:G, '20240111', 'IC', 'OC')"),
              {{"G", u(u"월례회")}});
    // Inserts one player of the game: hole scores go into the SQL as numbers, while the game and
    // player names are bound; in and out must hold nine scores each.
    auto player = [this](int seq, const char16_t *name, const QList<int> &in,
                         const QList<int> &out) {
        QStringList cols{"GAME_NAME", "GAME_DATE", "SEQ_NO", "PLAY_NAME"};
        QStringList vals{":G", "'20240111'", QString::number(seq), ":P"};
        for (int h = 0; h < 9; ++h) {
            cols << QStringLiteral("IN_HOLE_%1").arg(h + 1)
                 << QStringLiteral("OUT_HOLE_%1").arg(h + 1);
            vals << QString::number(in.at(h)) << QString::number(out.at(h));
        }
        m_db.exec(QStringLiteral("INSERT INTO HD030DT (%1) VALUES (%2)")
                      .arg(cols.join(u','), vals.join(u',')),
                  {{"G", u(u"월례회")}, {"P", u(name)}});
    };
    // A: 79 strokes, Peoria handicap (26 x 3 - 72) x 0.8 = 4.8 -> 5, net 74.
    player(1, u"가", {4, 5, 3, 6, 4, 5, 4, 3, 5}, {5, 4, 4, 6, 3, 5, 4, 4, 5});
    // B: 90 strokes, hidden 30, (90 - 72) x 0.8 = 14.4 -> 14, net 76.
    player(2, u"나", {5, 5, 5, 5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5, 5, 5, 5});
    // C: 72 strokes all par, hidden 24, (72 - 72) x 0.8 = 0, net 72.
    player(3, u"다", {4, 4, 4, 4, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 4, 4, 4, 4});

    // RANK_NO follows NET from lowest: C with 72, A with 74, B with 76.
    db::Query q(m_db);
    q.setSql(QStringLiteral(
        "SELECT RANK_NO, PLAY_NAME, IN_HOLE_TOT, OUT_HOLE_TOT, HOLE_TOT, HANDICAP, NET "
        "FROM HD030VE WHERE GAME_DATE = '20240111' ORDER BY RANK_NO"));
    q.open();
    QStringList got;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.fieldCount(); ++i) row << q.value(i);
        got << row.join(u' ');
    }
    QCOMPARE(got, (QStringList{u(u"1 다 36 36 72 0 72"), u(u"2 가 39 40 79 5 74"),
                               u(u"3 나 45 45 90 14 76")}));
    // New Peoria for B: hidden 60, (90 - 72) x 0.8 = 14.4 -> 14; for A: 51 -> 3.6 -> 4.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT HANDICAP FROM HD031VE WHERE SEQ_NO = 1")),
             QStringLiteral("4"));
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT NET FROM HD031VE WHERE SEQ_NO = 1")),
             QStringLiteral("75"));
    m_db.exec(QStringLiteral("DELETE FROM HD030DT"));
    m_db.exec(QStringLiteral("DELETE FROM HD030MS"));
}

void TestSchema::visitorView()
{
    // Reservations V1 and V2 have status RS for 4 and 3 people; V3 has status RC for 2.
    m_db.exec(QStringLiteral(
        "INSERT INTO CA020MS (RSV_NO, COME_DATE, COURSE_CODE, COME_TIME, STATUS_CODE, PERSON_CNT) "
        "VALUES "
        "('V1', '20240112', 'IC', '0700', 'RS', 4), ('V2', '20240112', 'IC', '0707', 'RS', 3), "
        "('V3', '20240112', 'OC', '0700', 'RC', 2)"));
    // Three visitors, all under V1: two with SEX_GUBUN 1 and one with 2, and only one with a
    // member number.
    m_db.exec(QStringLiteral(
        "INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, COME_COURSE, COME_TIME, MEMBER_NO, "
        "SEX_GUBUN, RSV_NO) VALUES "
        "('20240112', '101', 1, 'IC', '0700', '0012345601', '1', 'V1'), "
        "('20240112', '102', 1, 'IC', '0700', '', '1', 'V1'), "
        "('20240112', '003', 1, 'IC', '0700', '', '2', 'V1')"));
    db::Query q(m_db);
    q.setSql(
        QStringLiteral("SELECT SUM(TEAM_CNT) AS T, SUM(VISIT_CNT) AS V, SUM(MALE_CNT) AS M, "
                       "SUM(FEMALE_CNT) AS F, SUM(MEMBER_CNT) AS MB, SUM(GUEST_CNT) AS G, "
                       "SUM(NOSHOW_TEAM_CNT) AS NT, SUM(NOSHOW_PERSON_CNT) AS NP, "
                       "SUM(CANCEL_TEAM_CNT) AS CT, SUM(CANCEL_PERSON_CNT) AS CP "
                       "FROM HA010VE WHERE SALE_DATE = '20240112'"));
    q.open();
    QVERIFY(q.next());
    QStringList got;
    for (int i = 0; i < q.fieldCount(); ++i) got << q.value(i);
    // Traced: V1 gives one team with 3 visits, 2 male, 1 female, 1 member and 2 guests; V2, with
    // no visitor, gives the no-show team of 3; V3 gives the cancelled team of 2.
    QCOMPARE(got, (QStringList{"1", "3", "2", "1", "1", "2", "1", "3", "1", "2"}));
    q.close();
    m_db.exec(QStringLiteral("DELETE FROM HA010MS"));
    m_db.exec(QStringLiteral("DELETE FROM CA020MS"));
}

void TestSchema::memberView()
{
    // A main member 0012345600, a second member pointing to it, and a member with an empty
    // MAIN_MEMBER_NO.
    m_db.exec(QStringLiteral("INSERT INTO BB010MS (MEMBER_NO, MAIN_MEMBER_NO, MEMBER_NAME, "
                             "USE_DATE_TO, ID_NO) VALUES "
                             "('0012345600', '0012345600', :A, '20991231', '8001011234567'), "
                             "('0012345601', '0012345600', :B, '20991231', ''), "
                             "('1000000100', '', :C, '20991231', '')"),
              {{"A", u(u"홍길동")}, {"B", u(u"홍길순")}, {"C", u(u"이몽룡")}});
    db::Query q(m_db);
    // MAIN_MEMBER_NAME is the name on the MAIN_MEMBER_NO row, and a member without one gets its
    // own name. An empty ID_NO masks to NULL and reads back as empty text, hence the trailing
    // blank in two of the expected lines.
    q.setSql(
        QStringLiteral("SELECT MEMBER_NO, MAIN_MEMBER_NAME, FN_ZA010MS_04(ID_NO) AS ID_NO "
                       "FROM BB010VE ORDER BY MEMBER_NO"));
    q.open();
    QStringList got;
    while (q.next()) got << q.value(0) + u' ' + q.value(1) + u' ' + q.value(2);
    QCOMPARE(got, (QStringList{u(u"0012345600 홍길동 8001011******"), u(u"0012345601 홍길동 "),
                               u(u"1000000100 이몽룡 ")}));
    q.close();
    m_db.exec(QStringLiteral("DELETE FROM BB010MS"));
}

// Runs the tests without a GUI application; the .moc include builds the meta-object code for the
// Q_OBJECT class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
