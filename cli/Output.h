#pragma once
// Everything the command writes, checked: a report stream that remembers its
// first failed write (and writes to a Windows console as characters), files written under a temporary name and renamed over
// their own only when whole, and the check of an output path before a run.
#include <QString>
#include <cstdio>
#include <string_view>

// Exit status when an output could not be written.
constexpr int ExitOutput = 3;

// Standard output that the process found closed at its start (its file
// descriptor then stands on the null device, so that no file the command
// opens takes its place): every write to it fails.
void MarkClosed(std::FILE* File);

class TReportStream {
public:
    // Name says in messages what is written: "standard output" or a path.
    TReportStream(std::FILE* File, QString Name);
    void Write(std::string_view Text);
    void Write(const QString& Text);
    // Flushes; false once any write has failed.
    bool Finish();
    bool Failed() const { return FError != 0; }
    // "standard output: No space left on device".
    QString Error() const;
    const QString& Name() const { return FName; }

private:
    std::FILE* FFile;
    QString FName;
    int FError = 0;
};

// A file written under a temporary name beside its own, which becomes its
// own name only on Commit; until then, and whenever writing fails or is
// interrupted, the file of that name (if any) is left as it was and the
// temporary file is removed.
class TOutputFile {
public:
    explicit TOutputFile(QString Path);
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    bool Open(QString& Error);
    // The open file's descriptor; when a library takes it over and closes
    // it, say so by Released.
    int Descriptor() const { return FFd; }
    void Released() { FFd = -1; }
    // Closes the file (unless released) and renames it to its own name.
    bool Commit(QString& Error);
    // Removes the temporary file.
    void Discard();
    const QString& Path() const { return FPath; }

private:
    QString FPath, FTemporary;
    int FFd = -1;
    bool FCommitted = false;
};

// Why a file cannot be written at Path (its folder is missing, is no folder
// or cannot be written to; Path itself is a folder), or empty. Looked at
// before a run, so that a long run does not end in an error it could have
// said at once.
QString OutputPathProblem(const QString& Path);

// The system's text of an errno value.
QString SystemError(int Error);
