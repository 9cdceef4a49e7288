#include "frmmain.h"

#include "core/addressbar.h"
#include "core/blacklist.h"
#include "core/firstpage.h"
#include "core/frmdocument.h"
#include "core/frmload.h"
#include "core/frmnavigator.h"
#include "core/globals.h"
#include "core/keyboardhook.h"
#include "core/maincode.h"
#include "core/optionrecords.h"
#include "core/outsideaddress.h"
#include "core/saveddocuments.h"
#include "core/settingsbindings.h"
#include "core/settingskeys.h"
#include "core/strings.h"
#include "core/tabactions.h"
#include "core/typedaddresses.h"
#include "interface/cleaningbox.h"
#include "interface/cmediaprogress.h"
#include "interface/favorites.h"
#include "interface/framebars.h"
#include "interface/historytree.h"
#include "interface/privacycleaning.h"
#include "interface/quicknotes.h"
#include "interface/sidebarpanes.h"
#include "interface/skins.h"

#include "interface/framestatusbar.h"
#include "interface/miscicons.h"
#include "interface/frmabout.h"
#include "interface/frmqsearch.h"

#include "interface/framecommands.h"
#include "interface/framemenus.h"
#include "options/applyoptions.h"
#include "options/associations.h"
#include "options/frmassoc.h"

#include "platform/widgets/comboex.h"
#include "platform/browser/doevents.h"
#include "platform/browser/historycleaner.h"
#include "platform/widgets/keyedtree.h"
#include "platform/widgets/mdiarea.h"
#include "platform/forms/msgbox.h"
#include "platform/browser/pageviewhost.h"
#include "platform/widgets/popupmenu.h"
#include "platform/widgets/rebar.h"
#include "platform/forms/resstrings.h"
#include "platform/system/sessionend.h"
#include "platform/storage/settingsstore.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/tabstrip.h"
#include "platform/widgets/toolbarex.h"
#include "platform/system/trayhost.h"
#include "options/trayicon.h"
#include "platform/forms/twips.h"
#include "platform/storage/vbconvert.h"
#include "platform/forms/vbtimer.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace SettingsKeys;

// The shortcuts of the frame, run by the application-wide key filter.
class FrameKeyboardHook : public KeyboardHook
{
public:
    explicit FrameKeyboardHook(frmMain* frame) : KeyboardHook(frame), m_frame(frame) {}

    bool HasActiveDocument() const override { return m_frame->ActiveDocument() != nullptr; }

    void Run(Shortcuts::Action action) override;

private:
    // What each shortcut does on the frame; an action not listed does nothing.
    struct Binding {
        Shortcuts::Action action;
        void (*run)(frmMain& frame);
    };
    static const Binding kBindings[];

    frmMain* m_frame;
};

const FrameKeyboardHook::Binding FrameKeyboardHook::kBindings[] = {
    {Shortcuts::Action::FocusAddressBar,
     [](frmMain& f) {
         // Away and back: the bar sees the focus arrive, and selects its text, even
         // when it had it already.
         f.goNew->setFocus();
         QCoreApplication::processEvents();
         f.AddressBar->setFocus();
     }},
    {Shortcuts::Action::Stop, [](frmMain& f) { f.mnuNavigateStop(); }},
    {Shortcuts::Action::NextTab, [](frmMain& f) { f.m_tabActions->SwitchTab(false); }},
    {Shortcuts::Action::PreviousTab, [](frmMain& f) { f.m_tabActions->SwitchTab(true); }},
    {Shortcuts::Action::CloseActiveDocument,
     [](frmMain& f) { f.ForActiveDocument([](frmDocument* doc) { doc->Unload(); }); }},
    {Shortcuts::Action::Home, [](frmMain& f) { f.Home1(); }},
    {Shortcuts::Action::NewDocument, [](frmMain& f) { f.LoadNewDoc(OptSites.SitesHome1); }},
    {Shortcuts::Action::FileOpen, [](frmMain& f) { f.mnuFileOpen(); }},
    {Shortcuts::Action::QuickSearch, [](frmMain& f) { f.mnuViewQSearch(); }},
};

void FrameKeyboardHook::Run(Shortcuts::Action action)
{
    for (const Binding& binding : kBindings)
        if (binding.action == action) {
            binding.run(*m_frame);
            return;
        }
}

namespace {
frmNavigator* navigator() { return frmNavigator::Default(); }
} // namespace

