#pragma once
// The options dialog's Side bar, Skins, Control and Content pages (the Forms
// page is options/optionsforms.h).
#include "options/optionspage.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
struct ContentOptions;
struct ControlOptions;
struct SidebarOptions;
struct SkinOptions;

class SidebarPage : public OptionsPage
{
    Q_OBJECT
public:
    SidebarPage();

    void LoadSidebarPage(SidebarOptions& options);
    bool SaveSidebarPage(SidebarOptions& options);

    QCheckBox* chkEnableSidebar = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtPreview = nullptr; // its font and text colour are the quick notes'
    QLabel* Label10 = nullptr;
    QPushButton* btnFont = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* picColor = nullptr;
    QGroupBox* Frame5 = nullptr;
    QLabel* Label11 = nullptr;
    QSlider* slideFavorites = nullptr; // minutes, 0 to 60
    QLabel* lblFavorites = nullptr;
    QPushButton* cmdRefreshFavorites = nullptr;
    QGroupBox* Frame9 = nullptr;
    QLabel* Label15 = nullptr;
    QSlider* slideHistory = nullptr;
    QLabel* lblHistory = nullptr;
    QPushButton* cmdRefreshHistory = nullptr;

    // The reloads the refresh buttons run; true when the tree was rebuilt. By
    // default the frame's.
    std::function<bool()> RefreshFavorites;
    std::function<bool()> RefreshHistory;

    // The notes font and colour, picked into the preview.
    void btnFont_Click();
    void picColor_Click();
    // The value labels follow their sliders.
    void slideFavorites_Change();
    void slideHistory_Change();
    void cmdRefreshFavorites_Click();
    void cmdRefreshHistory_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class SkinsPage : public OptionsPage
{
    Q_OBJECT
public:
    SkinsPage();

    void LoadSkinsPage(SkinOptions& options);
    // Also sets the frame's g_sNextSkin.
    bool SaveSkinsPage(SkinOptions& options);

    QGroupBox* Frame12 = nullptr;
    QLabel* Label16 = nullptr;
    QComboBox* lstSkin = nullptr;
    QLabel* Label17 = nullptr;
    QGroupBox* Frame11 = nullptr;
    QLabel* Label18 = nullptr;
    QLineEdit* txtToolbarImageLarge = nullptr;
    QPushButton* btnNavigateLarge = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtToolbarImageSmall = nullptr;
    QPushButton* btnNavigateSmall = nullptr;

    // A bitmap file picked into its box; Cancel leaves the box as it was.
    void btnNavigateLarge_Click();
    void btnNavigateSmall_Click();
};

class ControlPage : public OptionsPage
{
    Q_OBJECT
public:
    ControlPage();

    void LoadControlPage(ControlOptions& options);
    bool SaveControlPage(ControlOptions& options);

    // Index 1 ("open in new tab") stands for True.
    QComboBox* lstNavigate = nullptr;
    QComboBox* lstSites = nullptr;
    QComboBox* lstFavorites = nullptr;
    QComboBox* lstHistory = nullptr;
    // Index = the tab action code.
    QComboBox* lstTabLeft = nullptr;
    QComboBox* lstTabShftLeft = nullptr;
    QComboBox* lstTabRight = nullptr;
    QComboBox* lstTabShftRight = nullptr;
    QComboBox* lstTabDbl = nullptr;
};

class ContentPage : public OptionsPage
{
    Q_OBJECT
public:
    ContentPage();

    void LoadContentPage(ContentOptions& options);
    // SuppressErrors and SuppressScriptErrors have no box here and stay as they are.
    bool SaveContentPage(ContentOptions& options);

    QCheckBox* chkImages = nullptr;
    QCheckBox* chkSounds = nullptr;
    QCheckBox* chkVideo = nullptr;
    QCheckBox* chkScript = nullptr;
    QCheckBox* chkFlash = nullptr;
    QCheckBox* chkJava = nullptr;
    QCheckBox* chkDownloadActiveX = nullptr;
    QCheckBox* chkRunActiveX = nullptr;
};
