#pragma once
// The window shown while the frame loads: our own drawn picture with the
// product's name and version. An ordinary window (not kept on top) that steps
// aside while a question of the start is open.
#include "platform/forms/forms.h"

#include <QWidget>

class QLabel;

class frmSplash : public QWidget, public Form
{
    Q_OBJECT
public:
    frmSplash();
    ~frmSplash() override;

    QLabel* lblProduct = nullptr;
    QLabel* lblVersion = nullptr;

protected:
    void Form_Load() override;
    bool Form_Unload() override;
    void paintEvent(QPaintEvent* event) override;
    // Hides the splash while a modal window of ours is open.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_hiddenForDialog = false;
};
