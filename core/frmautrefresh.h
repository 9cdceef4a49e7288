#pragma once
// The custom auto-refresh period of the active tab, typed in seconds or stepped
// with a scroll bar over 0 to 32767. The text box never keeps a text that is not
// a number in that range: such a change is undone with a beep.
#include "core/programdialog.h"

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class frmDocument;

class frmAutRefresh : public ProgramDialog
{
    Q_OBJECT
public:
    frmAutRefresh();

    // Asks with the default instance for the frame's active document and returns
    // once the dialog has closed; nothing happens once the frame is closing.
    static void ShowModal() { ShowDefaultModal<frmAutRefresh>(); }

    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtInterval = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The document whose period is shown and set, asked when the dialog loads and
    // again on OK; by default the frame's active document.
    std::function<frmDocument*()> ActiveDocument;
    // Sounds the refusal of a bad input; by default the system beep.
    std::function<void()> Beep;

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override;

private:
    void txtInterval_Change();
    void VScroll1_Change();
};
