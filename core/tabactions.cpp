/*
 * Turns mouse input on the tab strip into actions on the documents behind the tabs, and arranges
 * the document windows. A tab click brings its document to the front and then runs the action code
 * configured for that button and shift state; DoTabAction carries out the codes for clicks and
 * double clicks alike. SwitchTab moves the selection and then replays a plain left click, so both
 * routes end in the same handler. Tabs are numbered from 1, and an empty shrink marker means a
 * full caption.
 */
#include "core/tabactions.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/optionrecords.h"
#include "interface/framecommands.h"
#include "platform/forms/vbtimer.h"
#include "platform/widgets/mdiarea.h"
#include "platform/widgets/popupmenu.h"
#include "platform/widgets/tabstrip.h"

#include <QCursor>
#include <QMdiSubWindow>
#include <QToolButton>

// The frame is the QObject parent and so deletes this object. Its tab strip and both buttons must
// exist before this runs, because their signals are connected here.
TabActions::TabActions(frmMain* frame) : QObject(frame), m_frame(frame)
{
    TabStrip* strip = frame->vbalDTabControl1;
    connect(strip, &TabStrip::TabClick, this, &TabActions::vbalDTabControl1_TabClick);
    connect(strip, &TabStrip::TabDoubleClick, this, &TabActions::vbalDTabControl1_TabDoubleClick);
    connect(strip, &TabStrip::TabClose, this, &TabActions::vbalDTabControl1_TabClose);
    connect(strip, &TabStrip::BarClick, this, &TabActions::vbalDTabControl1_BarClick);
    connect(frame->Picture7, &QToolButton::clicked, this, &TabActions::Picture7_Click);
    connect(frame->Picture8, &QToolButton::clicked, this, &TabActions::Picture8_Click);
}

void TabActions::vbalDTabControl1_TabClick(int tab, int button, int shift, int x, int y)
{
    frmDocument* doc = m_frame->DocumentAt(tab);
    // A nonzero Tag on the strip switches off the handling of tab clicks.
    if (m_frame->vbalDTabControl1->Tag().toInt() != 0)
        return;
    DoTabAction(doc, tab, 0, x, y);
    // Button 1 uses the left codes and other buttons the right ones; any nonzero shift value
    // selects the shifted code, whichever key it stands for.
    int code = 0;
    if (button == 1)
        code = shift == 0 ? OptControl.ControlLeft : OptControl.ControlShiftLeft;
    else
        code = shift == 0 ? OptControl.ControlRight : OptControl.ControlShiftRight;
    // Code 0 means show, which has just been done, so it is not run a second time.
    if (code != 0)
        DoTabAction(doc, tab, code, x, y);
}

void TabActions::vbalDTabControl1_TabDoubleClick(int tab)
{
    DoTabAction(m_frame->DocumentAt(tab), tab, OptControl.ControlDouble, 0, 0);
}

void TabActions::vbalDTabControl1_TabClose(int)
{
    // The strip removes the closed tab itself, and its close button is always
    // the active document's.
    if (frmDocument* doc = m_frame->ActiveDocument()) {
        // The flag must be set before Unload, so that code run by the unloading can see that the
        // tab is already gone.
        doc->bTabAlreadyDeleted = true;
        doc->Unload();
    }
}

void TabActions::vbalDTabControl1_BarClick(int button, int shift, int x, int y)
{
    // A left click opens a new page only with shift 2 and both coordinates at -1; other left
    // clicks on the bar do nothing.
    if (button == 1 && shift == 2 && x == -1 && y == -1)
        m_frame->NewHome1();
    else if (button == 2 && m_frame->m_cNew) {
        // The menu opens at the cursor in screen coordinates, so x and y are not used.
        const QPoint p = QCursor::pos();
        m_frame->m_cNew->ShowPopupMenu(p.x(), p.y(), 0, -1);
    }
}

void TabActions::DoTabAction(frmDocument* doc, int tab, int action, int, int)
{
    // A tab may have no document; the action is then dropped.
    if (!doc)
        return;
    switch (action) {
    case 0: m_frame->BringToFront(doc); break;
    case 1: doc->Unload(); break;
    case 2: {
        TabStrip* strip = m_frame->vbalDTabControl1;
        // The marker flips between empty and "1". The caption is set again afterwards from the
        // location name, once the new marker is in place.
        strip->SetShrinkMarker(tab, strip->ShrinkMarker(tab).isEmpty() ? "1" : QString());
        doc->ModifyTabCaption(tab, doc->LocationName());
        break;
    }
    case 3: {
        const QPoint p = QCursor::pos();
        PopupMenu* menu = m_frame->m_cTabMenu;
        if (!menu)
            break;
        FrameCommands::MarkAutoRefresh(menu, m_frame->ActiveDocument());
        menu->ShowPopupMenu(p.x(), p.y(), 0, -1);
        break;
    }
    case 4: doc->RefreshDoc(); break;
    case 5: m_frame->LoadNewDoc(doc->LocationURL()); break;
    default: break;
    }
}

