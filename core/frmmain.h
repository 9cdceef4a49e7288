#pragma once
// The frame: the multiple-document window that holds every document window,
// with the address row, the tab strip, the bands, the status bar and the side bar
// around them.
#include "interface/refreshticker.h"
#include "platform/forms/forms.h"
#include "platform/widgets/imagelist.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>

class AddressBar;
class CleaningBox;
class HistoryTree;
class ComboEx;
class FrameBars;
class MdiArea;
class PopupMenu;
class QCheckBox;
class QLabel;
class QMdiSubWindow;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;
class ReBar;
class Skins;
class StatusBarEx;
class TabActions;
class TabStrip;
class ToolBarEx;
class VbTimer;
class KeyedTree;
class QTreeWidgetItem;
class cMediaProgress;
class frmDocument;
class FrameKeyboardHook;
class FrameStatusBar;
class QPainter;

class FrameCommands;
class FrameMenus;
class QToolBar;

class frmMain : public QMainWindow, public Form
{
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // Opens the text in a new document window, which becomes the active one;
    // typed: the address goes on top of the address bar's list.
    void LoadNewDoc(const QString& target, bool typed = true);
    // Gives a document created elsewhere (a window a page opened) its row and
    // tab, as the last ones, then shows it as the active document; returns its
    // index.
    int AttachDocument(frmDocument* doc, const QString& caption);
    // A new document window in the frame's area, loaded but not shown: it has
    // no row or tab until AttachDocument.
    frmDocument* CreateDocumentWindow();
    // Called by a document's unload: its subwindow goes with it.
    void DocumentUnloaded(frmDocument* doc);

    frmDocument* ActiveDocument() const;
    Form* ActiveDocumentForm() const;
    // Document i (1-based, navigator order); null when there is none.
    frmDocument* DocumentAt(int index) const;
    int DocumentCount() const;
    void BringToFront(frmDocument* doc);

    void SaveAllDocuments();
    void LoadAllDocuments();

    // Commands the shortcuts and the document windows use.
    void mnuNavigateStop();
    void Home1();
    void NewHome1();
    void mnuFileOpen();
    void mnuViewQSearch();
    void mnuContentFlash();
    void mnuEditResetFont();
    void ModifyMenu();
    void Back();
    void Forward();

    // Tab strip handlers and the tab commands.
    void vbalDTabControl1_TabClick(int tab, int button, int shift, int x, int y);
    void vbalDTabControl1_TabClose(int tab);
    void mnuViewTabsResetAll();
    void mnuViewTabsShrinkAll();
    void mnuViewTabsShrinkActive();
    void mnuViewTabsShrinkAllbutActive();
    void mnuTabToggleShrink();

    // The address bar's list, top first.
    QStringList TypedAddresses() const;
    // Keeps the address without its password.
    void InsertTypedAddress(const QString& text);

    // Controls.
    MdiArea* MdiArea1 = nullptr;
    ReBar* cReBar1 = nullptr;
    ComboEx* AddressBar = nullptr;
    QPushButton* Go = nullptr;
    QCheckBox* goNew = nullptr;
    TabStrip* vbalDTabControl1 = nullptr;
    QWidget* Picture6 = nullptr;
    QToolButton* Picture7 = nullptr;
    QToolButton* Picture8 = nullptr;
    StatusBarEx* vbalStatusBar1 = nullptr;
    QTabWidget* sidebar = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnOrganize = nullptr;
    VbTimer* tmrClock = nullptr;
    VbTimer* FavoritesTimer = nullptr;
    VbTimer* HistoryTimer = nullptr;
    cMediaProgress* cProgress = nullptr;

    bool g_bClosing = false;
    // The address bar has the focus.
    bool g_Focus = false;
    QString g_sNextSkin;

    // The seven run-time menus.
    PopupMenu* m_cMenu = nullptr;
    PopupMenu* m_cNew = nullptr;
    PopupMenu* m_cRefresh = nullptr;
    PopupMenu* m_cStop = nullptr;
    PopupMenu* m_cTabMenu = nullptr;
    PopupMenu* m_cNavToolbar = nullptr;
    PopupMenu* m_cSitesToolbar = nullptr;

    // Set only by tests: runs in place of the real history cleaner.
    std::function<bool(int flags)> HistoryCleanerHook;

    // Favorites.
    KeyedTree* TreeView1 = nullptr;
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void mnuViewFav();
    void mnuViewAddToFav();
    void mnuViewOrgFav();
    void btnAdd_Click();
    void btnOrganize_Click();

