#include "interface/framestatusbar.h"

#include "core/frmmain.h"
#include "core/optionrecords.h"
#include "interface/cmediaprogress.h"
#include "interface/miscicons.h"
#include "platform/forms/resstrings.h"
#include "platform/forms/vbtimer.h"
#include "platform/storage/vbconvert.h"
#include "platform/widgets/statusbar.h"

#include <QPainter>

namespace {

// The panels, left to right: key "Item" & position.
struct PanelRow {
    int width;
    int style;
    int toolTip; // string id, 0 for none
};
constexpr int kIconPanel = 2304;
constexpr PanelRow kPanels[] = {
    {145, 0, 0},                        // status text, takes the spare width
    {145, 0, 0},                        // the clock
    {16, kIconPanel, 1125},             // options
    {16, kIconPanel, 1126},             // popup killer
    {16, kIconPanel, 1127},             // security
    {172, StatusBarEx::OwnerDraw, 0},   // drawn progress
    {16, 256, 0},                       // the end
};

QString panelKey(int position) { return QStringLiteral("Item%1").arg(position); }

// A time format without its time-zone field ("t", and the space before it),
// literal text in quotes kept as it is.
QString withoutZone(const QString& format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't') {
            out += c;
            continue;
        }
        while (i + 1 < format.size() && format.at(i + 1) == u't')
            ++i;
        while (!out.isEmpty() && out.back().isSpace())
            out.chop(1);
    }
    return out.trimmed();
}

} // namespace

FrameStatusBar::FrameStatusBar(frmMain* frame) : QObject(frame), m_frame(frame)
{
    ShowOptions = [frame] { frame->mnuViewOptions(); };
    StatusBarEx* bar = frame->vbalStatusBar1;
    connect(frame->tmrClock, &VbTimer::Timer, this, &FrameStatusBar::Clock_Timer);
    connect(bar, &StatusBarEx::PanelDblClick, this,
            [this, bar](const QString& key) { vbalStatusBar1_PanelDblClick(bar->PanelIndex(key)); });
    connect(bar, &StatusBarEx::DrawPanel, this, [this, bar](const QString& key, QPainter* painter, const QRect&) {
        if (painter)
            vbalStatusBar1_DrawPanel(*painter, bar->PanelIndex(key));
    });
}

FrameStatusBar::~FrameStatusBar() = default;

cMediaProgress* FrameStatusBar::CreateProgress()
{
    m_progress = std::make_unique<cMediaProgress>();
    m_progress->SetMin(0);
    m_progress->SetMax(100);
    m_progress->SetWidth(172);
    return m_progress.get();
}

void FrameStatusBar::BuildStatusBar()
{
    StatusBarEx* bar = m_frame->vbalStatusBar1;
    bar->SetImageList(m_frame->miscIL);
    int position = 1;
    for (const PanelRow& row : kPanels) {
        const QString key = panelKey(position);
        bar->AddPanel(key, row.width, row.style, -1, QString(), position == 1);
        if (row.toolTip != 0)
            bar->SetPanelToolTip(key, LoadResString(row.toolTip).value_or(QString()));
        ++position;
    }
    bar->SetPanelIcon("Item3", MiscIcons::Options);
}

QString FrameStatusBar::ClockText(const QDateTime& now, const QLocale& locale)
{
    return locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral("    ")
        + locale.toString(now.time(), withoutZone(locale.timeFormat(QLocale::LongFormat)));
}

void FrameStatusBar::Clock_Timer()
{
    // One reading for both: two could straddle a second, or midnight.
    const QString text = ClockText(Now(), Locale);
    StatusBarEx* bar = m_frame->vbalStatusBar1;
    bar->SetPanelText("Item2", text);
    bar->SetPanelToolTip("Item2", text);
    // The locale's date and time can be wider than the panel in this font: the
    // clock grows to show them whole, and never below its built width.
    const int fit = bar->FitWidth("Item2");
    if (fit > bar->PanelWidth("Item2"))
        bar->SetPanelWidth("Item2", fit);
}

void FrameStatusBar::vbalStatusBar1_PanelDblClick(int panel)
{
    switch (panel) {
    case 3:
        if (ShowOptions)
            ShowOptions();
        break;
    case 4:
        OptPopup.PopupKillerEnable = !OptPopup.PopupKillerEnable;
        m_frame->vbalStatusBar1->SetPanelIcon("Item4",
                                              OptPopup.PopupKillerEnable ? MiscIcons::KillerOn : MiscIcons::KillerOff);
        break;
    default:
        break;
    }
}

void FrameStatusBar::vbalStatusBar1_DrawPanel(QPainter& hDC, int panel)
{
    StatusBarEx* bar = m_frame->vbalStatusBar1;
    cMediaProgress* progress = m_frame->cProgress;
    if (!progress)
        return;
    // The documents write the Tag as decimal text; anything else is no
    // percentage, and the panel is left as it is.
    const QString tag = bar->Tag();
    int pct = 0;
    if (!tag.isEmpty()) {
        const std::optional<int16_t> value = VbConvert::CInt(tag);
        if (!value)
            return;
        pct = *value;
    }
    const QRect rect = bar->PanelRect(bar->PanelKey(panel));
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.left() + rect.width() + 100;
    const int bottom = rect.top() + rect.height();
    progress->SetValue(pct);
    if (pct != 0) {
        progress->SetShowPercentage(pct != 100);
        progress->SetText(pct == 100 ? QStringLiteral("Complete") : QStringLiteral("Loading"));
    } else if (m_frame->ActiveDocument()) {
        progress->SetShowPercentage(false);
        progress->SetText(QStringLiteral("Complete"));
        progress->SetValue(100);
    } else {
        return;
    }
    // Width and height are edges, not sizes: the copy is at least the bar's
    // whole picture, and the painter keeps it inside the panel.
    progress->Draw(hDC, left, top, right, bottom, 255);
}

bool FrameStatusBar::ToggleVisible()
{
    StatusBarEx* bar = m_frame->vbalStatusBar1;
    bar->SetVisible(!bar->Visible());
    return bar->Visible();
}
