/*
 * Brings the running frame in line with the option records once the modal options dialog has
 * returned. The constructor copies the tray switch and the two toolbar picture paths, so it has to
 * run before the dialog opens; TrayIcon and ToolbarPictureNotice compare the records with those
 * copies. SkinNotice compares with a value the frame holds, and the remaining steps push the
 * current records into the frame without asking whether they changed. Apply runs the steps one
 * after another, and none uses the result of an earlier one.
 */
#include "options/applyoptions.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "core/settingsbindings.h"
#include "options/frmoptions1.h"
#include "platform/browser/wbcustomizer.h"
#include "platform/browser/webbrowser.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/resstrings.h"
#include "platform/forms/wincolor.h"
#include "platform/system/userfiles.h"

#include <QPlainTextEdit>
#include <QTabWidget>

namespace {
// An id without a string shows no box at all; a missing title string only leaves the caption
// empty.
void notice(int stringId)
{
    if (const auto text = LoadResString(stringId))
        MsgBox(*text, MsgBoxStyle::Information, LoadResString(100).value_or(QString()));
}
} // namespace

ApplyOptions::ApplyOptions(frmMain& frame)
    : m_frame(frame), m_largeBitmap(OptSkins.ToolbarLargeBitmap), m_smallBitmap(OptSkins.ToolbarSmallBitmap),
      m_minimizeToTray(OptGeneral.MinimizeToTray)
{
}

void ApplyOptions::ViewOptions(frmMain& frame)
{
    ApplyOptions apply(frame);
    // The dialog runs its own event loop, in which the frame can be deleted. The QPointer then
    // reads null, while the plain reference inside apply would dangle, so it must be tested before
    // Apply.
    QPointer<frmMain> alive(&frame);
    frmOptions1::ShowModal();
    // The frame may have been closed meanwhile (end of session).
    if (alive && !alive->g_bClosing)
        apply.Apply();
}

void ApplyOptions::Apply()
{
    TrayIcon();
    SideBar();
    QuickNotesFont();
    ReloadTimers();
    SitesToolbar();
    SkinNotice();
    ToolbarPictureNotice();
    ContentMarks();
    ReloadFormProfiles();
}

void ApplyOptions::TrayIcon()
{
    // Without a change neither call is made, so an icon that is already there is not added again.
    if (OptGeneral.MinimizeToTray == m_minimizeToTray)
        return;
    if (OptGeneral.MinimizeToTray)
        m_frame.AddTrayIcon();
    else
        m_frame.RemoveTrayIcon();
}

void ApplyOptions::SideBar()
{
    if (m_frame.sidebar)
        m_frame.sidebar->setVisible(OptSidebar.EnableSidebar);
}

void ApplyOptions::QuickNotesFont()
{
    QPlainTextEdit* notes = m_frame.Text1;
    if (!notes)
        return;
    // Starting from the box's own font keeps every attribute the records do not hold.
    QFont font = notes->font();
    font.setFamily(OptSidebar.QNFontName);
    // A size of 0 or less is no size: the box keeps the one it has.
    if (OptSidebar.QNFontSize > 0)
        font.setPointSize(OptSidebar.QNFontSize);
    font.setBold(OptSidebar.QNBold);
    font.setItalic(OptSidebar.QNItalic);
    font.setUnderline(OptSidebar.QNUnderline);
    notes->setFont(font);
    QPalette palette = notes->palette();
    palette.setColor(QPalette::Text, WinColor::FromColorRef(uint32_t(OptSidebar.QNColor)));
    notes->setPalette(palette);
}

void ApplyOptions::ReloadTimers()
{
    if (m_frame.FavoritesTimer)
        m_frame.FavoritesTicks.Start(m_frame.FavoritesTimer, OptSidebar.FavRefresh);
    if (m_frame.HistoryTimer)
        m_frame.HistoryTicks.Start(m_frame.HistoryTimer, OptSidebar.HistRefresh);
}

void ApplyOptions::SitesToolbar() { m_frame.BuildSitesToolbar(); }

void ApplyOptions::SkinNotice()
{
    // No remembered value is used here, so the notice comes back after each visit to the dialog
    // while the two names differ, even if this visit changed nothing.
    if (m_frame.g_sNextSkin != OptSkins.ActiveSkin)
        notice(1147);
}

void ApplyOptions::ToolbarPictureNotice()
{
    // One notice covers both paths, so changing the two together shows a single box.
    if (OptSkins.ToolbarLargeBitmap != m_largeBitmap || OptSkins.ToolbarSmallBitmap != m_smallBitmap)
        notice(15005);
}

void ApplyOptions::ContentMarks()
{
    // The content switches and automatic form filling show their field on
    // their menu item; the table pairs each field with its item once.
    for (const SettingsBindings::Binding& binding : SettingsBindings::All())
        if (binding.menuItem && std::holds_alternative<bool*>(binding.field))
            m_frame.setMenuChecked(binding.menuItem, *std::get<bool*>(binding.field));
}

int ApplyOptions::ReloadFormProfiles()
{
    const QString profile = UserFiles::FormProfileFile();
    int reloaded = 0;
    // Documents count from 1, so the loop includes count itself. A null document or one without a
    // helper is passed over and not counted.
    const int count = m_frame.DocumentCount();
    for (int i = 1; i <= count; ++i) {
        frmDocument* doc = m_frame.DocumentAt(i);
        WBCustomizer* helper = doc ? doc->CustomWB : nullptr;
        if (!helper)
            continue;
        // Cleared before loading, so fields of the old profile do not mix with those read now.
        // When the load fails, nothing here puts the old ones back.
        helper->ClearFields();
        if (helper->LoadFields(profile))
            ++reloaded;
    }
    return reloaded;
}

// Being static, this has no m_frame and goes through the global; the null test must come first.
bool ApplyOptions::RefreshFavorites() { return fMain && fMain->RefreshFavorites(true); }
