/*
 * Fills the frame's popup menus from tables of keys, string ids and icon positions, and carries
 * out the choices made in the Window and Skins submenus. The Build methods for the fixed menus
 * only add rows; BuildWindowMenu and BuildSkinsMenu empty their submenu first, so they can run
 * again for each opening. BuildMainMenu has to come before those two, because they find their
 * parent in the main menu by key. BuildWindowMenu stores a number in each item and remembers the
 * window behind each position, and DoWindowCommand later acts on that number after checking it
 * against the remembered window.
 */
#include "interface/framemenus.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/optionrecords.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/resstrings.h"
#include "core/tabactions.h"
#include "platform/widgets/mdiarea.h"
#include "platform/widgets/popupmenu.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <cmath>

#include <initializer_list>

namespace {

// One item of a menu table: a string id (0: the literal caption), the icon's
// position (-1: none), the key of the submenu it is in (null: the table's
// parent), and its check mark at build.
struct Entry {
    // The tables fill these fields by position, so reordering them would silently change the
    // meaning of the rows. The key is how the other code finds an item again, through IndexForKey.
    const char* key;
    int id;
    // Read only when id is 0, so rows with a string id pass nullptr here. The separators use it
    // for their "-" caption.
    const char* literal;
    int icon = -1;
    // Names an item that must already be in the menu when this row is added, since the key is
    // turned into an index at that moment.
    const char* in = nullptr;
    bool checked = false;
};

// A string id without a resource gives an empty caption rather than a failure, so a missing string
// shows up as a blank item.
QString captionOf(const Entry& e)
{
    if (e.id == 0)
        return QString::fromLatin1(e.literal);
    return LoadResString(e.id).value_or(QString());
}

// Adds the entries below parent (0: the top level), each submenu before its children.
void addEntries(PopupMenu* menu, int parent, std::initializer_list<Entry> entries)
{
    // Rows are added one at a time, so a row can name a submenu that came earlier in the same
    // table: mnuTabAutoRefresh1 finds mnuTabAutoRefresh, added just before it. A row listed ahead
    // of its submenu would look up a key that is not there yet.
    for (const Entry& e : entries) {
        const int in = e.in ? menu->IndexForKey(QString::fromLatin1(e.in)) : parent;
        menu->AddItem(captionOf(e), QString(), 0, in, e.icon, e.checked, true, QString::fromLatin1(e.key));
    }
}

// The auto-refresh submenu, in the Navigate menu and in the tab menu alike.
void addAutoRefresh(PopupMenu* menu, int parent)
{
    // Both menus get the same keys, so code that looks up a period's entry by key works on either
    // one. Only the first row goes below the given parent; the other six, the separator included,
    // name mnuTabAutoRefresh as their submenu.
    addEntries(menu, parent,
               {{"mnuTabAutoRefresh", 6005, nullptr, 27},
                {"mnuTabAutoRefresh1", 6006, nullptr, -1, "mnuTabAutoRefresh"},
                {"mnuTabAutoRefresh2", 6007, nullptr, -1, "mnuTabAutoRefresh"},
                {"mnuTabAutoRefresh5", 6008, nullptr, -1, "mnuTabAutoRefresh"},
                {"mnuTabAutoRefreshCustom", 6009, nullptr, -1, "mnuTabAutoRefresh"},
                {"mnuTabBar1", 0, "-", -1, "mnuTabAutoRefresh"},
                {"mnuTabAutoRefreshStop", 6010, nullptr, -1, "mnuTabAutoRefresh"}});
}

// A top-level item and its children.
void addTopLevel(PopupMenu* menu, const Entry& top, std::initializer_list<Entry> children)
{
    // The index AddItem returns becomes the parent for the children that name no submenu of their
    // own. The top item itself always goes to level 0 without an icon.
    const int parent = menu->AddItem(captionOf(top), QString(), 0, 0, -1, false, true, QString::fromLatin1(top.key));
    addEntries(menu, parent, children);
}

// ---- the menu icons -----------------------------------------------------------

enum class Glyph {
    // Names the hand-drawn shapes drawIcon knows. A new shape needs a case there as well,
    // otherwise its pixmap stays transparent.
    Folder, Gear, House, Magnifier, Page, PageSave, Pages, Scissors, Clipboard, ArrowLeft, ArrowRight,
    Circle, Stop, Printer, Brackets, Plus, Minus, Envelope, News, Star, Clock, Pen, Tile, Cascade, Info,
    Bug, Globe, None
};

// One icon: the desktop theme's name for it, and the shape and colour to draw when the theme lacks
// it. The colour is written as 0xRRGGBB with no alpha part. A null themeName marks a position that
// gets an empty icon.
struct IconSpec {
    const char* themeName;
    Glyph glyph;
    QRgb colour;
};

// Positions of the image list; 24 is unused by every menu.
constexpr IconSpec kIcons[] = {
    {"document-open", Glyph::Folder, 0xd9a521},          // 0 open
    {"preferences-system", Glyph::Gear, 0x5a6b7d},       // 1 options
    {"go-home", Glyph::House, 0x3b7dd8},                 // 2 home 1
    {"edit-find", Glyph::Magnifier, 0x4a4a4a},           // 3 find, quick search
    {"document-new", Glyph::Plus, 0x2f9e44},             // 4 new
    {"document-save-as", Glyph::PageSave, 0x3b7dd8},     // 5 save as
    {"edit-copy", Glyph::Pages, 0x5a6b7d},               // 6 copy
    {"edit-cut", Glyph::Scissors, 0xc0392b},             // 7 cut
    {"edit-paste", Glyph::Clipboard, 0xa0703c},          // 8 paste
    {"go-previous", Glyph::ArrowLeft, 0x2f9e44},         // 9 back
    {"go-next", Glyph::ArrowRight, 0x2f9e44},            // 10 forward
    {"view-refresh", Glyph::Circle, 0x2f9e44},           // 11 refresh
    {"process-stop", Glyph::Stop, 0xc0392b},             // 12 stop
    {"document-print", Glyph::Printer, 0x4a4a4a},        // 13 print
    {"text-html", Glyph::Brackets, 0x8e44ad},            // 14 source
    {"zoom-in", Glyph::Plus, 0x3b7dd8},                  // 15 larger text
    {"zoom-out", Glyph::Minus, 0x3b7dd8},                // 16 smaller text
    {"system-search", Glyph::Magnifier, 0x3b7dd8},       // 17 search
    {"internet-news-reader", Glyph::News, 0x5a6b7d},     // 18 news
    {"user-home", Glyph::House, 0xd9a521},               // 19 home 2
    {"mail-message-new", Glyph::Envelope, 0xd9a521},     // 20 mail
    {"bookmark-new", Glyph::Star, 0xe6b800},             // 21 favorites
    {"document-open-recent", Glyph::Clock, 0x3b7dd8},    // 22 history
    {"document-edit", Glyph::Pen, 0x2f9e44},             // 23 fill form
    {nullptr, Glyph::None, 0},                           // 24 unused
    {"view-grid", Glyph::Tile, 0x3b7dd8},                // 25 tile
    {"window-new", Glyph::Cascade, 0x3b7dd8},            // 26 cascade
    {"appointment-soon", Glyph::Clock, 0x2f9e44},        // 27 auto-refresh
    {"help-about", Glyph::Info, 0x3b7dd8},               // 28 about
    {"text-x-generic", Glyph::Page, 0x5a6b7d},           // 29 blank page
    {"edit-paste", Glyph::Clipboard, 0x3b7dd8},          // 30 from clipboard
    {"dialog-warning", Glyph::Bug, 0xc0392b},            // 31 report a bug
    {"applications-internet", Glyph::Globe, 0x3b7dd8},   // 32 on the web
};

// Draws a white sheet whose top right corner is cut off by 4 pixels. Call it while the painter has
// no brush set: drawPath also fills with the current brush and would cover the white just laid
// down by fillPath.
void drawPage(QPainter& p, const QRectF& r)
{
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - 4, r.top());
    page.lineTo(r.right(), r.top() + 4);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.fillPath(page, Qt::white);
    p.drawPath(page);
}

