#pragma once
// Grading many files on several threads, the reports handed on in the
// files' order, so that the output is the same with any number of jobs.
#include "cli/Check.h"

#include <functional>
#include <vector>

using TGradeOne = std::function<TFileReport(qsizetype Index)>;
using TGraded = std::function<void(qsizetype Index, const TFileReport& Report)>;

// Grades files 0 to Count - 1 with Grade on Jobs threads (on the calling
// thread alone for 1), and calls Done on the calling thread for file 0, 1,
// 2, ... in turn. Grade must be safe to call on several threads at once. What Grade
// throws for a file is thrown here when that file's turn comes.
void GradeInOrder(qsizetype Count, int Jobs, const TGradeOne& Grade, const TGraded& Done);

// The number of jobs when -j is not given: the processor's cores.
int DefaultJobs();
