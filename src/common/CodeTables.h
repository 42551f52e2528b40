#pragma once
// Code tables and reference look-ups: the code table ZX010MS (code lists, code names),
// members, employees, events and gift-certificate kinds. No widgets here: the routines that
// fill a combo or a grid column from these look-ups are in widgets/CodeFillers.h.
//
// Every routine reads through the data module's qryQuery, opens the connection first when it
// is closed, closes the query again however it ends, and never shows a message of its own: a
// missing row or a failure gives the documented empty result.

#include <QString>
#include <QStringList>

#include <functional>

// Filter values of the code routines: entry n-1 is the value ITEMn must equal (n = 1..15);
// an empty entry means no condition. The values are program constants; they are bound.
using CodeItems = QStringList;

// An event (group booking) with its member group, salespeople and golf remarks.
struct TEventInfo
{
    QString EventName;
    QString DateFrom;
    QString DateTo;
    QString MemberNo;          // member (group) number
    QString MemberName;
    QString EmpContractNo;     // contract salesperson
    QString EmpContractName;
    QString EmpFacingNo;       // facing salesperson
    QString EmpFacingName;
    QString CancelDate;
    QString ConfirmDate;
    QString GolfRemarks;       // empty when the event has no golf remarks
};

// A gift-certificate kind.
struct TTiketInfo
{
    QString TiketNo;           // certificate number (ITEM7)
    qint64 TiketAmt = 0;       // face amount (ITEM6)
};

// Calls `add` with (DETAIL, DETAIL_NAME) for each code of the group, in the order the codes
// were entered (SORT_SEQ, then DETAIL); codes with a blank DETAIL are left out. False when
// reading stopped on an error (the calls made so far stand).
using CodeVisitor = std::function<void(const QString &detail, const QString &name)>;
bool ForEachCode(const QString &head, const CodeItems &items, const CodeVisitor &add);
// DETAIL_NAME of the code (compared without surrounding blanks); empty when not found.
QString GetCodeName(const QString &head, const QString &code, const CodeItems &items = {});

// Active members with exactly this name: number "00…" or "10…", USE_DATE_TO later than the
// server's date, not cancelled.
int CountActiveMembersWithName(const QString &memberName);
QString GetActiveMemberNoByName(const QString &memberName);
// Name of a not-cancelled member; empty when none.
QString GetMemberName(const QString &memberNo);

QString GetEmpName(const QString &empNo);
// True when the password is the employee's (checked against the stored salted hash; the
// stored password is never decoded). False for an unknown employee or on a failure.
bool CheckEmpPassword(const QString &empNo, const QString &password);

TEventInfo LoadEventInfo(const QString &eventNo);
TTiketInfo LoadTicketKind(const QString &kind);
