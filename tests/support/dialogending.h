#pragma once
// Ending a dialog each way a person can, for tests that run every way in turn.
#include <QAbstractButton>
#include <QMetaType>
#include <QTest>
#include <QWidget>

namespace TestSupport {

enum class DialogEnding { OkButton, EnterKey, CancelButton, EscapeKey, CloseBox };

// A click on ok or cancel, Enter or Esc on the dialog, or its close box.
inline void EndDialog(QWidget* dialog, QAbstractButton* ok, QAbstractButton* cancel, DialogEnding ending)
{
    switch (ending) {
    case DialogEnding::OkButton:
        QTest::mouseClick(ok, Qt::LeftButton);
        break;
    case DialogEnding::EnterKey:
        QTest::keyClick(dialog, Qt::Key_Return);
        break;
    case DialogEnding::CancelButton:
        QTest::mouseClick(cancel, Qt::LeftButton);
        break;
    case DialogEnding::EscapeKey:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
    case DialogEnding::CloseBox:
        dialog->close();
        break;
    }
}

} // namespace TestSupport

Q_DECLARE_METATYPE(TestSupport::DialogEnding)
