/*
 * Builds four pages of the options dialog and carries their settings between option records and
 * widgets. Each constructor creates the widgets, connects their signals and lays them out; the
 * page's Load method then fills them from a record, and its Save method writes them back and
 * returns true, as no input is refused here. Between the two, the widgets alone hold the user's
 * edits. The Skins page also shares state with the main frame through fMain, where the skin for
 * the next start is kept. The refresh buttons of the side bar page act at once, without waiting
 * for a save.
 */
#include "optionspages2.h"

#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "options/applyoptions.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/resstrings.h"
#include "platform/forms/wincolor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Shown when the stored size is 0.
constexpr int kDefaultPreviewSize = 12;

// The range also limits what the record can bring in: QSlider pulls a value from outside to the
// nearest end. A stored 90 shows as 60, and the next save writes 60 back.
QSlider* makeSlider(OptionsPage* page, const char* name)
{
    auto* slider = page->make<QSlider>(name);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, 60);
    return slider;
}

// Returns a list with nothing selected. An empty QComboBox makes its first entry current when
// entries arrive, so the index has to be reset to -1 after addItems, not before. The list is not
// editable, so its index is enough to identify the choice.
QComboBox* makeList(OptionsPage* page, const char* name, const QStringList& entries)
{
    auto* list = page->make<QComboBox>(name);
    list->setEditable(false);
    list->addItems(entries);
    list->setCurrentIndex(-1);
    return list;
}
} // namespace

// Side bar page.

SidebarPage::SidebarPage() : OptionsPage("frameSideBar")
{
    chkEnableSidebar = make<QCheckBox>("chkEnableSidebar", "8036");
    Frame1 = make<QGroupBox>("Frame1", "8037");
    txtPreview = make<QLineEdit>("txtPreview");
    txtPreview->setText(QStringLiteral("Quick Notes Preview"));
    txtPreview->setReadOnly(true);
    Label10 = make<QLabel>("Label10", "8039");
    btnFont = make<QPushButton>("btnFont", "8040");
    Label9 = make<QLabel>("Label9", "8041");
    picColor = make<QLabel>("picColor");
    // A child label paints the Window colour of its own palette only with this switch on. Without
    // it the colour that LoadSidebarPage and picColor_Click put into the palette would not show.
    picColor->setAutoFillBackground(true);
    picColor->setFrameShape(QFrame::Box);
    picColor->setMinimumSize(32, 20);
    Frame5 = make<QGroupBox>("Frame5", "8042");
    Label11 = make<QLabel>("Label11", "8043");
    slideFavorites = makeSlider(this, "slideFavorites");
    // Starts with the same string id that showMinutes uses for 0. That matters because the slider
    // also starts at 0: loading a stored 0 changes nothing, so valueChanged is not emitted and
    // slideFavorites_Change does not run. The history label relies on the same thing.
    lblFavorites = make<QLabel>("lblFavorites", "8044");
    cmdRefreshFavorites = make<QPushButton>("cmdRefreshFavorites", "8045");
    Frame9 = make<QGroupBox>("Frame9", "8046");
    Label15 = make<QLabel>("Label15", "8047");
    slideHistory = makeSlider(this, "slideHistory");
    lblHistory = make<QLabel>("lblHistory", "8044");
    cmdRefreshHistory = make<QPushButton>("cmdRefreshHistory", "8048");
    slideFavorites->setSingleStep(1);
    slideFavorites->setPageStep(5);
    slideHistory->setSingleStep(1);
    slideHistory->setPageStep(5);
    // QLabel has no clicked signal, so eventFilter watches the mouse events of the swatch and
    // calls picColor_Click itself.
    picColor->installEventFilter(this);
    // The reloads are kept in function members that are read at the moment of the click, so
    // replacing one after construction takes effect on the next click.
    RefreshFavorites = [] { return ApplyOptions::RefreshFavorites(); };
    // fMain is tested when the button is used, not when the page is built. Without a frame the
    // result is false, and the user gets the message for a reload that failed.
    RefreshHistory = [] { return fMain && fMain->RefreshHistory(); };
    connect(btnFont, &QPushButton::clicked, this, [this] { btnFont_Click(); });
    // The slider signals are connected here, before any load, so that setValue in LoadSidebarPage
    // brings the minute labels up to date as well.
    connect(slideFavorites, &QSlider::valueChanged, this, [this] { slideFavorites_Change(); });
    connect(slideHistory, &QSlider::valueChanged, this, [this] { slideHistory_Change(); });
    connect(cmdRefreshFavorites, &QPushButton::clicked, this, [this] { cmdRefreshFavorites_Click(); });
    connect(cmdRefreshHistory, &QPushButton::clicked, this, [this] { cmdRefreshHistory_Click(); });

    // A layout installed on a group box makes that box the parent of the widgets added to it. Thus
    // the controls move, hide and become disabled together with their frame.
    auto* notes = new QGridLayout(Frame1);
    notes->addWidget(txtPreview, 0, 0, 1, 4);
    notes->addWidget(Label10, 1, 0);
    notes->addWidget(btnFont, 1, 1);
    notes->addWidget(Label9, 1, 2);
    notes->addWidget(picColor, 1, 3);
    // Both refresh boxes share this arrangement: caption and value side by side, the slider across
    // both columns below, the button at the left under it. The slider comes before the value label
    // in the arguments, although it stands below it on screen.
    const auto refreshBox = [](QGroupBox* frame, QLabel* label, QSlider* slider, QLabel* value, QPushButton* now) {
        auto* grid = new QGridLayout(frame);
        grid->addWidget(label, 0, 0);
        grid->addWidget(value, 0, 1);
        grid->addWidget(slider, 1, 0, 1, 2);
        grid->addWidget(now, 2, 0, 1, 2, Qt::AlignLeft);
    };
    refreshBox(Frame5, Label11, slideFavorites, lblFavorites, cmdRefreshFavorites);
    refreshBox(Frame9, Label15, slideHistory, lblHistory, cmdRefreshHistory);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkEnableSidebar);
    layout->addWidget(Frame1);
    layout->addWidget(Frame5);
    layout->addWidget(Frame9);
    layout->addStretch();
}