frmMain::frmMain() : QMainWindow(nullptr), Form(this)
{
    setObjectName("frmMain");
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Before anything makes the native window: it is made once, for page views.
    PageViewHost::PrepareWindow(this);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    picHolder = new QWidget(central);
    column->addWidget(picHolder);
    cReBar1 = new ReBar(picHolder);

    // The address row: the bar, the Go button and the new-tab box.
    auto* addressRow = new QWidget(cReBar1);
    Picture1 = addressRow;
    auto* rowLayout = new QHBoxLayout(addressRow);
    rowLayout->setContentsMargins(2, 1, 2, 1);
    AddressBar = new ComboEx(addressRow);
    Go = new QPushButton("Go", addressRow);
    Go->setEnabled(false);
    goNew = new QCheckBox("New Tab", addressRow);
    Go->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    goNew->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    rowLayout->addWidget(AddressBar);
    rowLayout->addWidget(Go);
    rowLayout->addWidget(goNew);
    rowLayout->addStretch(1);

    // The tab band: the strip and the two arrangement buttons.
    Picture6 = new QWidget(cReBar1);
    auto* tabLayout = new QHBoxLayout(Picture6);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    vbalDTabControl1 = new TabStrip(Picture6);
    Picture7 = new QToolButton(Picture6);
    Picture7->setText("=");
    Picture7->setToolTip("Tile");
    Picture8 = new QToolButton(Picture6);
    Picture8->setText("#");
    Picture8->setToolTip("Cascade");
    tabLayout->addWidget(vbalDTabControl1, 1);
    tabLayout->addWidget(Picture7);
    tabLayout->addWidget(Picture8);

    // The toolbars and the bands come with the interface (BuildInterface).
    m_bars = new FrameBars(this);

    auto* split = new QSplitter(Qt::Horizontal, central);
    sidebar = new QTabWidget(split);
    auto* favorites = new QWidget;
    btnAdd = new QPushButton(favorites);
    btnOrganize = new QPushButton(favorites);
    TreeView1 = new KeyedTree(favorites);
    Favorites::SetFavoritesTree(TreeView1);
    connect(TreeView1, &KeyedTree::NodeClick, this, &frmMain::TreeView1_NodeClick);
    connect(btnAdd, &QPushButton::clicked, this, &frmMain::btnAdd_Click);
    connect(btnOrganize, &QPushButton::clicked, this, &frmMain::btnOrganize_Click);
    sidebar->addTab(favorites, "Favorites");
    picTab[1] = favorites;
    picTab[0] = new QWidget;
    Text1 = new QPlainTextEdit(picTab[0]);
    sidebar->addTab(picTab[0], "Notes");
    MdiArea1 = new MdiArea(split);
    MdiArea1->setViewMode(QMdiArea::SubWindowView);
    split->addWidget(sidebar);
    split->addWidget(MdiArea1);
    split->setStretchFactor(1, 1);
    column->addWidget(split, 1);
    setCentralWidget(central);

    vbalStatusBar1 = new StatusBarEx(this);
    setStatusBar(vbalStatusBar1);
    miscIL = MiscIcons::Images();

    tmrClock = new VbTimer(this);
    tmrClock->setInterval(1000);
    m_statusPanels = new FrameStatusBar(this);
    FavoritesTimer = new VbTimer(this);
    HistoryTimer = new VbTimer(this);
    BuildHistoryPanes();

    m_addressBar = new ::AddressBar(this);
    m_tabActions = new TabActions(this);
    m_commands = new FrameCommands(this);
    m_frameMenus = new FrameMenus(this);
    connect(MdiArea1, &QMdiArea::subWindowActivated, this, &frmMain::onSubWindowActivated);
    // The mouse over the frame's client area lets the navigator shrink.
    MdiArea1->viewport()->setMouseTracking(true);
    MdiArea1->viewport()->installEventFilter(this);
}

frmMain::~frmMain()
{
    // The documents' windows close while QWidget's destructor runs, when this
    // is no frame any more: their activation must not reach it.
    if (MdiArea1)
        MdiArea1->disconnect(this);
    if (MdiArea1 && MdiArea1->viewport())
        MdiArea1->viewport()->removeEventFilter(this);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && watched == MdiArea1->viewport())
        MDIForm_MouseMove();
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::MDIForm_MouseMove()
{
    if (frmNavigator* nav = ExistingInstance<frmNavigator>())
        nav->StartShrinking();
}

void frmMain::Form_Load() { MDIForm_Load(); }
void frmMain::Form_Resize() { MDIForm_Resize(); }
bool frmMain::Form_QueryUnload(UnloadMode mode)
{
    if (Favorites::FavoritesBusy) {
        m_unloadAfterFavorites = true;
        m_unloadAfterFavoritesMode = mode;
        return true;
    }
    MDIForm_QueryUnload(mode);
    return false;
}
bool frmMain::Form_Unload()
{
    MDIForm_Unload();
    return false;
}

// ---- life cycle -------------------------------------------------------------

void frmMain::MDIForm_Load()
{
    SetTag("1120");
    LoadFormStrings(this);
    m_frameTitle = windowTitle();
    btnAdd->setText(LoadResString(1079).value_or(btnAdd->text()));
    btnAdd->setToolTip(btnAdd->text());
    btnOrganize->setText(LoadResString(1080).value_or(btnOrganize->text()));
    btnOrganize->setToolTip(btnOrganize->text());
    MainCode::HookMainWindow(this);
    m_hook = new FrameKeyboardHook(this);
    qApp->installEventFilter(m_hook);
    BuildInterface();
    // A first start takes its custom links from the favorites' Links folder, so
    // the walk then comes before the settings; otherwise it can wait.
    int16_t links = 0;
    m_tailWalksFavorites = m_deferLoadTail && !(CustomLinksCount.load(links) && links == -1);
    if (!m_tailWalksFavorites)
        RefreshFavorites(true);
    LoadSettings();
    tmrClock->setEnabled(true);
    CheckDefaultBrowser();
    if (m_deferLoadTail)
        m_loadTailPending = true;
    else
        RefreshHistory();
    LoadNotes();
    OpenFirstPage();
}

void frmMain::OpenFirstPage()
{
    bool firstTime = true;
    FirstTime.load(firstTime);
    int16_t count = 0;
    SettingsKeys::DocumentCount.load(count);
    const FirstPage::Plan plan = FirstPage::Decide(firstTime, MainCode::StartCommandLine(),
                                                   OptGeneral.SaveDocumentOnExit, OptGeneral.LoadAction, count);
    if (firstTime) {
        FirstTime.save(false);
        SettingsStore::Sync();
    }
    const auto openSaved = [this](FirstPage::Kind kind) {
        if (kind == FirstPage::Kind::LoadAllDocuments)
            LoadAllDocuments();
        else if (kind == FirstPage::Kind::AskLoad)
            frmLoad::ShowModal();
    };
    // The saved session first: an address given as well opens after it, as the
    // active tab, and the saves after each completed page keep the whole list.
    QPointer<frmMain> self(this);
    openSaved(plan.restore);
    if (!self || IsUnloading() || SessionEnd::Ending())
        return;
    switch (plan.kind) {
    case FirstPage::Kind::QuickTour:
    case FirstPage::Kind::CommandLine: if (OutsideAddress::MayOpen(plan.target)) LoadNewDoc(plan.target); break;
    case FirstPage::Kind::Home1: LoadNewDoc(OptSites.SitesHome1); break;
    default: openSaved(plan.kind); break;
    }
    // A session ended while the saved pages were still being asked for or
    // opened never showed them: the exit must not write its few pages over them.
    if (self && !SessionEnd::Ending())
        m_sessionOpened = true;
}

