#include "settingsbindings.h"

#include "core/optionrecords.h"

#include <QtGlobal>

#include <array>
#include <type_traits>

namespace SettingsBindings {

namespace {
using namespace SettingsKeys;

// Not here: the skin itself (the exit writes the skin chosen for the next start,
// not the record's) and the custom links (a count and numbered pairs).
constexpr std::array kBindings{
    // General. MinimizeToTray's load also adds the tray icon.
    Binding{&SaveDocumentOnExit, &OptGeneral.SaveDocumentOnExit},
    Binding{&LoadAction, &OptGeneral.LoadAction},
    Binding{&MinimizeToTray, &OptGeneral.MinimizeToTray},
    Binding{&TrayPassword, &OptGeneral.TrayPassword},
    Binding{&CheckIfDefault, &OptGeneral.CheckIfDefault},
    // History.
    Binding{&CleanAddress, &OptHistory.CleanAddress},
    Binding{&CleanSearch, &OptHistory.CleanSearch},
    Binding{&CleanCookies, &OptHistory.CleanCookies},
    Binding{&CleanHistory, &OptHistory.CleanHistory},
    Binding{&CleanTemp, &OptHistory.CleanTemp},
    // Sites.
    Binding{&SitesHome1, &OptSites.SitesHome1},
    Binding{&SitesHome2, &OptSites.SitesHome2},
    Binding{&SitesSearch, &OptSites.SitesSearch},
    Binding{&SitesNews, &OptSites.SitesNews},
    Binding{&SitesMail, &OptSites.SitesMail},
    // Sidebar. Every load here also applies its value (the panel, the notes
    // font and colour, the refresh timers).
    Binding{&EnableSidebar, &OptSidebar.EnableSidebar},
    Binding{&QNFontName, &OptSidebar.QNFontName},
    Binding{&QNFontSize, &OptSidebar.QNFontSize},
    Binding{&QNColor, &OptSidebar.QNColor},
    Binding{&QNBold, &OptSidebar.QNBold},
    Binding{&QNItalic, &OptSidebar.QNItalic},
    Binding{&QNUnderline, &OptSidebar.QNUnderline},
    Binding{&FavRefresh, &OptSidebar.FavRefresh},
    Binding{&HistRefresh, &OptSidebar.HistRefresh},
    // Skins: the strips are read with the skin, before the other settings.
    Binding{&ToolbarLargeBitmap, &OptSkins.ToolbarLargeBitmap},
    Binding{&ToolbarSmallBitmap, &OptSkins.ToolbarSmallBitmap},
    // Control.
    Binding{&ControlNavNew, &OptControl.ControlNavNew},
    Binding{&ControlSitesNew, &OptControl.ControlSitesNew},
    Binding{&ControlFavNew, &OptControl.ControlFavNew},
    Binding{&ControlHistNew, &OptControl.ControlHistNew},
    Binding{&ControlLeft, &OptControl.ControlLeft},
    Binding{&ControlShiftLeft, &OptControl.ControlShiftLeft},
    Binding{&ControlRight, &OptControl.ControlRight},
    Binding{&ControlShiftRight, &OptControl.ControlShiftRight},
    Binding{&ControlDouble, &OptControl.ControlDouble},
    // Content.
    Binding{&EnableImages, &OptContent.EnableImages, "mnuContentImage"},
    Binding{&EnableSound, &OptContent.EnableSound, "mnuContentSound"},
    Binding{&EnableVideo, &OptContent.EnableVideo, "mnuContentVideo"},
    Binding{&EnableScripts, &OptContent.EnableScripts, "mnuContentScripts"},
    Binding{&EnableJava, &OptContent.EnableJava, "mnuContentJava"},
    Binding{&EnableActiveXDL, &OptContent.EnableActiveXDL, "mnuContentDLACTX"},
    Binding{&EnableActiveXRUN, &OptContent.EnableActiveXRUN, "mnuContentRUNACTX"},
    Binding{&EnableFlash, &OptContent.EnableFlash, "mnuContentFlash"},
    Binding{&SuppressErrors, &OptContent.SuppressErrors, "mnuContentSuppressErrors"},
    Binding{&SuppressScriptErrors, &OptContent.SuppressScriptErrors, "mnuContentSuppressScriptErrors"},
    // Forms.
    Binding{&AutoFormFillKey, &AutoFormFill, "mnuContentAutoFill"},
    Binding{&ProtectCreditInfoKey, &ProtectCreditInfo},
    Binding{&CreditInfoPasswordKey, &CreditInfoPassword},
    // Popup. PopupKillerEnable's load also sets the status-bar icon.
    Binding{&PopupKillerEnable, &OptPopup.PopupKillerEnable},
    Binding{&PopupCtrlEnable, &OptPopup.PopupCtrlEnable},
    Binding{&PopupPlaySound, &OptPopup.PopupPlaySound},
    Binding{&PopupSoundFile, &OptPopup.PopupSoundFile},
};

// The bindings from `first` through `last`; a run the table does not hold in that
// order is a programming error, and walks nothing.
std::span<const Binding> Run(const Key& first, const Key& last)
{
    const std::span<const Binding> all = All();
    size_t from = all.size(), to = all.size();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].key == &first)
            from = i;
        if (all[i].key == &last)
            to = i;
    }
    const bool valid = from < all.size() && to < all.size() && from <= to;
    Q_ASSERT_X(valid, "SettingsBindings", "not a run of the table");
    if (!valid)
        return {};
    return all.subspan(from, to - from + 1);
}
} // namespace

std::span<const Binding> All() { return kBindings; }

void Load(const Key& first, const Key& last, const ShowChecked& showChecked)
{
    for (const Binding& b : Run(first, last)) {
        std::visit([&](auto* field) { b.key->load(*field); }, b.field);
        if (b.menuItem && showChecked)
            showChecked(b.menuItem, *std::get<bool*>(b.field));
    }
}

void Save(const Key& first, const Key& last)
{
    for (const Binding& b : Run(first, last))
        std::visit(
            [&](auto* field) {
                // A 16-bit field is written in the Integer form like any other number.
                if constexpr (std::is_same_v<decltype(field), int16_t*>)
                    b.key->save(int32_t(*field));
                else
                    b.key->save(*field);
            },
            b.field);
}

} // namespace SettingsBindings
