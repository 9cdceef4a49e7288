/*
 * Replaces string ids by texts from the string table across one form. LoadFormStrings sets the
 * window caption and then hands each descendant object to translateControl, which asks ControlKind
 * how to treat it and passes it to the matching helper. Labels, menus, tabs, toolbars and list
 * headers read their ids strictly, so a text that is not a whole number stays as designed, while
 * other widgets use just a leading number. An id that yields no string leaves the text alone as
 * well.
 */
#include "strings.h"

#include "platform/forms/forms.h"
#include "platform/forms/resstrings.h"
#include "platform/storage/vbconvert.h"
#include "platform/forms/vbtimer.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidgetAction>


namespace Strings {

std::optional<int> StrictId(const QString& text)
{
    const auto v = VbConvert::CInt(text);
    if (!v)
        return std::nullopt;
    return int(*v);
}

std::optional<int> LeadingId(const QString& text)
{
    // The number at the start: blanks skipped, then sign, digits and a fraction;
    // whatever follows is ignored. No digits at all gives 0.
    int i = 0;
    const int n = int(text.size());
    auto digit = [&](int k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const int start = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    const int digitsFrom = i;
    while (digit(i))
        ++i;
    if (i < n && text[i] == '.') {
        ++i;
        while (digit(i))
            ++i;
    }
    // Catches a scan that met no digit: "abc" and "-" stop at digitsFrom, and "-." ends one past
    // it, on the far side of the point. The 0 is returned here, before CInt sees such text.
    if (i == digitsFrom || (i == digitsFrom + 1 && text[digitsFrom] == '.'))
        return 0;
    // The slice keeps the sign but not the blanks: " 12.7abc" gives "12.7", which becomes 13.
    const auto v = VbConvert::CInt(text.mid(start, i - start));
    if (!v)
        return std::nullopt;
    return int(*v);
}

QString ControlKind(const QObject* control)
{
    const QVariant forced = control->property("ControlKind");
    if (forced.isValid())
        return forced.toString();
    if (qobject_cast<const QLabel*>(control))
        return "Label";
    if (qobject_cast<const QTabBar*>(control))
        return "TabStrip";
    if (qobject_cast<const QToolBar*>(control))
        return "Toolbar";
    if (qobject_cast<const VbTimer*>(control))
        return "Timer";
    // One menu or menu bar among the holders is enough to make an action a menu entry. An action
    // that sits only on a toolbar becomes "Action", which translateControl skips because
    // translateToolbar reaches it through its bar.
    if (const auto* action = qobject_cast<const QAction*>(control)) {
        for (const QObject* o : action->associatedObjects())
            if (qobject_cast<const QMenu*>(o) || qobject_cast<const QMenuBar*>(o))
                return "Menu";
        return "Action";
    }
    return QString::fromLatin1(control->metaObject()->className());
}

} // namespace Strings

namespace {
using Strings::LeadingId;
using Strings::StrictId;

// Joins the two steps that can fail, so callers need one test: no id and no string for the id both
// come back as nullopt, and the old text stays.
std::optional<QString> textFor(std::optional<int> id)
{
    if (!id)
        return std::nullopt;
    return LoadResString(*id);
}

void translateMenu(QAction* action)
{
    const QString caption = action->text();
    if (caption.isEmpty() || caption == "-" || action->isSeparator())
        return;
    if (const auto t = textFor(StrictId(caption)))
        action->setText(*t);
}

void translateTabs(QTabBar* bar)
{
    // The caption's id stays in tabData after the caption is set, but the tooltip's id is
    // overwritten by its own text.
    for (int i = 0; i < bar->count(); ++i) {
        if (const auto t = textFor(StrictId(bar->tabData(i).toString())))
            bar->setTabText(i, *t);
        if (const auto t = textFor(StrictId(bar->tabToolTip(i))))
            bar->setTabToolTip(i, *t);
    }
}

void translateToolbar(QToolBar* bar)
{
    for (QAction* button : bar->actions()) {
        if (button->isSeparator() || qobject_cast<QWidgetAction*>(button))
            continue;
        // Read both first: an action without its own tooltip reports its text.
        const QString caption = button->text();
        const QString tip = button->toolTip();
        // With the text "120" and no tooltip of its own, both reads give "120", so the tooltip is
        // set explicitly to the same string as the text.
        if (const auto t = textFor(StrictId(caption)))
            button->setText(*t);
        if (const auto t = textFor(StrictId(tip)))
            button->setToolTip(*t);
    }
}

void translateListView(QTreeWidget* list)
{
    QTreeWidgetItem* header = list->headerItem();
    for (int c = 0; c < list->columnCount(); ++c)
        if (const auto t = textFor(StrictId(header->data(c, Qt::UserRole).toString())))
            header->setText(c, *t);
}

void translateOther(QWidget* w, const QString& kind)
{
    // LeadingId gives 0 for an empty or wordy Tag, so 0 means that there is no id here. A widget
    // that is neither a button nor a group box keeps its caption even with a valid id.
    const auto tagId = LeadingId(w->property("Tag").toString());
    if (tagId && *tagId > 0) {
        if (const auto t = LoadResString(*tagId)) {
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                b->setText(*t);
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                g->setTitle(*t);
        }
    }
    // These two kinds get the caption step above but not the tooltip step below.
    if (kind == "PopMenu" || kind == "CommonDialog")
        return;
    const auto tipId = LeadingId(w->toolTip());
    if (tipId && *tipId > 0)
        if (const auto t = LoadResString(*tipId))
            w->setToolTip(*t);
}

// The kind may come from a property and not from the class, so each branch casts again; a control
// whose class does not fit its stated kind is left untouched.
void translateControl(QObject* control)
{
    const QString kind = Strings::ControlKind(control);
    if (kind == "Line" || kind == "ImageList" || kind == "vbalImageList" || kind == "Timer" || kind == "Action")
        return;
    if (kind == "Label") {
        if (auto* l = qobject_cast<QLabel*>(control))
            if (const auto t = textFor(StrictId(l->text())))
                l->setText(*t);
        return;
    }
    if (kind == "Menu") {
        if (auto* a = qobject_cast<QAction*>(control))
            translateMenu(a);
        return;
    }
    if (kind == "TabStrip") {
        if (auto* bar = qobject_cast<QTabBar*>(control))
            translateTabs(bar);
        return;
    }
    if (kind == "Toolbar") {
        if (auto* bar = qobject_cast<QToolBar*>(control))
            translateToolbar(bar);
        return;
    }
    if (kind == "ListView") {
        if (auto* list = qobject_cast<QTreeWidget*>(control))
            translateListView(list);
        return;
    }
    // Objects that are not widgets, such as layouts, drop out at this cast.
    if (auto* w = qobject_cast<QWidget*>(control))
        translateOther(w, kind);
}
} // namespace

void LoadFormStrings(Form* form)
{
    if (!form)
        return;
    QWidget* window = form->widget();
    const auto tag = StrictId(form->Tag());
    if (tag && *tag != -1)
        if (const auto t = LoadResString(*tag))
            form->SetCaption(*t);
    // Children in creation order, as the designer laid them out.
    for (QObject* control : window->findChildren<QObject*>())
        translateControl(control);
}
