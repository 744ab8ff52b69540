#pragma once
// The folders the file dialogs first open in.
#include <QString>

// Whether the user may create files in Folder. Goes through the check that
// SetFolderWritableCheck installed, the real one unless a test replaced it.
bool IsWritableFolder(const QString& Folder);

using TFolderWritableCheck = bool (*)(const QString& Folder);
// Replaces the check (nullptr restores the real one); returns the one before.
TFolderWritableCheck SetFolderWritableCheck(TFolderWritableCheck Check);

// The user's documents folder when it exists, else the home folder; with a
// "/" at the end, as the executable's folder has one.
QString UserDocumentsFolder();
