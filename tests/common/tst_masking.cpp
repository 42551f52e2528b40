/*
 * Checks how personal data is masked, in two data-driven tables sharing one database opened in
 * initTestCase and destroyed in cleanupTestCase. The first table runs the database function
 * FN_ZA010MS_04 on a stored value and compares the display form it returns. The second table calls
 * server::keepUnmasked with an incoming value and the stored one and expects the value that is
 * kept. It then feeds the database's own mask back in to tie the two rules together.
 */
#include "CommonTestDb.h"

#include "server/Masking.h"

#include <QtTest>

// The display form of personal data (FN_ZA010MS_04, the same on both backends) and the rule
// that a masked value sent back never replaces the stored one.

class TestMasking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void displayForm_data();
    void displayForm();
    void keepUnmasked_data();
    void keepUnmasked();

private:
    CommonTestDb m_db;
};

void TestMasking::initTestCase()
{
    COMMON_DB_INIT(m_db);
}

void TestMasking::cleanupTestCase()
{
    m_db.destroy();
}

void TestMasking::displayForm_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    // A resident number keeps its first seven characters and masks the last six: 8001011234567
    // shows as 8001011 followed by six asterisks.
    QTest::newRow("resident number") << "8001011234567" << "8001011******";
    // A card number keeps twelve of its sixteen digits; only the last four become asterisks.
    QTest::newRow("card number") << "1234567890123456" << "123456789012****";
    // In track text the card part loses its last four digits, and every character after '=' is
    // masked, seven to seven.
    QTest::newRow("track text") << "1234567890123456=2712101" << "123456789012****=*******";
    // Phone numbers, with or without dashes, addresses and names come back unchanged.
    QTest::newRow("mobile number") << "010-1234-5678" << "010-1234-5678";
    QTest::newRow("mobile digits") << "01012345678" << "01012345678";
    QTest::newRow("telephone") << "02-123-4567" << "02-123-4567";
    QTest::newRow("address") << "서울시 중구 세종대로 110" << "서울시 중구 세종대로 110";
    QTest::newRow("name") << "홍길동" << "홍길동";
}

void TestMasking::displayForm()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(m_db.db().scalar(QStringLiteral("SELECT FN_ZA010MS_04(:T)"), {{"T", stored}}),
             shown);
}

void TestMasking::keepUnmasked_data()
{
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("kept");

    // An incoming mask whose visible part matches the stored value means the field was left
    // untouched, so the stored value is kept.
    QTest::newRow("masked resident number comes back")
        << "8001011******" << "8001011234567" << "8001011234567";
    QTest::newRow("masked card number comes back")
        << "123456789012****" << "1234567890123456" << "1234567890123456";
    QTest::newRow("masked track text comes back")
        << "123456789012****=***" << "1234567890123456=271" << "1234567890123456=271";
    // Blanks around the incoming mask do not stop it from being recognised.
    QTest::newRow("masked form with blanks around") << " 8001011****** " << "8001011234567"
                                                    << "8001011234567";
    QTest::newRow("a new number replaces the old")
        << "9001012345678" << "8001011234567" << "9001012345678";
    QTest::newRow("the whole number unchanged") << "8001011234567" << "8001011234567"
                                                << "8001011234567";
    // The visible part 8001021 differs from the stored 8001011, so the mask is not this value's
    // and is kept as typed.
    QTest::newRow("mask of another number is not this one's")
        << "8001021******" << "8001011234567" << "8001021******";
    // A telephone is shown in full, so a different incoming number replaces the stored one.
    QTest::newRow("telephone shows in full") << "010-1234-5678" << "010-9999-0000"
                                             << "010-1234-5678";
    // An empty incoming value clears the field, and an empty stored value leaves nothing to
    // restore.
    QTest::newRow("cleared value") << "" << "8001011234567" << "";
    QTest::newRow("first value") << "8001011234567" << "" << "8001011234567";
}

void TestMasking::keepUnmasked()
{
    QFETCH(QString, incoming);
    QFETCH(QString, stored);
    QFETCH(QString, kept);
    QCOMPARE(server::keepUnmasked(incoming, stored), kept);
    // The stored value is never the mask itself.
    QVERIFY(server::keepUnmasked(
                m_db.db().scalar(QStringLiteral("SELECT FN_ZA010MS_04(:T)"), {{"T", stored}}),
                stored)
            == stored);
}

QTEST_MAIN(TestMasking)
#include "tst_masking.moc"
