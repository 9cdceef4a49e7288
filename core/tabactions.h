#pragma once
// What the tab strip and its two arrangement buttons do: a click, a double
// click or a close on a tab, a click on the bare strip, the configured tab
// actions, the shrink commands, tiling and cascading, and moving to the next or
// previous tab. The frame owns one and keeps the widgets; this wires their
// signals.
#include <QObject>

class frmDocument;
class frmMain;

class TabActions : public QObject
{
    Q_OBJECT
public:
    explicit TabActions(frmMain* frame);

    void vbalDTabControl1_TabClick(int tab, int button, int shift, int x, int y);
    void vbalDTabControl1_TabClose(int tab);
    void mnuViewTabsResetAll();
    void mnuViewTabsShrinkAll();
    void mnuViewTabsShrinkActive();
    void mnuViewTabsShrinkAllbutActive();
    void mnuTabToggleShrink();
    // To the next tab (the previous one backwards), round the ends.
    void SwitchTab(bool backwards);

private:
    void vbalDTabControl1_TabDoubleClick(int tab);
    void vbalDTabControl1_BarClick(int button, int shift, int x, int y);
    // Action codes as the options store them: 0 show, 1 close, 2 toggle shrink,
    // 3 the tab menu, 4 refresh, 5 open again in a new tab.
    void DoTabAction(frmDocument* doc, int tab, int action, int x, int y);
    void Picture7_Click();
    void Picture8_Click();

    frmMain* m_frame;
};