// The preview box doubles as the working copy of the notes' font and colour: they are loaded into
// it, changed in it by the two pickers, and read back from it by SaveSidebarPage.
void SidebarPage::LoadSidebarPage(SidebarOptions& options)
{
    chkEnableSidebar->setChecked(options.EnableSidebar);
    QFont font = txtPreview->font();
    font.setFamily(options.QNFontName);
    // A stored 0 does not survive a save: it is shown as 12, and SaveSidebarPage then reads 12
    // from the preview and stores that.
    font.setPointSize(options.QNFontSize == 0 ? kDefaultPreviewSize : options.QNFontSize);
    font.setBold(options.QNBold);
    font.setItalic(options.QNItalic);
    font.setUnderline(options.QNUnderline);
    txtPreview->setFont(font);
    // The record keeps the colour as a signed number; the cast hands its bits on as the unsigned
    // value the conversion takes. SaveSidebarPage makes the opposite cast.
    const QColor colour = WinColor::FromColorRef(uint32_t(options.QNColor));
    QPalette text = txtPreview->palette();
    text.setColor(QPalette::Text, colour);
    txtPreview->setPalette(text);
    // The swatch only displays the colour. It has to be set along with the preview text, since
    // nothing else keeps the two in step.
    QPalette swatch = picColor->palette();
    swatch.setColor(QPalette::Window, colour);
    picColor->setPalette(swatch);
    slideFavorites->setValue(options.FavRefresh);
    slideHistory->setValue(options.HistRefresh);
}

