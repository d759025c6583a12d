; The Quorvane installer: the program folder, a Start-menu shortcut with the
; program's icon, and an entry among the installed programs with an
; uninstaller; for the person who runs it (no administrator rights needed) or
; for everyone who uses the computer.
;
;   setup.exe                     asks: just for me, or for everyone
;   setup.exe /S /CurrentUser     %LOCALAPPDATA%\Programs\Quorvane, the user's Start menu, HKCU
;   setup.exe /S /AllUsers        Program Files\Quorvane, everyone's Start menu, HKLM
;   setup.exe /S                  as the install that is there already, else just for me
;   /D=FOLDER (last)              another folder; one that holds other things (not an
;                                 install of this program) gets a Quorvane folder inside it
;   uninstall.exe [/S]            removes what the installer wrote, by name
;
; makensis -DVERSION=x.y -DSOURCE=folder -DICON=file.ico -DOUTFILE=file quorvane.nsi
Unicode true
; Debian's wine64 runs only 64-bit programs, and so does this one.
Target amd64-unicode
SetCompressor /SOLID lzma
; The installer runs with the rights of the person who starts it and never
; asks for more by itself: only an install for everyone asks, when it is
; chosen, by starting the installer again with an administrator's rights.
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh

!define NAME "Quorvane"
!define PUBLISHER "Quorvane developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane"