// The points describe the left arrow; the right one is its mirror image about x = 8, the middle of
// the 16-pixel icon. The tip at (2, 8), for example, moves to (14, 8).
void drawArrow(QPainter& p, bool left, const QColor& c)
{
    QPolygonF arrow = {{2, 8}, {8, 2}, {8, 5.5}, {14, 5.5}, {14, 10.5}, {8, 10.5}, {8, 14}};
    if (!left)
        for (QPointF& pt : arrow)
            pt.setX(16 - pt.x());
    p.setBrush(c);
    p.drawPolygon(arrow);
}

// Draws one 16 by 16 fallback icon. Each case starts from the thin darker outline set before the
// switch and no brush, and may change both freely, since the painter lives for one icon only.
// Within a case, later shapes cover earlier ones, so the order of the draw calls matters.
QPixmap drawIcon(Glyph glyph, const QColor& c)
{
    QPixmap pm(16, 16);
    // A new pixmap has undefined contents, so it must be cleared before anything is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.darker(140), 1.2));
    switch (glyph) {
    case Glyph::Folder:
        p.setBrush(c);
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 2.5, 5, 2));
        break;
    case Glyph::Gear:
        p.setBrush(c);
        // Eight teeth, 45 degrees apart, each drawn as the same rectangle above the centre. The
        // save and restore undo the move and the turn each time; without them every tooth would
        // start from the previous one's rotated position.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(8, 8);
            p.rotate(45 * i);
            p.drawRect(QRectF(-1.5, -7.5, 3, 3));
            p.restore();
        }
        p.drawEllipse(QPointF(8, 8), 4.5, 4.5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 8), 1.8, 1.8);
        break;
    case Glyph::House:
        p.setBrush(c);
        p.drawPolygon(QPolygonF({{1, 8}, {8, 1.5}, {15, 8}}));
        p.drawRect(QRectF(3.5, 8, 9, 6.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 10.5, 2.5, 4));
        break;
    case Glyph::Magnifier:
        p.setPen(QPen(c, 2));
        p.setBrush(QColor(220, 235, 255));
        p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        p.setPen(QPen(c.darker(140), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
        break;
    case Glyph::Page:
        drawPage(p, QRectF(3.5, 1.5, 9, 13));
        p.drawLine(QPointF(5.5, 6), QPointF(10.5, 6));
        p.drawLine(QPointF(5.5, 9), QPointF(10.5, 9));
        break;
    case Glyph::PageSave:
        p.setBrush(c);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.drawRect(QRectF(4, 9.5, 8, 5));
        break;
    case Glyph::Pages:
        // The second sheet comes last, so its white fill hides the part of the first one that lies
        // behind it.
        drawPage(p, QRectF(1.5, 1.5, 8, 10));
        drawPage(p, QRectF(6.5, 4.5, 8, 10));
        break;
    case Glyph::Scissors:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, 1.5));
        p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
        p.setPen(QPen(QColor(90, 90, 90), 1.5));
        p.drawLine(QPointF(6, 10), QPointF(11, 1.5));
        p.drawLine(QPointF(10, 10), QPointF(5, 1.5));
        break;
    case Glyph::Clipboard:
        p.setBrush(c);
        p.drawRect(QRectF(2.5, 2.5, 11, 12.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 5, 7, 8.5));
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(5.5, 1, 5, 3));
        break;
    case Glyph::ArrowLeft: drawArrow(p, true, c); break;
    case Glyph::ArrowRight: drawArrow(p, false, c); break;
    case Glyph::Circle:
        p.setPen(QPen(c, 2.2));
        p.setBrush(Qt::NoBrush);
        // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. This
        // one starts at the top (90) and spans 280 degrees to end at 370, that is 10, leaving a
        // gap at the upper right for the arrowhead to point into.
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 90 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(QPolygonF({{8, 0}, {12, 3}, {8, 6}}));
        break;
    case Glyph::Stop:
        p.setBrush(c);
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        break;
    case Glyph::Printer:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(c);
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        break;
    case Glyph::Brackets:
        p.setPen(QPen(c, 1.8));
        p.drawPolyline(QPolygonF({{6, 3}, {1.5, 8}, {6, 13}}));
        p.drawPolyline(QPolygonF({{10, 3}, {14.5, 8}, {10, 13}}));
        break;
    case Glyph::Plus:
    case Glyph::Minus:
        p.setBrush(c);
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.setPen(QPen(Qt::white, 2.2));
        p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
        // Both glyphs share the disc and the horizontal bar; only the plus gets the vertical one.
        if (glyph == Glyph::Plus)
            p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
        break;
    case Glyph::Envelope:
        p.setBrush(c);
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        p.drawPolyline(QPolygonF({{1.5, 3.5}, {8, 9}, {14.5, 3.5}}));
        break;
    case Glyph::News:
        // The sheet is drawn before the brush is set, as drawPage needs.
        drawPage(p, QRectF(1.5, 2.5, 13, 11));
        p.setBrush(c);
        p.drawRect(QRectF(3.5, 4.5, 4, 4));
        p.drawLine(QPointF(9, 5), QPointF(12.5, 5));
        p.drawLine(QPointF(9, 8), QPointF(12.5, 8));
        p.drawLine(QPointF(3.5, 11), QPointF(12.5, 11));
        break;
    case Glyph::Star: {
        QPolygonF star;
        // Ten corners, 36 degrees apart, alternate between radius 7 for the tips and 3 for the
        // notches. Taking off 90 degrees puts the first tip straight up, since y grows downwards:
        // i = 0 gives (8, 1.5), and i = 1 gives about (9.8, 6.1).
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 3.0 : 7.0;
            const double a = M_PI / 5 * i - M_PI / 2;
            star << QPointF(8 + r * std::cos(a), 8.5 + r * std::sin(a));
        }
        p.setBrush(c);
        p.drawPolygon(star);
        break;
    }
    case Glyph::Clock:
        p.setBrush(Qt::white);
        p.setPen(QPen(c, 1.8));
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.drawLine(QPointF(8, 8), QPointF(8, 4));
        p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
        break;
    case Glyph::Pen:
        drawPage(p, QRectF(1.5, 1.5, 9, 13));
        p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 12), QPointF(14, 4));
        break;
    case Glyph::Tile:
        p.setBrush(c);
        p.drawRect(QRectF(1.5, 1.5, 13, 6));
        p.drawRect(QRectF(1.5, 8.5, 13, 6));
        break;
    case Glyph::Cascade:
        // The rear window is drawn first and lighter, so that the front one overlaps it.
        p.setBrush(c.lighter(130));
        p.drawRect(QRectF(1.5, 1.5, 9, 8));
        p.setBrush(c);
        p.drawRect(QRectF(5.5, 6.5, 9, 8));
        break;
    case Glyph::Info:
        p.setBrush(c);
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.setPen(QPen(Qt::white, 2.2));
        p.drawLine(QPointF(8, 7), QPointF(8, 12));
        // A point is drawn as wide as the pen, which makes the dot of the i.
        p.drawPoint(QPointF(8, 4.5));
        break;
    case Glyph::Bug:
        p.setBrush(c);
        p.drawEllipse(QPointF(8, 9), 4, 5.5);
        p.drawEllipse(QPointF(8, 3), 2.5, 2);
        p.drawLine(QPointF(1.5, 7), QPointF(14.5, 7));
        p.drawLine(QPointF(1.5, 12), QPointF(14.5, 12));
        break;
    case Glyph::Globe:
        p.setBrush(QColor(200, 225, 255));
        p.setPen(QPen(c, 1.2));
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.drawEllipse(QPointF(8, 8), 3, 6.5);
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        break;
    case Glyph::None: break;
    }
    return pm;
}