bool SidebarPage::SaveSidebarPage(SidebarOptions& options)
{
    options.EnableSidebar = chkEnableSidebar->isChecked();
    const QFont font = txtPreview->font();
    options.QNFontName = font.family();
    // Halves go to the even size (10.5 gives 10, 11.5 gives 12).
    options.QNFontSize = int16_t(std::nearbyint(font.pointSizeF()));
    options.QNBold = font.bold();
    options.QNItalic = font.italic();
    options.QNUnderline = font.underline();
    // Read from the preview text, not from the swatch, so a change that reached only the swatch
    // would not be saved.
    options.QNColor = int32_t(WinColor::ToColorRef(txtPreview->palette().color(QPalette::Text)));
    // The cast to 16 bits loses nothing, because makeSlider holds the value between 0 and 60.
    options.FavRefresh = int16_t(slideFavorites->value());
    options.HistRefresh = int16_t(slideHistory->value());
    return true;
}

bool SidebarPage::eventFilter(QObject* watched, QEvent* event)
{
    // The swatch is a picture box: a click on it is its action.
    if (watched == picColor && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is relative to the swatch. A press that is dragged off and released outside
        // therefore does nothing, like on a button. A handled release returns true and goes no
        // further; other events take the base class's path.
        if (mouse->button() == Qt::LeftButton && picColor->rect().contains(mouse->position().toPoint())) {
            picColor_Click();
            return true;
        }
    }
    return OptionsPage::eventFilter(watched, event);
}

void SidebarPage::btnFont_Click()
{
    // Scalable fonts only, preset from the preview; only the five values the
    // notes keep come back.
    QFont preset = txtPreview->font();
    const auto chosen = Dialogs::GetFont(preset, QString(), true);
    if (!chosen)
        return;
    // The attributes are copied one by one onto the preview's own font instead of taking the
    // chosen font whole. Attributes that the record has no field for, such as strikeout, thus stay
    // as they were in the preview.
    preset.setFamily(chosen->family());
    // pointSizeF() is -1 for a font whose size was given in pixels. In that case the preview keeps
    // its former size.
    if (chosen->pointSizeF() > 0)
        preset.setPointSizeF(chosen->pointSizeF());
    preset.setBold(chosen->bold());
    preset.setItalic(chosen->italic());
    preset.setUnderline(chosen->underline());
    txtPreview->setFont(preset);
}

void SidebarPage::picColor_Click()
{
    // The dialog opens on the current text colour. An empty result or an invalid colour leaves
    // both palettes untouched.
    const auto chosen = Dialogs::GetColor(txtPreview->palette().color(QPalette::Text));
    if (!chosen || !chosen->isValid())
        return;
    QPalette swatch = picColor->palette();
    swatch.setColor(QPalette::Window, *chosen);
    picColor->setPalette(swatch);
    QPalette text = txtPreview->palette();
    text.setColor(QPalette::Text, *chosen);
    txtPreview->setPalette(text);
}

namespace {
// "Stopped" at 0, else the number of minutes (no singular form).
void showMinutes(QLabel* label, int minutes)
{
    label->setText(minutes == 0 ? LoadResString(8044).value_or(QStringLiteral("Stopped"))
                                : QString::number(minutes) + QStringLiteral(" minutes"));
}

// One refresh button: the reload with the button busy, then whether it ran.
void refreshNow(OptionsPage* page, QPushButton* button, const std::function<bool()>& refresh, int doneId,
                int failedId)
{
    // The message box waits until RunBusy has returned, since the result of the reload decides
    // which of the two strings is shown.
    const bool ran = page->RunBusy(button, refresh);
    MsgBox(LoadResString(ran ? doneId : failedId).value_or(QString()), MsgBoxStyle::OKOnly,
           QApplication::applicationName());
}
} // namespace

void SidebarPage::slideFavorites_Change() { showMinutes(lblFavorites, slideFavorites->value()); }

void SidebarPage::slideHistory_Change() { showMinutes(lblHistory, slideHistory->value()); }

void SidebarPage::cmdRefreshFavorites_Click()
{
    refreshNow(this, cmdRefreshFavorites, RefreshFavorites, 15012, 15013);
}

void SidebarPage::cmdRefreshHistory_Click() { refreshNow(this, cmdRefreshHistory, RefreshHistory, 15014, 15015); }

