/*
 * Builds and runs the frame's bars: the rebar in picHolder with the menu host, logo, toolbars,
 * address row and tab row as bands, and the tabs of the side bar. The constructor makes the child
 * widgets, BuildToolbars fills the toolbars, and CreateRebarBands then adds them under string keys
 * by which later changes find their band. Changes to a toolbar resize it first and then its band
 * through refitBand. Rebar and toolbar signals go to slots of the frame. Once ReleaseRebar has set
 * m_released, the size and chevron handlers return at once.
 */
#include "interface/framebars.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/maincode.h"
#include "core/optionrecords.h"
#include "core/settingskeys.h"
#include "interface/barlayout.h"
#include "platform/forms/resstrings.h"
#include "platform/forms/twips.h"
#include "platform/storage/settingsstore.h"
#include "platform/widgets/popupmenu.h"
#include "platform/widgets/rebar.h"
#include "platform/widgets/tabstrip.h"
#include "platform/widgets/toolbarex.h"

#include <QBoxLayout>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>

namespace {

// The settings of one toolbar, by its name ("Toolbar1" or "Toolbar2").
struct ToolbarKeys {
    // Holds references, not copies, so it must not outlive the key objects.
    const SettingsKeys::Key& large;
    const SettingsKeys::Key& showText;
    const SettingsKeys::Key& alignRight;
};

ToolbarKeys keysFor(const QString& name)
{
    using namespace SettingsKeys;
    // A name other than "Toolbar1" gets the second toolbar's keys.
    if (name == QLatin1String("Toolbar1"))
        return {Toolbar1LargeIcons, Toolbar1ShowText, Toolbar1TextAlignRight};
    return {Toolbar2LargeIcons, Toolbar2ShowText, Toolbar2TextAlignRight};
}

bool stored(const SettingsKeys::Key& key)
{
    // Preset from the key's own default, of which the exact text "True" counts as on, so load is
    // handed a defined value.
    bool value = key.defaultValue() == QLatin1String("True");
    key.load(value);
    return value;
}

// A missing string resource becomes an empty caption.
QString text(int id) { return LoadResString(id).value_or(QString()); }

// A caption with its mnemonic marks taken out ("&&" stays a shown "&").
QString withoutMnemonic(const QString& caption)
{
    QString out;
    // A pair is copied whole and skipped as one, since the tab bar reads it as a shown "&" again:
    // "&File" gives "File" and "A && B" stays "A && B". A single mark at the end is dropped.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&') {
            out += "&&";
            ++i;
        } else if (caption[i] != '&') {
            out += caption[i];
        }
    }
    return out;
}

// The side bar's image list, drawn here: 0 favorites, 1 history, 2 quick notes.
// The side bar is narrow: its tabs show their icon, and only the tab in front
// adds its caption, so the whole row fits without scroll arrows (the tooltips
// name the others).
class SideBarTabStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // A fixed 12 pixels replaces the platform's tab padding; sizeFromContents uses the same
        // figure for its icon-only width.
        if (metric == PM_TabBarTabHSpace)
            return 12;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        // The base size is computed first for its height; the width alone is replaced. A 16 pixel
        // icon gives 16 + 12 = 28.
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option); tab && type == CT_TabBarTab) {
            if (iconOnly(*tab))
                result.setWidth(tab->iconSize.width() + pixelMetric(PM_TabBarTabHSpace, option, widget));
        }
        return result;
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // The cast gives null for an option of another kind, so tab has to be tested before use.
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        if (element == CE_TabBarTabLabel && tab && iconOnly(*tab)) {
            // The option is const, so the text is cleared in a copy. The test must stay the same
            // as in sizeFromContents, or a full caption would be squeezed into an icon's width.
            QStyleOptionTab bare(*tab);
            bare.text.clear();
            QProxyStyle::drawControl(element, &bare, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    static bool iconOnly(const QStyleOptionTab& tab)
    {
        // A tab without an icon keeps its caption, as it would otherwise be blank.
        return !(tab.state & State_Selected) && !tab.icon.isNull();
    }
};

QIcon sideBarIcon(int index)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 52, 70), 1));
    // Indexes other than 0 and 1 draw the note sheet.
    if (index == 0) {
        QPainterPath star;
        for (int k = 0; k < 10; ++k) {
            // Odd corners lie on the inner radius. Corner 0 is at (8, 1.5), straight up, and each
            // step turns 36 degrees.
            const double r = k % 2 ? 3.0 : 7.0;
            const double a = -M_PI / 2 + k * M_PI / 5;
            const QPointF pt(8 + r * std::cos(a), 8.5 + r * std::sin(a));
            if (k)
                star.lineTo(pt);
            else
                star.moveTo(pt);
        }
        star.closeSubpath();
        p.setBrush(QColor(240, 190, 40));
        p.drawPath(star);
    } else if (index == 1) {
        p.setBrush(QColor(250, 250, 250));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(QColor(46, 110, 200), 1.5));
        p.drawLine(QPointF(8, 8), QPointF(8, 4));
        p.drawLine(QPointF(8, 8), QPointF(11, 10));
    } else {
        p.setBrush(QColor(255, 240, 150));
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        p.setPen(QPen(QColor(120, 130, 145), 1));
        for (int y : {5, 8, 11})
            p.drawLine(4, y, 12, y);
    }
    return QIcon(pm);
}

