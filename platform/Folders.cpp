#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef _WIN32
// Qt looks at a file's access rights on NTFS only while this is non-zero;
// otherwise only at the read-only flag, which no folder under Program Files
// has, although users may not write there.
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;
#endif

namespace {

bool RealFolderWritableCheck(const QString& Folder) {
#ifdef _WIN32
    ++qt_ntfs_permission_lookup;
    const QFileInfo info(Folder);
    const bool writable = info.isDir() && info.isWritable();
    --qt_ntfs_permission_lookup;
    return writable;
#else
    const QFileInfo info(Folder);
    return info.isDir() && info.isWritable();
#endif
}

TFolderWritableCheck CurrentCheck = nullptr;

QString WithSlash(const QString& Folder) {
    return Folder.endsWith(u'/') ? Folder : Folder + u'/';
}

} // namespace

bool IsWritableFolder(const QString& Folder) {
    return (CurrentCheck ? CurrentCheck : &RealFolderWritableCheck)(Folder);
}

TFolderWritableCheck SetFolderWritableCheck(TFolderWritableCheck Check) {
    const TFolderWritableCheck previous = CurrentCheck;
    CurrentCheck = Check;
    return previous;
}

QString UserDocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return WithSlash(documents);
    return WithSlash(QDir::homePath());
}
