#pragma once
// golf-admin simulate-day: a busy day at the front desk, run through the real procedures by
// several workstations at once (threads, each with a connection and an identity of its own),
// with the card terminal stand-in, ending with the day's closing and the day check.
//
//   golf-admin simulate-day --db TARGET [--user NAME] --date YMD --teams N --workstations W
//                           [--folder DIR] [--seed S] [--think-ms T] [--die-after-ops K]
//                           [--resume] [--no-close]
//
// The teams of the day are planned once (tee times, lockers, how each team pays) and kept in
// DIR/plan.tsv with the card journal (DIR is the program folder of the workstations: the card
// client module is copied there). Each workstation takes the next piece of work from the day's
// queue: check a team in, settle it (cash, card, or both), cancel a settlement and settle it
// again; --think-ms T makes each workstation pause 0..2T ms (T on average) before each piece,
// as the person at it would. Every piece looks at the database first, so --resume picks up the day where a killed
// run left it. --die-after-ops K kills the process (SIGKILL) from workstation 1 after its K-th
// step, to leave the day as a power cut would.
//
// Prints a summary and the day check's findings. Exit code 0 only without errors and with a
// clean check; 3 when the check has findings, 1 on errors, 2 on bad input.

#include <QString>
#include <QStringList>

struct SimulateOptions
{
    QString target;
    QString user;
    QString date;            // yyyymmdd
    QString folder;          // program folder (card journal, plan)
    int teams = 50;
    int workstations = 4;
    int dieAfterOps = 0;     // 0: never
    int thinkMs = 0;         // the person's pause between two pieces of work, on average
    bool resume = false;
    bool close = true;
    quint32 seed = 1;
};

// The command's arguments as golf-admin got them ("simulate-day" first); parses and runs.
int runSimulateDay(const QStringList &arguments);
int runSimulateDay(const SimulateOptions &options);
