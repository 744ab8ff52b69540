#pragma once
// Running the command in the test's own process, its output and errors
// caught in files.
#include "cli/Command.h"

#include <QStringList>
#include <cstdio>
#include <string>

struct TCommandRun {
    int Status = -1;
    std::string Out, Err;
};

inline std::string ReadAll(std::FILE* File) {
    std::rewind(File);
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, File)) > 0;)
        text.append(buffer, got);
    return text;
}

inline TCommandRun RunQuintapeRun(const QStringList& Arguments) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    TCommandRun run;
    run.Status = RunCommand(Arguments, out, err);
    run.Out = ReadAll(out);
    run.Err = ReadAll(err);
    std::fclose(out);
    std::fclose(err);
    return run;
}
