#include "core/Procedures.h"
#include "core/Utils.h"
#include "server/CashReceipts.h"
#include "server/Functions.h"
#include "server/Masking.h"
#include "server/Numbers.h"
#include "server/Settings.h"

#include <QLocale>

// The cash receipts of a bill (IA035MS) and the prepaid-card amounts recorded with them.
//
// A cash-receipt row records what the network has already done, so both writes run on the
// autonomous connection and commit at once. The ledger of a bill stays consistent around them:
// - An issue (AAGREE_YN "Y") is stored with a positive amount under the next payment sequence
//   of its bill. It may not go above what the bill may still issue by the one rule of
//   CashReceipts.h, from what is committed only: the payment dialog opens the receipt after its
//   save has committed, so nothing a screen says counts. An issue for a payment by one of the
//   club's prepaid cards that no tender line carries ("추가선불카드") sends the card and its
//   amount with the row (ASUNBUL_AMT, ASUNBUL_CARDNO): the amount is recorded (PREPAID_TOPUP)
//   in the same transaction as the receipt, and counts for it as the rule says, so a refused
//   receipt records nothing. Two cashiers issuing for one bill at once never issue one payment
//   twice: the second write is refused and its screen cancels that receipt at the network again.
// - A cancellation (AAGREE_YN "N") is stored with a negative amount, so the issued sum of a
//   bill (SALE_YN "Y") nets to what still stands; one above that sum is refused.
// - The same row sent again (same bill, approval number, date and kind) returns the payment
//   sequence it already has and writes nothing: a screen that retries after a lost answer
//   must not record one receipt twice.
// The rows of one bill are serialized: on PostgreSQL by a transaction-scoped advisory lock on
// the bill, taken before anything is read; on SQLite by the single writer.
//
//   PR_DZM000_20  one issue or cancellation row; APAY_SEQ, refusals in AERROR_MSG
//   PR_HZH180_01  one prepaid-card amount recorded for a visit (PREPAID_TOPUP), the card number
//                 stored masked; refusals raise the database error
//   PR_HZH180_02  (read only) the bill's issuable and issued amounts and the two club settings
//                 the cash-receipt dialog needs

namespace server {

namespace {

using Params = QHash<QString, QString>;

const QString kCashPayCode = QStringLiteral("110");
const QString kPrepaidCardPayCode = QStringLiteral("170");   // "110" lines after the closing's update
const QString kPrefixKey = QStringLiteral("SUNBUL_CARD_PREFIX");     // club settings
const QString kIdentKey = QStringLiteral("CASH_RECEIPT_IDENT_NO");

bool allDigits(const QString &text, int length)
{
    if (text.size() != length)
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

struct BillKey
{
    QString saleDate;
    QString upjangCode;
    QString posNo;
    QString billNo;

    Params params() const
    {
        return {{QStringLiteral("SALE_DATE"), saleDate},
                {QStringLiteral("UPJANG_CODE"), upjangCode},
                {QStringLiteral("POS_NO"), posNo},
                {QStringLiteral("BILL_NO"), billNo}};
    }
};

const QString kBillWhere = QStringLiteral("SALE_DATE = :SALE_DATE AND UPJANG_CODE = :UPJANG_CODE "
                                          "AND POS_NO = :POS_NO AND BILL_NO = :BILL_NO");

void lockBill(db::Database &db, const BillKey &bill)
{
    db.requireTransaction(QStringLiteral("현금영수증 발행내역 잠금"));
    if (!db.dialect().isPostgres())
        return;
    db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:LOCK_KEY))"),
              {{QStringLiteral("LOCK_KEY"),
                QStringLiteral("IA035MS|%1|%2|%3|%4")
                    .arg(bill.saleDate, bill.upjangCode, bill.posNo, bill.billNo)}});
}

// The net issued sum of the bill: issues less cancellations (may be below 0 in rows written
// by hand; callers floor it).
qint64 issuedSum(db::Database &db, const BillKey &bill)
{
    return TextToInt64(db.scalar(QStringLiteral("SELECT COALESCE(SUM(AGREE_AMT), 0) FROM IA035MS "
                                                "WHERE ")
                                     + kBillWhere + QStringLiteral(" AND SALE_YN = 'Y'"),
                                 bill.params()));
}

