/*
 * Builds the SQL of the code and member look-ups and hands it to the shared query helpers, which
 * reduce the answer to a text, a row or one callback per row. codeSql alone turns a code group and
 * its ITEMn filters into SQL and binds, and both code routines build on it. activeMemberSql serves
 * both active-member routines, with the server's date written into the text. Only the password
 * check calls the server layer directly.
 */
#include "common/CodeTables.h"

#include "common/SharedQuery.h"

#include "core/Money.h"
#include "server/Server.h"
#include "shell/TfrmZZD000.h"

#include <exception>

using common::Params;

namespace {

// Only the first 15 entries of CodeItems are read (ITEM1..ITEM15); any further entries are
// ignored.
constexpr int kItemCount = 15;

// The code query of a group with its ITEMn conditions; fills `params`.
QString codeSql(const QString &select, const QString &head, const CodeItems &items,
                Params &params)
{
    QString sql = QStringLiteral("SELECT %1 FROM ZX010MS WHERE HEAD = :HEAD "
                                 "AND TRIM(DETAIL) <> ''")
                      .arg(select);
    params.insert(QStringLiteral("HEAD"), head);
    // Each non-empty entry adds its own condition and bind: items {"", "A"} add only " AND ITEM2 =
    // :ITEM2", with ITEM2 bound to "A".
    for (int i = 0; i < kItemCount && i < items.size(); ++i) {
        if (items.at(i).isEmpty())
            continue;
        const QString name = QStringLiteral("ITEM%1").arg(i + 1);
        sql += QStringLiteral(" AND %1 = :%1").arg(name);
        params.insert(name, items.at(i));
    }
    return sql;
}

// The server's date as written in the member table.
QString activeMemberSql(const QString &select)
{
    // Without a data module, an SQLite dialect supplies the date so the text can still be built.
    TfrmZZD000 *dm = dataModule();
    const QString today = dm ? dm->dbsDB.dialect().todayYmd()
                             : db::Dialect(db::Backend::SQLite).todayYmd();
    return QStringLiteral("SELECT %1 FROM BB010VE WHERE MEMBER_NAME = :MEMBER_NAME "
                          "AND SUBSTR(MEMBER_NO, 1, 2) IN ('00', '10') "
                          "AND USE_DATE_TO > %2 AND COALESCE(CANCEL_DATE, '') = ''")
        .arg(select, today);
}

} // namespace

bool ForEachCode(const QString &head, const CodeItems &items, const CodeVisitor &add)
{
    Params params;
    const QString sql = codeSql(QStringLiteral("DETAIL, DETAIL_NAME"), head, items, params)
                        + QStringLiteral(" ORDER BY SORT_SEQ, DETAIL");
    // The visitor always returns true, so reading stops only on an error or at the last row.
    return common::forEachRow(sql, params, [&add](db::Query &q) {
        add(q.value(0), q.value(1));
        return true;
    });
}

QString GetCodeName(const QString &head, const QString &code, const CodeItems &items)
{
    Params params;
    QString sql = codeSql(QStringLiteral("DETAIL_NAME"), head, items, params);
    sql += QStringLiteral(" AND TRIM(DETAIL) = :CODE ORDER BY SORT_SEQ, DETAIL");
    params.insert(QStringLiteral("CODE"), code.trimmed());
    return common::firstValue(sql, params);
}

int CountActiveMembersWithName(const QString &memberName)
{
    return common::firstValue(activeMemberSql(QStringLiteral("COUNT(*)")),
                              {{QStringLiteral("MEMBER_NAME"), memberName}})
        .toInt();
}

QString GetActiveMemberNoByName(const QString &memberName)
{
    // With several members of the same name, ORDER BY MEMBER_NO decides which number comes first.
    return common::firstValue(activeMemberSql(QStringLiteral("MEMBER_NO"))
                                  + QStringLiteral(" ORDER BY MEMBER_NO"),
                              {{QStringLiteral("MEMBER_NAME"), memberName}});
}

QString GetMemberName(const QString &memberNo)
{
    return common::firstValue(QStringLiteral("SELECT MEMBER_NAME FROM BB010VE "
                                             "WHERE MEMBER_NO = :MEMBER_NO "
                                             "AND COALESCE(CANCEL_DATE, '') = ''"),
                              {{QStringLiteral("MEMBER_NO"), memberNo}});
}

QString GetEmpName(const QString &empNo)
{
    return common::firstValue(QStringLiteral("SELECT EMP_NAME FROM ZA010MS "
                                             "WHERE EMP_NO = :EMP_NO"),
                              {{QStringLiteral("EMP_NO"), empNo}});
}

bool CheckEmpPassword(const QString &empNo, const QString &password)
{
    if (!common::sharedQuery())
        return false;
    // Any exception from the server call is taken as a failed check.
    try {
        return server::FN_ZA010MS_02(dataModule()->dbsDB, empNo, password);
    } catch (const std::exception &) {
        return false;
    }
}

TEventInfo LoadEventInfo(const QString &eventNo)
{
    const auto row = common::firstRow(
        QStringLiteral("SELECT T1.EVENT_NAME, T1.DATE_FROM, T1.DATE_TO, T1.MEMBER_NO, "
                       "M.MEMBER_NAME, T1.EMP_CONTRACT_NO, C.SALES_EMP_NAME, T1.EMP_FACING_NO, "
                       "F.SALES_EMP_NAME, T1.CANCEL_DATE, T1.CONFIRM_DATE, T2.GOLF_REMARKS "
                       "FROM FA010MS T1 "
                       "LEFT JOIN FA010HH T2 ON T2.EVENT_NO = T1.EVENT_NO "
                       "LEFT JOIN BA040MS M ON M.MEMBER_NO = T1.MEMBER_NO "
                       "LEFT JOIN AD010MS C ON C.SALES_EMP_NO = T1.EMP_CONTRACT_NO "
                       "LEFT JOIN AD010MS F ON F.SALES_EMP_NO = T1.EMP_FACING_NO "
                       "WHERE T1.EVENT_NO = :EVENT_NO"),
        {{QStringLiteral("EVENT_NO"), eventNo}});
    TEventInfo e;
    // A missing event or a short row gives an all-empty record. Columns are copied by position, so
    // their order must follow the SELECT list.
    if (!row || row->size() < 12)
        return e;
    const QStringList &v = *row;
    e.EventName = v.at(0);
    e.DateFrom = v.at(1);
    e.DateTo = v.at(2);
    e.MemberNo = v.at(3);
    e.MemberName = v.at(4);
    e.EmpContractNo = v.at(5);
    e.EmpContractName = v.at(6);
    e.EmpFacingNo = v.at(7);
    e.EmpFacingName = v.at(8);
    e.CancelDate = v.at(9);
    e.ConfirmDate = v.at(10);
    e.GolfRemarks = v.at(11);
    return e;
}

TTiketInfo LoadTicketKind(const QString &kind)
{
    const auto row = common::firstRow(QStringLiteral("SELECT ITEM7, ITEM6 FROM ZX010MS "
                                                     "WHERE HEAD = 'K0006' AND DETAIL = :KIND"),
                                      {{QStringLiteral("KIND"), kind}});
    TTiketInfo t;
    if (!row || row->size() < 2)
        return t;
    t.TiketNo = row->at(0);
    // ITEM6 is trimmed and parsed as digits; text that does not parse gives amount 0 while TiketNo
    // is still set.
    t.TiketAmt = money::parseDigits(row->at(1).trimmed()).value_or(0);
    return t;
}
