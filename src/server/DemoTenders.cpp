#include "server/DemoDataParts.h"

// The club's own gift certificates in the registry HA083MS, so that "자사상품권" can be paid
// in the demo: for every own kind of K0006, a few certificates still whole, one half used and
// one used up (numbers: the kind and six digits).

namespace server::demo {

void seedGiftCertificates(db::Database &db, const QDate &today)
{
    if (!db.scalar(QStringLiteral("SELECT COUNT(*) FROM HA083MS")).startsWith(QLatin1Char('0')))
        return;
    db::Query q(db);
    q.setSql(QStringLiteral("SELECT DETAIL, ITEM6 FROM ZX010MS WHERE HEAD = 'K0006' "
                            "AND ITEM2 = 'Y' ORDER BY DETAIL"));
    q.open();
    QList<std::pair<QString, qint64>> kinds;
    while (q.next())
        kinds.append({q.value(0).trimmed(), q.value(1).trimmed().toLongLong()});
    q.close();

    Inserter certificates(db, QStringLiteral("HA083MS"),
                          {QStringLiteral("PUB_NO"), QStringLiteral("PUB_KIND"),
                           QStringLiteral("FACE_AMT"), QStringLiteral("REMAIN_AMT"),
                           QStringLiteral("ISSUE_DATE"), QStringLiteral("U_EMP_NO"),
                           QStringLiteral("U_IP"), QStringLiteral("U_DATE")});
    const QString issued = ymd(today.addDays(-30));
    for (const auto &[kind, face] : kinds) {
        if (kind.size() != 3 || face <= 0)
            continue;
        for (int n = 1; n <= 5; ++n) {
            const qint64 remain = n == 4 ? face / 2 : n == 5 ? 0 : face;
            certificates.add({kind + pad(n, 6), kind, num(face), num(remain), issued, kSeedEmp,
                              kSeedIp, issued + QStringLiteral("100000")});
        }
    }
}

} // namespace server::demo