void frmMain::MDIForm_Resize()
{
    // The address row's formulas, in twips; the row's own layout keeps the
    // controls in this order, so only the bar's width needs holding to them.
    const int W = Width();
    const double barWidth = W - Twips::fromPixelsX(Go->width()) - Twips::fromPixelsX(goNew->width())
        - Twips::fromPixelsX(AddressBar->x()) - 700;
    const int bar = barWidth < 0 ? 0 : int(std::lround(barWidth));
    AddressBar->setFixedWidth(Twips::toPixelsX(bar));
    cReBar1->Relayout();
    // Hidden only where the icon can bring it back.
    if (WindowState() == FormWindowState::Minimized && OptGeneral.MinimizeToTray && TrayHost::IconShown()) {
        hide();
        if (!OptGeneral.TrayPassword.isEmpty())
            MainCode::ReleaseInstanceMutex();
    }
}

void frmMain::MDIForm_QueryUnload(UnloadMode)
{
    if (OptGeneral.SaveDocumentOnExit && m_sessionOpened)
        SaveAllDocuments();
    PrivacyCleaning::CleanAtExit(*this);
}

void frmMain::MDIForm_Unload()
{
    g_bClosing = true;
    Forms::SetClosing(true);
    MainCode::UnhookMainWindow(this);
    if (m_hook) {
        qApp->removeEventFilter(m_hook);
        delete m_hook;
        m_hook = nullptr;
    }
    SaveSettings();
    SaveLayout();
    mnuEditResetFont();
    if (frmNavigator* nav = ExistingInstance<frmNavigator>()) {
        nav->SetTag("1");
        nav->Unload();
    }
    if (OptGeneral.MinimizeToTray)
        RemoveTrayIcon();
    SaveNotes();
    CloseHistory();
    ReleaseRebar();
    for (Form* f : Forms::All())
        if (f != this)
            f->Unload(UnloadMode::FormMDIForm);
    tmrClock->setEnabled(false);
    FavoritesTimer->setEnabled(false);
    HistoryTimer->setEnabled(false);
    MainCode::ReleaseInstanceMutex();
    // The program ends with the frame, whatever other windows think.
    QCoreApplication::exit(0);
}

// ---- settings ---------------------------------------------------------------

void frmMain::setMenuChecked(const char* key, bool checked)
{
    if (m_cMenu)
        m_cMenu->setChecked(m_cMenu->IndexForKey(key), checked);
}