// Skins page.

SkinsPage::SkinsPage() : OptionsPage("frameSkins")
{
    Frame12 = make<QGroupBox>("Frame12", "8055");
    Label16 = make<QLabel>("Label16", "8057");
    // Stays empty here; LoadSkinsPage adds the names, as they come from the record.
    lstSkin = makeList(this, "lstSkin", {});
    Label17 = make<QLabel>("Label17", "8056");
    Label17->setWordWrap(true);
    Frame11 = make<QGroupBox>("Frame11", "8058");
    Label18 = make<QLabel>("Label18", "8059");
    txtToolbarImageLarge = make<QLineEdit>("txtToolbarImageLarge");
    btnNavigateLarge = make<QPushButton>("btnNavigateLarge", "8061");
    Label2 = make<QLabel>("Label2", "8060");
    txtToolbarImageSmall = make<QLineEdit>("txtToolbarImageSmall");
    btnNavigateSmall = make<QPushButton>("btnNavigateSmall", "8061");

    connect(btnNavigateLarge, &QPushButton::clicked, this, [this] { btnNavigateLarge_Click(); });
    connect(btnNavigateSmall, &QPushButton::clicked, this, [this] { btnNavigateSmall_Click(); });

    auto* skin = new QGridLayout(Frame12);
    skin->addWidget(Label16, 0, 0);
    skin->addWidget(lstSkin, 0, 1);
    skin->addWidget(Label17, 1, 0, 1, 2);
    auto* images = new QGridLayout(Frame11);
    images->addWidget(Label18, 0, 0);
    images->addWidget(txtToolbarImageLarge, 0, 1);
    images->addWidget(btnNavigateLarge, 0, 2);
    images->addWidget(Label2, 1, 0);
    images->addWidget(txtToolbarImageSmall, 1, 1);
    images->addWidget(btnNavigateSmall, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame12);
    layout->addWidget(Frame11);
    layout->addStretch();
}

void SkinsPage::LoadSkinsPage(SkinOptions& options)
{
    // The names count from 1, so the highest usable index is the size less one. With a SkinCount
    // of 5 but only four elements in SkinNames, count becomes 3 and the loop reads elements 1 to
    // 3.
    const int count = std::clamp<int>(options.SkinCount, 0, int(options.SkinNames.size()) - 1);
    // The skin already chosen for the next start (the running one until a
    // choice is made), so that an OK for another page keeps that choice.
    const QString chosen = fMain ? fMain->g_sNextSkin : options.ActiveSkin;
    // Holds a position in the list, which counts from 0 while the names count from 1: a match at
    // element 2 selects entry 1. It stays -1 if no name matches.
    int selected = -1;
    for (int i = 1; i <= count; ++i) {
        lstSkin->addItem(options.SkinNames[i]);
        // The last of equal names wins.
        if (options.SkinNames[i] == chosen)
            selected = i - 1;
    }
    // Needed even without a match, because adding the first name to the empty list has already
    // made that name current.
    lstSkin->setCurrentIndex(selected);
    txtToolbarImageLarge->setText(options.ToolbarLargeBitmap);
    txtToolbarImageSmall->setText(options.ToolbarSmallBitmap);
}

// The chosen skin goes to the frame, not into the record: ActiveSkin is left alone, and without a
// frame the choice is not stored anywhere. With no entry selected, the frame's name becomes empty.
bool SkinsPage::SaveSkinsPage(SkinOptions& options)
{
    // The running frame keeps its skin; the chosen one is used from the next start.
    if (fMain)
        fMain->g_sNextSkin = lstSkin->currentIndex() >= 0 ? lstSkin->currentText() : QString();
    options.ToolbarLargeBitmap = txtToolbarImageLarge->text();
    options.ToolbarSmallBitmap = txtToolbarImageSmall->text();
    return true;
}

