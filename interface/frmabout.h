#pragma once
// The about box: the product's picture, name and version, and OK. Modal and
// owned by the frame; the frame's shortcuts are off while it shows.
#include "core/programdialog.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

class frmAbout : public ProgramDialog
{
    Q_OBJECT
public:
    frmAbout();

    // Shows the default instance modally and returns once it has closed.
    static void ShowModal() { ShowDefaultModal<frmAbout>(); }

    QLabel* Image1 = nullptr;
    QLabel* lblProduct = nullptr; // string 100
    QLabel* lblVersion = nullptr; // string 107
    QPushButton* cmdOK = nullptr;

    void cmdOK_Click();

protected:
    void Form_Load() override;

private:
    QVBoxLayout* m_column = nullptr;
};
