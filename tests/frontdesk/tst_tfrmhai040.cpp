/*
 * Tests the locker post-pay form against a seeded test database. The data module is built once for
 * the whole run. Each test then resets the tables, reseeds them and opens a fresh form with the
 * work date already set. Tests drive the form only through its widgets and the search, save and
 * rowOfBill helpers, then check the grid and the stored rows. Message boxes are scripted: save()
 * queues a yes for the confirmation question. Tests count the recorded messages to tell a clean
 * save, which shows only the question, from a refused one, which adds an error.
 */
#include "core/Db.h"
#include "frontdesk/TfrmHAI040.h"
#include "framework/controls/CodeCombo.h"
#include "framework/controls/MaskEdit.h"
#include "framework/controls/NumEdit.h"
#include "framework/grid/RealGrid.h"
#include "shell/MessageBoxes.h"
#include "shell/TfrmZZD000.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The locker post-pay screen: the temporary and final locker lists, a bill moved from "999" to
// the open visit of a locker, the refusals of the server (nothing written, the message shown),
// the key fields of stored bills, empty rows dropped when left, and the row added after a save
// that leaves the list empty.

namespace {

// Sale date of every seeded row except the bill OLD, so a search by this work date never lists
// OLD.
const QString kDay = QStringLiteral("20261214");

// Builds the fixed save-failure text. refusals() calls it with an empty string and checks the
// shown message with startsWith, so the server's own wording can follow.
QString saveError(const QString &text)
{
    return QStringLiteral("자료를 저장하지 못했습니다.\r\r에러내용:\r") + text;
}

} // namespace

class TestTfrmHAI040 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void controls();
    void lockerKindLists_data();
    void lockerKindLists();
    void moveFromTemporaryLocker();
    void refusals_data();
    void refusals();
    void keyFieldsOnlyOnNewRows();
    void emptyRowDeletedOnLeaving();
    void newRowSaved();
    void saveLeavingEmptyListAddsRow();

private:
    void search(const QString &kind);
    void save();
    int rowOfBill(const QString &billNo) const;
    QStringList column(const QString &field) const;
    QString snapshot();

    // Created in initTestCase and reset in cleanupTestCase, so one data module serves every test;
    // m_form is created in init and deleted in cleanup for each test.
    std::unique_ptr<TfrmZZD000> m_dm;
    TfrmHAI040 *m_form = nullptr;
};

void TestTfrmHAI040::initTestCase()
{
    // Puts message boxes under the seam before any form can raise one; cleanupTestCase stops it
    // again.
    MessageSeam::script();
    // The setup connection only creates the schema and yields its target, then closes, so the data
    // module opens its own connection to the same database.
    db::Database setup(QStringLiteral("hai040_setup"));
    QString error;
    QVERIFY2(TestDb::openWithSchema(setup, &error), qPrintable(error));
    const db::ConnectTarget dbTarget = TestDb::targetOf(setup);
    setup.close();
    m_dm = std::make_unique<TfrmZZD000>(dbTarget);
    QVERIFY(m_dm->ok());
}

void TestTfrmHAI040::cleanupTestCase()
{
    m_dm.reset();
    MessageSeam::stop();
}

