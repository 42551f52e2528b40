#include "server/CardProcedures.h"

#include "server/Functions.h"
#include "server/Masking.h"
#include "server/Numbers.h"

#include <optional>

// A card row records what the network has already done; the procedure keeps the ledger of a
// bill consistent around that:
// - An approval ("1") is stored as sent, with a positive amount, under the next payment
//   sequence of its bill.
// - A cancellation ("2") is stored as a negative row of the same bill. It names its approval
//   by the original approval number; the approval must be on the bill. The card number and
//   track text are the approval's stored ones: screens send back what FN_ZA010MS_04 showed
//   them, and a masked number would no longer pair with its approval.
// - The same row sent again (same bill, approval number and sign) is answered with the payment
//   sequence it already has and writes nothing: a workstation that retries after a lost answer
//   must not record one approval twice.
// The rows of one bill are serialized: on PostgreSQL by a transaction-scoped advisory lock on
// the bill, taken before anything is read; on SQLite by the single writer.

namespace server {

namespace {

const QString kApproval = QStringLiteral("1");
const QString kCancellation = QStringLiteral("2");

using Params = QHash<QString, QString>;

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
    QString describe() const { return billNo + QLatin1Char('(') + saleDate + QLatin1Char(')'); }
};

const QString kBillWhere = QStringLiteral("SALE_DATE = :SALE_DATE AND UPJANG_CODE = :UPJANG_CODE "
                                          "AND POS_NO = :POS_NO AND BILL_NO = :BILL_NO");

void lockBill(db::Database &db, const BillKey &bill)
{
    db.requireTransaction(QStringLiteral("카드 승인내역 잠금"));
    if (!db.dialect().isPostgres())
        return;
    db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:LOCK_KEY))"),
              {{QStringLiteral("LOCK_KEY"),
                QStringLiteral("IA030MS|%1|%2|%3|%4")
                    .arg(bill.saleDate, bill.upjangCode, bill.posNo, bill.billNo)}});
}

// The payment sequence of the row already stored for this approval number and sign.
QString storedPaySeq(db::Database &db, const BillKey &bill, const QString &agreeNo,
                     bool cancellation)
{
    Params params = bill.params();
    params.insert(QStringLiteral("AGREE_NO"), agreeNo);
    return db.scalar(QStringLiteral("SELECT MIN(PAY_SEQ) FROM IA030MS WHERE ") + kBillWhere
                         + QStringLiteral(" AND AGREE_NO = :AGREE_NO AND SALE_AMT ")
                         + (cancellation ? QStringLiteral("< 0") : QStringLiteral("> 0")),
                     params)
        .trimmed();
}

struct Approval
{
    QString cardNo;
    QString trackTwo;
    QString normalAgreeYn;
    bool cancelled = false;
};

// True when the card number a screen sent stands for the stored one: the same text, or the
// display form FN_ZA010MS_04 shows of it.
bool sameCard(const QString &incoming, const QString &stored)
{
    const QString sent = incoming.trimmed();
    return sent == stored.trimmed() || sent == maskPersonalText(stored);
}

// The approval a cancellation names: the approvals of the bill with that number (narrowed to
// the card sent when the number alone is not enough), the first one not yet cancelled.
std::optional<Approval> pairedApproval(db::Database &db, const BillKey &bill,
                                       const QString &orgAgreeNo, const QString &cardNo)
{
    Params params = bill.params();
    params.insert(QStringLiteral("ORG_AGREE_NO"), orgAgreeNo);
    db::Query q(db);
    q.setSql(QStringLiteral(
                 "SELECT A.CARD_NO, A.TRACK_TWO, A.NORMAL_AGREE_YN, "
                 "(SELECT COUNT(*) FROM IA030MS C WHERE C.SALE_DATE = A.SALE_DATE "
                 "AND C.UPJANG_CODE = A.UPJANG_CODE AND C.POS_NO = A.POS_NO "
                 "AND C.BILL_NO = A.BILL_NO AND C.SALE_AMT < 0 "
                 "AND C.ORG_AGREE_NO = A.AGREE_NO "
                 "AND COALESCE(C.CARD_NO, '') = COALESCE(A.CARD_NO, '')) AS CANCELLED "
                 "FROM IA030MS A WHERE A.SALE_DATE = :SALE_DATE AND A.UPJANG_CODE = :UPJANG_CODE "
                 "AND A.POS_NO = :POS_NO AND A.BILL_NO = :BILL_NO "
                 "AND A.AGREE_NO = :ORG_AGREE_NO AND A.SALE_AMT > 0 ORDER BY A.PAY_SEQ"));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    QList<Approval> all;
    while (q.next())
        all.append({q.value(0), q.value(1), q.value(2).trimmed(), q.value(3).toInt() > 0});
    q.close();
    if (all.isEmpty())
        return std::nullopt;
    QList<Approval> ofCard;
    for (const Approval &a : all) {
        if (sameCard(cardNo, a.cardNo))
            ofCard.append(a);
    }
    const QList<Approval> &pool = ofCard.isEmpty() ? all : ofCard;
    for (const Approval &a : pool) {
        if (!a.cancelled)
            return a;
    }
    Approval done = pool.first();
    done.cancelled = true;
    return done;
}

} // namespace

