#pragma once
// What a save keeps of the file it writes over. A save writes a new file and
// renames it over the old one, so that a full disk never leaves half a file;
// the new file gets the old one's owner, group and permissions, so that a
// file handed out by another user (a teacher's, a class folder's) stays
// theirs. Where that cannot be done (only root may give a file to another
// user), or the file has more than one name (hard links, which a rename
// would part), the file is written in place instead, as editors do: its
// space is reserved first, so a full disk refuses the save before anything
// is changed, and the old contents go back if a write fails all the same.
// Errors are errno values; Windows files have none of this and always take
// the rename.
#include <QString>
#include <cstdint>
#include <string_view>

struct TKeptFile {
    bool Exists = false; // a regular file, reached through any symbolic links
    std::uint32_t Owner = 0, Group = 0, Mode = 0;
    std::uint64_t Links = 1;
};

// The file that Path names now.
TKeptFile KeptFileOf(const QString& Path);

// Gives the open new file Fd what it must keep of Old. 0, or errno (EPERM
// when the owner or group cannot be given).
int GiveKept(int Fd, const TKeptFile& Old);

// Writes Bytes over the file Path names, keeping the file itself. 0, or
// errno, with the file as it was.
int WriteInPlace(const QString& Path, std::string_view Bytes);
