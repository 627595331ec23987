; Quillet's Windows installer, built on Linux by makensis (the Windows build's target
; windows_installer). The build defines VERSION, VERSION_QUAD, PUBLISHER, BINDIR (the folder of
; quillet.exe and Quillet.html), ICON and OUTFILE, and SIGN when the files are to be signed.
;
; Run by a user: installs for that user, without administrator rights, under
; %LOCALAPPDATA%\Programs\Quillet. Run elevated: installs for every user under Program Files and
; lets Quillet's UDP port through the firewall on private and domain networks.
;
; Switches (also for the silent install /S):
;   /CURRENTUSER   install for this user even when elevated
;   /ALLUSERS      install for every user (needs elevation)
;   /AUTOSTART     start Quillet at log-in
;   /NOFIREWALL    add no firewall rule
;   /PORT=n        the UDP port of the firewall rule, when quillet.ini sets another than 8202
;   /D=folder      the installation folder (last on the command line)
Unicode true
; The installer runs as a 64-bit program, as quillet.exe does: it then sees the 64-bit Program
; Files, System32 and registry without redirection.
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define PRODUCT "Quillet"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillet"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define FIREWALL_RULE "Quillet"
!define DEFAULT_PORT 8202
; What Windows returns for a program that needs elevation.
!define ERROR_ELEVATION_REQUIRED 740

!ifdef SIGN
; makensis runs these on the installer and on the uninstaller it holds, %1 being the file.
!finalize '"${SIGN}" "%1"'
!uninstfinalize '"${SIGN}" "%1"'
!endif

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright ${PUBLISHER}"

Var AllUsers ; 1: for every user (HKLM, Program Files); 0: for this user (HKCU)
Var Port

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Ends the installer with an exit status, after a box (which a silent run answers itself).
!macro Refuse MESSAGE STATUS
    MessageBox MB_OK|MB_ICONSTOP "${MESSAGE}" /SD IDOK
    SetErrorLevel ${STATUS}
    Quit
!macroend

; Sets $0 to 1 when this process runs with administrator rights. With UAC a member of the
; Administrators group that has not elevated is not one: the group is deny-only in its token.
!macro IsElevated
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 == "Admin"
        StrCpy $0 1
    ${Else}
        StrCpy $0 0
    ${EndIf}
!macroend

; Windows keeps a running program's file from being written: a Quillet still running from
; $INSTDIR would keep its old quillet.exe (or be half removed). The user is asked to end it; a
; silent run ends with exit status 3 and changes nothing.
!define EXIT_PROGRAM_RUNNING 3
!macro WaitUntilNotRunning
    ${If} ${FileExists} "$INSTDIR\quillet.exe"
    program_running_retry:
        ClearErrors
        FileOpen $0 "$INSTDIR\quillet.exe" a
        ${If} ${Errors}
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} is running from $INSTDIR. End it (right click on its icon in the notification area, then Exit) and choose Retry." /SD IDCANCEL IDRETRY program_running_retry
            SetErrorLevel ${EXIT_PROGRAM_RUNNING}
            Quit
        ${EndIf}
        FileClose $0
    ${EndIf}
!macroend

; The firewall through netsh, which every Windows since Vista has; its output goes to the
; details. A rule that cannot be made is reported and the installation goes on: Quillet then
; works as the zip does, with the firewall's own prompt at its first start.
!macro Netsh ARGUMENTS
    nsExec::ExecToLog '"$SYSDIR\netsh.exe" advfirewall firewall ${ARGUMENTS}'
    Pop $1
!macroend
!macro DeleteFirewallRule
    !insertmacro Netsh 'delete rule name="${FIREWALL_RULE}" dir=in program="$INSTDIR\quillet.exe"'
!macroend

Section "Quillet" SecProgram
    SectionIn RO
    !insertmacro WaitUntilNotRunning
    SetOutPath "$INSTDIR"
    File "${BINDIR}\quillet.exe"
    File "${BINDIR}\Quillet.html"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; Windows asks for one entry straight in Programs, not a folder of its own.
    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\quillet.exe" "" "$INSTDIR\quillet.exe" 0 \
        SW_SHOWNORMAL "" "Send short messages across the local network"

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\quillet.exe",0'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
    ; A new installation without the start at log-in ends the one an earlier one asked for.
    DeleteRegValue SHCTX "${RUN_KEY}" "${PRODUCT}"