; The installer's file list and the uninstaller's, both from the folder
; shipped, now: what the uninstaller removes is what the installer writes.
; (makensis works in this script's folder, so SOURCE is a whole path.)
!tempfile LISTS
!system 'bash file-lists.sh "${SOURCE}" "${LISTS}"' = 0
; The copyright line of the program's licence, for the version resource.
!searchparse /file "${SOURCE}/LICENSE.txt" "Copyright " COPYRIGHT

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey ProductName "${NAME}"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey FileDescription "${NAME} ${VERSION} installer"
VIAddVersionKey CompanyName "${PUBLISHER}"
VIAddVersionKey LegalCopyright "Copyright ${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

Var Mode           ; AllUsers or CurrentUser
Var ModeGiven      ; 1 when /AllUsers or /CurrentUser was given
Var GivenFolder    ; the folder /D= named, if any
Var Privileges     ; Admin when the installer runs with an administrator's rights
Var ModePage.Everyone
Var ModePage.Me

Page custom ModePageShow ModePageLeave
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup will install ${NAME} in the folder below. A folder that \
  already holds other things gets a ${NAME} folder of its own inside it, so that removing \
  ${NAME} later leaves everything else there as it was."
!insertmacro MUI_PAGE_DIRECTORY
; Where the program went, when it is done: the folder may have got a
; Quorvane folder of its own (see ChooseFolder).
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "${NAME} is installed in $INSTDIR."
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; --- For whom -----------------------------------------------------------

; Sets the shell folders, the registry root SHCTX and the default folder for $Mode.
Function UseMode
  ${If} $Mode == AllUsers
    SetShellVarContext all
    StrCpy $INSTDIR "$PROGRAMFILES64\${NAME}"
  ${Else}
    SetShellVarContext current
    ; Windows' own folder for programs installed for one person.
    GetKnownFolderPath $INSTDIR {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB}
    ${If} $INSTDIR == ""
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
    ${EndIf}
    StrCpy $INSTDIR "$INSTDIR\${NAME}"
  ${EndIf}
  ; Installed before in this mode: the same folder again.
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
  ${If} $GivenFolder != ""
    StrCpy $INSTDIR $GivenFolder
  ${EndIf}
FunctionEnd

; Starts this installer again with an administrator's rights for an install
; for everyone (Windows asks for them), waits for it and ends. If they are
; refused, it returns with the error flag set.
Function InstallAsAdministrator
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/Elevated" $1
  ${IfNot} ${Errors}
    ; Started again already and still without the rights.
    MessageBox MB_OK|MB_ICONSTOP "Installing ${NAME} for everyone needs an administrator's rights." /SD IDOK
    SetErrorLevel 5
    Quit
  ${EndIf}
  ClearErrors
  ExecShellWait "runas" "$EXEPATH" "/AllUsers /Elevated $0"
  ${If} ${Errors}
    Return
  ${EndIf}
  ; The install that ran as administrator worked if its program is there.
  SetShellVarContext all
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\quorvane.exe"
    SetErrorLevel 0
  ${Else}
    SetErrorLevel 2
  ${EndIf}
  Quit
FunctionEnd

Function .onInit
  SetRegView 64
  StrCpy $GivenFolder $INSTDIR
  UserInfo::GetAccountType
  Pop $Privileges
  ${GetParameters} $0
  StrCpy $ModeGiven 1
  ClearErrors
  ${GetOptions} $0 "/AllUsers" $1
  ${If} ${Errors}
    ClearErrors
    ${GetOptions} $0 "/CurrentUser" $1
    ${If} ${Errors}
      StrCpy $ModeGiven 0
      ; Neither: the mode of an install that is there, else just for me.
      ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
      ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
      ${If} $1 == ""
      ${AndIf} $2 != ""
        StrCpy $Mode AllUsers
      ${Else}
        StrCpy $Mode CurrentUser
      ${EndIf}
    ${Else}
      StrCpy $Mode CurrentUser
    ${EndIf}
  ${Else}
    StrCpy $Mode AllUsers
  ${EndIf}
  ClearErrors
  Call UseMode
  ${If} ${Silent}
  ${AndIf} $Mode == AllUsers
  ${AndIf} $Privileges != Admin
    Call InstallAsAdministrator
    SetErrorLevel 5
    Quit
  ${EndIf}
FunctionEnd

Function ModePageShow
  ${If} $ModeGiven == 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Choose who can use ${NAME}" \
    "Install ${NAME} just for you, or for everyone who uses this computer."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0 10u 100% 12u "&Just for me"
  Pop $ModePage.Me
  ${NSD_CreateLabel} 12u 24u -12u 20u "In your own programs folder and your own Start menu. \
    No administrator rights are needed."
  Pop $0
  ${NSD_CreateRadioButton} 0 54u 100% 12u "&For everyone who uses this computer"
  Pop $ModePage.Everyone
  ${NSD_CreateLabel} 12u 68u -12u 20u "In Program Files and everyone's Start menu. \
    Windows asks for an administrator's rights."
  Pop $0
  ${If} $Mode == AllUsers
    ${NSD_Check} $ModePage.Everyone
  ${Else}
    ${NSD_Check} $ModePage.Me
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $ModePage.Everyone $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $Mode AllUsers
  ${Else}
    StrCpy $Mode CurrentUser
  ${EndIf}
  Call UseMode
  ${If} $Mode == AllUsers
  ${AndIf} $Privileges != Admin
    Call InstallAsAdministrator
    MessageBox MB_OK|MB_ICONEXCLAMATION "Without an administrator's rights ${NAME} can be \
      installed just for you."
    Abort
  ${EndIf}
FunctionEnd

; --- Where --------------------------------------------------------------

; A folder that holds other things gets a folder of the program's own inside
; it, so that the program's files never mix with anyone else's. Used as it
; is: an install of this program, a folder named after it, and a folder that
; is empty or not there yet.
Function ChooseFolder
  ${Do}
    StrCpy $0 $INSTDIR 1 -1
    ${If} $0 != "\"
      ${Break}
    ${EndIf}
    StrCpy $INSTDIR $INSTDIR -1
  ${Loop}
  ${If} ${FileExists} "$INSTDIR\quorvane.exe"
  ${AndIf} ${FileExists} "$INSTDIR\uninstall.exe"
    Return
  ${EndIf}
  ${GetFileName} $INSTDIR $0
  ${If} $0 == "${NAME}"
    Return
  ${EndIf}
  ; Anything in it but . and ..?
  StrCpy $2 0
  ClearErrors
  FindFirst $0 $1 "$INSTDIR\*"
  ${Do}
    ${If} ${Errors}
    ${OrIf} $1 == ""
      ${Break}
    ${EndIf}
    ${If} $1 != "."
    ${AndIf} $1 != ".."
      StrCpy $2 1
      ${Break}
    ${EndIf}
    ClearErrors
    FindNext $0 $1
  ${Loop}
  FindClose $0
  ClearErrors
  ${If} $2 == 1
    StrCpy $INSTDIR "$INSTDIR\${NAME}"
  ${EndIf}
FunctionEnd

Section "Install"
  Call ChooseFolder
  !include "${LISTS}.install"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\quorvane.exe" "" "$INSTDIR\quorvane.exe" 0
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quorvane.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; What is installed, in KiB: the listed files and the uninstaller.
  ${GetSize} "$INSTDIR" "/M=uninstall.exe /S=0K /G=0" $0 $1 $2
  IntOp $0 $0 + ${STAGED_KB}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; --- Removal ------------------------------------------------------------

; Starts this uninstaller again with an administrator's rights for an install
; for everyone, waits for it and ends.
Function un.RemoveAsAdministrator
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/Elevated" $1
  ${IfNot} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "Removing ${NAME} for everyone needs an administrator's rights." /SD IDOK
    SetErrorLevel 5
    Quit
  ${EndIf}
  ClearErrors
  ExecShellWait "runas" "$EXEPATH" "/Elevated $0 _?=$INSTDIR"
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "Removing ${NAME} for everyone needs an administrator's rights." /SD IDOK
    SetErrorLevel 5
  ${EndIf}
  Quit
FunctionEnd

Var Entry          ; 1 when the uninstall entry and the shortcut are this folder's

Function un.onInit
  SetRegView 64
  UserInfo::GetAccountType
  Pop $Privileges
  ; For whom this folder was installed: the entry that names it.
  StrCpy $Entry 0
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $Mode AllUsers
    StrCpy $Entry 1
    SetShellVarContext all
    ${If} $Privileges != Admin
      Call un.RemoveAsAdministrator
    ${EndIf}
  ${Else}
    StrCpy $Mode CurrentUser
    SetShellVarContext current
    ${If} $1 == $INSTDIR
      StrCpy $Entry 1
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; The uninstaller's file list: each file the installer wrote, by name,
  ; then each of its folders if nothing else is left in it.
  !include "${LISTS}.uninstall"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The shortcut and the entry, unless a later install elsewhere has taken
  ; them over.
  ${If} $Entry == 1
    Delete "$SMPROGRAMS\${NAME}.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd

!delfile "${LISTS}.install"
!delfile "${LISTS}.uninstall"
!delfile "${LISTS}"