void frmMain::LoadSettings()
{
    // Each step on its own: a text that does not convert skips only that step.
    float f = 0;
    if (MainLeft.load(f))
        Move(int(f), Top(), Width(), Height());
    if (MainTop.load(f))
        Move(Left(), int(f), Width(), Height());
    if (MainWidth.load(f))
        Move(Left(), Top(), int(f), Height());
    if (MainHeight.load(f))
        Move(Left(), Top(), Width(), int(f));
    // A stale or hand-edited position must not put the frame out of sight.
    KeepOnScreen();
    bool b = false;
    if (MainMaximized.load(b) && b)
        SetWindowState(FormWindowState::Maximized);

    if (frmNavigator* nav = navigator()) {
        auto geometryStep = [&](const Key& key, int current, auto apply) {
            const auto v = VbConvert::CSng(key.read(VbConvert::FormatInteger(current)));
            if (v)
                apply(int(*v));
        };
        geometryStep(NavigatorLeft, nav->Left(), [&](int v) { nav->Move(v, nav->Top(), nav->Width(), nav->Height()); });
        geometryStep(NavigatorTop, nav->Top(), [&](int v) { nav->Move(nav->Left(), v, nav->Width(), nav->Height()); });
        geometryStep(NavigatorWidth, nav->Width(), [&](int v) { nav->Move(nav->Left(), nav->Top(), v, nav->Height()); });
        geometryStep(NavigatorHeight, nav->Height(), [&](int v) { nav->Move(nav->Left(), nav->Top(), nav->Width(), v); });
        if (NavigatorVisible.load(b))
            nav->SetVisible(b);
        setMenuChecked("mnuViewNavigator", nav->Visible());
    }

    const struct { const Key& key; const char* band; const char* item; } bands[] = {
        {BrowseToolbarVisible, "Toolbar1", "mnuViewBrowseToolbar"},
        {SitesToolbarVisible, "Toolbar2", "mnuViewSitesToolbar"},
        {AddressBarVisible, "Addressbar", "mnuViewAddressBar"},
        {TabsBarVisible, "Tabbar", "mnuViewTabsBar"}};
    for (const auto& band : bands) {
        if (!band.key.load(b))
            continue;
        cReBar1->SetBandVisible(band.band, b);
        setMenuChecked(band.item, b);
    }
    AddressBar->SetImageList(miscIL);

    int16_t n = 0;
    if (HistoryCount.load(n))
        for (int i = 1; i <= n; ++i)
            AddressBar->InsertItem(0, HistorySite.readAt(i), 4);

    if (StatusBarVisible.load(b)) {
        vbalStatusBar1->setVisible(b);
        setMenuChecked("mnuViewStatusBar", b);
    }
    if (GoNew.load(b))
        goNew->setChecked(b);

    // The record fields come from the bindings table; the steps that also apply
    // their value are written out where they fall in it.
    SettingsBindings::Load(SaveDocumentOnExit, LoadAction);
    if (MinimizeToTray.load(OptGeneral.MinimizeToTray) && OptGeneral.MinimizeToTray)
        AddTrayIcon();
    SettingsBindings::Load(TrayPassword, SitesMail);

    if (EnableSidebar.load(OptSidebar.EnableSidebar) && !OptSidebar.EnableSidebar)
        sidebar->hide();
    QNFontName.load(OptSidebar.QNFontName);
    if (OptSidebar.QNFontName.isEmpty())
        OptSidebar.QNFontName = "Arial";
    QFont font = Text1->font();
    font.setFamily(OptSidebar.QNFontName);
    Text1->setFont(font);
    if (QNFontSize.load(OptSidebar.QNFontSize) && OptSidebar.QNFontSize > 0) {
        font.setPointSize(OptSidebar.QNFontSize);
        Text1->setFont(font);
    }
    if (QNColor.load(OptSidebar.QNColor)) {
        QPalette pal = Text1->palette();
        const uint32_t c = uint32_t(OptSidebar.QNColor);
        pal.setColor(QPalette::Text, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        Text1->setPalette(pal);
    }
    if (QNBold.load(OptSidebar.QNBold)) {
        font.setBold(OptSidebar.QNBold);
        Text1->setFont(font);
    }
    if (QNItalic.load(OptSidebar.QNItalic)) {
        font.setItalic(OptSidebar.QNItalic);
        Text1->setFont(font);
    }
    if (QNUnderline.load(OptSidebar.QNUnderline)) {
        font.setUnderline(OptSidebar.QNUnderline);
        Text1->setFont(font);
    }

    // A value that does not convert leaves the timer off, as designed.
    auto reloadTimer = [](const Key& key, int16_t& minutes, VbTimer* timer, RefreshTicker& ticks) {
        if (key.load(minutes))
            ticks.Start(timer, minutes);
    };
    reloadTimer(FavRefresh, OptSidebar.FavRefresh, FavoritesTimer, FavoritesTicks);
    reloadTimer(HistRefresh, OptSidebar.HistRefresh, HistoryTimer, HistoryTicks);

    if (CustomLinksCount.load(OptCustomLinks.CustomLinksCount)) {
        if (OptCustomLinks.CustomLinksCount == -1) {
            OptCustomLinks.CustomLinksCount = int16_t(IELinkCount);
            for (int i = 1; i <= IELinkCount && i <= 10; ++i) {
                OptCustomLinks.CustomLinksName[size_t(i)] = IELinkNames.value(i);
                OptCustomLinks.CustomLinksURL[size_t(i)] = IELinkURLs.value(i);
            }
        } else {
            for (int i = 1; i <= OptCustomLinks.CustomLinksCount && i <= 10; ++i) {
                OptCustomLinks.CustomLinksName[size_t(i)] = CustomLinksName.readAt(i);
                OptCustomLinks.CustomLinksURL[size_t(i)] = CustomLinksURL.readAt(i);
            }
        }
    }
    BuildSitesToolbar();

    LoadSkinList();
    bool found = false;
    for (int i = 1; i <= OptSkins.SkinCount && i < int(OptSkins.SkinNames.size()); ++i)
        found = found || OptSkins.SkinNames[size_t(i)] == OptSkins.ActiveSkin;
    if (!found) {
        OptSkins.ActiveSkin = "none";
        ClearSkinBackgrounds();
        MsgBox(LoadResString(15002).value_or("15002"), MsgBoxStyle::OKOnly, QApplication::applicationName());
    }
    g_sNextSkin = OptSkins.ActiveSkin;

    // Control, Content and Forms; the content switches show on their menu items.
    SettingsBindings::Load(ControlNavNew, CreditInfoPasswordKey,
                           [this](const char* item, bool checked) { setMenuChecked(item, checked); });

    // The indicator shows the killer's state even when the stored text does not convert.
    PopupKillerEnable.load(OptPopup.PopupKillerEnable);
    vbalStatusBar1->SetPanelIcon("Item4", OptPopup.PopupKillerEnable ? MiscIcons::KillerOn : MiscIcons::KillerOff);
    SettingsBindings::Load(PopupCtrlEnable, PopupSoundFile);

    LoadBlacklist();
}

void frmMain::SaveSettings()
{
    if (frmNavigator* nav = ExistingInstance<frmNavigator>())
        NavigatorVisible.save(nav->Visible());
    BrowseToolbarVisible.save(cReBar1->BandVisible("Toolbar1"));
    SitesToolbarVisible.save(cReBar1->BandVisible("Toolbar2"));
    AddressBarVisible.save(cReBar1->BandVisible("Addressbar"));
    TabsBarVisible.save(cReBar1->BandVisible("Tabbar"));

    const QStringList kept = TypedAddresses::KeptForSave(TypedAddresses());
    for (int i = 0; i < kept.size(); ++i)
        HistorySite.writeAt(i + 1, kept[i]);
    HistoryCount.save(int32_t(kept.size()));

    GoNew.save(goNew->isChecked());
    StatusBarVisible.save(!vbalStatusBar1->isHidden());
    if (WindowState() != FormWindowState::Minimized) {
        // The normal geometry, so a maximised frame keeps its restore size and a
        // start and an exit with nothing changed store what was loaded.
        MainLeft.save(float(NormalLeft()));
        MainTop.save(float(NormalTop()));
        MainWidth.save(float(NormalWidth()));
        MainHeight.save(float(NormalHeight()));
        if (frmNavigator* nav = ExistingInstance<frmNavigator>()) {
            NavigatorLeft.save(float(nav->Left()));
            NavigatorTop.save(float(nav->Top()));
            NavigatorWidth.save(float(nav->Width()));
            NavigatorHeight.save(float(nav->Height()));
        }
    }
    MainMaximized.save(WindowState() == FormWindowState::Maximized);

    // General, History, Sites and Sidebar from the bindings table.
    SettingsBindings::Save(SaveDocumentOnExit, HistRefresh);

    // The record holds ten links; a larger count is written as the ten it holds.
    // Any other count is written as it is: only -1 reads back as "never saved".
    const int links = qMin(int(OptCustomLinks.CustomLinksCount), 10);
    CustomLinksCount.save(int32_t(links));
    for (int i = 1; i <= links; ++i) {
        CustomLinksName.writeAt(i, OptCustomLinks.CustomLinksName[size_t(i)]);
        CustomLinksURL.writeAt(i, OptCustomLinks.CustomLinksURL[size_t(i)]);
    }

    // The skin written is the one chosen for the next start, not the record's.
    CurrentSkin.save(g_sNextSkin);
    // The toolbar strips, Control, Content, Forms and Popup from the bindings table.
    SettingsBindings::Save(ToolbarLargeBitmap, PopupSoundFile);

    SaveBlacklist();
    SettingsStore::Sync();
}

void frmMain::LoadBlacklist()
{
    const auto entries = Blacklist::Read(Blacklist::FilePath());
    if (!entries)
        return;
    for (const QString& e : *entries) {
        if (OptPopup.BlacklistCount == INT16_MAX)
            break;
        ++OptPopup.BlacklistCount;
        OptPopup.Blacklist.append(e);
    }
}

void frmMain::SaveBlacklist()
{
    // A file that cannot be written ends this quietly; the exit goes on.
    Blacklist::Write(Blacklist::FilePath(), OptPopup.Blacklist.mid(1, OptPopup.BlacklistCount));
}

// ---- parts of the frame that other features fill in ------------------------
// Each does what its feature needs of it today and nothing it cannot do yet.

void frmMain::BuildInterface()
{
    // In a fixed order; only the skin step is guarded, and a skin that cannot
    // be loaded skips nothing but itself.
    const auto done = [this](const char* step) {
        if (BuildInterfaceHook)
            BuildInterfaceHook(step);
    };
    // The strips and the skin are read here, before the other settings, so
    // that the exit never writes empty values over stored ones.
    ToolbarLargeBitmap.load(OptSkins.ToolbarLargeBitmap);
    ToolbarSmallBitmap.load(OptSkins.ToolbarSmallBitmap);
    done("ToolbarBitmaps");
    CurrentSkin.load(OptSkins.ActiveSkin);
    g_sNextSkin = OptSkins.ActiveSkin;
    done("CurrentSkin");
    if (!m_skins)
        m_skins = new Skins(*this);
    const QString skinPath = m_skins->LoadActiveSkin();
    done("SkinPicture");
    BuildSideBar();
    done("BuildSideBar");
    BuildToolbars();
    done("BuildToolbars");

    // The seven run-time menus, each filled by its builder as it is made.
    menuIL = FrameMenus::MenuIcons();
    const struct {
        PopupMenu** menu;
        void (FrameMenus::*build)();
        void (frmMain::*click)(int);
    } menus[] = {{&m_cMenu, &FrameMenus::BuildMainMenu, &frmMain::m_cMenu_Click},
                 {&m_cNew, &FrameMenus::BuildNewMenu, &frmMain::m_cNew_Click},
                 {&m_cNavToolbar, &FrameMenus::BuildNavToolbarMenu, &frmMain::m_cNavToolbar_Click},
                 {&m_cSitesToolbar, &FrameMenus::BuildSitesToolbarMenu, &frmMain::m_cSitesToolbar_Click},
                 {&m_cTabMenu, &FrameMenus::BuildTabMenu, &frmMain::m_cTabMenu_Click},
                 {&m_cRefresh, &FrameMenus::BuildRefreshMenu, &frmMain::m_cRefresh_Click},
                 {&m_cStop, &FrameMenus::BuildStopMenu, &frmMain::m_cStop_Click}};
    for (const auto& m : menus)
        if (!*m.menu) {
            *m.menu = new PopupMenu(this);
            (*m.menu)->setHWndOwner(this);
            (*m.menu)->setStyleFlag(true);
            (m_frameMenus->*m.build)();
            connect(*m.menu, &PopupMenu::Click, this, m.click);
        }
    connect(m_cMenu, &PopupMenu::InitPopupMenu, this, &frmMain::m_cMenu_InitPopupMenu, Qt::UniqueConnection);
    done("Menus");
    // The main menu as a menu bar in the menu-bar band, never the native one
    // nor the window's own (that would show above the bands as well).
    if (!tbhMenu->findChild<QMenuBar*>()) {
        auto* bar = new QMenuBar;
        bar->setNativeMenuBar(false);
        m_cMenu->AttachMenuBar(bar);
        Bars()->setMenuBarWidget(bar);
    }
    done("MenuBar");
    LoadLayout(skinPath);
    // Once the navigation toolbar has its buttons.
    ModifyMenu();
    done("LoadLayout");
    cProgress = m_statusPanels->CreateProgress();
    done("cProgress");
    BuildStatusBar();
    done("BuildStatusBar");
    ProgressIL = MiscIcons::TabImages();
    vbalDTabControl1->SetImageList(ProgressIL);
    done("ProgressIL");
}

void frmMain::LoadSkinList() { Skins::LoadSkinList(); }

bool frmMain::RefreshFavorites(bool full)
{
    QPointer<frmMain> self(this);
    const bool ran = Favorites::RefreshFavorites(full);
    if (self && ran && m_unloadAfterFavorites) {
        m_unloadAfterFavorites = false;
        // After the handler that asked for the reload has returned.
        QTimer::singleShot(0, this, [this, mode = m_unloadAfterFavoritesMode] { Unload(mode); });
    }
    return ran;
}
bool frmMain::RefreshHistory() { return m_historyTree->Refresh(); }
void frmMain::CloseHistory() { m_historyTree->Close(); }
void frmMain::LoadNotes() { QuickNotes::Load(Text1); }
// A notes file that cannot be written keeps the notes saved before; the exit goes on.
void frmMain::SaveNotes() { QuickNotes::Save(Text1); }
void frmMain::BuildSitesToolbar() { m_commands->BuildSitesToolbar(); }
void frmMain::AddTrayIcon() { TrayIcon::Add(); }
void frmMain::RemoveTrayIcon() { TrayIcon::Remove(); }
void frmMain::CheckDefaultBrowser()
{
    if (!Associations::StartupCheckWanted())
        return;
    switch (Associations::StartupCheck(OptGeneral.CheckIfDefault)) {
    case Associations::StartupAction::Ask: frmAssoc::ShowModal(); break;
    case Associations::StartupAction::RegisterSilently: AssociateFiles(); break;
    case Associations::StartupAction::Nothing: break;
    }
}

void frmMain::ModifyMenu() { m_commands->ModifyMenu(); }
void frmMain::mnuViewQSearch() { frmQSearch::ShowDefault(); }
void frmMain::mnuEditResetFont() { m_commands->mnuEditResetFont(); }

void frmMain::mnuNavigateStop() { StopActive(); }

void frmMain::Home1() { m_commands->Home1(); }

void frmMain::NewHome1() { m_commands->NewHome1(); }

void frmMain::Back() { m_commands->Back(); }

void frmMain::Forward() { m_commands->Forward(); }

void frmMain::mnuFileOpen() { m_commands->mnuFileOpen(); }

void frmMain::mnuContentFlash() { m_commands->mnuContentFlash(); }

void frmMain::SaveAllDocuments() { SavedDocuments::SaveAllDocuments(); }

void frmMain::LoadAllDocuments()
{
    SavedDocuments::LoadAllDocuments([this](const QString& url) { LoadNewDoc(url); });
}

// ---- documents ----------------------------------------------------------------

QMdiSubWindow* frmMain::subWindowOf(frmDocument* doc) const
{
    for (QMdiSubWindow* sub : MdiArea1->subWindowList())
        if (sub->widget() == doc)
            return sub;
    return nullptr;
}

void frmMain::updateFrameTitle()
{
    if (m_frameTitle.isEmpty())
        return;
    const frmDocument* doc = ActiveDocument();
    const QString page = doc ? doc->Caption() : QString();
    setWindowTitle(page.isEmpty() ? m_frameTitle : QString("%1 - [%2]").arg(m_frameTitle, page));
}

frmDocument* frmMain::ActiveDocument() const
{
    QMdiSubWindow* sub = MdiArea1->currentSubWindow();
    auto* doc = sub ? qobject_cast<frmDocument*>(sub->widget()) : nullptr;
    return doc && !doc->IsUnloading() ? doc : nullptr;
}

Form* frmMain::ActiveDocumentForm() const { return ActiveDocument(); }

frmDocument* frmMain::DocumentAt(int index) const
{
    frmNavigator* nav = ExistingInstance<frmNavigator>();
    return nav ? qobject_cast<frmDocument*>(nav->RowDocument(index)) : nullptr;
}

int frmMain::DocumentCount() const
{
    frmNavigator* nav = ExistingInstance<frmNavigator>();
    return nav ? nav->RowCount() : 0;
}

void frmMain::BringToFront(frmDocument* doc)
{
    if (QMdiSubWindow* sub = doc ? subWindowOf(doc) : nullptr) {
        MdiArea1->setActiveSubWindow(sub);
        sub->raise();
    }
}

int frmMain::AttachDocument(frmDocument* doc, const QString& caption)
{
    frmNavigator* nav = navigator();
    const int index = nav ? nav->AddRow(nav->RowCount() + 1, doc, caption, !caption.isEmpty()) : 0;
    doc->SetIndex(index);
    vbalDTabControl1->AddTab(QString(), caption, 0);
    // Shown only now: its activation selects its tab and marks its row, which
    // it must have by then.
    if (QMdiSubWindow* sub = subWindowOf(doc))
        showDocument(sub);
    return index;
}

QMdiSubWindow* frmMain::addDocumentSubWindow(frmDocument* doc)
{
    // The tab strip is the documents' title bar: the windows have no frame of
    // their own, and no system menu (its own Ctrl+F4 would close a second one).
    QMdiSubWindow* sub = MdiArea1->addSubWindow(doc, Qt::SubWindow | Qt::FramelessWindowHint);
    sub->setSystemMenu(nullptr);
    connect(doc, &QWidget::windowTitleChanged, this, [this, doc] {
        if (ActiveDocument() == doc)
            updateFrameTitle();
    });
    return sub;
}

void frmMain::showDocument(QMdiSubWindow* sub)
{
    sub->showMaximized();
    MdiArea1->setActiveSubWindow(sub);
}

frmDocument* frmMain::CreateDocumentWindow()
{
    auto* doc = new frmDocument();
    addDocumentSubWindow(doc);
    doc->Load();
    return doc;
}

void frmMain::DocumentUnloaded(frmDocument* doc)
{
    if (m_activeDoc == doc)
        m_activeDoc = nullptr;
    QMdiSubWindow* sub = subWindowOf(doc);
    if (!sub)
        return;
    const bool wasCurrent = MdiArea1->currentSubWindow() == sub;
    QList<QMdiSubWindow*> order = MdiArea1->subWindowList(QMdiArea::ActivationHistoryOrder);
    order.removeAll(sub);
    // The area leaves the next window neither maximized nor always shown: the
    // document that was active before the closed one takes its place. It is
    // shown while the closed window is still there: the area, losing its
    // active window, would first activate one of its own choosing, which then
    // comes before it in the order the next close follows. At exit every
    // document goes: none needs showing then.
    if (wasCurrent && !order.isEmpty() && !g_bClosing)
        showDocument(order.last());
    MdiArea1->removeSubWindow(sub);
    sub->deleteLater();
    updateFrameTitle();
}

void frmMain::onSubWindowActivated(QMdiSubWindow* sub)
{
    // Null when the application itself loses the focus: that changes nothing.
    if (!sub)
        return;
    auto* doc = qobject_cast<frmDocument*>(sub->widget());
    if (!doc || doc == m_activeDoc || doc->IsUnloading())
        return;
    frmDocument* previous = m_activeDoc;
    m_activeDoc = doc;
    updateFrameTitle();
    if (previous)
        previous->MdiDeactivated();
    doc->MdiActivated();
}

void frmMain::LoadNewDoc(const QString& target, bool typed)
{
    // No event loop runs while the document is put together: a page opened or
    // closed meanwhile would get a row without a tab, or leave this working on
    // an unloaded document.
    NoDoEvents noEvents;
    const QString url = Favorites::ResolveShortcutTarget(target);
    if (url != target && !OutsideAddress::MayOpen(url))
        return; // a shortcut file's script address
    const QString shown = OutsideAddress::WithoutPassword(url);
    QPointer<frmDocument> doc = new frmDocument();
    QMdiSubWindow* sub = addDocumentSubWindow(doc);
    frmNavigator* nav = navigator();
    const int row = nav ? nav->AddRow(nav->RowCount() + 1, doc, shown) : 0;
    doc->SetIndex(row);
    doc->Load();
    if (!doc)
        return;
    const int tab = vbalDTabControl1->AddTab(QString(), shown, 0);
    doc->SetDownloadOptions();
    doc->SetCaption(shown);
    doc->RegisterAsBrowser();
    doc->NavigateDoc(url);
    if (!doc)
        return;
    doc->SetCaption(OutsideAddress::WithoutPassword(doc->LocationURL()));
    showDocument(sub);
    if (!doc)
        return;
    vbalDTabControl1->SetShrinkMarker(tab, QString());
    doc->ModifyTabCaption(tab, doc->LocationName());
    if (typed)
        m_addressBar->InsertTypedAddressOnTop(url);
}

// ---- tabs -----------------------------------------------------------------------

void frmMain::vbalDTabControl1_TabClick(int tab, int button, int shift, int x, int y)
{
    m_tabActions->vbalDTabControl1_TabClick(tab, button, shift, x, y);
}
void frmMain::vbalDTabControl1_TabClose(int tab) { m_tabActions->vbalDTabControl1_TabClose(tab); }
void frmMain::mnuViewTabsResetAll() { m_tabActions->mnuViewTabsResetAll(); }
void frmMain::mnuViewTabsShrinkAll() { m_tabActions->mnuViewTabsShrinkAll(); }
void frmMain::mnuViewTabsShrinkActive() { m_tabActions->mnuViewTabsShrinkActive(); }
void frmMain::mnuViewTabsShrinkAllbutActive() { m_tabActions->mnuViewTabsShrinkAllbutActive(); }
void frmMain::mnuTabToggleShrink() { m_tabActions->mnuTabToggleShrink(); }

// ---- the address bar ------------------------------------------------------------

QStringList frmMain::TypedAddresses() const { return m_addressBar->TypedAddresses(); }
void frmMain::InsertTypedAddress(const QString& text) { m_addressBar->InsertTypedAddress(text); }

// ---- favorites --------------------------------------------------------------

void frmMain::TreeView1_NodeClick(QTreeWidgetItem* node)
{
    // Folders with entries open and close in the tree itself.
    if (!node || node->childCount() > 0)
        return;
    const QString target = KeyedTree::Key(node);
    // A shortcut that gave no address, or a script address from a shortcut file.
    if (target.isEmpty() || !OutsideAddress::MayOpen(target))
        return;
    frmDocument* doc = ActiveDocument();
    if (!doc || OptControl.ControlFavNew)
        LoadNewDoc(target);
    else
        doc->NavigateDoc(target);
}

void frmMain::mnuViewFav()
{
    sidebar->show();
    SidebarPanes::SetWidth(sidebar, 3150);
    sidebar->setCurrentWidget(TreeView1->parentWidget());
}

void frmMain::mnuViewAddToFav()
{
    QString caption;
    QString url;
    if (frmDocument* doc = ActiveDocument()) {
        caption = doc->Caption();
        url = doc->LocationURL();
    }
    QPointer<frmMain> self(this);
    AddToFavorites(caption, url, this);
    DoEvents();
    if (self && !IsUnloading())
        RefreshFavorites(true);
}

void frmMain::mnuViewOrgFav()
{
    QPointer<frmMain> self(this);
    OrganizeFavorites(this);
    DoEvents();
    if (self && !IsUnloading())
        RefreshFavorites(true);
}

void frmMain::btnAdd_Click() { mnuViewAddToFav(); }
void frmMain::btnOrganize_Click() { mnuViewOrgFav(); }
QString frmMain::AddToFavorites(QString& title, const QString& url, QWidget* owner)
{
    return Associations::AddToFavorites(title, url, owner);
}
void frmMain::OrganizeFavorites(QWidget* owner) { Associations::OrganizeFavorites(owner); }

// ---- history tree, quick notes, cleaning box and the side-bar panes ---------------

void frmMain::BuildHistoryPanes()
{
    picTab[2] = new QWidget;
    Picture4 = new CleaningBox(*this, picTab[2]);
    TreeView2 = new QTreeWidget(picTab[2]);
    TreeView2->setObjectName("TreeView2");
    TreeView2->setHeaderHidden(true);
    m_historyTree = new HistoryTree(TreeView2, this);
    sidebar->addTab(picTab[2], "History");
    for (int i = 0; i < 3; ++i)
        SidebarPanes::OnResize(picTab[i], [this, i] { picTab_Resize(i); });
    connect(TreeView2, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { TreeView2_NodeClick(node); });
    SidebarPanes::OnClick(Text1->viewport(), [this] { Text1_Click(); });
    connect(HistoryTimer, &VbTimer::Timer, this, &frmMain::HistoryTimer_Timer);
    connect(FavoritesTimer, &VbTimer::Timer, this, &frmMain::FavoritesTimer_Timer);
}

void frmMain::TreeView2_NodeClick(QTreeWidgetItem* node) { m_historyTree->NodeClick(*this, node); }

void frmMain::mnuViewHistory()
{
    SidebarPanes::SetWidth(sidebar, 3150);
    sidebar->setCurrentWidget(picTab[2]);
}

void frmMain::Text1_Click()
{
    AddressBar->setFocus();
    Text1->setVisible(true);
    Text1->setFocus();
    SidebarPanes::SetWidth(sidebar, 4000);
}

void frmMain::picTab_Resize(int Index)
{
    switch (Index) {
    case 0: SidebarPanes::LayoutNotes(picTab[0], Text1); break;
    case 1: SidebarPanes::LayoutFavorites(picTab[1], btnAdd, btnOrganize, TreeView1); break;
    case 2: SidebarPanes::LayoutHistory(picTab[2], Picture4, TreeView2); break;
    default: break;
    }
}

void frmMain::HistoryTimer_Timer() { HistoryTicks.Tick(HistoryTimer, [this] { RefreshHistory(); }); }

void frmMain::FavoritesTimer_Timer() { FavoritesTicks.Tick(FavoritesTimer, [this] { RefreshFavorites(true); }); }


// ---- status bar -------------------------------------------------------------------

void frmMain::BuildStatusBar() { m_statusPanels->BuildStatusBar(); }
void frmMain::Clock_Timer() { m_statusPanels->Clock_Timer(); }
void frmMain::vbalStatusBar1_PanelDblClick(int panel) { m_statusPanels->vbalStatusBar1_PanelDblClick(panel); }
void frmMain::vbalStatusBar1_DrawPanel(QPainter& hDC, int panel) { m_statusPanels->vbalStatusBar1_DrawPanel(hDC, panel); }
void frmMain::mnuViewStatusBar() { setMenuChecked("mnuViewStatusBar", m_statusPanels->ToggleVisible()); }
// ---- quick search and about box -------------------------------------------------

void frmMain::mnuHelpAbout() { frmAbout::ShowModal(); }
void frmMain::ClearQuickSearchList() { frmQSearch::ClearSearchList(); }

// ---- menus and commands ---------------------------------------------------------

void frmMain::m_cMenu_Click(int ItemNumber) { m_commands->m_cMenu_Click(ItemNumber); }
void frmMain::m_cMenu_InitPopupMenu(int ParentItemNumber) { m_commands->m_cMenu_InitPopupMenu(ParentItemNumber); }
void frmMain::m_cNew_Click(int ItemNumber) { m_commands->m_cNew_Click(ItemNumber); }
void frmMain::m_cRefresh_Click(int ItemNumber) { m_commands->m_cRefresh_Click(ItemNumber); }
void frmMain::m_cStop_Click(int ItemNumber) { m_commands->m_cStop_Click(ItemNumber); }
void frmMain::m_cTabMenu_Click(int ItemNumber) { m_commands->m_cTabMenu_Click(ItemNumber); }
void frmMain::m_cNavToolbar_Click(int ItemNumber) { m_commands->m_cNavToolbar_Click(ItemNumber); }
void frmMain::m_cSitesToolbar_Click(int ItemNumber) { m_commands->m_cSitesToolbar_Click(ItemNumber); }
void frmMain::BuildWindowMenu(const QString& parentKey) { m_frameMenus->BuildWindowMenu(parentKey); }
void frmMain::BuildSkinsMenu(const QString& parentKey) { m_frameMenus->BuildSkinsMenu(parentKey); }
void frmMain::DoWindowCommand(int32_t itemData) { m_frameMenus->DoWindowCommand(itemData); }
void frmMain::SelectSkin(const QString& key) { m_frameMenus->SelectSkin(key); }
void frmMain::mnuNewBlank() { m_commands->mnuNewBlank(); }
void frmMain::mnuNavigateSearch() { NavigateSearch(); }
void frmMain::mnuContentSuppressErrors() { m_commands->mnuContentSuppressErrors(); }
void frmMain::mnuContentSuppressScriptErrors() { m_commands->mnuContentSuppressScriptErrors(); }
void frmMain::NavigateHome2() { m_commands->NavigateHome2(); }
void frmMain::NavigateMail() { m_commands->NavigateMail(); }
void frmMain::NavigateSearch() { m_commands->NavigateSearch(); }
void frmMain::NavigateNews() { m_commands->NavigateNews(); }
void frmMain::NewHome2() { m_commands->NewHome2(); }
void frmMain::NewEmail() { m_commands->NewEmail(); }
void frmMain::NewSearch() { m_commands->NewSearch(); }
void frmMain::NewNews() { m_commands->NewNews(); }
void frmMain::RefreshActive() { m_commands->RefreshActive(); }
void frmMain::StopActive() { m_commands->StopActive(); }

// ---- bars -----------------------------------------------------------------------

void frmMain::BuildSideBar() { m_bars->BuildSideBar(); }
void frmMain::BuildToolbars() { m_bars->BuildToolbars(); }
void frmMain::LoadLayout(const QString& skinPath) { m_bars->LoadLayout(skinPath); }
void frmMain::CreateRebarBands(const QString& skinPath) { m_bars->CreateRebarBands(skinPath); }
void frmMain::SaveLayout() { m_bars->SaveLayout(); }
void frmMain::ReleaseRebar() { m_bars->ReleaseRebar(); }
void frmMain::mnuViewBrowseToolbar() { m_bars->ToggleBand("Toolbar1", "mnuViewBrowseToolbar"); }
void frmMain::mnuViewSitesToolbar() { m_bars->ToggleBand("Toolbar2", "mnuViewSitesToolbar"); }
void frmMain::mnuViewAddressBar() { m_bars->ToggleBand("Addressbar", "mnuViewAddressBar"); }
void frmMain::mnuViewTabsBar() { m_bars->ToggleBand("Tabbar", "mnuViewTabsBar"); }
void frmMain::AlignBars(bool top) { m_bars->AlignBars(top); }
void frmMain::UpdateToolbarMenu(ToolBarEx* toolbar, const QString& name) { m_bars->UpdateToolbarMenu(toolbar, name); }
void frmMain::ApplyToolbarShowText(ToolBarEx* toolbar, const QString& bandKey, bool showText)
{
    m_bars->ApplyToolbarShowText(toolbar, bandKey, showText);
}
void frmMain::ApplyToolbarTextAlign(ToolBarEx* toolbar, const QString& bandKey, bool alignRight)
{
    m_bars->ApplyToolbarTextAlign(toolbar, bandKey, alignRight);
}
void frmMain::ApplyToolbarIconSize(ToolBarEx* toolbar, const QString& bandKey, bool largeIcons)
{
    m_bars->ApplyToolbarIconSize(toolbar, bandKey, largeIcons);
}
void frmMain::Toolbar1_ButtonClick(int position) { m_bars->Toolbar1_ButtonClick(position); }
void frmMain::Toolbar1_ButtonDropDown(int position) { m_bars->Toolbar1_ButtonDropDown(position); }
void frmMain::Toolbar2_ButtonClick(int position) { m_bars->Toolbar2_ButtonClick(position); }
void frmMain::cReBar1_ChildResize(int position, int left, int top, int right, int bottom)
{
    m_bars->ChildResize(position, left, top, right, bottom);
}
void frmMain::cReBar1_ChevronPushed(int position, int left, int top, int right, int bottom)
{
    m_bars->ChevronPushed(position, left, top, right, bottom);
}
void frmMain::cReBar1_HeightChanged(int height) { m_bars->HeightChanged(height); }
void frmMain::picHolder_Resize() { m_bars->HolderResized(); }

// ---- default-browser registration ---------------------------------------------------

bool frmMain::AssociateFiles() { return Associations::AssociateFiles(); }

// ---- applying options ------------------------------------------------------------

void frmMain::mnuViewOptions() { ApplyOptions::ViewOptions(*this); }

// ---- skins --------------------------------------------------------------------
void frmMain::MyPaintPicture(QWidget* picSource, QWidget* picTarget) { Skins::PaintPicture(picSource, picTarget); }
QString frmMain::StripNull(const QString& s) { return Skins::StripNull(s); }
void frmMain::ClearSkinBackgrounds()
{
    if (m_skins)
        m_skins->ClearSkin();
}

// ---- cold start -----------------------------------------------------------------

void frmMain::FinishLoad()
{
    if (!m_loadTailPending)
        return;
    m_loadTailPending = false;
    QPointer<frmMain> self(this);
    if (m_tailWalksFavorites) {
        m_tailWalksFavorites = false;
        // The walk passes events between its entries.
        RefreshFavorites(true);
        if (!self || IsUnloading())
            return;
    }
    RefreshHistory();
}
