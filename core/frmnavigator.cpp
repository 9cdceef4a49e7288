/*
 * Builds and runs a floating tool window whose two-column list holds the open documents, with weak
 * pointers to the documents kept in the rows themselves. Callers add, find and restyle rows by
 * 1-based number, and the row methods go through one bounds check. Toolbar and list clicks read
 * the document back from the current row and act on it or bring it forward. Two timers work
 * independently: one steps the window's height up or down according to a direction held in its
 * Tag, the other animates dots in the caption. Unloading is refused until the form's own Tag has
 * been set to the closing value.
 */
#include "frmnavigator.h"

#include "core/frmdocument.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "core/strings.h"
#include "platform/widgets/popupmenu.h"
#include "platform/forms/twips.h"
#include "platform/forms/vbtimer.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {
const QString kCaption = QStringLiteral("Navigator");
const QString kClosingTag = QStringLiteral("1");
const QString kAutoShrinkTip = QStringLiteral("Auto shrink");
const QString kKeepVisibleTip = QStringLiteral("Keep visible");

// Heights in twips between which the window shrinks and grows, and the step.
constexpr int kShrinkLimit = 600;
constexpr int kGrowLimit = 5000;
// Limits are tested before a step, so a height can pass one by less than a step. Leaving pixel
// rounding aside, shrinking from 5000 takes ten steps and ends at 500, below 600; ten steps up end
// at 5000 again.
constexpr int kSizeStep = 450;
// Gap between the list and the window's edges.
constexpr int kListMargin = 10;

// Column 0 of each row keeps a QPointer to its document under this role. The header item uses the
// same role for its string ids, which doesn't clash because it is a separate item.
constexpr int kDocumentRole = Qt::UserRole;

// Icon 1 of the list: a page with a folded corner, drawn here.
QIcon pageIcon()
{
    // Painted on the first call and then shared by later rows. A pixmap needs the running GUI
    // application, so this must not become a namespace-level constant.
    static const QIcon icon = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Half-pixel coordinates centre the one-pixel pen on whole pixels; whole coordinates would
        // blur the lines under antialiasing.
        QPolygonF page({QPointF(3.5, 1.5), QPointF(10.5, 1.5), QPointF(13.5, 4.5), QPointF(13.5, 14.5),
                        QPointF(3.5, 14.5)});
        p.setPen(QPen(QColor(70, 90, 120), 1));
        p.setBrush(Qt::white);
        p.drawPolygon(page);
        p.drawPolyline(QPolygonF({QPointF(10.5, 1.5), QPointF(10.5, 4.5), QPointF(13.5, 4.5)}));
        p.setPen(QPen(QColor(40, 110, 200), 1));
        for (double y : {7.5, 9.5, 11.5})
            p.drawLine(QPointF(5.5, y), QPointF(11.5, y));
        return QIcon(pm);
    }();
    return icon;
}

// Climbs from the document through its parents to the nearest MDI subwindow. Without one the
// widget is just raised, and an object that is not a widget is ignored.
void activateInFrame(QObject* document)
{
    auto* widget = qobject_cast<QWidget*>(document);
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            if (QMdiArea* area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            return;
        }
    }
    if (widget)
        widget->raise();
}
} // namespace

frmNavigator::frmNavigator() : QWidget(nullptr, Qt::Tool), Form(this), ActivateDocument(activateInFrame)
{
    setObjectName("frmNavigator");
    // Any value other than kClosingTag makes Form_Unload refuse, so the window starts out in the
    // state where closing only hides it.
    SetTag("2500");
    // Without tracking, Qt reports moves only while a mouse button is down, and hovering would not
    // grow the window.
    setMouseTracking(true);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addButton("New", "1101", "1107");
    addButton("Close", "2501", "2502");
    addButton("Refresh", "1104", "1110");
    addButton("Stop", "1105", "1111");
    // The filter catches presses on the button's arrow part, which eventFilter turns into
    // Toolbar1_ButtonDropDown.
    if (QWidget* newButton = Toolbar1->widgetForAction(ButtonByKey("New")))
        newButton->installEventFilter(this);

    Check1 = new QCheckBox(this);
    Check1->setObjectName("Check1");
    Check1->setToolTip(kKeepVisibleTip);
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setProperty("ControlKind", "ListView");
    ListView1->setColumnCount(2);
    QTreeWidgetItem* header = ListView1->headerItem();
    const char* columnIds[] = {"2503", "2504"};
    for (int c = 0; c < 2; ++c) {
        header->setText(c, columnIds[c]);
        // The id is stored beside the text, so it can still be read once the text has been
        // replaced.
        header->setData(c, Qt::UserRole, QString::fromLatin1(columnIds[c]));
    }
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // In an item view the viewport receives the mouse events, so tracking and the filter belong
    // there and not on the tree widget.
    ListView1->viewport()->setMouseTracking(true);
    ListView1->viewport()->installEventFilter(this);
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] { ListView1_Click(); });

    Timer1 = new VbTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(50);
    connect(Timer1, &VbTimer::Timer, this, &frmNavigator::Timer1_Timer);

    tmrLoading = new VbTimer(this);
    tmrLoading->setObjectName("tmrLoading");
    tmrLoading->setInterval(300);
    connect(tmrLoading, &VbTimer::Timer, this, &frmNavigator::tmrLoading_Timer);

    resize(Twips::toPixelsX(3600), Twips::toPixelsY(kGrowLimit));
}

