#include "platform/FileDialogWindows.h"

#include <QDir>
#include <QWidget>
#include <string>
#include <windows.h>

#include <commdlg.h>

namespace {

std::wstring Wide(const QString& Text) {
    return std::wstring(reinterpret_cast<const wchar_t*>(Text.utf16()),
                        static_cast<std::size_t>(Text.size()));
}

} // namespace

TModalAnswer ShowWindowsFileDialog(const TModalRequest& Request, QWidget* Owner) {
    const bool open = Request.Kind == TModalKind::OpenFile;
    // Long paths fit; the proposed name is where the dialog starts.
    std::wstring file = Wide(QDir::toNativeSeparators(Request.FileName));
    file.resize(32768, L'\0');
    const std::wstring folder = Wide(QDir::toNativeSeparators(Request.Directory));
    const std::wstring title = Wide(Request.Caption);
    // Program files are text files, but may have any name: all files are
    // shown first, and no extension is added to a name given without one.
    static const wchar_t filter[] = L"Program files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner =
        Owner != nullptr ? reinterpret_cast<HWND>(Owner->window()->winId()) : nullptr;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 2;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    // Nothing goes into the user's recent documents; the working folder
    // stays where it was. Save As asks before it replaces a file, and No
    // goes back to the dialog.
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_DONTADDTORECENT | OFN_PATHMUSTEXIST |
                   OFN_HIDEREADONLY | (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    if (!(open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog)))
        return {mrCancel, {}};
    return {mrOk, QDir::fromNativeSeparators(QString::fromWCharArray(file.c_str()))};
}
