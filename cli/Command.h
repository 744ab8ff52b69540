#pragma once
// quintape-run: the command line, the check of files and folders, and the
// single run with its trace and pictures. Needs the application object.
#include <QStringList>
#include <cstdio>

// Exit statuses; 3 (an output that cannot be written) is ExitOutput, and an
// interrupt gives 128 + its signal.
constexpr int ExitPassed = 0, ExitFailed = 1, ExitUsage = 2;

// Runs the command with its arguments (without the program's name), the
// reports to Out, errors and progress to Err.
int RunCommand(const QStringList& Arguments, std::FILE* Out, std::FILE* Err);

// The usage text of --help.
const char* UsageText();