// The loaded document windows the Window menu lists, the active one first.
struct ListedWindow {
    // The index in Forms::All() at the time of listing, not the place in this list. It goes out of
    // date when forms come or go, so DoWindowCommand checks it again.
    int32_t position;
    // Turns null by itself when the widget is destroyed, so a remembered entry never keeps a
    // dangling pointer.
    QPointer<QWidget> window;
    QString caption;
};

// Keeps the visible forms that sit in an MDI sub-window and leaves out the frame itself. With the
// forms frame, A, B, C and B active, the result is B (position 2), A (1), C (3). Without an active
// document the order is simply that of Forms::All().
QList<ListedWindow> listedWindows(frmMain* frame)
{
    QList<ListedWindow> list;
    const QList<Form*> forms = Forms::All();
    QWidget* active = frame->ActiveDocument();
    for (int i = 0; i < forms.size(); ++i) {
        QWidget* w = forms[i]->widget();
        if (w == frame || !qobject_cast<QMdiSubWindow*>(w->parentWidget()) || !forms[i]->Visible())
            continue;
        ListedWindow entry{int32_t(i), w, forms[i]->Caption()};
        if (w == active)
            list.prepend(entry);
        else
            list.append(entry);
    }
    return list;
}

} // namespace

// The frame is also the QObject parent, so it deletes this object and the stored pointer stays
// valid for as long as the object is used.
FrameMenus::FrameMenus(frmMain* frame) : QObject(frame), m_frame(frame) {}

