/*
 * Seeds a shared test database with one business day of golf data and points the global report
 * settings at an ini file in a temporary folder, so receipts print as PDF files into that folder.
 * create() must run first. It creates the database, sets the ini path, writes PDF output on 80mm
 * paper and then seeds the tables. destroy() resets the ini path to empty and drops the database.
 * setOutput(), approval() and clearApprovals() let each test adjust that same ini file and the
 * card approval tables. Every seeded row uses kDay, and locker 105 carries the receipt items,
 * summary, settlement and payments that the tests read back.
 */
#pragma once
// A settled team of three players with card approvals, payments, receipt items, a prepaid
// bill and cash receipts; receipts written as PDF files into a temporary folder.

#include "../common/CommonTestDb.h"
#include "support/PdfText.h"
#include "framework/report/ReportSettings.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

namespace fixture {

// Sale date of every row the fixture inserts, in yyyyMMdd form; the cash receipt test expects it
// printed as 2024-10-12.
inline const QString kDay = QStringLiteral("20241012");

// Stored card numbers of the three approvals of the settlement and the two of the prepaid bill.
inline const QString kCard1 = QStringLiteral("4518441234567890");
inline const QString kCard2 = QStringLiteral("5327001234567891");
inline const QString kCard3 = QStringLiteral("9410001234567892");

class ReceiptFixture
{
public:
    // The database comes first so that a failure returns with the reason in error and touches
    // nothing else. The ini path must be set before setOutput(), which writes to
    // ReportSettings::iniPath(). seed() runs last.
    bool create(QString *error)
    {
        if (!m_db.create(error))
            return false;
        // GOLF_KEEP_PRINTS=1 keeps the printed files to look at.
        if (qEnvironmentVariableIsSet("GOLF_KEEP_PRINTS")) {
            // Without auto-remove the folder survives the QTemporaryDir, so the PDFs stay on disk
            // after the run.
            m_dir.setAutoRemove(false);
            qInfo("printouts kept in %s", qPrintable(printFolder()));
        }
        // The ini path is global, so every report printed afterwards reads its output, paper and
        // PDF folder from this file.
        ReportSettings::setIniPath(m_dir.filePath(QStringLiteral("receipt.ini")));
        setOutput(QStringLiteral("pdf"), QStringLiteral("80mm"));
        seed();
        return true;
    }

    // Clears the global ini path first, so nothing printed later still reads settings from this
    // fixture's temporary folder.
    void destroy()
    {
        ReportSettings::setIniPath(QString());
        m_db.destroy();
    }

    CommonTestDb &db() { return m_db; }
    // The print subfolder is written into the ini as Receipt/PdfFolder by every setOutput() call.
    QString printFolder() const { return m_dir.filePath(QStringLiteral("print")); }

