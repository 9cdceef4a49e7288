#pragma once
// The option records: one global instance each, mirroring one settings section.
// They start False, 0 and empty; LoadSettings fills them, the options dialog and
// a few commands change them in memory, SaveSettings writes them at exit.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

struct GeneralOptions {
    bool SaveDocumentOnExit = false;
    int32_t LoadAction = 0;
    bool MinimizeToTray = false;
    QString TrayPassword; // stored password form; empty = no tray password
    bool CheckIfDefault = false;
};

struct HistoryOptions {
    bool CleanAddress = false;
    bool CleanSearch = false;
    bool CleanCookies = false;
    bool CleanHistory = false;
    bool CleanTemp = false;
};

struct SitesOptions {
    QString SitesHome1;
    QString SitesHome2;
    QString SitesSearch;
    QString SitesNews;
    QString SitesMail;
};

struct SidebarOptions {
    bool EnableSidebar = false;
    bool QNBold = false;
    bool QNItalic = false;
    bool QNUnderline = false;
    QString QNFontName;
    int16_t QNFontSize = 0; // 16-bit: the stored value is range-checked as such
    int32_t QNColor = 0;    // 0x00BBGGRR
    int16_t FavRefresh = 0; // minutes; 16-bit as the timer interval product
    int16_t HistRefresh = 0;
};

struct CustomLinkList {
    int16_t CustomLinksCount = 0; // -1 = never saved
    std::array<QString, 11> CustomLinksName; // element 0 unused
    std::array<QString, 11> CustomLinksURL;
};

struct SkinOptions {
    QString ActiveSkin;
    int16_t SkinCount = 0;
    std::array<QString, 101> SkinNames; // element 1 is "none"; element 0 unused
    QString ToolbarLargeBitmap;
    QString ToolbarSmallBitmap;
};

struct ControlOptions {
    bool ControlNavNew = false;
    bool ControlSitesNew = false;
    bool ControlFavNew = false;
    bool ControlHistNew = false;
    int32_t ControlLeft = 0;
    int32_t ControlShiftLeft = 0;
    int32_t ControlRight = 0;
    int32_t ControlShiftRight = 0;
    int32_t ControlDouble = 0;
};

struct ContentOptions {
    bool EnableImages = false;
    bool EnableSound = false;
    bool EnableVideo = false;
    bool EnableScripts = false;
    bool EnableJava = false;
    bool EnableActiveXDL = false;
    bool EnableActiveXRUN = false;
    bool EnableFlash = false;
    bool SuppressErrors = false;
    bool SuppressScriptErrors = false;
};

struct PopupOptions {
    bool PopupKillerEnable = false;
    bool PopupCtrlEnable = false;
    bool PopupPlaySound = false;
    QString PopupSoundFile;
    int16_t BlacklistCount = 0;
    QStringList Blacklist{QString()}; // element 0 unused; entries 1..BlacklistCount
};

extern GeneralOptions OptGeneral;
extern HistoryOptions OptHistory;
extern SitesOptions OptSites;
extern SidebarOptions OptSidebar;
extern CustomLinkList OptCustomLinks;
extern SkinOptions OptSkins;
extern ControlOptions OptControl;
extern ContentOptions OptContent;
extern PopupOptions OptPopup;

// Form-fill globals (section "Forms").
extern bool AutoFormFill;
extern bool ProtectCreditInfo;
extern QString CreditInfoPassword; // stored password form; empty = none
