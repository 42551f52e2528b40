#include "core/Procedures.h"
#include "core/Utils.h"
#include "server/Functions.h"
#include "server/Masking.h"
#include "server/Numbers.h"
#include "server/Settings.h"

#include <QLocale>

// The cash receipts of a bill (IA035MS) and the prepaid-card top-ups sold with them.
//
// A cash-receipt row records what the network has already done, so both writes run on the
// autonomous connection and commit at once. The ledger of a bill stays consistent around them:
// - An issue (AAGREE_YN "Y") is stored with a positive amount under the next payment sequence
//   of its bill. It may not go above what the bill still has to give: the visit's cash (pay
//   code "110" of HA040MS and HA050MS, less the cash lines paid by the club's prepaid cards)
//   less what is already issued, plus AEXTRA_AMT, the cash the screen vouches for beyond the
//   recorded one (the payment being taken right now, or 90% of a prepaid-card amount). So two
//   cashiers issuing for one bill at once never issue one payment twice: the second write is
//   refused and its screen cancels that receipt at the network again.
// - A cancellation (AAGREE_YN "N") is stored with a negative amount, so the issued sum of a
//   bill (SALE_YN "Y") nets to what still stands; one above that sum is refused.
// - The same row sent again (same bill, approval number, date and kind) returns the payment
//   sequence it already has and writes nothing: a screen that retries after a lost answer
//   must not record one receipt twice.
// The rows of one bill are serialized: on PostgreSQL by a transaction-scoped advisory lock on
// the bill, taken before anything is read; on SQLite by the single writer.
//
//   PR_DZM000_20  one issue or cancellation row; APAY_SEQ, refusals in AERROR_MSG
//   PR_HZH180_01  one prepaid-card top-up (PREPAID_TOPUP), the card number stored masked;
//                 refusals raise the database error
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

// The visit's cash that can carry a cash receipt: cash payments of the prepaid and the
// settlement lines, less the settlement's cash lines paid by the club's prepaid cards. The daily
// closing's payment-code update (PR_HBI010_03) recodes the cash lines paid by prepaid cards to
// "170": a prepaid line so recoded still counts as before, and a recoded settlement line has
// already left the settlement's cash, so the amount is the same before and after the update.
qint64 visitCash(db::Database &db, const QString &saleDate, const QString &lockerNo,
                 const QString &lockerSeq, const QString &prefix)
{
    const QString visit = QStringLiteral("SALE_DATE = :SALE_DATE AND LOCKER_NO = :LOCKER_NO "
                                         "AND LOCKER_SEQ = :LOCKER_SEQ");
    const QString byPrepaidCard = QStringLiteral("SUBSTR(COALESCE(REMARKS, ''), 1, 6) = :PREFIX");
    return TextToInt64(db.scalar(
        QStringLiteral("SELECT (SELECT COALESCE(SUM(PAY_AMT), 0) FROM HA040MS WHERE %1 "
                       "AND (PAY_CODE = :PAY_CODE OR (PAY_CODE = :RECODED AND %2))) "
                       "+ (SELECT COALESCE(SUM(PAY_AMT), 0) FROM HA050MS WHERE %1 "
                       "AND PAY_CODE = :PAY_CODE) "
                       "- (SELECT COALESCE(SUM(PAY_AMT), 0) FROM HA050MS WHERE %1 "
                       "AND PAY_CODE = :PAY_CODE AND %2)")
            .arg(visit, byPrepaidCard),
        {{QStringLiteral("SALE_DATE"), saleDate},
         {QStringLiteral("LOCKER_NO"), lockerNo},
         {QStringLiteral("LOCKER_SEQ"), lockerSeq},
         {QStringLiteral("PAY_CODE"), kCashPayCode},
         {QStringLiteral("RECODED"), kPrepaidCardPayCode},
         {QStringLiteral("PREFIX"), prefix}}));
}

// What the bill may still issue: its cash less the receipts standing for it, never below 0.
qint64 issuableAmount(db::Database &db, const BillKey &bill, const QString &lockerNo,
                      const QString &lockerSeq)
{
    const QString prefix = settingText(db, kPrefixKey);
    const qint64 cash = qMax<qint64>(0, visitCash(db, bill.saleDate, lockerNo, lockerSeq, prefix));
    return qMax<qint64>(0, cash - qMax<qint64>(0, issuedSum(db, bill)));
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
    // The visit of the bill (its cash bounds an issue) and the cash vouched for beyond it.
    const db::InParam lockerNo = p.in("ALOCKER_NO");
    const db::InParam lockerSeq = p.in("ALOCKER_SEQ");
    const db::InParam extraAmt = p.in("AEXTRA_AMT");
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
        const qint64 extra = call.number(extraAmt);
        if (extra < 0)
            return call.refuse(QStringLiteral("PR_DZM000_20: AEXTRA_AMT는 0 이상이어야 합니다."));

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
            const qint64 issuable = issuableAmount(db, bill, locker, seq) + extra;
            if (amount > issuable)
                return call.refuse(QStringLiteral("현금 영수증 발행가능한 금액보다 많은 금액을 "
                                                  "입력하였습니다!\r(발행가능금액 %1원, 발행금액 "
                                                  "%2원)")
                                       .arg(won(issuable), won(amount)));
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
                 {QStringLiteral("SUNBUL_AMT"), QString::number(value)},
                 {QStringLiteral("SUNBUL_CARDNO"), maskPersonalText(number)},
                 {QStringLiteral("U_EMP_NO"), call.empNo()},
                 {QStringLiteral("U_IP"), call.ip()}});
    });
}

void registerFigures(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HZH180_02"), db::ProcKind::ReadOnly);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam upjang = p.in("AUPJANG_CODE");
    const db::InParam posNo = p.in("APOS_NO");
    const db::InParam billNo = p.in("ABILL_NO");
    const db::InParam lockerNo = p.in("ALOCKER_NO");
    const db::InParam lockerSeq = p.in("ALOCKER_SEQ");
    const db::OutParam issuable = p.out("AISSUABLE_AMT");
    const db::OutParam issued = p.out("AISSUED_AMT");
    const db::OutParam identNo = p.out("AIDENT_NO");
    const db::OutParam prefix = p.out("ASUNBUL_PREFIX");
    registry.add(p, [=](db::ProcCall &call) {
        db::Database &db = call.db();
        const BillKey bill{call.date(saleDate), call.text(upjang).trimmed(),
                           call.text(posNo).trimmed(), call.text(billNo).trimmed()};
        call.set(issuable, issuableAmount(db, bill, call.text(lockerNo).trimmed(),
                                          QString::number(call.number(lockerSeq))));
        call.set(issued, qMax<qint64>(0, issuedSum(db, bill)));
        call.set(identNo, settingText(db, kIdentKey));
        call.set(prefix, settingText(db, kPrefixKey));
    });
}

} // namespace

void registerCashReceiptProcedures(db::ProcRegistry &registry)
{
    registerCashReceiptRow(registry);
    registerTopUp(registry);
    registerFigures(registry);
}

} // namespace server
