#include "frmqsearch.h"

#include "interface/drawnpicture.h"

#include "buildconfig.h"
#include "core/frmmain.h"
#include "core/globals.h"
#include "core/settingskeys.h"
#include "core/strings.h"
#include "platform/forms/twips.h"
#include "platform/storage/settingsstore.h"
#include "platform/widgets/comboex.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

#include <climits>

using namespace SettingsKeys;

namespace {

constexpr int kEnter = 13;
constexpr int kEsc = 27;

const char* const kWebPath = "/search?hl=en&lr=&ie=UTF-8&oe=UTF-8&q=";
const char* const kGroupsPath = "/groups?hl=en&lr=&ie=UTF-8&oe=UTF-8&tab=nf&q=";
const char* const kGroupsTail = "&sa=N&tab=fg";

frmQSearch::Hosts& hosts()
{
    static frmQSearch::Hosts h{QStringLiteral(TESVARAN_SEARCH_WEB_HOST), QStringLiteral(TESVARAN_SEARCH_GROUPS_HOST)};
    return h;
}

// A magnifying glass over a page of lines: the window's picture, and at a
// smaller size the search button's.
QPixmap searchPicture(int size)
{
    return DrawnPicture::Square(size, [size](QPainter& p, qreal s) {
        if (size >= 32) {
            // The page behind the glass.
            const QRectF page(s * 0.08, s * 0.04, s * 0.62, s * 0.78);
            p.setPen(QPen(QColor(120, 130, 145), s / 48.0));
            p.setBrush(QColor(250, 250, 252));
            p.drawRoundedRect(page, s * 0.04, s * 0.04);
            p.setPen(QPen(QColor(170, 180, 195), s / 32.0, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 6; ++i) {
                const qreal y = page.top() + s * 0.12 + i * s * 0.1;
                p.drawLine(QPointF(page.left() + s * 0.08, y), QPointF(page.right() - s * 0.08, y));
            }
        }
        const QPointF centre(s * 0.42, s * 0.42);
        const qreal radius = s * 0.26;
        // The handle first, so the rim covers its end.
        p.setPen(QPen(QColor(90, 60, 30), s * 0.13, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre + QPointF(radius * 0.8, radius * 0.8), QPointF(s * 0.9, s * 0.9));
        QRadialGradient glass(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.3);
        glass.setColorAt(0, QColor(235, 248, 255, 230));
        glass.setColorAt(1, QColor(120, 175, 225, 200));
        p.setBrush(glass);
        p.setPen(QPen(QColor(50, 70, 100), qMax(1.5, s * 0.07)));
        p.drawEllipse(centre, radius, radius);
        // A highlight on the glass.
        p.setPen(QPen(QColor(255, 255, 255, 200), qMax(1.0, s * 0.04), Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(centre.x() - radius * 0.65, centre.y() - radius * 0.65, radius * 1.3, radius * 1.3), 100 * 16,
                  70 * 16);
    });
}

// A stored twips value far enough inside the range of a position to be one
// (others skip the step).
bool fitsPosition(float f) { return f >= float(INT_MIN / 2) && f <= float(INT_MAX / 2); }

} // namespace

frmQSearch::frmQSearch() : QDialog(fMain), Form(this)
{
    setObjectName("frmQSearch");
    SetTag("4000");
    // Modal over every window of the program while shown; the frame owns it, so
    // it has no task-bar entry of its own and stays above the frame.
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(false);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(searchPicture(48));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    Label1 = new QLabel("4001", this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    Label3 = new QLabel("4003", this);
    Label3->setObjectName("Label3");
    Label2 = new QLabel("4002", this);
    Label2->setObjectName("Label2");

    vbalCboEx1 = new ComboEx(this, ComboEx::Style::DropDownCombo);
    vbalCboEx1->setObjectName("vbalCboEx1");
    vbalCboEx1->setMinimumContentsLength(28);
    vbalCboEx1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    vbalCboEx2 = new ComboEx(this, ComboEx::Style::DropDownList);
    vbalCboEx2->setObjectName("vbalCboEx2");
    Label3->setBuddy(vbalCboEx1);
    Label2->setBuddy(vbalCboEx2);

    Command1 = new QPushButton(this);
    Command1->setObjectName("Command1");
    Command1->setIcon(QIcon(searchPicture(20)));
    Command1->setIconSize(QSize(20, 20));
    Command1->setDefault(true);
    Command1->setEnabled(false);

    connect(vbalCboEx1, &ComboEx::Change, this, [this] { vbalCboEx1_Change(); });
    connect(vbalCboEx1, &ComboEx::KeyDown, this, [this](int k, int s) { vbalCboEx1_KeyDown(k, s); });
    connect(vbalCboEx2, &ComboEx::KeyDown, this, [this](int k, int s) { vbalCboEx2_KeyDown(k, s); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addWidget(Label1, 1);
    auto* grid = new QGridLayout;
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(vbalCboEx1, 0, 1, 1, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(vbalCboEx2, 1, 1);
    grid->addWidget(Command1, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(grid);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

// ---- addresses ----------------------------------------------------------------

frmQSearch::Hosts frmQSearch::SearchHosts() { return hosts(); }
void frmQSearch::SetSearchHosts(const Hosts& h) { hosts() = h; }

QString frmQSearch::EncodeQuery(const QString& text)
{
    // Only spaces are trimmed; every other character is kept and encoded, so
    // "+", "&" and "#" reach the service as the user typed them.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    QStringList words;
    for (const QString& word : text.mid(begin, end - begin).split(u' '))
        words.append(QString::fromLatin1(QUrl::toPercentEncoding(word)));
    return words.join(u'+');
}

QString frmQSearch::SearchAddress(const QString& text, bool groups)
{
    const Hosts h = hosts();
    if (groups)
        return h.groups + kGroupsPath + EncodeQuery(text) + kGroupsTail;
    return h.web + kWebPath + EncodeQuery(text);
}

// ---- showing and hiding ------------------------------------------------------

void frmQSearch::ShowDefault()
{
    if (frmQSearch* q = DefaultInstance<frmQSearch>())
        q->ShowWindow();
}

bool frmQSearch::ClearSearchList()
{
    frmQSearch* q = DefaultInstance<frmQSearch>();
    if (!q)
        return false;
    q->Load();
    q->vbalCboEx1->Clear();
    return true;
}

void frmQSearch::ShowWindow()
{
    Load();
    if (isVisible())
        return;
    // Shown without waiting: nothing follows the showing, and no nested loop
    // runs inside the key filter that F9 comes through. Modality blocks the
    // frame all the same.
    show();
    raise();
    activateWindow();
    vbalCboEx1->setFocus(Qt::OtherFocusReason);
}

void frmQSearch::hideToFrame()
{
    hide();
    if (fMain) {
        fMain->activateWindow();
        fMain->setFocus(Qt::OtherFocusReason);
    }
}

void frmQSearch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        NoModalDialog = false;
}

void frmQSearch::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        NoModalDialog = true;
}

void frmQSearch::reject() { hideToFrame(); }

bool frmQSearch::Form_QueryUnload(UnloadMode mode)
{
    if (mode != UnloadMode::FormControlMenu)
        return false;
    hideToFrame();
    return true;
}

// ---- life cycle ----------------------------------------------------------------

void frmQSearch::Form_Load()
{
    LoadFormStrings(this);
    // A picture alone says nothing to a screen reader.
    Command1->setAccessibleName(Label3->text().remove(u'&'));
    vbalCboEx2->AddItem("Web");
    vbalCboEx2->AddItem("Groups");
    // The design's kind, which a stored one that does not convert leaves.
    vbalCboEx2->SetListIndex(Web);

    // The design position: the middle of the main screen.
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QPoint at = area.center() - QPoint(width() / 2, height() / 2);
        Move(Twips::fromPixelsX(at.x()), Twips::fromPixelsY(at.y()), Twips::fromPixelsX(width()),
             Twips::fromPixelsY(height()));
    }
    // Each step on its own: a value that does not convert skips only its step.
    float f = 0;
    if (QSearchLeft.load(f) && fitsPosition(f))
        Move(int(f), Top(), Width(), Height());
    if (QSearchTop.load(f) && fitsPosition(f))
        Move(Left(), int(f), Width(), Height());
    // A position stored on a screen that is gone must not hide the window.
    KeepOnScreen();

    int32_t kind = 0;
    if (QSearchTypesListIndex.load(kind) && kind >= 0 && kind < vbalCboEx2->Count())
        vbalCboEx2->SetListIndex(kind);

    // Read as a Long: a history longer than an Integer holds still comes back.
    int32_t count = 0;
    if (QSearchSearchListCount.load(count))
        for (int32_t i = 1; i <= count; ++i)
            vbalCboEx1->AddItem(QSearchSearchListItem.readAt(i));
}

bool frmQSearch::Form_Unload()
{
    QSearchLeft.save(float(Left()));
    QSearchTop.save(float(Top()));
    QSearchTypesListIndex.save(int32_t(vbalCboEx2->ListIndex()));
    const QStringList items = vbalCboEx1->Items();
    QSearchSearchListCount.save(int32_t(items.size()));
    // Keys beyond the count stay in the store, unread.
    for (int i = 0; i < items.size(); ++i)
        QSearchSearchListItem.writeAt(i + 1, items.at(i));
    SettingsStore::Sync();
    NoModalDialog = true;
    return false;
}

// ---- the search ------------------------------------------------------------------

void frmQSearch::Command1_Click()
{
    const QString text = vbalCboEx1->Text();
    // The raw text on top, also when it is in the list already.
    vbalCboEx1->InsertItem(0, text);
    const bool groups = vbalCboEx2->ListIndex() != Web;
    const QString address = SearchAddress(text, groups);
    hideToFrame();
    if (fMain)
        fMain->LoadNewDoc(address);
}

void frmQSearch::vbalCboEx1_Change() { Command1->setEnabled(!vbalCboEx1->Text().isEmpty()); }

void frmQSearch::comboKeyDown(int keyCode)
{
    if (keyCode == kEnter)
        Command1_Click();
    else if (keyCode == kEsc)
        hideToFrame();
}

void frmQSearch::vbalCboEx1_KeyDown(int keyCode, int) { comboKeyDown(keyCode); }
void frmQSearch::vbalCboEx2_KeyDown(int keyCode, int) { comboKeyDown(keyCode); }