// Whether a tender line (its REMARKS) was paid by one of the club's prepaid cards; never with
// no prefix set.
QString byPrepaidCard(const QString &prefix)
{
    if (prefix.isEmpty())
        return QStringLiteral("1 = 0");
    return QStringLiteral("SUBSTR(COALESCE(REMARKS, ''), 1, %1) = :PREFIX").arg(prefix.size());
}

// A top-up row of a visit: the card number stored in its masked form only.
void insertTopUp(db::ProcCall &call, const QString &date, const QString &locker, qint64 seq,
                 qint64 amount, const QString &cardNo)
{
    db::Database &db = call.db();
    const QString seqText = QString::number(seq);
    const qint64 no = drawNextIn(db, QStringLiteral("PREPAID_TOPUP"), QStringLiteral("SEQ_NO"),
                                 {{QStringLiteral("SALE_DATE"), date},
                                  {QStringLiteral("LOCKER_NO"), locker},
                                  {QStringLiteral("LOCKER_SEQ"), seqText}});
    db.exec(QStringLiteral("INSERT INTO PREPAID_TOPUP (SALE_DATE, LOCKER_NO, LOCKER_SEQ, "
                           "SEQ_NO, BILL_NO, SUNBUL_AMT, SUNBUL_CARDNO, U_EMP_NO, U_IP, "
                           "U_DATE) VALUES (:SALE_DATE, :LOCKER_NO, :LOCKER_SEQ, :SEQ_NO, "
                           ":BILL_NO, :SUNBUL_AMT, :SUNBUL_CARDNO, :U_EMP_NO, :U_IP, %1)")
                .arg(db.dialect().nowText()),
            {{QStringLiteral("SALE_DATE"), date},
             {QStringLiteral("LOCKER_NO"), locker},
             {QStringLiteral("LOCKER_SEQ"), seqText},
             {QStringLiteral("SEQ_NO"), QString::number(no)},
             {QStringLiteral("BILL_NO"), locker + seqText},
             {QStringLiteral("SUNBUL_AMT"), QString::number(amount)},
             {QStringLiteral("SUNBUL_CARDNO"), maskPersonalText(cardNo)},
             {QStringLiteral("U_EMP_NO"), call.empNo()},
             {QStringLiteral("U_IP"), call.ip()}});
}

// The payment sequence of the row already stored for this approval.
QString storedPaySeq(db::Database &db, const BillKey &bill, const QString &agreeNo,
                     const QString &agreeDate, const QString &agreeYn)
{
    Params params = bill.params();
    params.insert(QStringLiteral("AGREE_NO"), agreeNo);
    params.insert(QStringLiteral("AGREE_DATE"), agreeDate);
    params.insert(QStringLiteral("AGREE_YN"), agreeYn);
    return db.scalar(QStringLiteral("SELECT MIN(PAY_SEQ) FROM IA035MS WHERE ") + kBillWhere
                         + QStringLiteral(" AND AGREE_NO = :AGREE_NO AND AGREE_YN = :AGREE_YN "
                                          "AND COALESCE(AGREE_DATE, '') = "
                                          "COALESCE(:AGREE_DATE, '')"),
                     params)
        .trimmed();
}

// A cancellation is sent with what the history list showed (FN_ZA010MS_04): it carries the
// stored number of the bill's issue that the text stands for.
QString storedIdentNo(db::Database &db, const BillKey &bill, const QString &incoming)
{
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT CARD_NO FROM IA035MS WHERE ") + kBillWhere
             + QStringLiteral(" AND AGREE_YN = 'Y' ORDER BY PAY_SEQ"));
    const Params params = bill.params();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    while (q.next()) {
        const QString stored = q.value(0);
        if (isMaskedFormOf(incoming, stored))
            return stored;
    }
    return incoming;
}

QString won(qint64 amount)
{
    return QLocale(QLocale::English).toString(amount);
}