void TestTfrmHAI040::init()
{
    // Clearing all five tables before each test keeps results independent of what earlier tests
    // saved or deleted.
    db::Database &db = dbsDB();
    for (const char *table : {"HA030MS", "HA010MS", "HA090MS", "HA200MS", "JA010MS"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    db.exec(QStringLiteral("INSERT INTO JA010MS (UPJANG_CODE, UPJANG_NAME) VALUES "
                           "('2002', '골프라운지'), ('2003', '그늘집1T')"));
    // Locker 555 is left out on purpose, which gives the "unknown locker" refusal.
    for (const char *locker : {"101", "102", "103", "104"})
        db.exec(QStringLiteral("INSERT INTO HA200MS (LOCKER_NO, LOCKER_STAT, BU_GUBUN) "
                               "VALUES (:L, 'I', '0')"),
                {{QStringLiteral("L"), QLatin1String(locker)}});
    // 101-1 open, 102-1 paid, 103-1 in settlement, 104-1 paid and 104-2 open.
    db.exec(QStringLiteral("INSERT INTO HA010MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ, PAY_YN) VALUES "
                           "(:D, '101', 1, 'N'), (:D, '102', 1, 'Y'), (:D, '103', 1, 'N'), "
                           "(:D, '104', 1, 'Y'), (:D, '104', 2, 'N')"),
            {{QStringLiteral("D"), kDay}});
    // Per the comment above, this row puts visit 103-1 in settlement, which gives the "target in
    // settlement" refusal.
    db.exec(QStringLiteral("INSERT INTO HA090MS (SALE_DATE, LOCKER_NO, LOCKER_SEQ) "
                           "VALUES (:D, '103', 1)"),
            {{QStringLiteral("D"), kDay}});
    // T1 and T2 sit on the temporary locker 999 with save kind 02, F1 and F2 are already placed on
    // 101-1 and 102-1, and OLD is dated the day before kDay.
    db.exec(QStringLiteral(
                "INSERT INTO HA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, SALE_YN, SEQ_NO, "
                "UPJANG_NAME, SALE_AMT, SAVE_GUBUN, TEMP_LOCKER_NO, DECI_LOCKER_NO, "
                "DECI_LOCKER_SEQ) VALUES "
                "(:D, '2002', '01', 'T1', 'Y', '1', '골프라운지', 12000, '02', '999', NULL, NULL), "
                "(:D, '2003', '01', 'T2', 'Y', '1', '그늘집1T', 3000, '02', '999', NULL, NULL), "
                "(:D, '2002', '01', 'F1', 'Y', '1', '골프라운지', 5000, '01', '101', '101', 1), "
                "(:D, '2003', '01', 'F2', 'Y', '1', '그늘집1T', 8000, '01', '102', '102', 1), "
                "('20261213', '2002', '01', 'OLD', 'Y', '1', '골프라운지', 1000, '01', '999', "
                "NULL, NULL)"),
            {{QStringLiteral("D"), kDay}});

    // Drops the messages recorded so far, so counts in the test bodies cover only what the test
    // itself raises.
    MessageSeam::clear();
    m_form = new TfrmHAI040;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    // Set after the form is shown; every later search and new row uses this date.
    m_form->mdtWorkDate->setText(kDay);
}

void TestTfrmHAI040::cleanup()
{
    delete m_form;
    m_form = nullptr;
}

void TestTfrmHAI040::search(const QString &kind)
{
    // "1" selects the temporary list and "2" the final list, following the combo's value list
    // checked in controls().
    m_form->cboLockerGubun->setValue(kind);
    m_form->bbtSearch->click();
}

void TestTfrmHAI040::save()
{
    // Queues a yes for the question asked before saving; a successful save therefore records
    // exactly one message.
    MessageSeam::queueAnswer(true);
    m_form->bbtSave->click();
}

int TestTfrmHAI040::rowOfBill(const QString &billNo) const
{
    // Linear scan by bill number; returns -1 when the bill is not in the grid.
    for (int r = 0; r < m_form->rgrGrid->rowCount(); ++r) {
        if (m_form->rgrGrid->cell(r, QStringLiteral("BILL_NO")) == billNo)
            return r;
    }
    return -1;
}

QStringList TestTfrmHAI040::column(const QString &field) const
{
    QStringList out;
    for (int r = 0; r < m_form->rgrGrid->rowCount(); ++r)
        out << m_form->rgrGrid->cell(r, field);
    return out;
}

QString TestTfrmHAI040::snapshot()
{
    db::Query q(dbsDB());
    // Ordered by date and bill so two snapshots compare line by line; U_DATE is included so that
    // even a touched update stamp counts as a change.
    q.setSql(QStringLiteral("SELECT BILL_NO, SALE_YN, SEQ_NO, SALE_AMT, TEMP_LOCKER_NO, "
                            "DECI_LOCKER_NO, DECI_LOCKER_SEQ, U_DATE FROM HA030MS "
                            "ORDER BY SALE_DATE, BILL_NO"));
    q.open();
    QStringList rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.fieldCount(); ++i)
            row << q.value(i);
        // Fields are joined with '|' and rows with newlines, giving one string that QCOMPARE can
        // diff.
        rows << row.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

void TestTfrmHAI040::controls()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("락카후불 등록"));
    QCOMPARE(m_form->programId(), QStringLiteral("HAI040"));
    QCOMPARE(m_form->cboLockerGubun->displayList(),
             (QStringList{QStringLiteral("임시락카"), QStringLiteral("확정락카")}));
    QCOMPARE(m_form->cboLockerGubun->valueList(),
             (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The final list is the default kind when the form opens.
    QCOMPARE(m_form->cboLockerGubun->value(), QStringLiteral("2"));

    const QStringList titles{"영업장코드",     "영업장명",       "POS번호",      "영수증번호",
                             "판매여부",       "순번",           "금액",         "예약번호(객실)",
                             "관리번호(객실)", "일련번호(객실)", "저장구분",     "임시락카번호",
                             "확정락카번호",   "임시락카순번",   "확정락카순번"};
    // Looked up by object name, which also checks the grid is reachable under the name rgrGrid.
    TRealGrid *grid = m_form->findChild<TRealGrid *>(QStringLiteral("rgrGrid"));
    QVERIFY(grid);
    QStringList shown;
    // Only visible columns are read, in display order, so a hidden column does not disturb the
    // title list.
    for (int c : grid->visibleColumns())
        shown << grid->columnTitle(c);
    QCOMPARE(shown, titles);
    const TRealColumn &saleYn = grid->column(grid->columnIndex(QStringLiteral("SALE_YN")));
    QCOMPARE(saleYn.pickDisplay, (QStringList{QStringLiteral("정상"), QStringLiteral("Void")}));
    QCOMPARE(saleYn.pickValues, (QStringList{QStringLiteral("Y"), QStringLiteral("N")}));
    const TRealColumn &saveGubun = grid->column(grid->columnIndex(QStringLiteral("SAVE_GUBUN")));
    QCOMPARE(saveGubun.kind, TRealColumn::PickList);
    QVERIFY(saveGubun.pickValues.contains(QStringLiteral("02")));
    // Display and value lists run in parallel, so the display entry at the index of "02" is the
    // label for that code.
    QCOMPARE(saveGubun.pickDisplay.value(saveGubun.pickValues.indexOf(QStringLiteral("02"))),
             QStringLiteral("임시락카"));

    // Each entry field edits the column its hint names.
    const struct
    {
        const char *name;
        const char *hint;
    } fields[] = {{"edtUpjangCode", "영업장코드"}, {"edtUpjangName", "영업장명"},
                  {"edtPosNo", "POS번호"},         {"edtSeqNo", "순번"},
                  {"cboSaleYn", "판매여부"},       {"edtBillNo", "영수증번호"},
                  {"wneSaleAmt", "금액"},          {"wlbSaveGubun", "저장구분"},
                  {"edtTempLockerNo", "임시락카번호"}, {"edtDeciLockerNo", "확정락카번호"},
                  {"edtTempLockerSeq", "임시락카순번"}, {"edtDeciLockerSeq", "확정락카순번"}};
    // Each entry widget is found by object name, and its hint property must equal the title of the
    // column it edits.
    for (const auto &f : fields) {
        QWidget *w = m_form->findChild<QWidget *>(QLatin1String(f.name));
        QVERIFY2(w, f.name);
        QCOMPARE(w->property("hint").toString(), QString::fromUtf8(f.hint));
    }
    QCOMPARE(m_form->edtUpjangCode->maxLength(), 4);
    QCOMPARE(m_form->edtPosNo->maxLength(), 2);
    QCOMPARE(m_form->edtSeqNo->maxLength(), 4);
    QCOMPARE(m_form->edtBillNo->maxLength(), 10);
    QCOMPARE(m_form->edtDeciLockerNo->maxLength(), 3);
    QVERIFY(m_form->edtUpjangName->isReadOnly());
    QVERIFY(m_form->edtDeciLockerSeq->isReadOnly());
}

void TestTfrmHAI040::lockerKindLists_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("bills");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("temporary locker") << "1" << QStringList{"T1", "T2"}
                                      << QStringList{"골프라운지", "그늘집1T"};
    QTest::newRow("final locker") << "2" << QStringList{"F1", "F2"}
                                  << QStringList{"골프라운지", "그늘집1T"};
}

void TestTfrmHAI040::lockerKindLists()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, bills);
    QFETCH(QStringList, names);
    search(kind);
    // After a successful search the form has left search mode.
    QVERIFY(!m_form->isSearchMode());
    QCOMPARE(column(QStringLiteral("BILL_NO")), bills);
    QCOMPARE(column(QStringLiteral("UPJANG_NAME")), names);
    // The stored 'Y' reaches the screen through the pick list as 정상.
    QCOMPARE(m_form->rgrGrid->displayText(0, QStringLiteral("SALE_YN")), QStringLiteral("정상"));
    // The query binds the date and the temporary locker; nothing is pasted into its text.
    QVERIFY(!m_form->qryQuery.sql().contains(kDay));
    QVERIFY(!m_form->qryQuery.sql().contains(QStringLiteral("'999'")));
}

