#pragma once
// One program run on one tape: its trace, its pictures and its report.
#include "cli/Options.h"
#include "cli/Output.h"

#include <cstdio>

// The exit status: 0 when the run halts, 1 when it does not or the program
// cannot be run, 3 when a picture cannot be written, 128 + the signal when
// interrupted. Throws TUsageError for a path that is no program file.
int RunProgram(const TOptions& Options, TReportStream& Out, std::FILE* Err);