namespace {
// Puts only the path into the box. The file is not opened or checked here, and the record changes
// only when SaveSkinsPage runs.
void pickBitmap(QLineEdit* box)
{
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Select Image File...");
    request.filter = QStringLiteral("Bitmap Files (*.bmp)");
    if (const auto file = Dialogs::GetFile(request))
        box->setText(*file);
}
} // namespace

void SkinsPage::btnNavigateLarge_Click() { pickBitmap(txtToolbarImageLarge); }

void SkinsPage::btnNavigateSmall_Click() { pickBitmap(txtToolbarImageSmall); }

// Control page.

ControlPage::ControlPage() : OptionsPage("frameControl")
{
    const QStringList clicks = {QStringLiteral("open in active tab"), QStringLiteral("open in new tab")};
    const QStringList tabs = {QStringLiteral("Activate Tab"),      QStringLiteral("Close Tab"),
                              QStringLiteral("Toggle Shrink Tab"), QStringLiteral("Show Tab Menu"),
                              QStringLiteral("Refresh Tab"),       QStringLiteral("Duplicate Tab")};
    // The group boxes and captions need no members, since loading and saving work on the lists
    // alone.
    auto* toolbars = make<QGroupBox>("Frame13", "8070");
    auto* sidebar = make<QGroupBox>("Frame15", "8073");
    auto* tabsFrame = make<QGroupBox>("Frame17", "8076");
    struct Row {
        QGroupBox* frame;
        const char* label;
        const char* id;
        const char* name;
        QComboBox** list;
        const QStringList* entries;
    };
    // One row for each list. The fifth field is the address of the page's member, through which
    // the loop below stores the new list; a list left out of this table would stay null, and
    // loading would then fail on it. The order of the rows within a frame is their order on
    // screen.
    const Row rows[] = {
        {toolbars, "Label19", "8071", "lstNavigate", &lstNavigate, &clicks},
        {toolbars, "Label20", "8072", "lstSites", &lstSites, &clicks},
        {sidebar, "Label21", "8074", "lstFavorites", &lstFavorites, &clicks},
        {sidebar, "Label27", "8075", "lstHistory", &lstHistory, &clicks},
        {tabsFrame, "Label23", "8077", "lstTabLeft", &lstTabLeft, &tabs},
        {tabsFrame, "Label24", "8078", "lstTabShftLeft", &lstTabShftLeft, &tabs},
        {tabsFrame, "Label25", "8079", "lstTabRight", &lstTabRight, &tabs},
        {tabsFrame, "Label26", "8080", "lstTabShftRight", &lstTabShftRight, &tabs},
        {tabsFrame, "Label22", "8081", "lstTabDbl", &lstTabDbl, &tabs},
    };
    // Each frame must have its grid before the next loop runs, which fetches it with layout().
    // This is also why the static_cast there is valid.
    for (QGroupBox* frame : {toolbars, sidebar, tabsFrame})
        new QGridLayout(frame);
    for (const Row& row : rows) {
        auto* grid = static_cast<QGridLayout*>(row.frame->layout());
        // Taken anew for each row, as the count grows with every pair added; each caption and its
        // list so land below the previous ones.
        const int r = grid->rowCount();
        grid->addWidget(make<QLabel>(row.label, row.id), r, 0);
        *row.list = makeList(this, row.name, *row.entries);
        grid->addWidget(*row.list, r, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbars);
    layout->addWidget(sidebar);
    layout->addWidget(tabsFrame);
    layout->addStretch();
}

namespace {
// Selects nothing for a code outside the list. With the six tab actions, 0 to 5 can be shown,
// while 6 or -1 gives an empty selection.
void showCode(QComboBox* list, int code) { list->setCurrentIndex(code >= 0 && code < list->count() ? code : -1); }
// A code the list cannot show stays as stored unless the user picks an entry.
void keepCode(const QComboBox* list, int32_t& code)
{
    // Works together with showCode: a stored 9 leaves the index at -1, so this test fails and 9
    // remains in the record. Once the user picks the third entry, the index is 2 and replaces it.
    if (list->currentIndex() >= 0)
        code = list->currentIndex();
}
} // namespace

void ControlPage::LoadControlPage(ControlOptions& options)
{
    // The flags map onto the order of the entries in the constructor's clicks list, so reordering
    // those strings would reverse the meaning here and in SaveControlPage.
    lstNavigate->setCurrentIndex(options.ControlNavNew ? 1 : 0);
    lstSites->setCurrentIndex(options.ControlSitesNew ? 1 : 0);
    lstFavorites->setCurrentIndex(options.ControlFavNew ? 1 : 0);
    lstHistory->setCurrentIndex(options.ControlHistNew ? 1 : 0);
    // The entry's position is itself the stored code. New actions therefore belong at the end of
    // the constructor's tabs list; inserting one earlier would change what existing records mean.
    showCode(lstTabLeft, options.ControlLeft);
    showCode(lstTabShftLeft, options.ControlShiftLeft);
    showCode(lstTabRight, options.ControlRight);
    showCode(lstTabShftRight, options.ControlShiftRight);
    showCode(lstTabDbl, options.ControlDouble);
}

bool ControlPage::SaveControlPage(ControlOptions& options)
{
    options.ControlNavNew = lstNavigate->currentIndex() == 1;
    options.ControlSitesNew = lstSites->currentIndex() == 1;
    options.ControlFavNew = lstFavorites->currentIndex() == 1;
    options.ControlHistNew = lstHistory->currentIndex() == 1;
    keepCode(lstTabLeft, options.ControlLeft);
    keepCode(lstTabShftLeft, options.ControlShiftLeft);
    keepCode(lstTabRight, options.ControlRight);
    keepCode(lstTabShftRight, options.ControlShiftRight);
    keepCode(lstTabDbl, options.ControlDouble);
    return true;
}

// Content page.

ContentPage::ContentPage() : OptionsPage("frameContent")
{
    chkImages = make<QCheckBox>("chkImages", "8064");
    chkSounds = make<QCheckBox>("chkSounds", "8065");
    chkVideo = make<QCheckBox>("chkVideo", "8066");
    chkScript = make<QCheckBox>("chkScript", "8067");
    chkFlash = make<QCheckBox>("chkFlash", "8068");
    chkJava = make<QCheckBox>("chkJava", "8097");
    chkDownloadActiveX = make<QCheckBox>("chkDownloadActiveX", "8098");
    chkRunActiveX = make<QCheckBox>("chkRunActiveX", "8099");
    auto* layout = new QVBoxLayout(this);
    // The order of this list is the order of the boxes on the page, independent of the order in
    // which they were created.
    for (QCheckBox* box : {chkImages, chkSounds, chkVideo, chkScript, chkFlash, chkJava, chkDownloadActiveX, chkRunActiveX})
        layout->addWidget(box);
    layout->addStretch();
}

// Each box stands for one flag, and the pairs must match those in SaveContentPage; a pair crossed
// in only one of the two would swap settings on each load and save.
void ContentPage::LoadContentPage(ContentOptions& options)
{
    chkImages->setChecked(options.EnableImages);
    chkSounds->setChecked(options.EnableSound);
    chkVideo->setChecked(options.EnableVideo);
    chkScript->setChecked(options.EnableScripts);
    chkFlash->setChecked(options.EnableFlash);
    chkJava->setChecked(options.EnableJava);
    chkDownloadActiveX->setChecked(options.EnableActiveXDL);
    chkRunActiveX->setChecked(options.EnableActiveXRUN);
}

bool ContentPage::SaveContentPage(ContentOptions& options)
{
    options.EnableImages = chkImages->isChecked();
    options.EnableSound = chkSounds->isChecked();
    options.EnableVideo = chkVideo->isChecked();
    options.EnableScripts = chkScript->isChecked();
    options.EnableFlash = chkFlash->isChecked();
    options.EnableJava = chkJava->isChecked();
    options.EnableActiveXDL = chkDownloadActiveX->isChecked();
    options.EnableActiveXRUN = chkRunActiveX->isChecked();
    return true;
}
