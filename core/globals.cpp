/*
 * Defines the program-wide state with the values it has before RunFirstInstance runs.
 */
#include "globals.h"

#include "core/frmmain.h"

// Becomes null when the frame is destroyed, so test it before use.
QPointer<frmMain> fMain;
int OpenDocumentCount = 0;
int OptionsStartPage = 1;
bool CreditInfoUnlocked = false;
bool NoModalDialog = true;
bool CtrlKeyDown = false;
bool AltKeyDown = false;
bool IsWinNT = false;
bool IsWinXP = false;
int IELinkCount = 0;
QStringList IELinkNames;
QStringList IELinkURLs;