    // History tree, quick notes, cleaning box and the side-bar panes.
    // False when the history could not be read (the tree is then empty).
    bool RefreshHistory();
    void CloseHistory();
    HistoryTree* HistoryView() const { return m_historyTree; }
    void TreeView2_NodeClick(QTreeWidgetItem* node);
    void mnuViewHistory();
    void Text1_Click();
    void picTab_Resize(int Index);
    // The panes: 0 notes, 1 favorites, 2 history.
    QWidget* picTab[3] = {};
    QTreeWidget* TreeView2 = nullptr;
    CleaningBox* Picture4 = nullptr;

    // Status bar.
    // The frame's small icons: the status panels' and the typed addresses'.
    ImageList miscIL;
    void BuildStatusBar();
    void Clock_Timer();
    void vbalStatusBar1_PanelDblClick(int panel);
    void vbalStatusBar1_DrawPanel(QPainter& hDC, int panel);
    void mnuViewStatusBar();
    FrameStatusBar* StatusPanels() const { return m_statusPanels; }
    // Opens the options dialog modally over the frame on OptionsStartPage.
    void mnuViewOptions();

    // Quick search and about box.
    void mnuHelpAbout();
    // Empties the quick-search window's query history (loading the window,
    // hidden, when it is not loaded): what the privacy cleanings call.
    void ClearQuickSearchList();

    // Menus and commands.
    // The small icons of the menus, positions 0 to 32.
    QList<QIcon> menuIL;
    void BuildWindowMenu(const QString& parentKey);
    void BuildSkinsMenu(const QString& parentKey);
    void DoWindowCommand(int32_t itemData);
    void SelectSkin(const QString& key);
    void mnuNewBlank();
    void mnuNavigateSearch();
    void mnuContentSuppressErrors();
    void mnuContentSuppressScriptErrors();
    void NavigateHome2();
    void NavigateMail();
    void NavigateSearch();
    void NavigateNews();
    void NewHome2();
    void NewEmail();
    void NewSearch();
    void NewNews();
    void RefreshActive();
    void StopActive();

    // Bars: the toolbars, the rebar's bands, their holder and the side-bar tabs.
    QWidget* picHolder = nullptr;
    QWidget* tbhMenu = nullptr;
    QLabel* picTest = nullptr;
    QWidget* Picture1 = nullptr;
    ToolBarEx* Toolbar1 = nullptr;
    ToolBarEx* Toolbar2 = nullptr;
    FrameBars* Bars() const { return m_bars; }
    void BuildSideBar();
    void BuildToolbars();
    void LoadLayout(const QString& skinPath);
    void CreateRebarBands(const QString& skinPath);
    void mnuViewBrowseToolbar();
    void mnuViewSitesToolbar();
    void mnuViewAddressBar();
    void mnuViewTabsBar();
    // The bar holder docked at the top (true) or the bottom of the frame.
    void AlignBars(bool top);
    void UpdateToolbarMenu(ToolBarEx* toolbar, const QString& name);
    void ApplyToolbarShowText(ToolBarEx* toolbar, const QString& bandKey, bool showText);
    void ApplyToolbarTextAlign(ToolBarEx* toolbar, const QString& bandKey, bool alignRight);
    void ApplyToolbarIconSize(ToolBarEx* toolbar, const QString& bandKey, bool largeIcons);

    // Default-browser registration.
    // Registers the program as the desktop's default browser; false when some
    // row could not be written (message 1505 was shown).
    bool AssociateFiles();

    // Skins and the frame's assembly.
    // The hidden skin holder: the skin picture of this run, at its own size.
    QWidget* Picture2 = nullptr;
    // Tiles the skin picture of picSource over picTarget while a skin is
    // active; only from picTarget's own Paint.
    void MyPaintPicture(QWidget* picSource, QWidget* picTarget);
    static QString StripNull(const QString& s);
    // The page-state icons of the tabs.
    ImageList ProgressIL;
    // Set only by tests: told the name of each step of BuildInterface as it ends.
    std::function<void(const char* step)> BuildInterfaceHook;

