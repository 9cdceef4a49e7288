/*
 * Describes the stored settings as Key objects, each joining a section and a name to a value form
 * and, for most, a function that makes the default text. Loading reads the stored text or that
 * default, converts it through VbConvert and assigns the target only when the conversion succeeds;
 * saving formats the value and writes it as text. Because defaults are functions, those that
 * depend on the program folder, the system or the current home page are worked out at the read. A
 * numbered family shares one Key, and readAt and writeAt supply the index.
 */
#include "settingskeys.h"

#include "core/globals.h"
#include "core/optionrecords.h"
#include "platform/system/apppath.h"
#include "platform/storage/settingsstore.h"
#include "platform/storage/vbconvert.h"

#include "buildconfig.h"

#include <QUrl>

namespace SettingsKeys {

namespace {
using F = KeyForm;
// Defaults are given in the text form of the store, so they go through the same conversion as a
// saved value.
QString sTrue() { return QStringLiteral("True"); }
QString sFalse() { return QStringLiteral("False"); }
QString s0() { return QStringLiteral("0"); }
QString s1() { return QStringLiteral("1"); }
QString s2() { return QStringLiteral("2"); }
QString s3() { return QStringLiteral("3"); }
QString s4() { return QStringLiteral("4"); }
QString s10() { return QStringLiteral("10"); }
QString s12() { return QStringLiteral("12"); }
QString s1000() { return QStringLiteral("1000"); }
QString s6500() { return QStringLiteral("6500"); }
// Keeps a list that was never saved apart from one saved with no links, which reads as 0.
QString sMinus1() { return QStringLiteral("-1"); }
QString sArial() { return QStringLiteral("Arial"); }
// Visual Basic's hexadecimal notation for a 0x00BBGGRR colour: blue FF, green 66, red 66, a light
// blue. As a number it is 16737894, too large for 16 bits, hence the Long form of its key.
QString sQNColor() { return QStringLiteral("&H00FF6666"); }
QString sEmpty() { return QString(); }
// The site macros must expand to string literals, because QStringLiteral accepts nothing else.
QString site1() { return QStringLiteral(TESVARAN_DEFAULT_SITE1); }
QString site3() { return QStringLiteral(TESVARAN_DEFAULT_SITE3); }
QString site4() { return QStringLiteral(TESVARAN_DEFAULT_SITE4); }
QString site5() { return QStringLiteral(TESVARAN_DEFAULT_SITE5); }
// Looks at IsWinNT on each call, so the flag must be set before the skin key is first read.
QString skinDefault() { return IsWinNT ? QStringLiteral("silverXP") : QStringLiteral("none"); }
QString largeStrip() { return AppPath() + "/nav_24h.bmp"; }
QString smallStrip() { return AppPath() + "/nav_16h.bmp"; }
QString popupSound() { return AppPath() + "/popup.wav"; }
// The current first home page, which a saved document without its key falls back to.
QString currentHome1();

constexpr const char* kSettings = "Settings";
} // namespace

QString ProductSite()
{
    const QString configured = QStringLiteral(TESVARAN_SITE_URL);
    if (!configured.isEmpty())
        return configured;
    return QUrl::fromLocalFile(AppPath() + "/site").toString();
}

// Both forms of ProductSite are joined with a slash here, so a configured address should not end
// in one.
QString QuickTourPage() { return ProductSite() + "/qtour/index.html"; }

// The bindings table finds its keys by comparing addresses, so code must pass these objects
// themselves; an equal copy would not be found there.
const Key MainLeft{kSettings, "MainLeft", F::Float, s1000};
const Key MainTop{kSettings, "MainTop", F::Float, s1000};
const Key MainWidth{kSettings, "MainWidth", F::Float, s6500};
const Key MainHeight{kSettings, "MainHeight", F::Float, s6500};
const Key MainMaximized{kSettings, "MainMaximized", F::Boolean, sTrue};
// These four have no default function. Key::read has an overload that takes the fallback from the
// caller, for places that only the caller can work out. The same holds for QSearchLeft and
// QSearchTop.
const Key NavigatorLeft{kSettings, "NavigatorLeft", F::Float, nullptr};
const Key NavigatorTop{kSettings, "NavigatorTop", F::Float, nullptr};
const Key NavigatorWidth{kSettings, "NavigatorWidth", F::Float, nullptr};
const Key NavigatorHeight{kSettings, "NavigatorHeight", F::Float, nullptr};
const Key NavigatorVisible{kSettings, "NavigatorVisible", F::Boolean, sFalse};
const Key BrowseToolbarVisible{kSettings, "BrowseToolbarVisible", F::Boolean, sTrue};
const Key SitesToolbarVisible{kSettings, "SitesToolbarVisible", F::Boolean, sTrue};
const Key AddressBarVisible{kSettings, "AddressBarVisible", F::Boolean, sTrue};
const Key TabsBarVisible{kSettings, "TabsBarVisible", F::Boolean, sTrue};
const Key StatusBarVisible{kSettings, "StatusBarVisible", F::Boolean, sTrue};
const Key GoNew{kSettings, "GoNew", F::Boolean, sFalse};
const Key HistoryCount{kSettings, "HistoryCount", F::Integer, s0};
// A missing entry reads as the number 0 turned into text.
const Key HistorySite{kSettings, "HistorySite", F::Text, s0};

const Key Toolbar1LargeIcons{kSettings, "Toolbar1LargeIcons", F::Boolean, sTrue};
const Key Toolbar1ShowText{kSettings, "Toolbar1ShowText", F::Boolean, sTrue};
const Key Toolbar1TextAlignRight{kSettings, "Toolbar1TextAlignRight", F::Boolean, sTrue};
const Key Toolbar2LargeIcons{kSettings, "Toolbar2LargeIcons", F::Boolean, sFalse};
const Key Toolbar2ShowText{kSettings, "Toolbar2ShowText", F::Boolean, sTrue};
const Key Toolbar2TextAlignRight{kSettings, "Toolbar2TextAlignRight", F::Boolean, sTrue};
const Key DocumentCount{kSettings, "DocumentCount", F::Integer, s0};
// The name is only the stem: index 3 stands for Document3. Its default function is declared above
// and defined after the keys.
const Key Document{kSettings, "Document", F::Text, currentHome1};
const Key FileAssociationSetDefault{kSettings, "FileAssociationSetDefault", F::Boolean, sTrue};
const Key FirstTime{kSettings, "FirstTime", F::Boolean, sTrue};
const Key QSearchLeft{kSettings, "QSearchLeft", F::Float, nullptr};
const Key QSearchTop{kSettings, "QSearchTop", F::Float, nullptr};
const Key QSearchTypesListIndex{kSettings, "QSearchTypesListIndex", F::Long, s0};
const Key QSearchSearchListCount{kSettings, "QSearchSearchListCount", F::Integer, s0};
const Key QSearchSearchListItem{kSettings, "QSearchSearchListItem", F::Text, sEmpty};
const Key CustomFormField{kSettings, "CustomFormField", F::Text, sEmpty};

// Most keys from here on are bound to an option field, whose C++ type must agree with the form:
// Boolean with bool, Integer with int16_t, Long with int32_t, Text with QString. Change the two
// together.
const Key SaveDocumentOnExit{"General", "SaveDocumentOnExit", F::Boolean, sTrue};
const Key LoadAction{"General", "LoadAction", F::Long, s2};
const Key MinimizeToTray{"General", "MinimizeToTray", F::Boolean, sTrue};
const Key TrayPassword{"General", "TrayPassword", F::Text, sEmpty};
const Key CheckIfDefault{"General", "CheckIfDefault", F::Boolean, sTrue};

const Key CleanAddress{"History", "CleanAddress", F::Boolean, sFalse};
const Key CleanSearch{"History", "CleanSearch", F::Boolean, sFalse};
const Key CleanCookies{"History", "CleanCookies", F::Boolean, sFalse};
const Key CleanHistory{"History", "CleanHistory", F::Boolean, sFalse};
const Key CleanTemp{"History", "CleanTemp", F::Boolean, sFalse};

const Key SitesHome1{"Sites", "SitesHome1", F::Text, site1};
const Key SitesHome2{"Sites", "SitesHome2", F::Text, ProductSite};
const Key SitesSearch{"Sites", "SitesSearch", F::Text, site3};
const Key SitesNews{"Sites", "SitesNews", F::Text, site4};
const Key SitesMail{"Sites", "SitesMail", F::Text, site5};

const Key EnableSidebar{"Sidebar", "EnableSidebar", F::Boolean, sTrue};
const Key QNFontName{"Sidebar", "QNFontName", F::Text, sArial};
const Key QNFontSize{"Sidebar", "QNFontSize", F::Integer, s12};
const Key QNColor{"Sidebar", "QNColor", F::Long, sQNColor};
const Key QNBold{"Sidebar", "QNBold", F::Boolean, sFalse};
const Key QNItalic{"Sidebar", "QNItalic", F::Boolean, sFalse};
const Key QNUnderline{"Sidebar", "QNUnderline", F::Boolean, sFalse};
const Key FavRefresh{"Sidebar", "FavRefresh", F::Integer, s10};
const Key HistRefresh{"Sidebar", "HistRefresh", F::Integer, s10};

// Not in the bindings table, since the count governs numbered pairs. The record's arrays hold 11
// elements with element 0 unused, which leaves indexes 1 to 10.
const Key CustomLinksCount{"CustomLinks", "CustomLinksCount", F::Integer, sMinus1};
const Key CustomLinksName{"CustomLinks", "CustomLinksName", F::Text, sEmpty};
const Key CustomLinksURL{"CustomLinks", "CustomLinksURL", F::Text, sEmpty};

// Saved at exit as the skin chosen for the next start, so it can differ from the skin in the
// option record.
const Key CurrentSkin{"Skins", "CurrentSkin", F::Text, skinDefault};
const Key ToolbarLargeBitmap{"Skins", "ToolbarLargeBitmap", F::Text, largeStrip};
const Key ToolbarSmallBitmap{"Skins", "ToolbarSmallBitmap", F::Text, smallStrip};

const Key ControlNavNew{"Control", "ControlNavNew", F::Boolean, sFalse};
const Key ControlSitesNew{"Control", "ControlSitesNew", F::Boolean, sTrue};
const Key ControlFavNew{"Control", "ControlFavNew", F::Boolean, sFalse};
const Key ControlHistNew{"Control", "ControlHistNew", F::Boolean, sFalse};
// The five mouse defaults are distinct codes from 0 to 4; Shift+left has 4 and the double click 2.
const Key ControlLeft{"Control", "ControlLeft", F::Long, s0};
const Key ControlShiftLeft{"Control", "ControlShiftLeft", F::Long, s4};
const Key ControlRight{"Control", "ControlRight", F::Long, s1};
const Key ControlShiftRight{"Control", "ControlShiftRight", F::Long, s3};
const Key ControlDouble{"Control", "ControlDouble", F::Long, s2};

// The record fields start False, so it is these defaults that switch the content kinds on when
// nothing has been stored yet. The two Suppress keys keep False.
const Key EnableImages{"Content", "EnableImages", F::Boolean, sTrue};
const Key EnableSound{"Content", "EnableSound", F::Boolean, sTrue};
const Key EnableVideo{"Content", "EnableVideo", F::Boolean, sTrue};
const Key EnableScripts{"Content", "EnableScripts", F::Boolean, sTrue};
const Key EnableJava{"Content", "EnableJava", F::Boolean, sTrue};
const Key EnableActiveXDL{"Content", "EnableActiveXDL", F::Boolean, sTrue};
const Key EnableActiveXRUN{"Content", "EnableActiveXRUN", F::Boolean, sTrue};
const Key EnableFlash{"Content", "EnableFlash", F::Boolean, sTrue};
const Key SuppressErrors{"Content", "SuppressErrors", F::Boolean, sFalse};
const Key SuppressScriptErrors{"Content", "SuppressScriptErrors", F::Boolean, sFalse};

// The Key suffix keeps these three names apart from the globals AutoFormFill, ProtectCreditInfo
// and CreditInfoPassword. Without it, the bindings code, which uses both sets unqualified, would
// not compile.
const Key AutoFormFillKey{"Forms", "AutoFormFill", F::Boolean, sFalse};
const Key ProtectCreditInfoKey{"Forms", "ProtectCreditInfo", F::Boolean, sFalse};
const Key CreditInfoPasswordKey{"Forms", "CreditInfoPassword", F::Text, sEmpty};

const Key PopupKillerEnable{"Popup", "PopupKillerEnable", F::Boolean, sTrue};
const Key PopupCtrlEnable{"Popup", "PopupCtrlEnable", F::Boolean, sTrue};
const Key PopupPlaySound{"Popup", "PopupPlaySound", F::Boolean, sTrue};
const Key PopupSoundFile{"Popup", "PopupSoundFile", F::Text, popupSound};

namespace {
// Takes the value in memory, not the stored one, so a home page changed but not yet saved already
// counts. The record starts empty, so SitesHome1 has to be loaded before saved documents are read.
QString currentHome1() { return OptSites.SitesHome1; }
} // namespace

// The default is built before the lookup, even when an entry exists, so default functions should
// stay cheap and free of side effects.
QString Key::read() const { return GetSetting(section, name, defaultValue()); }
QString Key::read(const QString& contextDefault) const { return GetSetting(section, name, contextDefault); }
// Indexes share one default: a missing Document2 and a missing Document5 both give the current
// first home page.
QString Key::readAt(int index) const { return GetSetting(section, nameAt(index), defaultValue()); }
// Hands back SaveSetting's result. SaveAllDocuments calls SettingsStore::Sync itself after a group
// of such writes.
bool Key::write(const QString& text) const { return SaveSetting(section, name, text); }
bool Key::writeAt(int index, const QString& text) const { return SaveSetting(section, nameAt(index), text); }

namespace {
// Common end of the converting loads. A failed conversion leaves the target untouched and does not
// fall back to the key's default: a field holding False keeps False even if the default is True.
// Callers therefore give the target a sensible value first, as LoadAllDocuments does with its
// count of 0.
template <typename T, typename Conv>
bool assign(T& target, const std::optional<Conv>& v)
{
    if (!v)
        return false;
    target = T(*v);
    return true;
}
} // namespace

// The target's type picks the conversion; the key's form is not checked here. An int16_t target
// goes through CInt, so a stored 40000 does not fit and is refused, while an int32_t target takes
// it through CLng.
bool Key::load(bool& target) const { return assign(target, VbConvert::CBool(read())); }
bool Key::load(int16_t& target) const { return assign(target, VbConvert::CInt(read())); }
bool Key::load(int32_t& target) const { return assign(target, VbConvert::CLng(read())); }
bool Key::load(float& target) const { return assign(target, VbConvert::CSng(read())); }
// Text needs no conversion, so the target is replaced on each call and the result is true.
bool Key::load(QString& target) const
{
    target = read();
    return true;
}

bool Key::save(bool value) const { return write(VbConvert::FormatBool(value)); }
// Takes 16-bit fields as well; the bindings widen them first, so 12 is written alike from either
// width.
bool Key::save(int32_t value) const { return write(VbConvert::FormatInteger(value)); }
bool Key::save(float value) const { return write(VbConvert::FormatSingle(value)); }
// Pass a real QString: among these overloads a plain string literal converts to bool first and
// would be stored as a Boolean.
bool Key::save(const QString& value) const { return write(value); }

// Lists the keys in the order of their definitions, a numbered family once under its stem. Nothing
// registers a key by itself, so a new one must be added here by hand.
const QList<const Key*>& All()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const QList<const Key*> all{
        &MainLeft, &MainTop, &MainWidth, &MainHeight, &MainMaximized, &NavigatorLeft, &NavigatorTop,
        &NavigatorWidth, &NavigatorHeight, &NavigatorVisible, &BrowseToolbarVisible, &SitesToolbarVisible,
        &AddressBarVisible, &TabsBarVisible, &StatusBarVisible, &GoNew, &HistoryCount, &HistorySite,
        &Toolbar1LargeIcons, &Toolbar1ShowText, &Toolbar1TextAlignRight, &Toolbar2LargeIcons, &Toolbar2ShowText,
        &Toolbar2TextAlignRight, &DocumentCount, &Document, &FileAssociationSetDefault, &FirstTime, &QSearchLeft,
        &QSearchTop, &QSearchTypesListIndex, &QSearchSearchListCount, &QSearchSearchListItem, &CustomFormField,
        &SaveDocumentOnExit, &LoadAction, &MinimizeToTray, &TrayPassword, &CheckIfDefault, &CleanAddress,
        &CleanSearch, &CleanCookies, &CleanHistory, &CleanTemp, &SitesHome1, &SitesHome2, &SitesSearch,
        &SitesNews, &SitesMail, &EnableSidebar, &QNFontName, &QNFontSize, &QNColor, &QNBold, &QNItalic,
        &QNUnderline, &FavRefresh, &HistRefresh, &CustomLinksCount, &CustomLinksName, &CustomLinksURL,
        &CurrentSkin, &ToolbarLargeBitmap, &ToolbarSmallBitmap, &ControlNavNew, &ControlSitesNew, &ControlFavNew,
        &ControlHistNew, &ControlLeft, &ControlShiftLeft, &ControlRight, &ControlShiftRight, &ControlDouble,
        &EnableImages, &EnableSound, &EnableVideo, &EnableScripts, &EnableJava, &EnableActiveXDL,
        &EnableActiveXRUN, &EnableFlash, &SuppressErrors, &SuppressScriptErrors, &AutoFormFillKey,
        &ProtectCreditInfoKey, &CreditInfoPasswordKey, &PopupKillerEnable, &PopupCtrlEnable, &PopupPlaySound,
        &PopupSoundFile};
    return all;
}

} // namespace SettingsKeys