    // Each call rewrites all four Receipt keys, so leaving out the printer blanks any printer set
    // earlier. sync() flushes the file before returning, so the next print sees the new values.
    void setOutput(const QString &output, const QString &paper, const QString &printer = {})
    {
        QSettings ini(ReportSettings::iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Receipt/Output"), output);
        ini.setValue(QStringLiteral("Receipt/Paper"), paper);
        ini.setValue(QStringLiteral("Receipt/Printer"), printer);
        ini.setValue(QStringLiteral("Receipt/PdfFolder"), printFolder());
        ini.sync();
    }

    // Inserts one IA030MS approval on kDay for outlet 2001, POS 01. A negative amount marks a
    // cancellation: SALE_YN and AGREE_YN become N, and orgAgreeNo names the approval being
    // cancelled. For example, cancelledApprovalLeftOut passes -50000 with "30002222". The expiry,
    // card company and merchant number are fixed.
    void approval(const QString &bill, int paySeq, const QString &cardNo, const QString &agreeNo,
                  qint64 amount, int months, const QString &orgAgreeNo = {})
    {
        // Only the sign decides, so an amount of 0 is stored as a sale.
        const bool cancel = amount < 0;
        m_db.insert(QStringLiteral("IA030MS"),
                    {{"SALE_DATE", kDay}, {"UPJANG_CODE", "2001"}, {"POS_NO", "01"},
                     {"BILL_NO", bill}, {"PAY_SEQ", QString::number(paySeq)},
                     {"SALE_YN", cancel ? "N" : "Y"}, {"AGREE_YN", cancel ? "N" : "Y"},
                     {"SALE_AMT", QString::number(amount)}, {"CARD_NO", cardNo},
                     {"VALID_THRU", "2812"}, {"HALBU_MONTH", QString::number(months)},
                     {"AGREE_NO", agreeNo}, {"ORG_AGREE_NO", orgAgreeNo},
                     {"CARD_COMPANY_CODE", "01"}, {"CARD_COMPANY_NAME", "신한카드"},
                     {"CARD_JOIN_NO", "0011223344"}, {"AGREE_DATE", kDay},
                     {"NORMAL_AGREE_YN", "Y"}});
    }

    // Empties both approval tables so the per-test init() can insert its three approvals again
    // without duplicates.
    void clearApprovals() { m_db.clear({QStringLiteral("IA030MS"), QStringLiteral("IA030DT")}); }

private:
    // Clears every table it fills before inserting, so seeding a database that was used before
    // gives the same rows.
    void seed()
    {
        m_db.clear({"HA010MS", "HA020MS", "HA030MS", "HA040MS", "HA050MS", "HA060MS", "HA070MS",
                    "HA100MS", "HA101MS", "IA030MS", "IA030DT", "IA035MS", "JA010MS",
                    "JB010MS"});
        // The team: lockers 105 and 106 full members, 107 an associate.
        const QList<QStringList> visits{{"105", "홍길동", "00"}, {"106", "김철수", "00"},
                                        {"107", "이영희", "01"}};
        // Numbers the visits 1 to 3 for COME_SEQ.
        int seq = 0;
        for (const QStringList &v : visits) {
            m_db.insert("HA010MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", v[0]}, {"LOCKER_SEQ", "1"},
                                    {"COME_COURSE", "IC"}, {"COME_TIME", "0712"},
                                    {"COME_SEQ", QString::number(++seq)}, {"COME_NAME", v[1]},
                                    {"JIBUL_LOCKER_NO", v[0]}, {"JIBUL_LOCKER_SEQ", "1"},
                                    {"CHARGE_GUBUN", v[2]}, {"PAY_YN", "Y"}});
            // CHARGE_GUBUN "00" gives a green fee of 150000 with NET_AMT 120000, and otherwise
            // 180000 and 150000. The tax columns are the same for all three visits.
            const bool member = v[2] == QLatin1String("00");
            // Lockers 105 and 106 are marked "P" and 107 "D". The prepaid receipt therefore counts
            // only two members: "정회원|2|120,000|240,000".
            const bool prepaid = v[0] != QLatin1String("107");
            m_db.insert("HA020MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", v[0]}, {"LOCKER_SEQ", "1"},
                                    {"SEQ_NO", "1"}, {"COME_COURSE", "IC"}, {"COME_TIME", "0712"},
                                    {"MENU_GUBUN", "21"}, {"MENU_CODE", "2001210100"},
                                    {"SALE_QTY", "1"}, {"SALE_AMT", member ? "150000" : "180000"},
                                    {"PREPAY_GUBUN", prepaid ? "P" : "D"},
                                    {"NET_AMT", member ? "120000" : "150000"}, {"VAT_AMT", "12000"},
                                    {"EXCISE_AMT", "12000"}, {"EDU_AMT", "3600"},
                                    {"VILLAGE_AMT", "3600"}, {"SPORTS_AMT", "2000"}});
            // The cart line uses menu 2001220001, which the JB010MS row below names 카트(1인). Two
            // prepaid lockers give the prepaid receipt line "카트(1인)|2|20,000|40,000".
            m_db.insert("HA020MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", v[0]}, {"LOCKER_SEQ", "1"},
                                    {"SEQ_NO", "2"}, {"COME_COURSE", "IC"}, {"COME_TIME", "0712"},
                                    {"MENU_GUBUN", "22"}, {"MENU_CODE", "2001220001"},
                                    {"SALE_QTY", "1"}, {"SALE_AMT", "20000"},
                                    {"PREPAY_GUBUN", prepaid ? "P" : "D"}});
        }
        m_db.insert("JB010MS", {{"UPJANG_CODE", "2001"}, {"MENU_CODE", "2001220001"},
                                {"MENU_GUBUN_CODE", "22"}, {"MENU_NAME", "카트(1인)"}});
        // Gives outlet 7901 the name that the prepaid receipt prints for bill B003:
        // "입장료(게이트)|||5,000".
        m_db.insert("JA010MS", {{"UPJANG_CODE", "7901"}, {"UPJANG_NAME", "입장료(게이트)"}});
        // Outlet sales charged to the team, and an entry fee of the prepaid bill.
        const QList<QStringList> outlets{{"2002", "B001", "105", "25000"},
                                         {"2003", "B002", "106", "8000"},
                                         {"7901", "B003", "105", "5000"}};
        // Each sale is charged to a locker through DECI_LOCKER_NO: B001 and B003 go to 105, and
        // B002 goes to 106.
        for (const QStringList &o : outlets)
            m_db.insert("HA030MS", {{"SALE_DATE", kDay}, {"UPJANG_CODE", o[0]}, {"POS_NO", "01"},
                                    {"BILL_NO", o[1]}, {"SALE_YN", "Y"}, {"SEQ_NO", "1"},
                                    {"SALE_AMT", o[3]}, {"DECI_LOCKER_NO", o[2]},
                                    {"DECI_LOCKER_SEQ", "1"}});
        // Receipt items of visit 105.
        const QList<QStringList> items{
            {"1", "그린피", "150000", "1", "150000"}, {"2", "특소세", "12000", "1", "12000"},
            {"3", "교육세", "3600", "1", "3600"},     {"4", "농특세", "3600", "1", "3600"},
            {"5", "체육기금", "2000", "1", "2000"},   {"6", "이용료부가세", "0", "0", "15000"},
            {"7", "카트료", "20000", "1", "20000"},   {"8", "카트료부가세", "0", "0", "2000"},
            {"9", "기타이용료", "0", "1", "10000"},   {"10", "골프라운지", "0", "1", "25000"},
            {"11", "그늘집1T", "0", "1", "8000"}};
        // Items 1 to 8 add up to 208,200, the 합계 of the settlement receipt. Items 9 to 11 add
        // 10,000 + 25,000 + 8,000 for a 청구금액 of 251,200. Rows with a unit of 0 print with a blank
        // unit column.
        for (const QStringList &i : items)
            m_db.insert("HA100MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", "105"}, {"LOCKER_SEQ", "1"},
                                    {"ITEM_SEQ", i[0]}, {"ITEM_NAME", i[1]}, {"UNIT_AMT", i[2]},
                                    {"ITEM_QTY", i[3]}, {"ITEM_AMT", i[4]}});
        // The summary rows feed the HAR032 receipt. Item 4, with amount 0, does not appear among
        // its expected lines.
        const QList<QStringList> summary{{"1", "그  린  피", "150000"}, {"2", "카  트  피", "20000"},
                                         {"3", "골프라운지", "25000"}, {"4", "기타", "0"}};
        for (const QStringList &i : summary)
            m_db.insert("HA101MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", "105"}, {"LOCKER_SEQ", "1"},
                                    {"ITEM_SEQ", i[0]}, {"LOCKER_NO_PLUS", "105"},
                                    {"ITEM_NAME", i[1]}, {"ITEM_AMT", i[2]}});
        // Settlement of locker 105: 196200 (items 1 to 6 and 9) + 22000 (cart and its VAT) + 33000
        // (lounge) = 251200, which equals SALE_TOT_AMT and PAY_TOT_AMT.
        m_db.insert("HA070MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", "105"}, {"LOCKER_SEQ", "1"},
                                {"COME_NAME", "홍길동"}, {"SALE_QTY", "1"}, {"PAY_NO", "3"},
                                {"SALE_TOT_AMT", "251200"}, {"PAY_ENTR_AMT", "196200"},
                                {"PAY_CART_AMT", "22000"}, {"PAY_HUBL_AMT", "33000"},
                                {"PAY_TOT_AMT", "251200"}, {"PAY_YN", "Y"}, {"IO_GUBUN", "IC"},
                                {"COME_TIME", "0712"}});
        // Settlement payments of visit 105 and prepaid payments.
        m_db.insert("HA050MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", "105"}, {"LOCKER_SEQ", "1"},
                                {"SEQ_NO", "1"}, {"PAY_CODE", "110"}, {"PAY_AMT", "51200"}});
        // The two payments of locker 105 add up to 251200. The settlement receipt expects 51,200
        // as 현금 and 200,000 as 신용카드.
        m_db.insert("HA050MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", "105"}, {"LOCKER_SEQ", "1"},
                                {"SEQ_NO", "2"}, {"PAY_CODE", "120"}, {"PAY_AMT", "200000"}});
        // Prepaid payment 7 of 345000; the HA060MS rows below tie lockers 105 and 106 to PAY_NO 7.
        m_db.insert("HA040MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", "105"}, {"LOCKER_SEQ", "1"},
                                {"SEQ_NO", "1"}, {"PAY_CODE", "120"}, {"PAY_AMT", "345000"},
                                {"PAY_NO", "7"}});
        for (const char *locker : {"105", "106"})
            m_db.insert("HA060MS", {{"SALE_DATE", kDay}, {"LOCKER_NO", locker},
                                    {"LOCKER_SEQ", "1"}, {"PAY_NO", "7"}, {"PAY_YN", "Y"}});
        // Cash receipts of bill 1051: one issued to a four-character number, one cancellation.
        m_db.insert("IA035MS", {{"SALE_DATE", kDay}, {"UPJANG_CODE", "2001"}, {"POS_NO", "01"},
                                {"BILL_NO", "1051"}, {"PAY_SEQ", "1"}, {"SALE_YN", "Y"},
                                {"AGREE_YN", "Y"}, {"INDIVIDUAL_YN", "Y"}, {"CARD_NO", "5678"},
                                {"AGREE_AMT", "51200"}, {"AGREE_NO", "C0012345"}});
        // The second row has AGREE_YN N, a negative amount and INDIVIDUAL_YN N. cashReceipt
        // expects it printed as a cancellation titled 지출증빙 with an 11-character number masked
        // after 7 characters.
        m_db.insert("IA035MS", {{"SALE_DATE", kDay}, {"UPJANG_CODE", "2001"}, {"POS_NO", "01"},
                                {"BILL_NO", "1051"}, {"PAY_SEQ", "2"}, {"SALE_YN", "Y"},
                                {"AGREE_YN", "N"}, {"INDIVIDUAL_YN", "N"},
                                {"CARD_NO", "01098765432"}, {"AGREE_AMT", "-51200"},
                                {"AGREE_NO", "C0012346"}});
    }

    CommonTestDb m_db;
    // Holds the ini file and the print folder. It is removed together with the fixture unless
    // GOLF_KEEP_PRINTS is set.
    QTemporaryDir m_dir;
};

} // namespace fixture
