#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef _WIN32
#include <QTemporaryFile>
#endif

namespace {

QString WithSlash(const QString& Folder) {
    return Folder.endsWith(u'/') ? Folder : Folder + u'/';
}

bool RealFolderWritableCheck(const QString& Folder) {
    if (!QFileInfo(Folder).isDir())
        return false;
#ifdef _WIN32
    // Windows' access rights come from many places (inherited entries,
    // groups, a read-only share, Wine's Unix permissions); only trying tells
    // for sure. The probe is removed at once.
    QTemporaryFile probe(WithSlash(Folder) + QStringLiteral("quintape-probe-XXXXXX"));
    return probe.open();
#else
    return QFileInfo(Folder).isWritable();
#endif
}

TFolderWritableCheck CurrentCheck = nullptr;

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