// Returns the icons in the order of kIcons, whose positions the menu tables use as icon numbers.
// It creates pixmaps, so the application object must already exist.
QList<QIcon> FrameMenus::MenuIcons()
{
    QList<QIcon> icons;
    for (const IconSpec& spec : kIcons) {
        if (!spec.themeName) {
            // The empty icon holds the place of the unused position; skipping it would move every
            // later icon down by one, and tile would land on 24 instead of 25.
            icons.append(QIcon());
            continue;
        }
        // The drawn icon is made every time, even if the theme's own is then used, because it is
        // passed along as the fallback. fromRgb ignores the alpha bits, which are 0 in the table;
        // reading them would make the colours fully transparent.
        icons.append(QIcon::fromTheme(QString::fromLatin1(spec.themeName),
                                      QIcon(drawIcon(spec.glyph, QColor::fromRgb(spec.colour)))));
    }
    return icons;
}

// Creates the whole main menu once. The check marks given here are only starting values, set
// without asking for the state of the toolbars or options they stand for.
void FrameMenus::BuildMainMenu()
{
    PopupMenu* m = m_frame->m_cMenu;
    m->setMenuImageList(m_frame->menuIL);
    addTopLevel(m, {"mnuFile", 1000, nullptr},
                {{"mnuFileNew", 1001, nullptr, 4},
                 {"mnuFileOpen", 1002, nullptr, 0},
                 {"mnuFileClose", 1003, nullptr},
                 {"mnuFileBar0", 0, "-"},
                 {"mnuFileSaveAs", 1005, nullptr, 5},
                 {"mnuFileBar1", 0, "-"},
                 {"mnuFileProperties", 1007, nullptr},
                 {"mnuFileBar2", 0, "-"},
                 {"mnuFilePageSetup", 1008, nullptr},
                 {"mnuFilePrintPreview", 1067, nullptr},
                 {"mnuFilePrint", 1010, nullptr, 13},
                 {"mnuFileBar3", 0, "-"},
                 {"mnuFileExit", 1012, nullptr}});
    addTopLevel(m, {"mnuEdit", 1013, nullptr},
                {{"mnuEditCut", 1015, nullptr, 7},
                 {"mnuEditCopy", 1016, nullptr, 6},
                 {"mnuEditPaste", 1017, nullptr, 8},
                 {"mnuEditBar0", 0, "-"},
                 {"mnuEditIncFont", 1068, nullptr, 15},
                 {"mnuEditDecFont", 1069, nullptr, 16},
                 {"mnuEditResetFont", 1070, nullptr},
                 {"mnuEditBar1", 0, "-"},
                 {"mnuEditSelectAll", 1071, nullptr},
                 {"mnuEditBar2", 0, "-"},
                 {"mnuEditFind", 1072, nullptr, 3}});
    // The -1 and nullptr in the checked rows repeat the defaults, only to reach the last field,
    // the check mark.
    addTopLevel(m, {"mnuView", 1019, nullptr},
                {{"mnuViewBrowseToolbar", 1073, nullptr, -1, nullptr, true},
                 {"mnuViewSitesToolbar", 1074, nullptr, -1, nullptr, true},
                 {"mnuViewAddressBar", 1075, nullptr, -1, nullptr, true},
                 {"mnuViewTabsBar", 1076, nullptr, -1, nullptr, true},
                 {"mnuViewStatusBar", 1021, nullptr, -1, nullptr, true},
                 {"mnuViewNavigator", 1077, nullptr, -1, nullptr, true},
                 {"mnuToolbars", 1135, nullptr},
                 {"mnuAlignTop", 1138, nullptr, -1, "mnuToolbars"}});
    // An Entry can carry only an ordinary check mark, so the radio mark of the alignment pair is
    // set separately, once the item exists.
    m->setRadioCheck(m->IndexForKey("mnuAlignTop"), true);
    // addTopLevel does not hand back the index of the item it made, so the rest of View is
    // attached by looking its key up again. mnuAlignBottom still joins mnuToolbars, which the
    // first part added.
    addEntries(m, m->IndexForKey("mnuView"),
               {{"mnuAlignBottom", 1139, nullptr, -1, "mnuToolbars"},
                {"mnuViewBar0", 0, "-"},
                {"mnuViewFav", 1078, nullptr, 21},
                {"mnuViewAddToFav", 1079, nullptr},
                {"mnuViewOrgFav", 1080, nullptr},
                {"mnuViewBar1", 0, "-"},
                {"mnuViewHistory", 1159, nullptr, 22},
                {"mnuViewBar2", 0, "-"},
                {"mnuViewTabs", 1081, nullptr},
                {"mnuViewTabsShrinkAll", 1082, nullptr, -1, "mnuViewTabs"},
                {"mnuViewTabsShrinkActive", 1160, nullptr, -1, "mnuViewTabs"},
                {"mnuViewTabsShrinkAllbutActive", 1083, nullptr, -1, "mnuViewTabs"},
                {"mnuViewTabsResetAll", 1084, nullptr, -1, "mnuViewTabs"},
                {"mnuViewBar3", 0, "-"},
                {"mnuViewQSearch", 1085, nullptr, 3},
                {"mnuViewBar4", 0, "-"},
                {"mnuViewSource", 1086, nullptr, 14},
                {"mnuViewBar5", 0, "-"},
                {"mnuViewInternetOptions", 1128, nullptr, 1},
                {"mnuViewOptions", 1023, nullptr, 1}});
    addTopLevel(m, {"mnuNavigate1", 1087, nullptr},
                {{"mnuNavigateBack", 1088, nullptr, 9},
                 {"mnuNavigateForward", 1089, nullptr, 10},
                 {"mnuNavigateStop", 1090, nullptr, 12},
                 {"mnuNavigateRefresh", 1091, nullptr}});
    // Called between the two halves of the Navigate table, so that the auto-refresh submenu comes
    // right after Refresh.
    addAutoRefresh(m, m->IndexForKey("mnuNavigate1"));
    addEntries(m, m->IndexForKey("mnuNavigate1"),
               {{"mnuNavigateBar0", 0, "-"},
                {"mnuNavigateHome1", 1092, nullptr, 2},
                {"mnuNavigateHome2", 1093, nullptr, 19},
                {"mnuNavigatorBar1", 0, "-"},
                {"mnuNavigateMail", 1094, nullptr, 20},
                {"mnuNavigateSearch", 1095, nullptr, 17},
                {"mnuNavigateNews", 1096, nullptr, 18}});
    addTopLevel(m, {"mnuContent", 1131, nullptr},
                {{"mnuContentAutoFill", 1133, nullptr, -1, nullptr, true},
                 {"mnuContentFillForm", 1132, nullptr, 23},
                 {"mnuContentFormData", 1134, nullptr},
                 {"mnuContentBar0", 0, "-"},
                 {"mnuContentImage", 1158, nullptr},
                 {"mnuContentSound", 1155, nullptr},
                 {"mnuContentVideo", 1156, nullptr},
                 {"mnuContentScripts", 1154, nullptr},
                 {"mnuContentJava", 1166, nullptr},
                 {"mnuContentDLACTX", 1164, nullptr},
                 {"mnuContentRUNACTX", 1165, nullptr},
                 {"mnuContentFlash", 1157, nullptr},
                 {"mnuContentBar1", 0, "-"},
                 {"mnuContentSuppressErrors", 1168, nullptr},
                 {"mnuContentSuppressScriptErrors", 1169, nullptr}});
    // A placeholder makes Window a submenu; its body is built as it opens.
    addTopLevel(m, {"mnuWindow", 1025, nullptr}, {{"mnuWin(0)", 0, "<WindowMenu>"}});
    addTopLevel(m, {"mnuHelp", 1031, nullptr},
                {{"mnuHelpOnTheWeb", 1097, nullptr, 32},
                 {"mnuHelpContents", 1098, nullptr},
                 {"mnuHelpQuickTour", 1170, nullptr},
                 {"mnuHelpBar0", 0, "-"},
                 {"mnuHelpReportBug", 1171, nullptr, 31},
                 {"mnuHelpBar1", 0, "-"},
                 {"mnuHelpAbout", 1034, nullptr, 28}});
}

