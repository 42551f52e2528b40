#pragma once
// The server functions that SQL text calls by name:
//   FN_GET_CODE_NAME(head, code)  DETAIL_NAME of ZX010MS for the trimmed code ("" when none;
//                                 rows whose DETAIL is blank are never named)
//   FN_DZH030_02(rsv_no)          deposit total of a reservation (CA030MS), 0 when none
//   FN_ZA010MS_04(text)           display form of personal data (see maskPersonalText)
// On PostgreSQL they are SQL/PL/pgSQL functions created by the schema; on SQLite they are
// registered on each connection by registerSqliteFunctions (installed as an open hook).

#include "core/Db.h"

#include <QString>

namespace server {

// Registers the three functions on a SQLite connection. Does nothing on PostgreSQL.
// Throws db::DbError when the connection has no SQLite handle.
void registerSqliteFunctions(db::Database &db);

// The display form of FN_ZA010MS_04, the same rule on both backends:
//  - the text is looked at without its leading and trailing blanks;
//  - track-2 text ("<13 to 19 digits>=<rest>"): the card number shows its first 12 digits and
//    "*" for each later digit, then "=" and "*" for every character of the rest;
//  - identification number: 13 digits, optionally written 6 + "-" + 7 (resident and foreign
//    registration numbers): the first seven digits show, every later digit becomes "*";
//  - card number: only digits, blanks and dashes, starting with a digit, 14 to 19 digits in
//    all: the first 12 digits show, every later digit becomes "*" (blanks and dashes stay);
//  - anything else (telephone and mobile numbers, addresses, account numbers, names, text
//    already masked) comes back unchanged, blanks included.
// NULL stays NULL; a masked result has no surrounding blanks.
QString maskPersonalText(const QString &text);

} // namespace server