void registerCashReceiptRow(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_DZM000_20"), db::ProcKind::Autonomous);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam upjang = p.in("AUPJANG_CODE");
    const db::InParam posNo = p.in("APOS_NO");
    const db::InParam billNo = p.in("ABILL_NO");
    const db::InParam saleYn = p.in("ASALE_YN");
    const db::InParam agreeYn = p.in("AAGREE_YN");
    const db::InParam individual = p.in("AINDIVIDUAL_YN");
    const db::InParam cardNo = p.in("ACARD_NO");
    const db::InParam trackTwo = p.in("ATRACK_TWO");
    const db::InParam agreeAmt = p.in("AAGREE_AMT");
    const db::InParam agreeNo = p.in("AAGREE_NO");
    const db::InParam agreeDate = p.in("AAGREE_DATE");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    // The visit of the bill, and a payment by one of the club's prepaid cards that no tender
    // line carries, recorded with this issue (both empty otherwise).
    const db::InParam lockerNo = p.in("ALOCKER_NO");
    const db::InParam lockerSeq = p.in("ALOCKER_SEQ");
    const db::InParam sunbulAmt = p.in("ASUNBUL_AMT");
    const db::InParam sunbulCardNo = p.in("ASUNBUL_CARDNO");
    const db::OutParam paySeq = p.out("APAY_SEQ");
    p.out("AERROR_MSG");
    registry.add(p, [=](db::ProcCall &call) {
        const QString kind = call.text(agreeYn).trimmed();
        if (kind != QLatin1String("Y") && kind != QLatin1String("N"))
            return call.refuse(QStringLiteral("PR_DZM000_20: 승인구분(%1)이 올바르지 않습니다. "
                                              "'Y'(승인) 또는 'N'(취소)만 가능합니다.")
                                   .arg(kind));
        const bool cancellation = kind == QLatin1String("N");
        const QString date = call.date(saleDate);
        for (const db::InParam &required : {upjang, posNo, billNo, agreeNo}) {
            if (call.text(required).trimmed().isEmpty())
                return call.refuse(
                    QStringLiteral("PR_DZM000_20: %1을(를) 먼저 입력하십시오.").arg(required.name));
        }
        const qint64 amount = qAbs(call.number(agreeAmt));
        if (amount == 0)
            return call.refuse(cancellation ? QStringLiteral("영수증 취소 발행 금액을 입력해주세요!")
                                            : QStringLiteral("영수증 발행 금액을 입력해주세요!"));
        const qint64 sunbul = call.number(sunbulAmt);
        const QString sunbulCard = call.text(sunbulCardNo).trimmed();
        if (sunbul < 0 || (sunbul > 0 && cancellation))
            return call.refuse(QStringLiteral("PR_DZM000_20: 선불카드 금액(%1)은 발행에만 0보다 "
                                              "크게 보낼 수 있습니다.")
                                   .arg(sunbul));
        if (sunbul > 0 && !allDigits(sunbulCard, 16))
            return call.refuse(
                QStringLiteral("선불카드가 올바르게 입력되지 않았습니다. 확인바랍니다.!"));

        const BillKey bill{date, call.text(upjang).trimmed(), call.text(posNo).trimmed(),
                           call.text(billNo).trimmed()};
        const QString agree = call.text(agreeNo).trimmed();
        const QString agreeDay = call.text(agreeDate).trimmed();
        db::Database &db = call.db();
        lockBill(db, bill);

        const QString existing = storedPaySeq(db, bill, agree, agreeDay, kind);
        if (!existing.isEmpty()) {
            call.set(paySeq, existing);
            return;
        }

        QString identNo = call.text(cardNo).trimmed();
        if (cancellation) {
            const qint64 issued = qMax<qint64>(0, issuedSum(db, bill));
            if (amount > issued)
                return call.refuse(QStringLiteral("기 발행 영수증 금액보다 많은 금액을 취소할수 "
                                                  "없습니다!\r(발행금액 %1원, 취소금액 %2원)")
                                       .arg(won(issued), won(amount)));
            identNo = storedIdentNo(db, bill, identNo);
        } else {
            const QString locker = call.text(lockerNo).trimmed();
            const QString seq = call.text(lockerSeq).trimmed();
            if (locker.isEmpty() || call.number(lockerSeq) <= 0)
                return call.refuse(QStringLiteral("PR_DZM000_20: 락카번호와 락카순번이 없어 발행가능 "
                                                  "금액을 확인할 수 없습니다."));
            if (locker + QString::number(call.number(lockerSeq)) != bill.billNo)
                return call.refuse(QStringLiteral("PR_DZM000_20: 영수증번호 %1은(는) 락카 %2-%3의 "
                                                  "것이 아닙니다.")
                                       .arg(bill.billNo, locker, seq));
            CashReceiptLimit limit = cashReceiptLimit(db, bill.saleDate, bill.upjangCode,
                                                      bill.posNo, bill.billNo);
            limit.prepaidCard += sunbul;
            const qint64 issuable = limit.issuable();
            if (amount > issuable)
                return call.refuse(QStringLiteral("현금 영수증 발행가능한 금액보다 많은 금액을 "
                                                  "입력하였습니다!\r(발행가능금액 %1원, 발행금액 "
                                                  "%2원)")
                                       .arg(won(issuable), won(amount)));
            if (sunbul > 0)
                insertTopUp(call, bill.saleDate, locker, call.number(lockerSeq), sunbul,
                            sunbulCard);
        }

        const qint64 seq = drawNextIn(db, QStringLiteral("IA035MS"), QStringLiteral("PAY_SEQ"),
                                      {{QStringLiteral("SALE_DATE"), bill.saleDate},
                                       {QStringLiteral("UPJANG_CODE"), bill.upjangCode},
                                       {QStringLiteral("POS_NO"), bill.posNo},
                                       {QStringLiteral("BILL_NO"), bill.billNo}});
        db::Query q(db);
        q.setSql(QStringLiteral("INSERT INTO IA035MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, "
                                "PAY_SEQ, SALE_YN, AGREE_YN, INDIVIDUAL_YN, CARD_NO, AGREE_AMT, "
                                "AGREE_NO, AGREE_DATE, TRACK_TWO, U_EMP_NO, U_IP, U_DATE) VALUES "
                                "(:SALE_DATE, :UPJANG_CODE, :POS_NO, :BILL_NO, :PAY_SEQ, "
                                ":SALE_YN, :AGREE_YN, :INDIVIDUAL_YN, :CARD_NO, :AGREE_AMT, "
                                ":AGREE_NO, :AGREE_DATE, :TRACK_TWO, :U_EMP_NO, :U_IP, %1)")
                     .arg(db.dialect().nowText()));
        const QString sale = call.text(saleYn).trimmed();
        q.bind(QStringLiteral("SALE_DATE"), bill.saleDate)
            .bind(QStringLiteral("UPJANG_CODE"), bill.upjangCode)
            .bind(QStringLiteral("POS_NO"), bill.posNo)
            .bind(QStringLiteral("BILL_NO"), bill.billNo)
            .bind(QStringLiteral("PAY_SEQ"), seq)
            .bind(QStringLiteral("SALE_YN"), sale.isEmpty() ? QStringLiteral("Y") : sale)
            .bind(QStringLiteral("AGREE_YN"), kind)
            .bind(QStringLiteral("INDIVIDUAL_YN"), call.text(individual).trimmed())
            .bind(QStringLiteral("CARD_NO"), identNo)
            .bind(QStringLiteral("AGREE_AMT"), cancellation ? -amount : amount)
            .bind(QStringLiteral("AGREE_NO"), agree)
            .bind(QStringLiteral("AGREE_DATE"), agreeDay)
            .bind(QStringLiteral("TRACK_TWO"), call.text(trackTwo))
            .bind(QStringLiteral("U_EMP_NO"), call.empNo())
            .bind(QStringLiteral("U_IP"), call.ip());
        q.exec();
        call.set(paySeq, seq);
    });
}