frmNavigator* frmNavigator::Default()
{
    // Once the frame is closing an unloaded navigator stays gone.
    const bool closing = Forms::Closing() || (fMain && fMain->g_bClosing);
    // During closing an existing instance is looked up instead of one being created on demand.
    // That instance is still returned until its unload has set m_unloaded.
    frmNavigator* nav = closing ? ExistingInstance<frmNavigator>() : DefaultInstance<frmNavigator>();
    if (!nav || nav->m_unloaded)
        return nullptr;
    nav->Load();
    return nav;
}

QAction* frmNavigator::addButton(const QString& key, const char* captionId, const char* tooltipId)
{
    QAction* button = Toolbar1->addAction(QString::fromLatin1(captionId));
    button->setObjectName(key);
    // ButtonByKey and the drop-down handling find the key here; the click handler carries its own
    // copy in the lambda.
    button->setData(key);
    button->setToolTip(QString::fromLatin1(tooltipId));
    connect(button, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    return button;
}

QAction* frmNavigator::ButtonByKey(const QString& key) const
{
    for (QAction* a : Toolbar1->actions())
        if (!a->isSeparator() && a->data().toString() == key)
            return a;
    return nullptr;
}

// --- Document list ---------------------------------------------------------

QTreeWidgetItem* frmNavigator::rowItem(int row) const
{
    // Translates 1-based rows to Qt's 0-based index. Row 0, which RowOf returns for "not found",
    // fails here and so does nothing in the methods built on this one.
    if (row < 1 || row > ListView1->topLevelItemCount())
        return nullptr;
    return ListView1->topLevelItem(row - 1);
}

int frmNavigator::RowCount() const { return ListView1->topLevelItemCount(); }

int frmNavigator::AddRow(int position, QObject* document, const QString& caption, bool withIcon)
{
    const int count = RowCount();
    // With three rows, positions 1 to 4 are taken as given, while 0 or 9 become 4.
    if (position < 1 || position > count + 1)
        position = count + 1;
    auto* item = new QTreeWidgetItem;
    item->setText(0, caption);
    item->setText(1, QString());
    if (withIcon)
        item->setIcon(0, pageIcon());
    // The row does not own its document: the QPointer turns null when the document is destroyed,
    // while the row itself stays until RemoveRow.
    item->setData(0, kDocumentRole, QVariant::fromValue(QPointer<QObject>(document)));
    ListView1->insertTopLevelItem(position - 1, item);
    return position;
}

bool frmNavigator::RemoveRow(int row)
{
    if (!rowItem(row))
        return false;
    // takeTopLevelItem hands ownership to the caller, so the item must be deleted here.
    delete ListView1->takeTopLevelItem(row - 1);
    return true;
}

QObject* frmNavigator::RowDocument(int row) const
{
    const QTreeWidgetItem* item = rowItem(row);
    return item ? item->data(0, kDocumentRole).value<QPointer<QObject>>().data() : nullptr;
}

int frmNavigator::RowOf(const QObject* document) const
{
    // Rows whose document is gone yield null, so without this check a null argument would match
    // the first such row.
    if (!document)
        return 0;
    for (int row = 1; row <= RowCount(); ++row)
        if (RowDocument(row) == document)
            return row;
    return 0;
}

QList<QObject*> frmNavigator::Documents() const
{
    QList<QObject*> documents;
    // Null entries are kept so that index i in the result still belongs to row i + 1.
    for (int row = 1; row <= RowCount(); ++row)
        documents.append(RowDocument(row));
    return documents;
}

QString frmNavigator::cellText(int row, int column) const
{
    const QTreeWidgetItem* item = rowItem(row);
    return item ? item->text(column) : QString();
}

bool frmNavigator::setCellText(int row, int column, const QString& text)
{
    QTreeWidgetItem* item = rowItem(row);
    if (item)
        item->setText(column, text);
    // Tells whether the row exists, not whether its text changed.
    return item != nullptr;
}

QString frmNavigator::RowCaption(int row) const { return cellText(row, 0); }
bool frmNavigator::SetRowCaption(int row, const QString& caption) { return setCellText(row, 0, caption); }
QString frmNavigator::RowStatus(int row) const { return cellText(row, 1); }
bool frmNavigator::SetRowStatus(int row, const QString& status) { return setCellText(row, 1, status); }

bool frmNavigator::RowBold(int row) const
{
    const QTreeWidgetItem* item = rowItem(row);
    return item && item->font(0).bold();
}

bool frmNavigator::SetRowBold(int row, bool bold)
{
    QTreeWidgetItem* item = rowItem(row);
    if (!item)
        return false;
    for (int c = 0; c < 2; ++c) {
        // Starts from the cell's own font so that its other attributes survive the change of
        // weight.
        QFont f = item->font(c);
        f.setBold(bold);
        item->setFont(c, f);
    }
    return true;
}

void frmNavigator::SetActiveRow(int row)
{
    for (int r = 1; r <= RowCount(); ++r)
        SetRowBold(r, r == row);
}

// --- Caption animation ------------------------------------------------------

void frmNavigator::StartLoadingCaption()
{
    // Documents call this on every progress step: a running animation keeps its pace.
    if (!tmrLoading->Enabled())
        tmrLoading->setEnabled(true);
}

void frmNavigator::StopLoadingCaption()
{
    // The dot counter is not reset: if it stops at 3, the first tick of the next load shows four
    // dots.
    tmrLoading->setEnabled(false);
    SetCaption(kCaption);
}

void frmNavigator::tmrLoading_Timer()
{
    // Runs 0 to 5 and wraps, so the caption goes from no dots to five and back to none, one full
    // round in six ticks of 300 ms.
    m_loadingDots = int16_t((m_loadingDots + 1) % 6);
    SetCaption(kCaption + QString(m_loadingDots, QLatin1Char('.')));
}

// --- Window events ------------------------------------------------------------

void frmNavigator::Form_Load()
{
    LoadFormStrings(this);
    // Owned by the frame: it floats above it and is minimised with it.
    if (fMain && parentWidget() != fMain)
        setParent(fMain, windowFlags() | Qt::Tool);
    updateNewDropDown();
    Form_Resize();
}

void frmNavigator::Form_Resize()
{
    // The list fills the client area below the toolbar, so its last rows and its
    // scroll bar stay reachable.
    const int marginX = Twips::toPixelsX(kListMargin);
    const int marginY = Twips::toPixelsY(kListMargin);
    const QSize check = Check1->sizeHint();
    // The taller of toolbar and check box sets the strip's height. The order below matters: the
    // check box's left edge gives the toolbar's width, and the toolbar's height gives the list's
    // top. At width 240 with a 20-pixel box and a 1-pixel margin, the box starts at 219, the
    // toolbar is 219 wide and the list 238.
    const int band = qMax(Toolbar1->sizeHint().height(), check.height());
    Check1->setGeometry(qMax(0, width() - check.width() - marginX), (band - check.height()) / 2, check.width(),
                        check.height());
    Toolbar1->setGeometry(0, 0, qMax(0, Check1->x()), band);
    ListView1->setGeometry(marginX, Toolbar1->height(), qMax(0, width() - 2 * marginX),
                           qMax(0, height() - Toolbar1->height() - marginY));
}

void frmNavigator::showEvent(QShowEvent* event)
{
    // The frame builds its New menu after the navigator may have loaded.
    updateNewDropDown();
    Form_Resize();
    QWidget::showEvent(event);
}

void frmNavigator::updateNewDropDown()
{
    auto* b = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(ButtonByKey("New")));
    // The separate arrow is offered only while the frame has a New menu to drop; an unchanged mode
    // returns below without a needless style event.
    const auto mode = fMain && fMain->m_cNew ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup;
    if (!b || b->popupMode() == mode)
        return;
    b->setPopupMode(mode);
    // The button keeps its size hint across a mode change; a style change makes it
    // measure the arrow again.
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(b, &styleChange);
}