// Parent 0 puts the entries directly at the top level of this popup, without a heading item as in
// the main menu.
void FrameMenus::BuildNewMenu()
{
    PopupMenu* m = m_frame->m_cNew;
    m->setMenuImageList(m_frame->menuIL);
    addEntries(m, 0,
               {{"mnuNewHome1", 1092, nullptr, 2},
                {"mnuNewHome2", 1093, nullptr, 19},
                {"mnuNewBar0", 0, "-"},
                {"mnuNewBlank", 1099, nullptr, 29},
                {"mnuNewCurrent", 1100, nullptr},
                {"mnuNewClipboard", 1167, nullptr, 30},
                {"mnuNewBar0", 0, "-"},
                {"mnuNewEmail", 1149, nullptr, 20},
                {"mnuNewSearch", 1150, nullptr, 17},
                {"mnuNewNews", 1151, nullptr, 18}});
}

// No image list is set for this menu or the next one; their single entry has no icon.
void FrameMenus::BuildRefreshMenu() { addEntries(m_frame->m_cRefresh, 0, {{"mnuNavigateRefreshAll", 1152, nullptr}}); }

void FrameMenus::BuildStopMenu() { addEntries(m_frame->m_cStop, 0, {{"mnuNavigateStopAll", 1153, nullptr}}); }

