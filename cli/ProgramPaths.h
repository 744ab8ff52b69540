#pragma once
// The paths a check is given, turned into the files it checks: each file
// given, and the .txt files of each folder given and of its subfolders.
// Every path given is accounted for: a missing or unreadable one, or a
// folder without programs, is an entry of its own with its verdict.
#include "cli/Check.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TProgramPath {
    QString Path;                      // bytes as the system gives them (PathFromBytes)
    TVerdict Verdict = TVerdict::Pass; // Pass: a file to check
    QString Message;                   // why it is none
};

struct TProgramPaths {
    std::vector<TProgramPath> Entries;
    // Hidden files and folders (names beginning with a dot) that folders
    // held and the check left out, as "folder/.name".
    QStringList LeftOut;
};

// A folder's entries in the order of their names' bytes; a subfolder's
// files where the subfolder's name comes. .txt is matched in any case
// (.TXT, .Txt), as Windows names it.
TProgramPaths ProgramPaths(const QStringList& Paths);