void frmNavigator::startSizing(const QString& direction)
{
    // Set even when the timer is already running, so a window in the middle of growing turns round
    // at the next tick.
    Timer1->Tag = direction;
    // Mouse moves arrive far faster than the timer's period: restarting a running
    // timer would hold the window still while the mouse moves.
    if (!Timer1->Enabled())
        Timer1->setEnabled(true);
}

void frmNavigator::StartGrowing() { startSizing(QStringLiteral("0")); }
void frmNavigator::StartShrinking() { startSizing(QStringLiteral("1")); }
void frmNavigator::Form_Activate() { StartGrowing(); }
void frmNavigator::Form_Deactivate() { StartShrinking(); }
void frmNavigator::Form_MouseMove() { Form_Activate(); }
void frmNavigator::ListView1_MouseMove() { Form_Activate(); }

void frmNavigator::mouseMoveEvent(QMouseEvent* event)
{
    Form_MouseMove();
    QWidget::mouseMoveEvent(event);
}

bool frmNavigator::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets the list still handle the move itself, such as for hover effects.
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseMove) {
        ListView1_MouseMove();
        return false;
    }
    auto* button = qobject_cast<QToolButton*>(watched);
    if (button && event->type() == QEvent::MouseButtonPress &&
        button->popupMode() == QToolButton::MenuButtonPopup) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // The style reports a separate arrow rectangle only when the option carries the
        // MenuButtonPopup feature, so it is set by hand before asking.
        QStyleOptionToolButton opt;
        opt.initFrom(button);
        opt.features = QStyleOptionToolButton::MenuButtonPopup;
        opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        const QRect arrow =
            button->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, button);
        if (press->button() == Qt::LeftButton && arrow.contains(press->position().toPoint())) {
            Toolbar1_ButtonDropDown(button->defaultAction() ? button->defaultAction()->data().toString() : QString());
            // Swallowing the press keeps the button from also firing its New action. Presses
            // outside the arrow, or with another mouse button, go on to the button as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The tip names what the next click will bring about, not the present state.
void frmNavigator::Check1_Click() { Check1->setToolTip(Check1->isChecked() ? kAutoShrinkTip : kKeepVisibleTip); }

void frmNavigator::Timer1_Timer()
{
    const auto direction = Strings::LeadingId(Timer1->Tag);
    // A Tag that yields no leading number counts as shrinking, like any number other than 0.
    const bool grow = direction && *direction == 0;
    const int height = Height();
    const bool atLimit = grow ? height >= kGrowLimit : height <= kShrinkLimit;
    if (atLimit) {
        Timer1->setEnabled(false);
        return;
    }
    // While the box is checked the timer keeps ticking without moving the window, so the pending
    // growth or shrinkage resumes as soon as it is unchecked.
    if (Check1->isChecked())
        return;
    Move(Left(), Top(), Width(), grow ? height + kSizeStep : height - kSizeStep);
}

void frmNavigator::ListView1_Click()
{
    // Works from the current item rather than a clicked one, so it also serves calls made from
    // outside. If the row's document is gone, the navigator still takes the focus.
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item)
        return;
    if (QObject* document = item->data(0, kDocumentRole).value<QPointer<QObject>>().data())
        if (ActivateDocument)
            ActivateDocument(document);
    // Bringing the document forward must not take the user away from the list.
    activateWindow();
    ListView1->setFocus();
}

