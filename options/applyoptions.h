#pragma once
// Carrying the options the dialog changed over to the running frame. The dialog
// edits only the records; what the frame does not read by itself (the tray icon,
// the side bar, the notes font, the reload timers, the sites toolbar, the
// Content menu's marks, the open pages' form profile) is applied here once the
// dialog has closed, with OK or with Cancel alike. Each step stands alone: one
// that cannot run skips only itself.
#include <QString>

class frmMain;

class ApplyOptions
{
public:
    // Remembers the values that only a change acts on, for as long as the
    // dialog is open.
    explicit ApplyOptions(frmMain& frame);

    // The frame's Options command: remember, run the dialog modally on
    // OptionsStartPage, then apply.
    static void ViewOptions(frmMain& frame);

    // Every step below, in this order.
    void Apply();

    // The notification-area icon added or removed when tray operation changed.
    void TrayIcon();
    void SideBar();
    void QuickNotesFont();
    // Both reload timers started again from a count of 0 (or stopped).
    void ReloadTimers();
    void SitesToolbar();
    // 1147 while the skin chosen for the next start is not the running one.
    void SkinNotice();
    // 15005 when a toolbar picture path differs from the remembered one.
    void ToolbarPictureNotice();
    void ContentMarks();
    // Every open document's helper empties its store and reads the profile
    // file again; one that cannot does not stop the others. The number that
    // read it.
    int ReloadFormProfiles();

    // The favorites rebuild with a rescan, as the dialog's button asks for it:
    // false without a frame, or when the rebuild did not run (one was running).
    static bool RefreshFavorites();

private:
    frmMain& m_frame;
    QString m_largeBitmap;
    QString m_smallBitmap;
    bool m_minimizeToTray = false;
};