namespace {
enum class ShrinkWhich { All, Selected, Unselected };
} // namespace

// With toggle set, the marker argument is ignored and each chosen tab flips its own state. If no
// tab is selected, Selected changes nothing and Unselected changes every tab.
static void shrinkTabs(frmMain* frame, ShrinkWhich which, bool toggle, const QString& marker)
{
    TabStrip* strip = frame->vbalDTabControl1;
    const int selected = strip->SelectedTab();
    for (int i = 1; i <= strip->Count(); ++i) {
        if ((which == ShrinkWhich::Selected && i != selected) || (which == ShrinkWhich::Unselected && i == selected))
            continue;
        strip->SetShrinkMarker(i, toggle ? (strip->ShrinkMarker(i).isEmpty() ? "1" : QString()) : marker);
        if (frmDocument* doc = frame->DocumentAt(i))
            doc->ModifyTabCaption(i, doc->LocationName());
    }
}

void TabActions::mnuViewTabsResetAll() { shrinkTabs(m_frame, ShrinkWhich::All, false, QString()); }
void TabActions::mnuViewTabsShrinkAll() { shrinkTabs(m_frame, ShrinkWhich::All, false, "1"); }
void TabActions::mnuViewTabsShrinkActive() { shrinkTabs(m_frame, ShrinkWhich::Selected, false, "1"); }
void TabActions::mnuViewTabsShrinkAllbutActive() { shrinkTabs(m_frame, ShrinkWhich::Unselected, false, "1"); }
void TabActions::mnuTabToggleShrink() { shrinkTabs(m_frame, ShrinkWhich::Selected, true, QString()); }

void TabActions::Picture7_Click()
{
    // Horizontal tiling: full-width bands, one per document, top to bottom.
    MdiArea* mdi = m_frame->MdiArea1;
    const QList<QMdiSubWindow*> subs = mdi->subWindowList();
    if (subs.isEmpty())
        return;
    const QRect area = mdi->viewport()->rect();
    // Whole-pixel bands can leave a rest at the bottom: 500 pixels for 3 windows give 166 each and
    // 2 unused. The minimum of 1 avoids a height of 0 with very many windows.
    const int h = qMax(1, area.height() / int(subs.size()));
    for (int i = 0; i < subs.size(); ++i) {
        subs[i]->showNormal();
        subs[i]->setGeometry(0, i * h, area.width(), h);
    }
}

void TabActions::Picture8_Click()
{
    // A cascade, each window a step further in than the one before. The area's
    // own cascade sizes the windows by their size hints, which leaves our
    // frameless documents a few pixels large: they keep most of the area here.
    MdiArea* mdi = m_frame->MdiArea1;
    const QList<QMdiSubWindow*> subs = mdi->subWindowList();
    if (subs.isEmpty())
        return;
    // Remembered because the loop raises each window in turn and would leave the last one on top.
    QMdiSubWindow* active = mdi->currentSubWindow();
    const QRect area = mdi->viewport()->rect();
    constexpr int step = 24;
    const int n = int(subs.size());
    const int w = qMax(area.width() - step * (n - 1), area.width() * 2 / 3);
    const int h = qMax(area.height() - step * (n - 1), area.height() * 2 / 3);
    // Windows before the offset starts again at the corner. An area of 1000 by 600 with 20 windows
    // gives w 666 and h 400, room for 13 and 8 steps, hence 9 rows, and the tenth window is back
    // at the corner. With 4 windows w is 928, and the last one ends exactly at 1000.
    const int rows = qMax(1, qMin((area.width() - w) / step, (area.height() - h) / step) + 1);
    for (int i = 0; i < n; ++i) {
        subs[i]->showNormal();
        subs[i]->setGeometry(area.x() + (i % rows) * step, area.y() + (i % rows) * step, w, h);
        subs[i]->raise();
    }
    if (active) {
        active->raise();
        mdi->setActiveSubWindow(active);
    }
}

void TabActions::SwitchTab(bool backwards)
{
    TabStrip* strip = m_frame->vbalDTabControl1;
    const int n = strip->Count();
    if (n <= 1)
        return;
    int sel = strip->SelectedTab();
    // Without a selection both directions land on tab 1, as 2 - 1 or 0 + 1.
    if (sel < 1)
        sel = backwards ? 2 : 0;
    int next = backwards ? sel - 1 : sel + 1;
    if (next > n)
        next = 1;
    if (next < 1)
        next = n;
    strip->SetSelectedTab(next);
    // Selecting alone does not run the click handler here, so it is called directly; the action
    // configured for a plain left click runs too.
    vbalDTabControl1_TabClick(next, 1, 0, 0, 0);
}
