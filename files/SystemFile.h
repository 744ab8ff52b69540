#pragma once
// The few calls that loading a program file needs of the system: what a path
// names before anything opens it, and a read-only file that never waits.
// Errors are errno values, so that both systems give the same reasons.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A path's bytes as the system gives them, which on Unix need not be UTF-8
// (a name from a Windows zip in Shift-JIS), held in a QString without loss:
// each byte that is no part of a UTF-8 character becomes the lone surrogate
// U+DC80 to U+DCFF, and PathBytes turns it back. Elsewhere plain UTF-8.
QString PathFromBytes(std::string_view Bytes);
std::string PathBytes(const QString& Path);
// The path for people to read: each byte that is no UTF-8 as \xNN; on
// Windows with backslashes only.
QString ShownPath(const QString& Path);

enum class TFileType { Regular, Directory, Device, Pipe, Socket, Other };

struct TFileStatus {
    TFileType Type = TFileType::Other;
    std::int64_t Size = 0;
};

// 0, or the errno value of the failure.
int StatusOfPath(const QString& Path, TFileStatus& Status);

class TReadOnlyFile {
public:
    TReadOnlyFile() = default;
    ~TReadOnlyFile();
    TReadOnlyFile(const TReadOnlyFile&) = delete;
    TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;

    // Opening a pipe or a terminal does not wait for it. 0, or errno.
    int Open(const QString& Path);
    // What was opened, which may be another file than the path named before.
    int Status(TFileStatus& Status) const;
    // The number of bytes read, 0 at the end; -1 with Error set.
    std::int64_t Read(char* Buffer, std::size_t Size, int& Error);

private:
    int FFd = -1;
};
