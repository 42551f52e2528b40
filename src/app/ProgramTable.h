#pragma once
// The dispatch table of the program: program id -> function creating its screen.
//
// Adding a screen is one line in ProgramTable.cpp: the entry's `nullptr` becomes
// `make<TfrmXXXnnn>` (with the screen's header in the include list above the table).

#include <QString>
#include <QStringList>

#include <functional>

class TfrmZZI000;

namespace ProgramTable {

using Factory = std::function<TfrmZZI000 *()>;

// Every program id of the table, in table order (64 ids).
QStringList programIds();
// True when the id is in the table (compared exactly: upper case).
bool contains(const QString &programId);
// The creating function of a program, empty when the id has no screen (yet).
Factory factory(const QString &programId);
// A new screen for the id, or nullptr.
TfrmZZI000 *create(const QString &programId);

// Test hook: replaces (or, with an empty factory, removes) the screen of an id. Ids outside
// the table may be added this way.
void setFactory(const QString &programId, Factory factory);
// Test hook: the table as built.
void reset();

} // namespace ProgramTable
