#pragma once
// Every menu command of the frame: the click handlers of the seven menus look the
// chosen item's key up in their tables and run its procedure; the same
// procedures serve the toolbars and the shortcuts through the frame's forwards.
#include <QObject>
#include <QString>

#include <functional>

class PopupMenu;
class ToolBarEx;
class frmDocument;
class frmMain;

class FrameCommands : public QObject
{
    Q_OBJECT
public:
    explicit FrameCommands(frmMain* frame);

    // The menus' events.
    void m_cMenu_Click(int ItemNumber);
    void m_cMenu_InitPopupMenu(int ParentItemNumber);
    void m_cNew_Click(int ItemNumber);
    void m_cRefresh_Click(int ItemNumber);
    void m_cStop_Click(int ItemNumber);
    void m_cTabMenu_Click(int ItemNumber);
    void m_cNavToolbar_Click(int ItemNumber);
    void m_cSitesToolbar_Click(int ItemNumber);

    // The key of the auto-refresh entry that shows doc's period (null: none).
    static const char* AutoRefreshMark(frmDocument* doc);
    // Clears the auto-refresh radio marks of menu, then marks doc's period.
    static void MarkAutoRefresh(PopupMenu* menu, frmDocument* doc);

    // File.
    void mnuFileOpen();
    void mnuFileClose();
    void mnuFileSaveAs();
    void mnuFileProperties();
    void mnuFilePageSetup();
    void mnuFilePrintPreview();
    void mnuFilePrint();
    void mnuFileExit();
    // Edit.
    void mnuEditCut();
    void mnuEditCopy();
    void mnuEditPaste();
    void mnuEditIncFont();
    void mnuEditDecFont();
    void mnuEditResetFont();
    void mnuEditSelectAll();
    void mnuEditFind();
    // View.
    void mnuViewNavigator();
    void mnuViewSource();
    void mnuViewInternetOptions();
    // Navigation and the sites.
    void Back();
    void Forward();
    void StopActive();
    void RefreshActive();
    void Home1();
    void mnuNavigateHome2();
    void NavigateHome2();
    void NavigateMail();
    void NavigateSearch();
    void NavigateNews();
    void NewHome1();
    void NewHome2();
    void NewEmail();
    void NewSearch();
    void NewNews();
    void mnuNewBlank();
    void mnuNewCurrent();
    void mnuNewClipboard();
    // Auto-refresh of the active document: a period in seconds, 0 stops it.
    void AutoRefresh(int seconds);
    void AutoRefreshCustom();
    // Content.
    void mnuContentAutoFill();
    void mnuContentFillForm();
    void mnuContentFormData();
    void mnuContentImage();
    void mnuContentSound();
    void mnuContentVideo();
    void mnuContentScripts();
    void mnuContentJava();
    void mnuContentDLACTX();
    void mnuContentRUNACTX();
    void mnuContentFlash();
    void mnuContentSuppressErrors();
    void mnuContentSuppressScriptErrors();
    // Help: the product's pages.
    void mnuHelpOnTheWeb();
    void mnuHelpContents();
    void mnuHelpQuickTour();
    void mnuHelpReportBug();
    // The address of a page of the product's site, given by its path there.
    static QString SitePage(const QString& path);

    // The Links folder's links become the custom links.
    void mnuImportIELinks();
    void ModifyMenu();
    void BuildSitesToolbar();

private:
    frmMain* m_frame;
    // Site command: with no document, open (a new tab at the address), then the
    // active document goes to the address.
    void siteCommand(const QString& address, void (FrameCommands::*open)());
    void toggleContent(bool& field, const char* key, bool refreshAll);
    void toolbarStyle(PopupMenu* menu, int item, ToolBarEx* toolbar, const QString& name);
    // One text-size step larger (+1) or smaller (-1), held to 0..4.
    void stepTextSize(int delta);
    // Sends a keystroke to the focused widget once the menu has gone.
    void sendKeystroke(int key, Qt::KeyboardModifiers modifiers);
};
