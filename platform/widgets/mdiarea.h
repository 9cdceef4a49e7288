#pragma once
// The frame's client area. QMdiArea cycles its windows on Ctrl+Tab by itself
// (auto-repeats included); the frame has its own Ctrl+Tab, so that is switched
// off here while the keys still reach the focused widget.
#include <QMdiArea>

class MdiArea : public QMdiArea
{
    Q_OBJECT
public:
    explicit MdiArea(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};
