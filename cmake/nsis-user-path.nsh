# The PATH option of the installer, done by velmora-path.exe rather than by
# the template's AddToPath and un.RemoveFromPath: NSIS strings hold 1,024
# characters, and those functions cut a longer PATH short, or empty it.
# The including script defines VELMORA_PATH_TOOL (the program, which the
# installer and the uninstaller carry and run from their temporary folder)
# and VELMORA_UNINSTALL_KEY.

!include FileFunc.nsh
!include WinMessages.nsh

# Set only when this install put the entry on the PATH: an entry the user
# had made already stays when Velmora goes.
!define VELMORA_PATH_ADDED "PathEntryAdded"

# The option from the command line, for silent installs:
#   velmora-...-win64.exe /S /ADD_TO_PATH_CURRENT_USER
Function VelmoraPathOptionFromCommandLine
  Push $0
  Push $1
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ADD_TO_PATH_CURRENT_USER" $1
  IfErrors velmora_no_option
    !insertmacro MUI_INSTALLOPTIONS_WRITE "NSIS.InstallOptions.ini" "Field 2" "State" "0"
    !insertmacro MUI_INSTALLOPTIONS_WRITE "NSIS.InstallOptions.ini" "Field 4" "State" "1"
  velmora_no_option:
  Pop $1
  Pop $0
FunctionEnd

# Programs started from now on, Explorer's included, read the new PATH. A
# window that does not answer is skipped rather than waited for.
!define VELMORA_SMTO_ABORTIFHUNG 2
!macro VelmoraAnnouncePath
  System::Call 'user32::SendMessageTimeoutW(p ${HWND_BROADCAST}, i ${WM_SETTINGCHANGE}, p 0, w "Environment", i ${VELMORA_SMTO_ABORTIFHUNG}, i 5000, *p .r1)'
!macroend

# Input: the folder, on the stack.
Function VelmoraAddToPath
  Exch $0
  Push $1
  InitPluginsDir
  File "/oname=$PLUGINSDIR\velmora-path.exe" "${VELMORA_PATH_TOOL}"
  nsExec::ExecToLog '"$PLUGINSDIR\velmora-path.exe" add "$0"'
  Pop $1
  StrCmp $1 0 velmora_added
  StrCmp $1 1 velmora_already_there
    MessageBox MB_OK|MB_ICONEXCLAMATION "$0 could not be added to the PATH of your user account, which is left as it was. To run velmora-cli from any folder, add it yourself." /SD IDOK
    Goto velmora_add_done
  velmora_already_there:
    DetailPrint "$0 is on your PATH already."
    Goto velmora_add_done
  velmora_added:
    DetailPrint "Added $0 to your PATH."
    WriteRegDWORD SHCTX "${VELMORA_UNINSTALL_KEY}" "${VELMORA_PATH_ADDED}" 1
    !insertmacro VelmoraAnnouncePath
  velmora_add_done:
  Pop $1
  Pop $0
FunctionEnd

Function un.VelmoraRemoveFromPath
  Push $0
  Push $1
  ReadRegDWORD $0 SHCTX "${VELMORA_UNINSTALL_KEY}" "${VELMORA_PATH_ADDED}"
  StrCmp $0 1 0 velmora_remove_done
  InitPluginsDir
  File "/oname=$PLUGINSDIR\velmora-path.exe" "${VELMORA_PATH_TOOL}"
  nsExec::ExecToLog '"$PLUGINSDIR\velmora-path.exe" remove "$INSTDIR\bin"'
  Pop $1
  StrCmp $1 0 velmora_removed
  StrCmp $1 1 velmora_remove_done
    MessageBox MB_OK|MB_ICONEXCLAMATION "$INSTDIR\bin could not be taken off the PATH of your user account, which is left as it was." /SD IDOK
    Goto velmora_remove_done
  velmora_removed:
    DetailPrint "Took $INSTDIR\bin off your PATH."
    !insertmacro VelmoraAnnouncePath
  velmora_remove_done:
  Pop $1
  Pop $0
FunctionEnd