void registerTopUp(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HZH180_01"), db::ProcKind::Autonomous);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam lockerNo = p.in("ALOCKER_NO");
    const db::InParam lockerSeq = p.in("ALOCKER_SEQ");
    const db::InParam amount = p.in("ASUNBUL_AMT");
    const db::InParam cardNo = p.in("ASUNBUL_CARDNO");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    registry.add(p, [=](db::ProcCall &call) {
        const QString date = call.date(saleDate);
        const QString locker = call.text(lockerNo).trimmed();
        const qint64 seq = call.number(lockerSeq);
        if (locker.isEmpty() || seq <= 0)
            return call.refuse(QStringLiteral("선불카드 충전을 기록할 락카번호와 순번이 없습니다."));
        const qint64 value = call.number(amount);
        if (value <= 0)
            return call.refuse(QStringLiteral("선불카드 금액을 입력해주세요!"));
        const QString number = call.text(cardNo).trimmed();
        if (!allDigits(number, 16))
            return call.refuse(
                QStringLiteral("선불카드가 올바르게 입력되지 않았습니다. 확인바랍니다.!"));
        insertTopUp(call, date, locker, seq, value, number);
    });
}

void registerFigures(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HZH180_02"), db::ProcKind::ReadOnly);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam upjang = p.in("AUPJANG_CODE");
    const db::InParam posNo = p.in("APOS_NO");
    const db::InParam billNo = p.in("ABILL_NO");
    // The visit the key is of (the figures are the key's).
    p.in("ALOCKER_NO");
    p.in("ALOCKER_SEQ");
    const db::OutParam issuable = p.out("AISSUABLE_AMT");
    const db::OutParam issued = p.out("AISSUED_AMT");
    const db::OutParam identNo = p.out("AIDENT_NO");
    const db::OutParam prefix = p.out("ASUNBUL_PREFIX");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const BillKey bill{call.date(saleDate), call.text(upjang).trimmed(),
                           call.text(posNo).trimmed(), call.text(billNo).trimmed()};
        const CashReceiptLimit limit =
            cashReceiptLimit(db, bill.saleDate, bill.upjangCode, bill.posNo, bill.billNo);
        call.set(issuable, limit.issuable());
        call.set(issued, limit.issued());
        call.set(identNo, settingText(db, kIdentKey));
        call.set(prefix, settingText(db, kPrefixKey));
    });
}

} // namespace

