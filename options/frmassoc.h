#pragma once
// The question asked at start when the program is not the default browser.
#include "core/programdialog.h"

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

class frmAssoc : public ProgramDialog
{
    Q_OBJECT
public:
    frmAssoc();

    // Asks with the default instance and returns once the dialog has closed.
    static void ShowModal() { ShowDefaultModal<frmAssoc>(); }

    QLabel* Label1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* Picture2 = nullptr;

    // What Yes runs; by default the frame's AssociateFiles.
    std::function<void()> AssociateFiles;

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void Form_Load() override;
    bool Form_Unload() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The user answered Yes.
    bool SetDefault = false;
};
