#pragma once
// Run-time globals shared by every window and module of the program.
#include <QPointer>
#include <QString>
#include <QStringList>

class frmMain;

// The one frame; every window and module reaches the frame through it.
extern QPointer<frmMain> fMain;

extern int OpenDocumentCount;
// Page 1 to 10 the options dialog opens on.
extern int OptionsStartPage;
// The form-data password was given since start.
extern bool CreditInfoUnlocked;
// False while a dialog of the program is open; the keyboard shortcuts are off then.
extern bool NoModalDialog;
// Kept by the keyboard filter.
extern bool CtrlKeyDown;
extern bool AltKeyDown;
// Operating-system family, recorded by Main.
extern bool IsWinNT;
extern bool IsWinXP;
// The links of the Favorites "Links" folder (at most 10).
extern int IELinkCount;
extern QStringList IELinkNames;
extern QStringList IELinkURLs;