    // Cold start.
    // The next load leaves the side bar's favorites walk (unless the settings
    // take the first start's links from it) and its history tree for
    // FinishLoad: nothing shows them before the frame does, and the first
    // page's request need not wait for them.
    void DeferLoadTail() { m_deferLoadTail = true; }
    // Runs what the load left for later; nothing when it left nothing.
    void FinishLoad();

protected:
    void Form_Load() override;
    void Form_Resize() override;
    bool Form_QueryUnload(UnloadMode mode) override;
    bool Form_Unload() override;
    QMenu* createPopupMenu() override { return nullptr; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FrameKeyboardHook;
    void MDIForm_Load();
    void MDIForm_Resize();
    void MDIForm_MouseMove();
    void MDIForm_QueryUnload(UnloadMode mode);
    void MDIForm_Unload();
    void LoadSettings();
    void SaveSettings();
    void LoadBlacklist();
    void SaveBlacklist();
    void BuildInterface();
    bool RefreshFavorites(bool full);
    void LoadNotes();
    void SaveNotes();
    void SaveLayout();
    void ReleaseRebar();
    void BuildSitesToolbar();
    void LoadSkinList();
    void AddTrayIcon();
    void RemoveTrayIcon();
    void CheckDefaultBrowser();
    void OpenFirstPage();
    void onSubWindowActivated(QMdiSubWindow* sub);
    // The commands that act on the active document do nothing without one.
    template <typename Op>
    void ForActiveDocument(Op op)
    {
        if (frmDocument* doc = ActiveDocument())
            std::invoke(op, doc);
    }
    QPointer<frmDocument> m_activeDoc;
    // The frame's own caption; the title bar adds the active page's, as a
    // multiple-document frame shows its maximised child.
    QString m_frameTitle;
    void updateFrameTitle();
    // The first pages (the saved session included) have been opened.
    bool m_sessionOpened = false;
    void setMenuChecked(const char* key, bool checked);
    QMdiSubWindow* subWindowOf(frmDocument* doc) const;
    QMdiSubWindow* addDocumentSubWindow(frmDocument* doc);
    // Maximized, filling the area, and the active one.
    void showDocument(QMdiSubWindow* sub);

    FrameKeyboardHook* m_hook = nullptr;
    // The address bar's behaviour (its widgets are the frame's).
    ::AddressBar* m_addressBar = nullptr;
    // The tab strip's and its buttons' behaviour.
    TabActions* m_tabActions = nullptr;

    // Favorites.
    // A close asked for while the favorites walk let the event loop run: it
    // happens once the walk has ended.
    bool m_unloadAfterFavorites = false;
    UnloadMode m_unloadAfterFavoritesMode = UnloadMode::FormCode;
    // The add-to-favorites dialog; the shortcut written, "" when cancelled.
    QString AddToFavorites(QString& title, const QString& url, QWidget* owner);
    // The organize-favorites dialog over the Favorites folder.
    void OrganizeFavorites(QWidget* owner);

    // History tree, quick notes, cleaning box and the side-bar panes.
    void BuildHistoryPanes();
    void HistoryTimer_Timer();
    void FavoritesTimer_Timer();
    HistoryTree* m_historyTree = nullptr;
    RefreshTicker HistoryTicks;
    RefreshTicker FavoritesTicks;

    // Status bar.
    FrameStatusBar* m_statusPanels = nullptr;

    // Menus and commands.
    friend class FrameMenus;
    friend class FrameCommands;
    FrameMenus* m_frameMenus = nullptr;
    FrameCommands* m_commands = nullptr;
    void m_cMenu_Click(int ItemNumber);
    void m_cMenu_InitPopupMenu(int ParentItemNumber);
    void m_cNew_Click(int ItemNumber);
    void m_cRefresh_Click(int ItemNumber);
    void m_cStop_Click(int ItemNumber);
    void m_cTabMenu_Click(int ItemNumber);
    void m_cNavToolbar_Click(int ItemNumber);
    void m_cSitesToolbar_Click(int ItemNumber);

    // Bars.
    friend class FrameBars;
    FrameBars* m_bars = nullptr;
    void Toolbar1_ButtonClick(int position);
    void Toolbar1_ButtonDropDown(int position);
    void Toolbar2_ButtonClick(int position);
    void cReBar1_ChildResize(int position, int left, int top, int right, int bottom);
    void cReBar1_ChevronPushed(int position, int left, int top, int right, int bottom);
    void cReBar1_HeightChanged(int height);
    void picHolder_Resize();

    // Applying options.
    friend class ApplyOptions;

    // Skins.
    Skins* m_skins = nullptr;
    // The skin LoadSettings found missing from the list leaves no trace.
    void ClearSkinBackgrounds();

    // Cold start.
    bool m_deferLoadTail = false;
    bool m_loadTailPending = false;
    bool m_tailWalksFavorites = false;
};
