#pragma once
// The caption loader: windows are designed with string ids in place of their
// texts; LoadFormStrings replaces the ids by the string table's texts when a
// window loads.
//
// Where the ids stand (Qt class -> control kind):
//   the window itself   its Tag property; -1 keeps the design caption
//   QLabel  "Label"     its text
//   QAction "Menu"      its text, for actions in a QMenu or QMenuBar (a QMenu's
//                       title is its menu action's text); "-" and "" stay
//   QTabBar "TabStrip"  per tab: tabData() as the Tag -> caption, the tab tooltip
//   QToolBar "Toolbar"  per action except separators and widget placeholders:
//                       text and tooltip
//   "ListView"          a QTreeWidget whose "ControlKind" property is "ListView":
//                       per column, the header item's Qt::UserRole data -> text
//   VbTimer "Timer"     nothing
//   any other widget    its "Tag" property by leading number (> 0) -> its caption
//                       (button text, group-box title); its tooltip by leading
//                       number (> 0) -> tooltip
// A "ControlKind" dynamic property overrides the kind given by the class.
#include <QString>

#include <optional>

class Form;
class QObject;

void LoadFormStrings(Form* form);

namespace Strings {
// The whole text as a 16-bit integer (empty or non-numeric: nullopt).
std::optional<int> StrictId(const QString& text);
// The number at the start of the text, rounded to 16 bits (empty or non-numeric: 0;
// out of the 16-bit range: nullopt).
std::optional<int> LeadingId(const QString& text);
// The kind the loader treats a control as.
QString ControlKind(const QObject* control);
} // namespace Strings
