// Typing into a widget's text box the way a person does: real key events.
#pragma once

#include <QLineEdit>
#include <QTest>

namespace TestSupport {

// Selects the whole text of a box and types over it (nothing typed: deleted).
inline void TypeOver(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    if (!text.isEmpty())
        QTest::keyClicks(box, text);
}

} // namespace TestSupport