void frmNavigator::Toolbar1_ButtonClick(const QString& key)
{
    if (key == "New") {
        if (fMain)
            fMain->LoadNewDoc(OptSites.SitesHome1);
        return;
    }
    if (key != "Close" && key != "Refresh" && key != "Stop")
        return;
    // An item can remain current after its selection is cleared, so both are checked; otherwise a
    // button could act on a row that is not highlighted.
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item || !item->isSelected())
        return;
    QObject* document = item->data(0, kDocumentRole).value<QPointer<QObject>>().data();
    if (!document)
        return;
    // Close accepts any document that is a Form, while Refresh and Stop need a frmDocument and do
    // nothing for other kinds.
    if (key == "Close") {
        // Its unload handler removes the row and the tab.
        if (auto* form = dynamic_cast<Form*>(document))
            form->Unload();
    } else if (auto* doc = qobject_cast<frmDocument*>(document)) {
        if (key == "Refresh")
            doc->RefreshDoc();
        else
            doc->StopDoc();
    }
}

void frmNavigator::Toolbar1_ButtonDropDown(const QString& key)
{
    if (key != "New" || !fMain || !fMain->m_cNew)
        return;
    const QWidget* button = Toolbar1->widgetForAction(ButtonByKey(key));
    const QPoint origin = Toolbar1->mapToGlobal(QPoint(0, 0));
    // Dropped below the New button.
    fMain->m_cNew->ShowPopupMenu(origin.x() + (button ? button->x() : 0), origin.y() + Toolbar1->height(), 0, -1);
}

bool frmNavigator::Form_Unload()
{
    // Hiding and unchecking the menu entry happen on both paths, so the View menu matches the
    // window even when the unload is refused by returning true.
    hide();
    if (fMain && fMain->m_cMenu)
        if (const int item = fMain->m_cMenu->IndexForKey("mnuViewNavigator"))
            fMain->m_cMenu->setChecked(item, false);
    // Only the frame's own exit lets the document list go.
    if (Tag() != kClosingTag)
        return true;
    // From here on Default() returns nullptr. Both timers are stopped so that no tick moves or
    // recaptions the unloaded window.
    m_unloaded = true;
    Timer1->setEnabled(false);
    tmrLoading->setEnabled(false);
    return false;
}
