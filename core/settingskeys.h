#pragma once
// Every key of the settings store, in one registry: its section, name, form of
// text and the default passed on every read. LoadSettings, SaveSettings and the
// single-feature readers and writers all go through it, so names and defaults
// cannot drift apart.
#include <QList>
#include <QString>

#include <cstdint>

namespace SettingsKeys {

enum class KeyForm { Boolean, Integer, Long, Float, Text };

struct Key {
    const char* section;
    const char* name;
    KeyForm form;
    // The default as text (a missing key reads exactly like this stored text);
    // null for a default that only the caller knows (a window's current size).
    QString (*defaultText)();

    QString defaultValue() const { return defaultText ? defaultText() : QString(); }
    // Numbered keys: the stem followed by the decimal index, no separator.
    QString nameAt(int index) const { return QString::fromLatin1(name) + QString::number(index); }

    QString read() const;
    QString read(const QString& contextDefault) const;
    QString readAt(int index) const;
    bool write(const QString& text) const;
    bool writeAt(int index, const QString& text) const;

    // Typed reads: the target keeps its value when the text does not convert.
    bool load(bool& target) const;
    bool load(int16_t& target) const;
    bool load(int32_t& target) const;
    bool load(float& target) const;
    bool load(QString& target) const;

    // Typed writes in the store's text conventions.
    bool save(bool value) const;
    bool save(int32_t value) const;
    bool save(float value) const;
    bool save(const QString& value) const;
};

// The address of the product's own web site (the shipped pages unless the build
// names another site) and its quick-tour page.
QString ProductSite();
QString QuickTourPage();

// Section "Settings": frame and bars.
extern const Key MainLeft, MainTop, MainWidth, MainHeight, MainMaximized;
extern const Key NavigatorLeft, NavigatorTop, NavigatorWidth, NavigatorHeight, NavigatorVisible;
extern const Key BrowseToolbarVisible, SitesToolbarVisible, AddressBarVisible, TabsBarVisible, StatusBarVisible;
extern const Key GoNew, HistoryCount, HistorySite;
// Section "Settings": single features.
extern const Key Toolbar1LargeIcons, Toolbar1ShowText, Toolbar1TextAlignRight;
extern const Key Toolbar2LargeIcons, Toolbar2ShowText, Toolbar2TextAlignRight;
extern const Key DocumentCount, Document, FileAssociationSetDefault, FirstTime;
extern const Key QSearchLeft, QSearchTop, QSearchTypesListIndex, QSearchSearchListCount, QSearchSearchListItem;
extern const Key CustomFormField;
// Section "General".
extern const Key SaveDocumentOnExit, LoadAction, MinimizeToTray, TrayPassword, CheckIfDefault;
// Section "History".
extern const Key CleanAddress, CleanSearch, CleanCookies, CleanHistory, CleanTemp;
// Section "Sites".
extern const Key SitesHome1, SitesHome2, SitesSearch, SitesNews, SitesMail;
// Section "Sidebar".
extern const Key EnableSidebar, QNFontName, QNFontSize, QNColor, QNBold, QNItalic, QNUnderline, FavRefresh, HistRefresh;
// Section "CustomLinks".
extern const Key CustomLinksCount, CustomLinksName, CustomLinksURL;
// Section "Skins".
extern const Key CurrentSkin, ToolbarLargeBitmap, ToolbarSmallBitmap;
// Section "Control".
extern const Key ControlNavNew, ControlSitesNew, ControlFavNew, ControlHistNew;
extern const Key ControlLeft, ControlShiftLeft, ControlRight, ControlShiftRight, ControlDouble;
// Section "Content".
extern const Key EnableImages, EnableSound, EnableVideo, EnableScripts, EnableJava, EnableActiveXDL, EnableActiveXRUN,
    EnableFlash, SuppressErrors, SuppressScriptErrors;
// Section "Forms".
extern const Key AutoFormFillKey, ProtectCreditInfoKey, CreditInfoPasswordKey;
// Section "Popup".
extern const Key PopupKillerEnable, PopupCtrlEnable, PopupPlaySound, PopupSoundFile;

// Every key above, in this order.
const QList<const Key*>& All();

} // namespace SettingsKeys
