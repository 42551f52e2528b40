#pragma once
// What Tavo_H tells the program that started it (the launcher, a script) when it ends. Every
// start-up failure has shown its message box before the program ends with its code.

namespace ExitCode {

// The user closed the program, or another instance was already running on this workstation
// and has been brought forward instead (not a failure).
constexpr int Normal = 0;
// The launch parameters are wrong, or the data module could not connect to the database.
constexpr int DataModuleFailed = 2;
// The workstation could not be prepared (no card terminal row for it).
constexpr int WorkstationFailed = 3;
// The main window could not be built (its menu could not be read).
constexpr int MainWindowFailed = 4;

} // namespace ExitCode