void FrameMenus::BuildTabMenu()
{
    PopupMenu* m = m_frame->m_cTabMenu;
    m->setMenuImageList(m_frame->menuIL);
    addEntries(m, 0,
               {{"mnuTabRefresh", 6000, nullptr, 11},
                {"mnuTabClose", 6001, nullptr},
                {"mnuTabToggleShrink", 6002, nullptr},
                {"mnuTabDuplicate", 6003, nullptr},
                {"mnuTabBar0", 0, "-"}});
    // Here the submenu hangs from the top level of the popup. Its own separator is mnuTabBar1,
    // which is why the rows around it use 0, 2 and 3.
    addAutoRefresh(m, 0);
    addEntries(m, 0,
               {{"mnuTabBar2", 0, "-"},
                {"mnuTabAdd2Fav", 1079, nullptr, 21},
                {"mnuTabBar3", 0, "-"},
                {"mnuTabCancel", 6004, nullptr}});
}

namespace {
// The part the two toolbar menus have in common. The keys are the same in both, so a handler has
// to know from which menu a click came.
void addToolbarStyleItems(PopupMenu* m)
{
    addEntries(m, 0,
               {{"mnuTBLargeIcons", 8500, nullptr},
                {"mnuTBShowText", 8501, nullptr},
                {"mnuNewBar0", 0, "-"},
                {"mnuTBTextAlign", 8502, nullptr},
                {"mnuTBTextAlignRight", 8503, nullptr, -1, "mnuTBTextAlign"},
                {"mnuTBTextAlignBottom", 8504, nullptr, -1, "mnuTBTextAlign"}});
}
} // namespace

