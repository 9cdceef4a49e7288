#pragma once
// The start-up question: load the pages saved in the previous session, or start
// normally; optionally never ask again (LoadAction 1 or 3, changed in memory and
// stored with the other options at exit).
#include "core/programdialog.h"

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmLoad : public ProgramDialog
{
    Q_OBJECT
public:
    frmLoad();

    // Asks with the default instance and returns once the dialog has closed;
    // nothing happens once the frame is closing.
    static void ShowModal() { ShowDefaultModal<frmLoad>(); }

    QLabel* Label1 = nullptr;
    // 0: load the saved pages now (selected when the dialog opens); 1: start normally.
    std::array<QRadioButton*, 2> Option1{};
    QCheckBox* chkDontAskAgain = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    // What OK runs when the first option is chosen; by default the frame's
    // LoadAllDocuments.
    std::function<void()> LoadAllDocuments;

    void btnOk_Click();
    void btnCancel_Click();
};
