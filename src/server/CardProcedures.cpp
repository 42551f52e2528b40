#include "server/CardProcedures.h"

#include "server/Numbers.h"

namespace server {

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
        if (call.text(editStatus).trimmed() != QLatin1String("1"))
            throw db::DbError(QStringLiteral("PR_HZI010_03: 처리구분은 '1'(기록)만 가능합니다."));
        const QString date = call.date(saleDate);
        const qint64 amount = call.number(saleAmt);
        const qint64 months = call.number(halbu);
        for (const db::InParam &required : {upjang, posNo, billNo, agreeNo}) {
            if (call.text(required).trimmed().isEmpty())
                throw db::DbError(
                    QStringLiteral("PR_HZI010_03: %1을(를) 먼저 입력하십시오.").arg(required.name));
        }
        db::Database &db = call.db();
        const qint64 seq = drawNextIn(db, QStringLiteral("IA030MS"), QStringLiteral("PAY_SEQ"),
                                      {{QStringLiteral("SALE_DATE"), date},
                                       {QStringLiteral("UPJANG_CODE"), call.text(upjang)},
                                       {QStringLiteral("POS_NO"), call.text(posNo)},
                                       {QStringLiteral("BILL_NO"), call.text(billNo)}});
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
        q.bind(QStringLiteral("SALE_DATE"), date)
            .bind(QStringLiteral("UPJANG_CODE"), call.text(upjang))
            .bind(QStringLiteral("POS_NO"), call.text(posNo))
            .bind(QStringLiteral("BILL_NO"), call.text(billNo))
            .bind(QStringLiteral("PAY_SEQ"), seq)
            .bind(QStringLiteral("SALE_YN"), call.text(saleYn))
            .bind(QStringLiteral("AGREE_YN"), call.text(agreeYn))
            .bind(QStringLiteral("SALE_AMT"), amount)
            .bind(QStringLiteral("CARD_NO"), call.text(cardNo))
            .bind(QStringLiteral("VALID_THRU"), call.text(validThru))
            .bind(QStringLiteral("HALBU_MONTH"), months)
            .bind(QStringLiteral("AGREE_NO"), call.text(agreeNo).trimmed())
            .bind(QStringLiteral("ORG_AGREE_NO"), call.text(orgAgreeNo).trimmed())
            .bind(QStringLiteral("CARD_COMPANY_CODE"), call.text(companyCode))
            .bind(QStringLiteral("CARD_COMPANY_NAME"), call.text(companyName))
            .bind(QStringLiteral("ISSUE_COMPANY_CODE"), call.text(issueCode))
            .bind(QStringLiteral("ISSUE_COMPANY_NAME"), call.text(issueName))
            .bind(QStringLiteral("CARD_JOIN_NO"), call.text(joinNo))
            .bind(QStringLiteral("AGREE_DATE"), call.text(agreeDate))
            .bind(QStringLiteral("NORMAL_AGREE_YN"), call.text(normal))
            .bind(QStringLiteral("TRACK_TWO"), call.text(trackTwo))
            .bind(QStringLiteral("U_EMP_NO"), call.empNo())
            .bind(QStringLiteral("U_IP"), call.ip());
        q.exec();
        call.set(paySeq, seq);
    });
}

} // namespace server