CashReceiptLimit cashReceiptLimit(db::Database &db, const QString &saleDate,
                                  const QString &upjangCode, const QString &posNo,
                                  const QString &billNo)
{
    const BillKey bill{saleDate, upjangCode, posNo, billNo};
    const QString prefix = settingText(db, kPrefixKey);
    const QString ofKey = QStringLiteral("SALE_DATE = :SALE_DATE "
                                         "AND LOCKER_NO || CAST(LOCKER_SEQ AS TEXT) = :BILL_NO");
    const QString card = byPrepaidCard(prefix);
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN PAY_CODE = :CASH AND NOT (%1) "
                            "THEN PAY_AMT ELSE 0 END), 0), "
                            "COALESCE(SUM(CASE WHEN PAY_CODE IN (:CASH, :RECODED) AND %1 "
                            "THEN PAY_AMT ELSE 0 END), 0) FROM ("
                            "SELECT PAY_CODE, PAY_AMT, REMARKS FROM HA040MS WHERE %2 "
                            "UNION ALL SELECT PAY_CODE, PAY_AMT, REMARKS FROM HA050MS WHERE %2) T")
                 .arg(card, ofKey));
    q.bind(QStringLiteral("SALE_DATE"), saleDate)
        .bind(QStringLiteral("BILL_NO"), billNo)
        .bind(QStringLiteral("CASH"), kCashPayCode)
        .bind(QStringLiteral("RECODED"), kPrepaidCardPayCode);
    if (!prefix.isEmpty())
        q.bind(QStringLiteral("PREFIX"), prefix);
    q.open();
    CashReceiptLimit limit;
    if (q.next()) {
        limit.cash = TextToInt64(q.value(0));
        limit.prepaidCard = TextToInt64(q.value(1));
    }
    limit.prepaidCard += TextToInt64(
        db.scalar(QStringLiteral("SELECT COALESCE(SUM(SUNBUL_AMT), 0) FROM PREPAID_TOPUP "
                                 "WHERE SALE_DATE = :SALE_DATE AND BILL_NO = :BILL_NO"),
                  {{QStringLiteral("SALE_DATE"), saleDate},
                   {QStringLiteral("BILL_NO"), billNo}}));
    limit.issuedNet = issuedSum(db, bill);
    return limit;
}

void registerCashReceiptProcedures(db::ProcRegistry &registry)
{
    registerCashReceiptRow(registry);
    registerTopUp(registry);
    registerFigures(registry);
}

} // namespace server