void FrameMenus::BuildNavToolbarMenu() { addToolbarStyleItems(m_frame->m_cNavToolbar); }

void FrameMenus::BuildSitesToolbarMenu()
{
    PopupMenu* m = m_frame->m_cSitesToolbar;
    addToolbarStyleItems(m);
    addEntries(m, 0,
               {{"mnuNewBar1", 0, "-"},
                {"mnuCustomSitesToolbar", 8505, nullptr},
                {"mnuImportIELinks", 8506, nullptr}});
}

// Rebuilds the Window menu below the item with parentKey. Each item's data tells DoWindowCommand
// what to do: values from -8001 down are fixed commands, -1 marks separators, and 0 or more is a
// window's position in Forms::All().
void FrameMenus::BuildWindowMenu(const QString& parentKey)
{
    PopupMenu* m = m_frame->m_cMenu;
    const int p = m->IndexForKey(parentKey);
    // Valid items are numbered from 1, so anything lower means there is no such parent. Going on
    // with 0 would touch the top level of the main menu instead.
    if (p < 1)
        return;
    m->ClearSubItems(p);
    // Goes together with clearing the items: positions left over from the previous build could
    // otherwise still be matched to windows that are no longer listed.
    m_windowEntries.clear();
    // A parent of 0 stands for the Window menu itself; only the skin placeholder passes another
    // one. The literal is read only when id is 0.
    const auto add = [&](const char* key, int id, const char* literal, int32_t data, int icon, int parent = 0) {
        return m->AddItem(captionOf({key, id, literal}), QString(), data, parent ? parent : p, icon, false, true,
                          QString::fromLatin1(key));
    };
    const int skins = add("mnuSkin", 1140, nullptr, -8000, -1);
    // A placeholder makes Skins a submenu; its entries are built as it opens.
    add("mnuSkin1", 0, "testskin", 0, -1, skins);
    add("mnuWinBar0", 0, "-", -1, -1);
    add("mnuWin(0)", 1141, nullptr, -8001, 25);
    add("mnuWin(1)", 1142, nullptr, -8002, 26);
    add("mnuWin(2)", 1143, nullptr, -8003, -1);
    add("mnuWin(3)", 1144, nullptr, -8004, -1);
    add("mnuWin(4)", 0, "-", -1, -1);

    const QList<ListedWindow> windows = listedWindows(m_frame);
    const int n = int(windows.size());
    // Switching to a neighbouring tab needs a second window, so these two entries are greyed out
    // for fewer than two.
    m->setEnabled(add("mnuWin(5)", 1145, nullptr, -8005, -1), n >= 2);
    m->setEnabled(add("mnuWin(6)", 1146, nullptr, -8006, -1), n >= 2);
    if (n == 0)
        return;
    add("mnuWin(7)", 0, "-", -1, -1);
    // At most ten windows are listed, and an eleventh turn adds the entry for the rest. With 13
    // windows the keys run from mnuWin(8) to mnuWin(18), the last being More Windows; with exactly
    // 10 they end at mnuWin(17) and there is no such entry.
    for (int j = 1; j <= qMin(n, 11); ++j) {
        const QString key = QStringLiteral("mnuWin(%1)").arg(j + 7);
        QString caption;
        int32_t data = -8007;
        if (j <= 10) {
            const ListedWindow& w = windows[j - 1];
            QString title = w.caption;
            if (title.size() > kCaptionLength)
                title = title.left(kCaptionLength) + "...";
            // An ampersand marks the shortcut letter, so those in the title are doubled to show as
            // text: window 2 titled R&D becomes "&2) R&&D". Doubling after the cut keeps a pair
            // from being split, and numbering before the title is joined leaves a %1 in a title
            // alone.
            caption = QStringLiteral("&%1) ").arg(j) + title.replace('&', "&&");
            data = w.position;
            // The position alone could later mean another window, so the widget itself is
            // remembered with it.
            m_windowEntries[w.position] = w.window;
        } else {
            caption = QStringLiteral("&More Windows...");
        }
        // The first entry gets the check mark; that is the active document whenever listedWindows
        // found one to put in front.
        m->AddItem(caption, QString(), data, p, -1, j == 1, true, key);
    }
}

