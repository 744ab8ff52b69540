#pragma once
// The check of files and folders: each program file's tapes run and
// compared, file by file, into one report.
#include "cli/Options.h"
#include "cli/Output.h"

#include <cstdio>

// The exit status: 0 when every tape passed, 1 otherwise, 128 + the signal
// when interrupted. Stops early when the report cannot be written.
int CheckPrograms(const TOptions& Options, TReportStream& Out, std::FILE* Err);
