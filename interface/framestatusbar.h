#pragma once
// FrameStatusBar: what the frame's status bar shows and does.
//
// The bar (frmMain::vbalStatusBar1) has seven keyed panels, left to right: the
// active page's status text ("Item1", the one that takes the spare width), the
// clock, the options button, the popup-killer indicator, the secure-connection
// icon, the drawn load progress ("Item6") and an empty end panel. The document
// windows write the page panels and the bar's Tag (the active page's load
// percentage); this class builds the panels, runs the clock, answers double
// clicks and paints "Item6" through the frame's cProgress.
//
// The program always reports itself as NT 5.1 (OsIdentity), so the progress
// panel has that system's look only: "Loading (n%)" while a page loads,
// "Complete" with a full bar at 100 % and while a document is open and idle, and
// nothing at all when no document is open.
#include <QDateTime>
#include <QLocale>
#include <QObject>

#include <functional>
#include <memory>

class QPainter;
class cMediaProgress;
class frmMain;

class FrameStatusBar : public QObject
{
    Q_OBJECT
public:
    explicit FrameStatusBar(frmMain* frame);
    ~FrameStatusBar() override;

    // The progress object of the bar, owned here: Min 0, Max 100, 172 pixels wide.
    cMediaProgress* CreateProgress();

    // The seven panels with their widths, tooltips and icons (miscIL).
    void BuildStatusBar();
    // The clock's tick: date and time in the locale's formats.
    void Clock_Timer();
    // panel: the 1-based position. 3 opens the options, 4 switches the popup
    // killer; the others do nothing.
    void vbalStatusBar1_PanelDblClick(int panel);
    // Paints the progress panel with the bar's painter, in the bar's coordinates.
    void vbalStatusBar1_DrawPanel(QPainter& hDC, int panel);
    // Shows or hides the bar; returns whether it is now to be shown.
    bool ToggleVisible();

    // The clock's text for that moment: the short date, four spaces, the time
    // (with seconds; the clock ticks every second, and the zone left out).
    static QString ClockText(const QDateTime& now, const QLocale& locale);

    // What the clock reads and in which locale it writes; tests give their own.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    QLocale Locale = QLocale::system();
    // What a double click on the options panel runs: the frame's options command.
    std::function<void()> ShowOptions;

private:
    frmMain* m_frame;
    std::unique_ptr<cMediaProgress> m_progress;
};
