#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool RealFolderWritableCheck(const QString& Folder) {
    const QFileInfo info(Folder);
    return info.isDir() && info.isWritable();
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
