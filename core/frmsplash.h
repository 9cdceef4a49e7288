#pragma once
// The window shown while the frame loads: our own drawn picture with the
// product's name and version.
#include "platform/forms.h"

#include <QWidget>

class QLabel;

class frmSplash : public QWidget, public Form
{
    Q_OBJECT
public:
    frmSplash();

    QLabel* lblProduct = nullptr;
    QLabel* lblVersion = nullptr;

protected:
    void Form_Load() override;
    bool Form_Unload() override;
    void paintEvent(QPaintEvent* event) override;
};