void TestTfrmHAI040::moveFromTemporaryLocker()
{
    search(QStringLiteral("1"));
    // Selecting a row loads its values into the entry fields, which the next two checks read.
    m_form->rgrGrid->setCurrentRow(rowOfBill(QStringLiteral("T1")));
    QCOMPARE(m_form->edtBillNo->text(), QStringLiteral("T1"));
    QCOMPARE(m_form->wlbSaveGubun->text(), QStringLiteral("임시락카"));
    // Visit 104-1 is paid and 104-2 is open, so the move should attach the bill to sequence 2.
    m_form->edtDeciLockerNo->setText(QStringLiteral("104"));
    save();
    QCOMPARE(MessageSeam::shown().size(), 1);   // the question only
    // Reads the stored locker and sequence back as one string, for example 104 and 2 give "104-2".
    QCOMPARE(dbsDB().scalar(QStringLiteral("SELECT DECI_LOCKER_NO || '-' || DECI_LOCKER_SEQ "
                                           "FROM HA030MS WHERE BILL_NO = 'T1'")),
             QStringLiteral("104-2"));
    QCOMPARE(m_form->statusMessage(), QStringLiteral("자료를 저장했습니다."));
    // Still on the temporary locker, now with its paying visit shown.
    const int row = rowOfBill(QStringLiteral("T1"));
    QVERIFY(row >= 0);
    // The grid shows the sequence the save assigned, which confirms the list was reloaded.
    QCOMPARE(m_form->rgrGrid->cell(row, QStringLiteral("DECI_LOCKER_SEQ")), QStringLiteral("2"));
}