// The logo band's picture: 16 x 15 pixels, a small blue globe.
QPixmap logoPicture()
{
    QPixmap pm(16, 15);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(46, 110, 200));
    p.setPen(QPen(QColor(30, 60, 120), 1));
    p.drawEllipse(QRectF(1.5, 1, 13, 13));
    p.setPen(QPen(QColor(200, 225, 250), 1));
    p.setBrush(Qt::NoBrush);
    // The disc is centred on (8, 7.5), and the narrow ellipse and the line share that centre.
    p.drawEllipse(QRectF(5, 1, 6, 13));
    p.drawLine(QPointF(2, 7.5), QPointF(14, 7.5));
    return pm;
}

} // namespace

FrameBars::FrameBars(frmMain* frame) : QObject(frame), f(frame)
{
    // picHolder and cReBar1 must exist already; the menu host, the logo and the toolbars are made
    // here with the rebar as their parent.
    auto* holderLayout = new QVBoxLayout(f->picHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(0);
    holderLayout->addWidget(f->cReBar1);
    m_watchedHolder = f->picHolder;
    m_watchedHolder->installEventFilter(this);

    f->tbhMenu = new QWidget(f->cReBar1);
    f->tbhMenu->setObjectName("tbhMenu");
    auto* hostLayout = new QHBoxLayout(f->tbhMenu);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->setSpacing(0);

    f->picTest = new QLabel(f->cReBar1);
    f->picTest->setObjectName("picTest");
    f->picTest->setPixmap(logoPicture());
    // Leaves room around the 16 x 15 picture: 2 pixels at each side, 1 above and below.
    f->picTest->setFixedSize(20, 17);
    f->picTest->setAlignment(Qt::AlignCenter);

    f->Toolbar1 = new ToolBarEx(f->cReBar1);
    f->Toolbar1->setObjectName("Toolbar1");
    f->Toolbar2 = new ToolBarEx(f->cReBar1);
    f->Toolbar2->setObjectName("Toolbar2");
    connect(f->Toolbar1, &ToolBarEx::ButtonClick, f, &frmMain::Toolbar1_ButtonClick);
    connect(f->Toolbar1, &ToolBarEx::ButtonDropDown, f, &frmMain::Toolbar1_ButtonDropDown);
    connect(f->Toolbar2, &ToolBarEx::ButtonClick, f, &frmMain::Toolbar2_ButtonClick);
    connect(f->cReBar1, &ReBar::ChildResize, f, [this](int position, const QRect& r) {
        // As a band rectangle: right and bottom are one past the last pixel.
        f->cReBar1_ChildResize(position, r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    });
    connect(f->cReBar1, &ReBar::HeightChanged, f, &frmMain::cReBar1_HeightChanged);
}

void FrameBars::setMenuBarWidget(QWidget* bar)
{
    if (!bar)
        return;
    // setParent hides the widget, hence the show() once it is in the layout. The rebar is then
    // laid out again for the new content.
    bar->setParent(f->tbhMenu);
    f->tbhMenu->layout()->addWidget(bar);
    bar->show();
    f->cReBar1->Relayout();
}

bool FrameBars::eventFilter(QObject* watched, QEvent* event)
{
    // The event is watched, not consumed: the base result lets it go on to the holder.
    if (event->type() == QEvent::Resize && watched == m_watchedHolder)
        f->picHolder_Resize();
    return QObject::eventFilter(watched, event);
}

// ---- side bar ---------------------------------------------------------------

void FrameBars::BuildSideBar()
{
    // clear() removes the pages without deleting them, so the panes held in picTab can be added
    // again on a rebuild.
    QTabWidget* bar = f->sidebar;
    // The panes the frame has made: the notes, favorites and history pages.
    bar->clear();
    // The style is installed once: as a child of the tab bar it is found again on a later build.
    if (!bar->tabBar()->findChild<SideBarTabStyle*>()) {
        auto* style = new SideBarTabStyle;
        // setStyle does not take ownership, so the parent sees to the deletion.
        style->setParent(bar->tabBar());
        bar->tabBar()->setStyle(style);
        // The shorter tab row would make the bar narrower than its panes are
        // laid out for; it keeps the width it has always opened with.
        bar->setMinimumWidth(Twips::toPixelsX(3000));
    }
    // The rows are in tab order. The icon is an index for sideBarIcon, the pane one for picTab,
    // and caption and tooltip are string resource ids.
    const struct {
        const char* key;
        int caption;
        int icon;
        int pane;
        int tooltip;
    } tabs[] = {{"QUICKNOTES", 1122, 2, 0, 1123}, {"FAVORITES", 1078, 0, 1, 1124}, {"HISTORY", 1159, 1, 2, 1161}};
    for (const auto& t : tabs) {
        QWidget* pane = f->picTab[t.pane];
        if (!pane)
            continue;
        // No mnemonic: "&F" and "&H" would take the menu bar's Alt+F and Alt+H.
        const int i = bar->addTab(pane, sideBarIcon(t.icon), withoutMnemonic(text(t.caption)));
        // A missing pane shifts the tabs after it, so a tab carries this key and need not be known
        // by its index.
        bar->tabBar()->setTabData(i, QString::fromLatin1(t.key));
        bar->setTabToolTip(i, text(t.tooltip));
        if (qstrcmp(t.key, "QUICKNOTES") == 0)
            bar->setCurrentIndex(i);
    }
}

// ---- toolbars ---------------------------------------------------------------

void FrameBars::buildToolbar(ToolBarEx* toolbar, bool large, bool showText, bool alignRight)
{
    // Pixel size of one picture, used for the strip and the buttons alike.
    const int size = large ? 24 : 16;
    // A missing strip leaves the buttons without pictures; their captions show.
    toolbar->SetImageStrip(large ? OptSkins.ToolbarLargeBitmap : OptSkins.ToolbarSmallBitmap, size);
    toolbar->Create(size, alignRight, showText);
}

void FrameBars::BuildToolbars()
{
    const ToolbarKeys k1 = keysFor("Toolbar1");
    bool show = stored(k1.showText);
    buildToolbar(f->Toolbar1, stored(k1.large), show, stored(k1.alignRight));
    using S = ToolBarEx::ButtonStyle;
    // An id of 0 marks the separator, which gets no caption and an empty key. The other keys are
    // what Toolbar1_ButtonClick and Toolbar1_ButtonDropDown compare.
    const struct {
        const char* key;
        int id;
        int image;
        int style;
    } buttons[] = {
        {"New", 1101, 0, S::DropDown | S::AutoSize},     {"Back", 1102, 3, S::DropDown | S::AutoSize},
        {"Forward", 1103, 4, S::DropDown | S::AutoSize}, {"Refresh", 1104, 5, S::DropDown | S::AutoSize},
        {"Stop", 1105, 6, S::DropDown | S::AutoSize},    {"Home", 1106, 8, S::AutoSize},
        {"Home2", 1129, 9, S::AutoSize},                 {"", 0, -1, S::Separator},
        {"Mail", 1113, 1, S::AutoSize},                  {"Search", 1114, 2, S::AutoSize},
        {"News", 1115, 7, S::AutoSize},
    };
    for (const auto& b : buttons) {
        const QString caption = b.id ? text(b.id) : QString();
        f->Toolbar1->AddButton(caption, b.image, caption, b.style, b.key);
    }
    // Comes after the loop because it sets the caption state of existing buttons and fits the bar
    // to them.
    ApplyToolbarShowText(f->Toolbar1, "Toolbar1", show);

    const ToolbarKeys k2 = keysFor("Toolbar2");
    show = stored(k2.showText);
    buildToolbar(f->Toolbar2, stored(k2.large), show, stored(k2.alignRight));
    // This key does not start with "Custom", so Toolbar2_ButtonClick ignores the button.
    f->Toolbar2->AddButton(text(1101), 7, text(1101), S::AutoSize, "hack");
    ApplyToolbarShowText(f->Toolbar2, "Toolbar2", show);
}

// The band takes the toolbar's current size, so the callers run ResizeToFit first. Relayout comes
// last to apply both the new size and the minimum height.
void FrameBars::refitBand(ToolBarEx* toolbar, const QString& bandKey, int minHeight)
{
    f->cReBar1->ResizeBandChild(bandKey, toolbar->ToolbarWidth(), toolbar->ToolbarHeight());
    f->cReBar1->SetBandMinHeight(bandKey, minHeight);
    f->cReBar1->Relayout();
}

void FrameBars::ApplyToolbarShowText(ToolBarEx* toolbar, const QString& bandKey, bool showText)
{
    for (int i = 0; i < toolbar->ButtonCount(); ++i)
        toolbar->SetButtonShowsCaption(i, showText);
    toolbar->ResizeToFit();
    // While the toolbars are built the rebar has no bands yet.
    if (f->cReBar1->BandIndex(bandKey) >= 0)
        refitBand(toolbar, bandKey, 24);
}

void FrameBars::ApplyToolbarTextAlign(ToolBarEx* toolbar, const QString& bandKey, bool alignRight)
{
    toolbar->SetTextAlignRight(alignRight);
    toolbar->ResizeToFit();
    if (f->cReBar1->BandIndex(bandKey) >= 0)
        refitBand(toolbar, bandKey, 24);
}

void FrameBars::ApplyToolbarIconSize(ToolBarEx* toolbar, const QString& bandKey, bool largeIcons)
{
    const int size = largeIcons ? 24 : 16;
    // The strip, the button pictures and the band's minimum height take the same figure, 16 or 24.
    // ResizeToFit has to follow the first two so that it measures the new pictures.
    toolbar->SetImageStrip(largeIcons ? OptSkins.ToolbarLargeBitmap : OptSkins.ToolbarSmallBitmap, size);
    toolbar->SetButtonImageSize(size);
    toolbar->ResizeToFit();
    refitBand(toolbar, bandKey, size);
}

void FrameBars::UpdateToolbarMenu(ToolBarEx* toolbar, const QString& name)
{
    // Names other than "Toolbar1" mean the second toolbar, as in keysFor.
    const bool nav = name == QLatin1String("Toolbar1");
    PopupMenu* menu = nav ? f->m_cNavToolbar : f->m_cSitesToolbar;
    if (!menu || !toolbar)
        return;
    // The two marks from the store, the caption placement from the toolbar itself.
    const ToolbarKeys keys = keysFor(nav ? "Toolbar1" : "Toolbar2");
    menu->setChecked(menu->IndexForKey("mnuTBLargeIcons"), stored(keys.large));
    menu->setChecked(menu->IndexForKey("mnuTBShowText"), stored(keys.showText));
    const bool right = toolbar->TextAlignRight();
    menu->setRadioCheck(menu->IndexForKey("mnuTBTextAlignRight"), right);
    menu->setRadioCheck(menu->IndexForKey("mnuTBTextAlignBottom"), !right);
    // Placement matters only with captions shown, and ApplyToolbarShowText switches the buttons
    // together, so one button is asked for the whole bar.
    menu->setEnabled(menu->IndexForKey("mnuTBTextAlign"), toolbar->ButtonShowsCaption(1));
}

// ---- rebar ------------------------------------------------------------------

void FrameBars::addBand(const QString& key, QWidget* child, bool newRow, bool fixedSize, int minHeight)
{
    // A negative result means that no band was added; a minHeight of 0 leaves the band's minimum
    // unset.
    if (f->cReBar1->AddBand(key, child, newRow, QString(), 0, fixedSize) >= 0 && minHeight > 0)
        f->cReBar1->SetBandMinHeight(key, minHeight);
}

void FrameBars::LoadLayout(const QString& skinPath)
{
    // An unreadable layout file becomes an empty string, and the bands are created all the same.
    m_loadedLayout = BarLayout::Read(BarLayout::FilePath()).value_or(QString());
    CreateRebarBands(skinPath);
}

void FrameBars::CreateRebarBands(const QString& skinPath)
{
    int major = 0, minor = 0, build = 0;
    ToolBarEx::GetVersion(major, minor, build);
    // The bands appear at once.
    f->setUpdatesEnabled(false);
    // Updates are off now and must come on again below: a return added in between would leave the
    // frame unpainted.
    ReBar* rebar = f->cReBar1;
    rebar->Reset();
    rebar->SetBackgroundFile(skinPath);
    addBand("MenuBar", f->tbhMenu, true, false, 24);
    // Version 4.70 leaves the logo out, 4.71 and 5.0 show it. The band starts no new row, so it
    // follows the menu bar in the same one.
    if (major > 4 || minor > 70)
        addBand("Logo", f->picTest, false, true, 0);
    addBand("Toolbar1", f->Toolbar1, true, false, 16);
    addBand("Toolbar2", f->Toolbar2, true, false, 16);
    addBand("Addressbar", f->Picture1, true, false, 24);
    addBand("Tabbar", f->Picture6, true, false, 0);

    // Applied before painting resumes, so the bands do not first show without their skin.
    ApplyBarSkin(skinPath);
    f->setUpdatesEnabled(true);
    rebar->Relayout();
}

void FrameBars::ApplyBarSkin(const QString& skinPath)
{
    // The skin behind the menu-bar host and the main menu, or none.
    const QPixmap skin = skinPath.isEmpty() ? QPixmap() : QPixmap(skinPath);
    // A picture that fails to load is null as well, so it clears the old skin just like an empty
    // path.
    if (!skin.isNull()) {
        QPalette pal = f->tbhMenu->palette();
        pal.setBrush(QPalette::Window, QBrush(skin));
        f->tbhMenu->setPalette(pal);
        // A child widget fills itself with its palette's window brush only when this is switched
        // on.
        f->tbhMenu->setAutoFillBackground(true);
        // The menu bar lets the host's picture through: given the picture
        // itself, the style drew a dark shade line under every item.
        if (auto* bar = f->tbhMenu->findChild<QMenuBar*>()) {
            QPalette clear = bar->palette();
            clear.setColor(QPalette::Window, Qt::transparent);
            bar->setPalette(clear);
        }
        if (f->m_cMenu)
            f->m_cMenu->setBackgroundPicture(skin);
    } else {
        // The address row keeps no picture of its own behind it.
        f->Picture1->setAutoFillBackground(false);
        f->tbhMenu->setAutoFillBackground(false);
        // A default palette drops the brush set for an earlier skin, which brings back the
        // inherited colours.
        f->tbhMenu->setPalette(QPalette());
        if (auto* bar = f->tbhMenu->findChild<QMenuBar*>())
            bar->setPalette(QPalette());
        if (f->m_cMenu)
            f->m_cMenu->ClearBackground();
    }
    f->tbhMenu->update();
}

void FrameBars::SaveLayout()
{
    // A failed write keeps the old file, silently: the exit goes on.
    BarLayout::Write(BarLayout::FilePath(), BarLayout::Describe(f->cReBar1->LayoutState()));
}

// ChildResize, ChevronPushed, HeightChanged and HolderResized test the flag before they touch a
// widget.
void FrameBars::ReleaseRebar()
{
    // Documents still unload after this and reach the tab strip: nothing goes,
    // the rebar only stops answering.
    m_released = true;
}

void FrameBars::ToggleBand(const char* bandKey, const char* menuKey)
{
    // One value goes to both the band and the menu mark, so the two agree.
    const bool visible = !f->cReBar1->BandVisible(bandKey);
    f->cReBar1->SetBandVisible(bandKey, visible);
    f->setMenuChecked(menuKey, visible);
}

void FrameBars::AlignBars(bool top)
{
    // Needs picHolder to have a parent with a box layout; with another kind of layout nothing
    // changes, m_top included.
    auto* column = qobject_cast<QBoxLayout*>(f->picHolder->parentWidget()->layout());
    if (!column)
        return;
    m_top = top;
    column->removeWidget(f->picHolder);
    // The holder is out of the layout by now, so count() is the end position: with one other item
    // left it is 1.
    column->insertWidget(top ? 0 : column->count(), f->picHolder);
    if (PopupMenu* m = f->m_cMenu)
        m->setRadioCheckGroup(m->IndexForKey(QLatin1String(top ? "mnuAlignTop" : "mnuAlignBottom")));
}

void FrameBars::ChildResize(int position, int left, int, int right, int)
{
    if (m_released)
        return;
    // The inner control may grow to the band's width less a margin: a band from 0 to 400 gives the
    // address row at most 390 pixels and the tab strip 393. For a band 6 wide the plain difference
    // would be negative, which Qt does not accept as a maximum size, so it becomes 0.
    const QString key = f->cReBar1->BandKey(position);
    // Bands narrower than the margins give their child no width, never less.
    if (key == QLatin1String("Addressbar"))
        f->Picture1->setMaximumWidth(qMax(0, right - left - 10));
    else if (key == QLatin1String("Tabbar"))
        f->vbalDTabControl1->setMaximumWidth(qMax(0, right - left - 7));
}

void FrameBars::ChevronPushed(int position, int, int top, int right, int)
{
    if (m_released)
        return;
    const QString key = f->cReBar1->BandKey(position);
    ToolBarEx* toolbar = key == QLatin1String("Toolbar1") ? f->Toolbar1
        : key == QLatin1String("Toolbar2")                 ? f->Toolbar2
                                                           : nullptr;
    // The menu bar shows its own overflow menu; the other bands have no chevron.
    if (!toolbar)
        return;
    // The coordinates arrive in twips and the menu wants pixels: at 15 twips per pixel, right 3000
    // and top 300 give the point (201, 20). The lower bound of 1 rules out a division by zero.
    const int tx = qMax(1, int(std::lround(Twips::perPixelX())));
    const int ty = qMax(1, int(std::lround(Twips::perPixelY())));
    toolbar->ShowChevronMenu(QPoint(right / tx + 1, top / ty));
}

void FrameBars::HeightChanged(int height)
{
    if (m_released)
        return;
    // The holder is docked at the top or the bottom: its height follows the bar.
    f->picHolder->setFixedHeight(height);
}

void FrameBars::HolderResized()
{
    if (m_released)
        return;
    // The height is read after the relayout, which can change it. Setting the same height again
    // causes no further resize, so the exchange between holder and rebar comes to rest.
    f->cReBar1->Relayout();
    f->picHolder->setFixedHeight(f->cReBar1->RebarHeight());
}

// ---- clicks -----------------------------------------------------------------

void FrameBars::Toolbar1_ButtonClick(int position)
{
    // Position -1 is no button: the toolbar's own menu opens at the mouse pointer, its marks
    // brought up to date first.
    if (position == -1) {
        UpdateToolbarMenu(f->Toolbar1, "Toolbar1");
        const QPoint at = QCursor::pos();
        f->m_cNavToolbar->ShowPopupMenu(at.x(), at.y());
        return;
    }
    using Cmd = void (frmMain::*)();
    // Each key has a plain command and one for the ControlNavNew option. The first five rows name
    // the same command twice because the option makes no difference to them.
    const struct {
        const char* key;
        Cmd run;
        Cmd runInNewTab;
    } commands[] = {
        {"New", &frmMain::NewHome1, &frmMain::NewHome1},
        {"Back", &frmMain::Back, &frmMain::Back},
        {"Forward", &frmMain::Forward, &frmMain::Forward},
        {"Refresh", &frmMain::RefreshActive, &frmMain::RefreshActive},
        {"Stop", &frmMain::StopActive, &frmMain::StopActive},
        {"Home", &frmMain::Home1, &frmMain::NewHome1},
        {"Home2", &frmMain::NavigateHome2, &frmMain::NewHome2},
        {"Mail", &frmMain::NavigateMail, &frmMain::NewEmail},
        {"Search", &frmMain::NavigateSearch, &frmMain::NewSearch},
        {"News", &frmMain::NavigateNews, &frmMain::NewNews},
    };
    // The option is read at the click, so a change takes effect at once. The separator's empty key
    // matches no row, and nothing runs.
    const QString key = f->Toolbar1->ButtonKey(position);
    for (const auto& c : commands)
        if (key == QLatin1String(c.key)) {
            (f->*(OptControl.ControlNavNew ? c.runInNewTab : c.run))();
            return;
        }
}

void FrameBars::Toolbar1_ButtonDropDown(int position)
{
    const QString key = f->Toolbar1->ButtonKey(position);
    const QRect window = f->Toolbar1->WindowRect();
    const int x = window.left() + f->Toolbar1->ButtonLeft(position);
    PopupMenu* menu = key == QLatin1String("New") ? f->m_cNew
        : key == QLatin1String("Refresh")          ? f->m_cRefresh
        : key == QLatin1String("Stop")             ? f->m_cStop
                                                   : nullptr;
    // These three menus hang below the bar: a window top of 100 and a height of 26 give 126.
    if (menu) {
        // Below the bar: one past its last row of pixels.
        menu->ShowPopupMenu(x, window.top() + window.height());
        return;
    }
    // The travel lists are passed the button's own top instead, and the first argument tells Back
    // from Forward.
    if (key == QLatin1String("Back") || key == QLatin1String("Forward"))
        MainCode::ShowTravelLogMenu(key == QLatin1String("Back"), x, window.top() + f->Toolbar1->ButtonTop(position));
}

void FrameBars::Toolbar2_ButtonClick(int position)
{
    // The same use of -1 as in Toolbar1_ButtonClick, with this toolbar's menu.
    if (position == -1) {
        UpdateToolbarMenu(f->Toolbar2, "Toolbar2");
        const QPoint at = QCursor::pos();
        f->m_cSitesToolbar->ShowPopupMenu(at.x(), at.y());
        return;
    }
    // Only a link button: "Custom" and the number of a link that exists.
    const QString key = f->Toolbar2->ButtonKey(position);
    if (!key.startsWith(QLatin1String("Custom")))
        return;
    bool ok = false;
    // "Custom" has 6 letters, so "Custom3" gives 3, while "Custom" alone fails to convert and sets
    // ok to false.
    const int n = key.mid(6).toInt(&ok);
    // Links count from 1 and stop at 10: with 12 configured, "Custom11" is still refused.
    if (!ok || n < 1 || n > qMin(int(OptCustomLinks.CustomLinksCount), 10))
        return;
    const QString url = OptCustomLinks.CustomLinksURL[size_t(n)];
    frmDocument* doc = f->ActiveDocument();
    // Without an active document there is nothing to navigate, so the link opens a new one
    // whatever the option says.
    if (!doc || OptControl.ControlSitesNew)
        f->LoadNewDoc(url);
    else
        doc->NavigateDoc(url);
}
