/*
 * Expands the given paths, in their order, into a list of entries with verdicts. A path that is no
 * folder becomes one entry; a folder is walked recursively, and the walk adds its entries straight
 * to the shared result. Walk's count tells ProgramPaths whether the folder produced anything, so
 * that an empty one still gets an entry. On systems other than Windows, the folders already
 * visited are remembered, which ends loops of links.
 */
#include "cli/ProgramPaths.h"

#include "cli/Output.h"
#include "files/SystemFile.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>

#ifdef _WIN32
#include <QDir>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace {

struct TEntry {
    QString Name;
    bool Folder = false;
    // When this is set, Folder stays false, because the type couldn't be found out.
    int Error = 0; // of looking at it
};

bool IsProgramName(const QString& Name) {
    return Name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
}

QString Joined(const QString& Folder, const QString& Name) {
    // A folder given as "a/" and one given as "a" both lead to "a/b", without a doubled slash.
    return Folder.endsWith(u'/') ? Folder + Name : Folder + u'/' + Name;
}

// One object serves one given folder. FSeen lives as long as it does, so a folder given twice is
// walked twice, but within a walk each folder is read once.
class TFolderWalk {
public:
    explicit TFolderWalk(TProgramPaths& Out) : FOut(Out) {}

    // Returns the number of programs found under Folder.
    int Walk(const QString& Folder) {
#ifndef _WIN32
        struct stat info {};
        // Device and inode identify a folder whatever path led to it. If stat fails, the walk goes
        // on and List reports the error.
        if (::stat(PathBytes(Folder).c_str(), &info) == 0 &&
            !FSeen.insert({info.st_dev, info.st_ino}).second)
            return 0; // a link back to a folder already read
#endif
        int error = 0;
        std::vector<TEntry> entries = List(Folder, error);
        if (error != 0) {
            FOut.Entries.push_back({Folder, TVerdict::Unreadable, SystemError(error)});
            // Counts as one, although it's no program, so that the caller doesn't add a NoPrograms
            // entry for a folder that couldn't be read.
            return 1;
        }
        int found = 0;
        for (const TEntry& entry : entries) {
            const QString path = Joined(Folder, entry.Name);
            if (entry.Name.startsWith(u'.')) {
                // Hidden entries that would have mattered are noted but not counted: a folder
                // holding only .a.txt is reported as without programs, with that file in LeftOut.
                // Other hidden files are passed over silently.
                if (entry.Folder || IsProgramName(entry.Name))
                    FOut.LeftOut << path;
                continue;
            }
            if (entry.Folder) {
                found += Walk(path);
            } else if (IsProgramName(entry.Name)) {
                // A link to nothing (ENOENT) is entered as a file to check; other errors make the
                // entry Unreadable. Both count as found.
                if (entry.Error != 0 && entry.Error != ENOENT)
                    FOut.Entries.push_back({path, TVerdict::Unreadable, SystemError(entry.Error)});
                else
                    FOut.Entries.push_back({path, TVerdict::Pass, {}});
                ++found;
            }
        }
        return found;
    }

private:
    static std::vector<TEntry> List(const QString& Folder, int& Error) {
        std::vector<TEntry> entries;
#ifdef _WIN32
        QDir dir(Folder);
        if (!dir.exists() || !dir.isReadable()) {
            // QDir gives no error code, so one is chosen here for SystemError to put into words.
            Error = EACCES;
            return entries;
        }
        for (const QFileInfo& info :
             dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden |
                               QDir::NoDotAndDotDot)) {
            entries.push_back({info.fileName(), info.isDir(), 0});
        }
#else
        // The system calls work on the raw bytes, so a name that is not valid text can still be
        // opened; only the entry's Name is converted.
        const std::string bytes = PathBytes(Folder);
        DIR* dir = ::opendir(bytes.c_str());
        if (dir == nullptr) {
            Error = errno;
            return entries;
        }
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir)) {
            // Copied because the next readdir may overwrite the entry.
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
        // readdir promises no order; sorting makes the result the same on every run.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            TEntry entry{PathFromBytes(name), false, 0};
            struct stat info {};
            // stat follows links, so a link to a folder is walked like a folder. This is why Walk
            // needs FSeen.
            if (::stat((bytes + '/' + name).c_str(), &info) == 0)
                entry.Folder = S_ISDIR(info.st_mode);
            else
                entry.Error = errno; // a link to nothing, a loop of links
            entries.push_back(std::move(entry));
        }
        return entries;
#endif
        std::sort(entries.begin(), entries.end(), [](const TEntry& A, const TEntry& B) {
            // Compares UTF-8 bytes; QString's own comparison goes by UTF-16 units and orders some
            // characters differently.
            return A.Name.toStdString() < B.Name.toStdString();
        });
        return entries;
    }

    TProgramPaths& FOut;
#ifndef _WIN32
    std::set<std::pair<dev_t, ino_t>> FSeen;
#endif
};

} // namespace

TProgramPaths ProgramPaths(const QStringList& Paths) {
    TProgramPaths out;
    for (const QString& path : Paths) {
        TFileStatus status;
        if (const int error = StatusOfPath(path, status); error != 0) {
            out.Entries.push_back({path,
                                   error == ENOENT ? TVerdict::Missing : TVerdict::Unreadable,
                                   error == ENOENT ? QStringLiteral("no such file or folder")
                                                   : SystemError(error)});
            continue;
        }
        // The .txt rule applies only inside folders: a file named directly is taken whatever its
        // name.
        if (status.Type != TFileType::Directory) {
            out.Entries.push_back({path, TVerdict::Pass, {}});
            continue;
        }
        TFolderWalk walk(out);
        if (walk.Walk(path) == 0)
            out.Entries.push_back({path, TVerdict::NoPrograms,
                                   QStringLiteral("no .txt files in this folder or its subfolders")});
    }
    return out;
}