void TestTfrmHAI040::refusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("locker");
    QTest::addColumn<QString>("message");
    // Locker 102's only visit, 102-1, is paid, so there is no open visit to move onto.
    QTest::newRow("target visit paid") << "1" << "T1" << "102"
                                       << "102번 락카의 내장객은 이미 정산이 끝났습니다.";
    QTest::newRow("target in settlement") << "1" << "T1" << "103" << "103번 락카(순번 1)는 현재 정산중";
    // No HA200MS row exists for 555.
    QTest::newRow("unknown locker") << "1" << "T2" << "555" << "555번은 등록되지 않은 락카번호";
    // F2 is stored on the paid visit 102-1, so moving it away is refused and the message names the
    // source locker 102, not the typed 101.
    QTest::newRow("source visit paid") << "2" << "F2" << "101"
                                       << "102번 락카(순번 1)는 이미 정산이 끝난 내장객";
}

void TestTfrmHAI040::refusals()
{
    QFETCH(QString, kind);
    QFETCH(QString, bill);
    QFETCH(QString, locker);
    QFETCH(QString, message);
    // Taken before any change, so the final compare proves nothing at all was written.
    const QString before = snapshot();
    search(kind);
    // A good move first: the whole save rolls back with the refused one.
    const QString other = kind == QLatin1String("1") ? (bill == QLatin1String("T1") ? "T2" : "T1")
                                                     : "F1";
    m_form->rgrGrid->setCurrentRow(rowOfBill(other));
    m_form->edtDeciLockerNo->setText(QStringLiteral("101"));
    m_form->rgrGrid->setCurrentRow(rowOfBill(bill));
    m_form->edtDeciLockerNo->setText(locker);
    save();
    const auto shown = MessageSeam::shown();
    // Exactly two messages: the confirmation question, then the error.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(1).kind, QStringLiteral("error"));
    QVERIFY2(shown.at(1).message.startsWith(saveError(QString())), qPrintable(shown.at(1).message));
    QVERIFY2(shown.at(1).message.contains(message), qPrintable(shown.at(1).message));
    QCOMPARE(snapshot(), before);
    // The failed save must not leave a transaction open on the shared connection.
    QVERIFY(!dbsDB().inTransaction());
}

