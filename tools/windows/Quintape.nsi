; The setup program: installs Quintape for the user who runs it (no
; administrator rights), with a Start-menu entry and an entry in Windows'
; list of installed programs, and an uninstaller that removes exactly what
; was installed.
;
;   makensis -DVERSION=1.0 -DICON=quintape.ico -DSIZE_KB=25000 \
;            -DFILES=files.nsh -DUNFILES=unfiles.nsh -DOUTFILE=setup.exe Quintape.nsi
;
; FILES and UNFILES (tools/build_windows.sh writes them from the zip's
; folder) list what goes in and what the uninstaller takes out again.
; A 64-bit setup for the 64-bit program (and for Wine without its 32-bit
; half).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quintape"

Name "Quintape ${VERSION}"
OutFile "${OUTFILE}"
; Per user: under the user's own programs folder, which needs no rights.
InstallDir "$LOCALAPPDATA\Programs\Quintape"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetDateSave off

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Quintape"
VIAddVersionKey /LANG=1033 "FileDescription" "Quintape setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "The Quintape developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 The Quintape developers (MIT License)"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Quintape.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "Quintape"
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortCut "$SMPROGRAMS\Quintape.lnk" "$INSTDIR\Quintape.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quintape"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Quintape developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Quintape.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

; Only what the setup put there: a folder the user chose may hold more.
Section "Uninstall"
    Delete "$SMPROGRAMS\Quintape.lnk"
    !include "${UNFILES}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    ; The user's programs folder, when this made it and nothing else is there.
    RMDir "$LOCALAPPDATA\Programs"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; The list of the user's own installed programs, when this made it.
    DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
SectionEnd
