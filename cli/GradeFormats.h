#pragma once
// The grading formats autograders and gradebooks read: Gradescope's
// results.json for one submission, a CSV gradebook with a row a student
// file, and TAP 14. Each report is a test worth its points.
#include "cli/Reports.h"

#include <memory>

std::unique_ptr<TReportWriter> MakeGradescopeWriter(TReportStream& Out);
std::unique_ptr<TReportWriter> MakeCsvWriter(TReportStream& Out);
std::unique_ptr<TReportWriter> MakeTapWriter(TReportStream& Out);

// A number of points as the formats write it: 2, 0.5, 1.25.
std::string PointsText(double Points);
