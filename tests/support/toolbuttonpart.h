#pragma once
// Where a person clicks on a drop-down tool button: its arrow part, or its
// button part.
#include <QPoint>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace TestSupport {

// The centre of the part, in the button's own coordinates.
inline QPoint ToolButtonPart(QToolButton* button, bool arrow)
{
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    option.rect = button->rect();
    const QRect r = button->style()->subControlRect(QStyle::CC_ToolButton, &option,
                                                    arrow ? QStyle::SC_ToolButtonMenu : QStyle::SC_ToolButton, button);
    return r.center();
}

} // namespace TestSupport