void TestTfrmHAI040::keyFieldsOnlyOnNewRows()
{
    search(QStringLiteral("2"));
    QWidget *const keys[] = {m_form->edtUpjangCode, m_form->edtPosNo, m_form->edtBillNo,
                             m_form->edtSeqNo};
    for (QWidget *w : keys)
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(m_form->edtDeciLockerNo->isEnabled());
    // The grid itself cannot be edited; rows change only through the entry fields.
    QVERIFY(m_form->rgrGrid->isReadOnly());
    // Moving between stored rows keeps the key fields locked.
    m_form->rgrGrid->setCurrentRow(1);
    for (QWidget *w : keys)
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));

    // Add appends one row after the two stored ones and opens the key fields for it.
    m_form->bbtAdd->click();
    QCOMPARE(m_form->rgrGrid->rowCount(), 3);
    for (QWidget *w : keys)
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    // Entering a known business code fills the read-only name field from JA010MS.
    m_form->edtUpjangCode->setText(QStringLiteral("2003"));
    QCOMPARE(m_form->edtUpjangName->text(), QStringLiteral("그늘집1T"));
    // Back on a stored row the key is locked again; on the new row it is open again.
    m_form->rgrGrid->setCurrentRow(0);
    for (QWidget *w : keys)
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    m_form->rgrGrid->setCurrentRow(2);
    for (QWidget *w : keys)
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
}

void TestTfrmHAI040::emptyRowDeletedOnLeaving()
{
    search(QStringLiteral("1"));
    QCOMPARE(m_form->rgrGrid->rowCount(), 2);
    m_form->bbtAdd->click();
    QCOMPARE(m_form->rgrGrid->rowCount(), 3);
    // The added row becomes current at the end of the list.
    QCOMPARE(m_form->rgrGrid->currentRow(), 2);
    // Add on an empty row does nothing.
    m_form->bbtAdd->click();
    QCOMPARE(m_form->rgrGrid->rowCount(), 3);
    // Typed and cleared again: still empty, removed on leaving.
    m_form->edtBillNo->setText(QStringLiteral("X"));
    m_form->edtBillNo->clear();
    // Leaving the still-empty row removes it, and the target row keeps its number because the
    // removed row was after it.
    m_form->rgrGrid->setCurrentRow(0);
    QCOMPARE(m_form->rgrGrid->rowCount(), 2);
    QCOMPARE(m_form->rgrGrid->currentRow(), 0);
    QCOMPARE(m_form->edtBillNo->text(), QStringLiteral("T1"));

    // An empty row in the middle: the row after it becomes current under its new number.
    m_form->rgrGrid->setCurrentRow(0);
    // Inserts an empty row at position 1, which pushes T2 down to row 2.
    m_form->rgrGrid->enterNewRow(1);
    QCOMPARE(m_form->rgrGrid->rowCount(), 3);
    m_form->rgrGrid->setCurrentRow(2);
    // Leaving the empty middle row removes it, so the target T2 moves from row 2 back to row 1 and
    // stays current.
    QCOMPARE(m_form->rgrGrid->rowCount(), 2);
    QCOMPARE(m_form->rgrGrid->currentRow(), 1);
    QCOMPARE(m_form->edtBillNo->text(), QStringLiteral("T2"));
    // A row added and then removed empty leaves no pending change.
    QVERIFY(m_form->changeList().isEmpty());
}