SectionEnd

Section /o "Start Quillet at log-in" SecAutostart
    WriteRegStr SHCTX "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\quillet.exe"'
SectionEnd

; Only an installation for every user may change the firewall; .onInit unselects it otherwise.
Section "Let Quillet through the firewall (private and domain networks)" SecFirewall
    ; An earlier installation's rule goes first, so a new port replaces it rather than adding one.
    !insertmacro DeleteFirewallRule
    !insertmacro Netsh 'add rule name="${FIREWALL_RULE}" dir=in action=allow program="$INSTDIR\quillet.exe" protocol=UDP localport=$Port profile=private,domain enable=yes description="Messages to ${PRODUCT} on the local network"'
    ${If} $1 != 0
        DetailPrint "The firewall rule could not be added (netsh: $1)."
    ${EndIf}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "FirewallPort" $Port
SectionEnd

Function .onInit
    ${GetParameters} $R0
    !insertmacro IsElevated
    StrCpy $AllUsers $0
    ClearErrors
    ${GetOptions} $R0 "/CURRENTUSER" $R1
    ${IfNot} ${Errors}
        StrCpy $AllUsers 0
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/ALLUSERS" $R1
    ${IfNot} ${Errors}
        ${If} $0 != 1
            !insertmacro Refuse "Installing ${PRODUCT} for every user needs administrator rights: run the installer as administrator." ${ERROR_ELEVATION_REQUIRED}
        ${EndIf}
        StrCpy $AllUsers 1
    ${EndIf}

    StrCpy $Port ${DEFAULT_PORT}
    ClearErrors
    ${GetOptions} $R0 "/PORT=" $R1
    ${IfNot} ${Errors}
        ; Only a plain number from 1 to 65535: it goes into netsh's command line.
        IntOp $R2 $R1 + 0
        ${If} "$R2" != "$R1"
        ${OrIf} $R2 < 1
        ${OrIf} $R2 > 65535
            !insertmacro Refuse "/PORT needs a UDP port from 1 to 65535, not '$R1'." 2
        ${EndIf}
        StrCpy $Port $R2
    ${EndIf}

    ${If} $AllUsers == 1
        SetShellVarContext all
        ${If} $INSTDIR == ""
            StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
        ${EndIf}
    ${Else}
        SetShellVarContext current
        ${If} $INSTDIR == ""
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
        ${EndIf}
        ; Changing the firewall is for administrators; a user's installation does not offer it.
        !insertmacro SetSectionFlag ${SecFirewall} ${SF_RO}
        !insertmacro UnselectSection ${SecFirewall}
    ${EndIf}

    ClearErrors
    ${GetOptions} $R0 "/NOFIREWALL" $R1
    ${IfNot} ${Errors}
        !insertmacro UnselectSection ${SecFirewall}
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/AUTOSTART" $R1
    ${IfNot} ${Errors}
        !insertmacro SelectSection ${SecAutostart}
    ${EndIf}
FunctionEnd

Section "Uninstall"
    !insertmacro WaitUntilNotRunning
    Delete /REBOOTOK "$INSTDIR\quillet.exe"
    Delete "$INSTDIR\Quillet.html"
    Delete "$INSTDIR\uninstall.exe"
    ; Not recursive: the folder stays while it holds a user's quillet.ini, which is theirs, as
    ; is %APPDATA%\Quillet.
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    DeleteRegValue SHCTX "${RUN_KEY}" "${PRODUCT}"
    ${If} $AllUsers == 1
        !insertmacro DeleteFirewallRule
    ${EndIf}
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

Function un.onInit
    ; The installation was for every user when the machine's list of programs names this folder.
    ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R0 == $INSTDIR
        StrCpy $AllUsers 1
        SetShellVarContext all
        !insertmacro IsElevated
        ${If} $0 != 1
            ${IfNot} ${Silent}
                ; Started from Apps & Features by an administrator who has not elevated: ask.
                ExecShell "runas" "$INSTDIR\uninstall.exe"
                Quit
            ${EndIf}
            !insertmacro Refuse "Removing ${PRODUCT} for every user needs administrator rights." ${ERROR_ELEVATION_REQUIRED}
        ${EndIf}
    ${Else}
        StrCpy $AllUsers 0
        SetShellVarContext current
    ${EndIf}
FunctionEnd