void registerCardProcedures(db::ProcRegistry &registry)
{
    db::ProcDecl p(QStringLiteral("PR_HZI010_03"), db::ProcKind::Autonomous);
    const db::InParam saleDate = p.in("ASALE_DATE");
    const db::InParam upjang = p.in("AUPJANG_CODE");
    const db::InParam posNo = p.in("APOS_NO");
    const db::InParam billNo = p.in("ABILL_NO");
    const db::InParam saleYn = p.in("ASALE_YN");
    const db::InParam agreeYn = p.in("AAGREE_YN");
    const db::InParam saleAmt = p.in("ASALE_AMT");
    const db::InParam cardNo = p.in("ACARD_NO");
    const db::InParam validThru = p.in("AVALID_THRU");
    const db::InParam halbu = p.in("AHALBU_MONTH");
    const db::InParam agreeNo = p.in("AAGREE_NO");
    const db::InParam orgAgreeNo = p.in("AORG_AGREE_NO");
    const db::InParam companyCode = p.in("ACARD_COMPANY_CODE");
    const db::InParam companyName = p.in("ACARD_COMPANY_NAME");
    const db::InParam issueCode = p.in("AISSUE_COMPANY_CODE");
    const db::InParam issueName = p.in("AISSUE_COMPANY_NAME");
    const db::InParam joinNo = p.in("ACARD_JOIN_NO");
    const db::InParam agreeDate = p.in("AAGREE_DATE");
    const db::InParam normal = p.in("ANORMAL_AGREE_YN");
    const db::InParam trackTwo = p.in("ATRACK_TWO");
    p.in("AU_EMP_NO");
    p.in("AU_IP");
    const db::InParam editStatus = p.in("AEDITSTATUS");
    const db::OutParam paySeq = p.out("APAYSEQ");
    registry.add(p, [=](db::ProcCall &call) {
        const QString status = call.text(editStatus).trimmed();
        if (status != kApproval && status != kCancellation)
            return call.refuse(QStringLiteral("PR_HZI010_03: 처리구분(%1)이 올바르지 않습니다. "
                                              "'1'(승인) 또는 '2'(취소)만 가능합니다.")
                                   .arg(status));
        const bool cancellation = status == kCancellation;
        const QString date = call.date(saleDate);
        qint64 amount = call.number(saleAmt);
        const qint64 months = call.number(halbu);
        for (const db::InParam &required : {upjang, posNo, billNo, agreeNo}) {
            if (call.text(required).trimmed().isEmpty())
                return call.refuse(
                    QStringLiteral("PR_HZI010_03: %1을(를) 먼저 입력하십시오.").arg(required.name));
        }
        const QString agree = call.text(agreeNo).trimmed();
        const QString orgAgree = call.text(orgAgreeNo).trimmed();
        if (cancellation) {
            if (amount == 0)
                return call.refuse(QStringLiteral("취소금액을 정확히 입력하십시오."));
            amount = -qAbs(amount);  // screens send the cancelled amount as it was approved
        } else if (amount <= 0) {
            return call.refuse(QStringLiteral("승인금액을 정확히 입력하십시오."));
        }
        const BillKey bill{date, call.text(upjang).trimmed(), call.text(posNo).trimmed(),
                           call.text(billNo).trimmed()};
        db::Database &db = call.db();
        lockBill(db, bill);

        const QString existing = storedPaySeq(db, bill, agree, cancellation);
        if (!existing.isEmpty()) {
            call.set(paySeq, existing);
            return;
        }

        QString storedCardNo = call.text(cardNo);
        QString storedTrack = call.text(trackTwo);
        QString normalYn = call.text(normal).trimmed();
        if (cancellation) {
            if (orgAgree.isEmpty())
                return call.refuse(QStringLiteral("원승인번호가 없어 신용카드 취소를 기록할 수 "
                                                  "없습니다."));
            const std::optional<Approval> approval =
                pairedApproval(db, bill, orgAgree, storedCardNo);
            if (!approval)
                return call.refuse(
                    QStringLiteral("전표 %1에 원승인번호 %2의 신용카드 승인내역이 없습니다.\r"
                                   "취소를 기록할 수 없습니다.")
                        .arg(bill.describe(), orgAgree));
            if (approval->cancelled)
                return call.refuse(
                    QStringLiteral("전표 %1의 원승인번호 %2 신용카드 승인은 이미 취소되어 "
                                   "있습니다.")
                        .arg(bill.describe(), orgAgree));
            storedCardNo = approval->cardNo;
            storedTrack = keepUnmasked(storedTrack, approval->trackTwo);
            if (normalYn.isEmpty())
                normalYn = approval->normalAgreeYn;
        }

        const qint64 seq =
            drawNextIn(db, QStringLiteral("IA030MS"), QStringLiteral("PAY_SEQ"),
                       {{QStringLiteral("SALE_DATE"), bill.saleDate},
                        {QStringLiteral("UPJANG_CODE"), bill.upjangCode},
                        {QStringLiteral("POS_NO"), bill.posNo},
                        {QStringLiteral("BILL_NO"), bill.billNo}});
        db::Query q(db);
        q.setSql(QStringLiteral(
                     "INSERT INTO IA030MS (SALE_DATE, UPJANG_CODE, POS_NO, BILL_NO, PAY_SEQ, "
                     "SALE_YN, AGREE_YN, SALE_AMT, CARD_NO, VALID_THRU, HALBU_MONTH, AGREE_NO, "
                     "ORG_AGREE_NO, CARD_COMPANY_CODE, CARD_COMPANY_NAME, ISSUE_COMPANY_CODE, "
                     "ISSUE_COMPANY_NAME, CARD_JOIN_NO, AGREE_DATE, NORMAL_AGREE_YN, TRACK_TWO, "
                     "U_EMP_NO, U_IP, U_DATE) VALUES (:SALE_DATE, :UPJANG_CODE, :POS_NO, "
                     ":BILL_NO, :PAY_SEQ, :SALE_YN, :AGREE_YN, :SALE_AMT, :CARD_NO, :VALID_THRU, "
                     ":HALBU_MONTH, :AGREE_NO, :ORG_AGREE_NO, :CARD_COMPANY_CODE, "
                     ":CARD_COMPANY_NAME, :ISSUE_COMPANY_CODE, :ISSUE_COMPANY_NAME, "
                     ":CARD_JOIN_NO, :AGREE_DATE, :NORMAL_AGREE_YN, :TRACK_TWO, :U_EMP_NO, "
                     ":U_IP, %1)")
                     .arg(db.dialect().nowText()));
        q.bind(QStringLiteral("SALE_DATE"), bill.saleDate)
            .bind(QStringLiteral("UPJANG_CODE"), bill.upjangCode)
            .bind(QStringLiteral("POS_NO"), bill.posNo)
            .bind(QStringLiteral("BILL_NO"), bill.billNo)
            .bind(QStringLiteral("PAY_SEQ"), seq)
            .bind(QStringLiteral("SALE_YN"), call.text(saleYn))
            .bind(QStringLiteral("AGREE_YN"), call.text(agreeYn))
            .bind(QStringLiteral("SALE_AMT"), amount)
            .bind(QStringLiteral("CARD_NO"), storedCardNo)
            .bind(QStringLiteral("VALID_THRU"), call.text(validThru))
            .bind(QStringLiteral("HALBU_MONTH"), months)
            .bind(QStringLiteral("AGREE_NO"), agree)
            .bind(QStringLiteral("ORG_AGREE_NO"), orgAgree)
            .bind(QStringLiteral("CARD_COMPANY_CODE"), call.text(companyCode))
            .bind(QStringLiteral("CARD_COMPANY_NAME"), call.text(companyName))
            .bind(QStringLiteral("ISSUE_COMPANY_CODE"), call.text(issueCode))
            .bind(QStringLiteral("ISSUE_COMPANY_NAME"), call.text(issueName))
            .bind(QStringLiteral("CARD_JOIN_NO"), call.text(joinNo))
            .bind(QStringLiteral("AGREE_DATE"), call.text(agreeDate))
            .bind(QStringLiteral("NORMAL_AGREE_YN"), normalYn)
            .bind(QStringLiteral("TRACK_TWO"), storedTrack)
            .bind(QStringLiteral("U_EMP_NO"), call.empNo())
            .bind(QStringLiteral("U_IP"), call.ip());
        q.exec();
        call.set(paySeq, seq);
    });
}

} // namespace server