void TestTfrmHAI040::newRowSaved()
{
    search(QStringLiteral("2"));
    m_form->bbtAdd->click();
    m_form->edtUpjangCode->setText(QStringLiteral("2002"));
    m_form->edtPosNo->setText(QStringLiteral("03"));
    m_form->edtBillNo->setText(QStringLiteral("N1"));
    m_form->edtSeqNo->setText(QStringLiteral("1"));
    m_form->wneSaleAmt->setValue(4500);
    m_form->edtTempLockerNo->setText(QStringLiteral("104"));
    // Locker 104's open visit is sequence 2, which the stored row is expected to carry.
    m_form->edtDeciLockerNo->setText(QStringLiteral("104"));
    // An empty row left after it is not saved.
    m_form->bbtAdd->click();
    // Two stored rows, the filled new row and the trailing empty row.
    QCOMPARE(m_form->rgrGrid->rowCount(), 4);
    save();
    // Only the confirmation question was shown, so the save raised no error.
    QCOMPARE(MessageSeam::shown().size(), 1);
    db::Query q(dbsDB());
    q.setSql(QStringLiteral("SELECT SALE_DATE, UPJANG_NAME, SALE_YN, SALE_AMT, DECI_LOCKER_SEQ "
                            "FROM HA030MS WHERE BILL_NO = 'N1'"));
    q.open();
    QVERIFY(q.next());
    // The sale date comes from the work date, the name from JA010MS for code 2002, and SALE_YN is
    // stored as 'Y' though no field set it.
    QCOMPARE(q.value(0), kDay);
    QCOMPARE(q.value(1), QStringLiteral("골프라운지"));
    QCOMPARE(q.value(2), QStringLiteral("Y"));
    QCOMPARE(q.value(3), QStringLiteral("4500"));
    QCOMPARE(q.value(4), QStringLiteral("2"));
    QVERIFY(!q.next());
    q.close();
    // After the save the grid holds the new row among the stored ones, and the trailing empty row
    // is gone.
    QCOMPARE(column(QStringLiteral("BILL_NO")),
             (QStringList{QStringLiteral("F1"), QStringLiteral("N1"), QStringLiteral("F2")}));
}

void TestTfrmHAI040::saveLeavingEmptyListAddsRow()
{
    search(QStringLiteral("1"));
    // Each delete asks a question answered yes; two deletes remove T1 and then T2.
    for (int i = 0; i < 2; ++i) {
        MessageSeam::queueAnswer(true);
        m_form->bbtDelete->click();
    }
    QCOMPARE(m_form->rgrGrid->rowCount(), 0);
    save();
    // Both temporary bills of kDay are gone from the table; OLD is dated the day before and is not
    // counted.
    QCOMPARE(dbsDB().scalar(QStringLiteral("SELECT COUNT(*) FROM HA030MS WHERE SALE_DATE = :D "
                                           "AND TEMP_LOCKER_NO = '999'"),
                            {{QStringLiteral("D"), kDay}}),
             QStringLiteral("0"));
    // A save that leaves the list empty adds one empty current row with its key fields open, ready
    // for entry.
    QCOMPARE(m_form->rgrGrid->rowCount(), 1);
    QVERIFY(m_form->rgrGrid->isRowEmpty(0));
    QCOMPARE(m_form->rgrGrid->currentRow(), 0);
    QVERIFY(m_form->edtUpjangCode->isEnabled());
    // Saving again with only the empty row sends nothing and keeps one empty row.
    MessageSeam::clear();
    save();
    // Only the confirmation question appears and the single empty row is kept.
    QCOMPARE(MessageSeam::shown().size(), 1);
    QCOMPARE(m_form->rgrGrid->rowCount(), 1);
}

// Creates the application and runs every private slot of the test class in declaration order.
QTEST_MAIN(TestTfrmHAI040)
#include "tst_tfrmhai040.moc"
