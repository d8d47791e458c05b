; SPDX-FileCopyrightText: 2026 The Klaviatura authors
; SPDX-License-Identifier: GPL-3.0-or-later
;
; The program's setup for Windows, made by scripts/windows with NSIS:
;   makensis -INPUTCHARSET UTF8 -DSTAGE=DIR -DLISTS=DIR -DVERSION=X.Y -DOUTFILE=FILE klaviatura.nsi
; where STAGE holds the program as it is installed, and LISTS the lists files.nsh and unfiles.nsh
; of what is installed and taken away again.
;
; Run by an administrator it installs for all users (Program Files, the common Start menu);
; run by anyone else, for that user alone, with no administrator's rights (the user's own
; programs folder). /CurrentUser installs for the user alone in either case, /D=DIR elsewhere,
; and /S without a question.

Unicode true
ManifestDPIAware true
RequestExecutionLevel highest
SetCompressor /SOLID lzma
Target amd64-unicode

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Klaviatura"

Name "Клавиатура"
OutFile "${OUTFILE}"
BrandingText "Клавиатура ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1049 "ProductName" "Клавиатура"
VIAddVersionKey /LANG=1049 "FileDescription" "Клавиатура"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "2026 The Klaviatura authors, GPL-3.0-or-later"

Var AllUsers

!define MUI_ICON "${STAGE}\klaviatura.ico"
!define MUI_UNICON "${STAGE}\klaviatura.ico"
; The licences are shown, and need no one's consent: Next, not "I agree".
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM " "
!insertmacro MUI_PAGE_LICENSE "${STAGE}\licences\README.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\klaviatura.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Function .onInit
    SetRegView 64
    StrCpy $AllUsers 0
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 == "Admin"
        StrCpy $AllUsers 1
    ${EndIf}
    ${GetParameters} $1
    ClearErrors
    ${GetOptions} $1 "/CurrentUser" $2
    ${IfNot} ${Errors}
        StrCpy $AllUsers 0
    ${EndIf}
    ${If} $AllUsers == 1
        SetShellVarContext all
        ${If} $INSTDIR == ""
            StrCpy $INSTDIR "$PROGRAMFILES64\Klaviatura"
        ${EndIf}
    ${Else}
        SetShellVarContext current
        ${If} $INSTDIR == ""
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Klaviatura"
        ${EndIf}
    ${EndIf}
FunctionEnd

Section
    SetOutPath "$INSTDIR"
    !include "${LISTS}\files.nsh"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; The uninstaller takes away what was installed for whom it was installed.
    WriteINIStr "$INSTDIR\uninstall.ini" "install" "allusers" "$AllUsers"
    CreateShortcut "$SMPROGRAMS\Клавиатура.lnk" "$INSTDIR\klaviatura.exe" "" \
        "$INSTDIR\klaviatura.exe" 0
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Клавиатура"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Klaviatura authors"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\klaviatura.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
    SetRegView 64
    ReadINIStr $AllUsers "$INSTDIR\uninstall.ini" "install" "allusers"
    ${If} $AllUsers == 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\Клавиатура.lnk"
    !include "${LISTS}\unfiles.nsh"
    Delete "$INSTDIR\uninstall.ini"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
