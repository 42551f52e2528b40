#pragma once
#include <QString>

// Process-wide values, written once at start-up and read everywhere afterwards.
inline QString AppFolder;       // folder of the executable, with a trailing separator
inline QString LocalIp;         // sent as AU_IP / U_IP with every write
inline QString EmpNo;           // signed-on employee, AU_EMP_NO / U_EMP_NO
inline QString EmpName;         // shown in every status bar and on printed slips
inline QString CardTerminalId;  // CARD_TID of the workstation's terminal row
inline QString ReceiptRemark;   // RECEIPT_REMARK1 of the same row
inline int SignPadPort = 0;     // Tavo_H.ini [PAD] SIGNPADPORT
inline QString SiteName;        // site display name for the database user
inline QString RfidTag;         // last text read from the RFID reader
inline QString TransactionUid;  // card gateway's running transaction id
inline QString DbUserName;      // launch parameter 2 (the database user)
// The locker under settlement whose fee the desk changed: locker number (three characters)
// followed by its sequence; empty when none. Set and cleared only by the check-in screen's fee
// change; its cart-charge posting then names that visit.
inline QString SettleLocker;

// Path of a file in the program folder.
QString appFile(const QString &fileName);