// Carries out the item data d that BuildWindowMenu stored. Fixed commands return from the switch;
// whatever is left is either ignored or taken as a window position.
void FrameMenus::DoWindowCommand(int32_t d)
{
    MdiArea* area = m_frame->MdiArea1;
    QMdiSubWindow* active = area->currentSubWindow();
    switch (d) {
    // The tab band's two arrangement buttons do the tiling and the cascade.
    case -8001: m_frame->Picture7->click(); return;
    case -8002: m_frame->Picture8->click(); return;
    case -8003:
        // With no current sub-window or no active document there is nothing to show, and the
        // command does nothing.
        if (active && m_frame->ActiveDocument())
            m_frame->showDocument(active);
        return;
    case -8004:
        // The loop runs over its own list, so changes of the active window while the documents are
        // minimized do not disturb it.
        for (const ListedWindow& w : listedWindows(m_frame))
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w.window->parentWidget()))
                sub->showMinimized();
        return;
    // In the tabs' order, which keeps the documents maximized as they show.
    case -8005: m_frame->m_tabActions->SwitchTab(false); return;
    case -8006: m_frame->m_tabActions->SwitchTab(true); return;
    default: break;
    }
    // Other negative values, such as the -1 of the separators and the -8000 of the Skins heading,
    // stop here, before d is used as an index.
    if (d < 0)
        return;
    // Only the window the entry was built for: another one at its position now
    // (or none) is left alone.
    const auto entry = m_windowEntries.find(d);
    const QList<Form*> forms = Forms::All();
    // The order counts: the entry must exist, its window must still live, and d must be within the
    // list before forms[d] is read. If A was at 1 and B at 2 and A closes, B moves to 1; then
    // neither old entry matches, and the click does nothing until the menu is rebuilt.
    if (entry == m_windowEntries.end() || !entry->second || d >= forms.size() || forms[d]->widget() != entry->second)
        return;
    // Only a document is brought to the front by the frame; another kind of window in the list
    // just gets the focus.
    if (auto* doc = qobject_cast<frmDocument*>(entry->second.data()))
        m_frame->BringToFront(doc);
    entry->second->setFocus();
}

// Lists the skins below the item with parentKey as keys skin1, skin2 and so on, and puts the radio
// mark on the one chosen for next time.
void FrameMenus::BuildSkinsMenu(const QString& parentKey)
{
    PopupMenu* m = m_frame->m_cMenu;
    const int p = m->IndexForKey(parentKey);
    if (p < 1)
        return;
    m->ClearSubItems(p);
    int first = 0;
    // Names are read from index 1, so a list of size 5 offers at most 4 skins, and the menu never
    // shows more than 100. The size is made an int before the subtraction: an empty list then
    // gives -1 and the loop does not run, where an unsigned value would wrap round to a huge
    // count.
    const int count = qMin<int>(OptSkins.SkinCount, qMin(100, int(OptSkins.SkinNames.size()) - 1));
    for (int i = 1; i <= count; ++i) {
        const QString& name = OptSkins.SkinNames[size_t(i)];
        const int e = m->AddItem(name, QString(), 0, p, -1, false, true, QStringLiteral("skin%1").arg(i));
        // The first skin is marked provisionally and keeps the mark if no name matches
        // g_sNextSkin.
        if (i == 1) {
            m->setRadioCheck(e, true);
            first = e;
        }
        // Clearing before marking matters when the first skin is itself the match: e and first are
        // then the same item, and the other order would leave it unmarked.
        if (name == m_frame->g_sNextSkin) {
            m->setRadioCheck(first, false);
            m->setRadioCheck(e, true);
        }
    }
}

// Takes the key of an entry made by BuildSkinsMenu and reads the skin's name back from its
// caption. Only g_sNextSkin changes, which moves the radio mark at the next build; ActiveSkin
// stays as it is, and the message appears only if the two differ.
void FrameMenus::SelectSkin(const QString& key)
{
    PopupMenu* m = m_frame->m_cMenu;
    m_frame->g_sNextSkin = m->Caption(m->IndexForKey(key));
    if (OptSkins.ActiveSkin != m_frame->g_sNextSkin)
        MsgBox(LoadResString(1147).value_or(QString()), MsgBoxStyle::Information,
               LoadResString(100).value_or(QString()));
}
