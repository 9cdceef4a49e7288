/*
 * Builds three option pages, copies option records into their controls and back, and runs the
 * actions that take effect at once, such as loading documents, registering files and cleaning.
 * Each constructor creates the controls, connects them and then lays them out; a load method fills
 * them, and the matching save method writes the record it is handed. Ticks set during loading go
 * through the same toggled handlers as a user's clicks, so dependent controls follow. Only the
 * General page can refuse a save. It also tracks whether its password boxes still show a
 * placeholder, while the Sites page remembers which address box last had the focus.
 */
#include "optionspages1.h"

#include "core/frmmain.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "core/settingskeys.h"
#include "interface/privacycleaning.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/resstrings.h"
#include "platform/storage/passwordhash.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Stands for the stored tray password, which only its hash keeps; whether it
// still does is known by whether the box was edited, never by its text.
const QString kPasswordPlaceholder = QStringLiteral("stored-password");

void setChecked(QCheckBox* box, bool checked) { box->setChecked(checked); }
} // namespace

// General page.

GeneralPage::GeneralPage() : OptionsPage("frameGeneral")
{
    Frame2 = make<QGroupBox>("Frame2", "8002");
    chkAutoSave = make<QCheckBox>("chkAutoSave", "8003");
    // Slot 0 is a filler, so that the index of a button equals its LoadAction value, 1 to 3.
    const char* loadIds[] = {nullptr, "8004", "8005", "8006"};
    for (int i = 1; i <= 3; ++i) {
        optAsk2Load[i] = make<QRadioButton>("optAsk2Load", loadIds[i]);
        optAsk2Load[i]->setProperty("Index", i);
        optAsk2Load[i]->setEnabled(false);
        // A change of choice makes two buttons emit toggled; only the one switched on is acted
        // upon.
        connect(optAsk2Load[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optAsk2Load_Click(i);
        });
    }
    btnLoadNow = make<QPushButton>("btnLoadNow", "8007");
    // Checking the button runs optAsk2Load_Click at once, which uses btnLoadNow, so btnLoadNow has
    // to exist before this line.
    optAsk2Load[1]->setChecked(true);
    btnLoadNow->setEnabled(false);
    Frame3 = make<QGroupBox>("Frame3", "8008");
    chkMinimize2Tray = make<QCheckBox>("chkMinimize2Tray", "8009");
    lblGenPassword = make<QLabel>("lblGenPassword", "8010");
    txtPassword = make<QLineEdit>("txtPassword");
    lblGenConfirm = make<QLabel>("lblGenConfirm", "8011");
    txtConfirm = make<QLineEdit>("txtConfirm");
    for (QLineEdit* box : {txtPassword, txtConfirm}) {
        box->setEchoMode(QLineEdit::Password);
        // The start state has to match the unticked tray box: loading false into an unticked box
        // emits no toggled, so no handler would disable these later.
        SetBoxEnabled(box, false);
    }
    Frame4 = make<QGroupBox>("Frame4", "8012");
    chkDefault = make<QCheckBox>("chkDefault", "8013");
    btnMakeDefault = make<QPushButton>("btnMakeDefault", "8014");

    connect(chkAutoSave, &QCheckBox::toggled, this, [this] { chkAutoSave_Click(); });
    connect(chkMinimize2Tray, &QCheckBox::toggled, this, [this] { chkMinimize2Tray_Click(); });
    // textEdited comes from typing, pasting or deleting by the user and not from setText, so
    // filling in the placeholder does not count as an edit.
    connect(txtPassword, &QLineEdit::textEdited, this, [this] { m_passwordEdited = true; });
    connect(btnLoadNow, &QPushButton::clicked, this, [this] { btnLoadNow_Click(); });
    connect(btnMakeDefault, &QPushButton::clicked, this, [this] { btnMakeDefault_Click(); });

    // Adding a control to this layout also moves it from the page into Frame2. The three radio
    // buttons therefore still share one parent, which is what makes them exclude each other.
    auto* save = new QVBoxLayout(Frame2);
    save->addWidget(chkAutoSave);
    for (int i = 1; i <= 3; ++i)
        save->addWidget(optAsk2Load[i]);
    save->addWidget(btnLoadNow, 0, Qt::AlignLeft);
    auto* tray = new QGridLayout(Frame3);
    tray->addWidget(chkMinimize2Tray, 0, 0, 1, 2);
    tray->addWidget(lblGenPassword, 1, 0);
    tray->addWidget(txtPassword, 1, 1);
    tray->addWidget(lblGenConfirm, 2, 0);
    tray->addWidget(txtConfirm, 2, 1);
    auto* browser = new QVBoxLayout(Frame4);
    browser->addWidget(chkDefault);
    browser->addWidget(btnMakeDefault, 0, Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame2);
    layout->addWidget(Frame3);
    layout->addWidget(Frame4);
    layout->addStretch();
}

void GeneralPage::LoadGeneralPage(GeneralOptions& options)
{
    setChecked(chkAutoSave, options.SaveDocumentOnExit);
    // The range check protects the array index. A stored value such as 0 or 7 leaves the present
    // choice alone, which is choice 1 on a new page.
    if (options.LoadAction >= 1 && options.LoadAction <= 3)
        optAsk2Load[options.LoadAction]->setChecked(true);
    setChecked(chkMinimize2Tray, options.MinimizeToTray);
    // The placeholder stands for a stored password also while tray mode is off:
    // empty boxes there would remove the password at the OK that turns tray
    // mode back on, and the frame would then come back from the tray unasked.
    const QString shown = PasswordHash::isSet(options.TrayPassword) ? kPasswordPlaceholder : QString();
    txtPassword->setText(shown);
    txtConfirm->setText(shown);
    // Both flags are set anew on each load; together they tell SaveGeneralPage whether the text is
    // still the placeholder.
    m_placeholderShown = !shown.isEmpty();
    m_passwordEdited = false;
    setChecked(chkDefault, options.CheckIfDefault);
}

// Returns false only when tray mode is on and the two password boxes differ. By then the first
// three fields of options are already written, while TrayPassword and CheckIfDefault still hold
// their old values.
bool GeneralPage::SaveGeneralPage(GeneralOptions& options)
{
    options.SaveDocumentOnExit = chkAutoSave->isChecked();
    options.LoadAction = optAsk2Load[1]->isChecked() ? 1 : optAsk2Load[2]->isChecked() ? 2 : 3;
    options.MinimizeToTray = chkMinimize2Tray->isChecked();
    const bool differ = txtPassword->text() != txtConfirm->text();
    if (options.MinimizeToTray && differ) {
        Refuse(3021, txtConfirm);
        return false;
    }
    // An untouched placeholder keeps the stored hash. Once the user edits the first box its text
    // counts as real: clearing both boxes removes the password, and even typing the placeholder's
    // own words would hash them as a new one.
    const bool placeholderKept = m_placeholderShown && !m_passwordEdited;
    // With tray mode off the boxes are disabled: an unconfirmed typo there could
    // not be mended, so it is not stored.
    if (!placeholderKept && !differ) {
        // Equal empty boxes mean no password. If hashing yields no value, the previous stored form
        // stays in place.
        if (txtPassword->text().isEmpty())
            options.TrayPassword.clear();
        else if (const auto stored = PasswordHash::make(txtPassword->text()))
            options.TrayPassword = *stored;
    }
    options.CheckIfDefault = chkDefault->isChecked();
    return true;
}

void GeneralPage::chkAutoSave_Click()
{
    for (int i = 1; i <= 3; ++i)
        optAsk2Load[i]->setEnabled(chkAutoSave->isChecked());
    // Worked out here as well, because ticking the box while choice 3 is already selected makes no
    // radio button emit toggled.
    btnLoadNow->setEnabled(optAsk2Load[3]->isEnabled() && optAsk2Load[3]->isChecked());
}

// The index is not needed: going from choice 3 to choice 1 finds button 3 unchecked and switches
// btnLoadNow off.
void GeneralPage::optAsk2Load_Click(int) { btnLoadNow->setEnabled(optAsk2Load[3]->isChecked()); }

void GeneralPage::chkMinimize2Tray_Click()
{
    for (QLineEdit* box : {txtPassword, txtConfirm})
        SetBoxEnabled(box, chkMinimize2Tray->isChecked());
}

void GeneralPage::btnLoadNow_Click()
{
    // A count that does not convert saves nothing to load either.
    int32_t count = 0;
    if (!SettingsKeys::DocumentCount.load(count))
        count = 0;
    // Zero and negative counts end here with a message, before the main window is asked for
    // anything.
    if (count < 1) {
        MsgBox(LoadResString(15009).value_or(QString()), MsgBoxStyle::Information, QApplication::applicationName());
        return;
    }
    // The dialog stays open over the pages it opens.
    if (fMain)
        fMain->LoadAllDocuments();
}

void GeneralPage::btnMakeDefault_Click()
{
    // The message is shown inside the work, so the button stays disabled and the wait cursor stays
    // on until it is dismissed. A missing main window counts as a failed registration and shows
    // string 15011.
    RunBusy(btnMakeDefault, [] {
        // A registration that failed is said to have failed.
        const bool registered = fMain && fMain->AssociateFiles();
        MsgBox(LoadResString(registered ? 15010 : 15011).value_or(QString()), MsgBoxStyle::Information,
               QApplication::applicationName());
        return registered;
    });
}

// History page.

HistoryPage::HistoryPage() : OptionsPage("frameHistory")
{
    Frame6 = make<QGroupBox>("Frame6", "8016");
    Label1 = make<QLabel>("Label1", "8017");
    chkAutoAddress = make<QCheckBox>("chkAutoAddress", "8018");
    chkAutoSearch = make<QCheckBox>("chkAutoSearch", "8019");
    chkAutoCookies = make<QCheckBox>("chkAutoCookies", "8020");
    chkAutoHistory = make<QCheckBox>("chkAutoHistory", "8021");
    chkAutoTemp = make<QCheckBox>("chkAutoTemp", "8022");
    Frame7 = make<QGroupBox>("Frame7", "8023");
    // The manual boxes reuse the caption ids 8018 to 8022 of the automatic ones; only their object
    // names tell them apart.
    chkManAddress = make<QCheckBox>("chkManAddress", "8018");
    chkManSearch = make<QCheckBox>("chkManSearch", "8019");
    chkManCookies = make<QCheckBox>("chkManCookies", "8020");
    chkManHistory = make<QCheckBox>("chkManHistory", "8021");
    chkManTemp = make<QCheckBox>("chkManTemp", "8022");
    btnCleanAll = make<QPushButton>("btnCleanAll", "8025");
    btnCleanSel = make<QPushButton>("btnCleanSel", "8026");
    // All manual boxes start unticked and emit nothing at that point, so the button is disabled by
    // hand.
    btnCleanSel->setEnabled(false);
    for (QCheckBox* box : {chkManAddress, chkManSearch, chkManCookies, chkManHistory, chkManTemp})
        connect(box, &QCheckBox::toggled, this, [this] { chkManAddress_Click(); });
    connect(btnCleanAll, &QPushButton::clicked, this, [this] { btnCleanAll_Click(); });
    connect(btnCleanSel, &QPushButton::clicked, this, [this] { btnCleanSel_Click(); });

    auto* automatic = new QVBoxLayout(Frame6);
    automatic->addWidget(Label1);
    for (QCheckBox* box : {chkAutoAddress, chkAutoSearch, chkAutoCookies, chkAutoHistory, chkAutoTemp})
        automatic->addWidget(box);
    auto* manual = new QVBoxLayout(Frame7);
    for (QCheckBox* box : {chkManAddress, chkManSearch, chkManCookies, chkManHistory, chkManTemp})
        manual->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCleanAll);
    buttons->addWidget(btnCleanSel);
    buttons->addStretch();
    manual->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame6);
    layout->addWidget(Frame7);
    layout->addStretch();
}

// Only the automatic boxes are backed by the options. The manual ticks are a choice for the moment
// and are neither loaded nor saved.
void HistoryPage::LoadHistoryPage(HistoryOptions& options)
{
    setChecked(chkAutoAddress, options.CleanAddress);
    setChecked(chkAutoSearch, options.CleanSearch);
    setChecked(chkAutoCookies, options.CleanCookies);
    setChecked(chkAutoHistory, options.CleanHistory);
    setChecked(chkAutoTemp, options.CleanTemp);
}

bool HistoryPage::SaveHistoryPage(HistoryOptions& options)
{
    options.CleanAddress = chkAutoAddress->isChecked();
    options.CleanSearch = chkAutoSearch->isChecked();
    options.CleanCookies = chkAutoCookies->isChecked();
    options.CleanHistory = chkAutoHistory->isChecked();
    options.CleanTemp = chkAutoTemp->isChecked();
    return true;
}

// Shared by all five manual boxes, and called again when a cleaning reports back. It looks at
// every box, since one being unticked says nothing about the others.
void HistoryPage::chkManAddress_Click()
{
    bool any = false;
    for (QCheckBox* box : {chkManAddress, chkManSearch, chkManCookies, chkManHistory, chkManTemp})
        any = any || box->isChecked();
    btnCleanSel->setEnabled(any);
}

namespace {
void cleanWith(HistoryPage* page, const PrivacyCleaning::Choice& choice)
{
    // Leaves before the buttons are disabled; without a cleaning there would be no callback to
    // enable them again.
    if (!fMain)
        return;
    page->btnCleanAll->setEnabled(false);
    page->btnCleanSel->setEnabled(false);
    // Enabling sits in the callback, not after the call, so the buttons wait for the cleaning to
    // report. btnCleanAll simply comes back, while btnCleanSel depends on the ticks as they are by
    // then.
    PrivacyCleaning::CleanManually(*fMain, choice, [page] {
        page->btnCleanAll->setEnabled(true);
        page->chkManAddress_Click();
    });
}
} // namespace

void HistoryPage::btnCleanAll_Click() { cleanWith(this, PrivacyCleaning::All()); }

void HistoryPage::btnCleanSel_Click()
{
    // Five bools in a row are told apart by position alone, so a swapped pair would still compile
    // and clean the wrong data.
    cleanWith(this, PrivacyCleaning::Selected(chkManAddress->isChecked(), chkManSearch->isChecked(),
                                              chkManCookies->isChecked(), chkManHistory->isChecked(),
                                              chkManTemp->isChecked()));
}

// Sites page.

SitesPage::SitesPage() : OptionsPage("frameSites")
{
    Label8 = make<QLabel>("Label8", "8028");
    Label8->setWordWrap(true);
    auto* grid = new QGridLayout;
    const char* names[] = {"txtHome1", "txtHome2", "txtSearch", "txtNews", "txtMail"};
    const char* labels[] = {"Label3", "Label4", "Label5", "Label6", "Label7"};
    const char* ids[] = {"8029", "8030", "8031", "8032", "8033"};
    // Holds the addresses of the member pointers so that the loop can fill them. The arrays run in
    // parallel: i = 2 puts Label5 with id 8031 beside txtSearch in row 2.
    QLineEdit** boxSlots[] = {&txtHome1, &txtHome2, &txtSearch, &txtNews, &txtMail};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(make<QLabel>(labels[i], ids[i]), i, 0);
        *boxSlots[i] = make<QLineEdit>(names[i]);
        (*boxSlots[i])->installEventFilter(this);
        grid->addWidget(*boxSlots[i], i, 1);
    }
    btnUseCurrent = make<QPushButton>("btnUseCurrent", "8034");
    connect(btnUseCurrent, &QPushButton::clicked, this, [this] { btnUseCurrent_Click(); });
    grid->addWidget(btnUseCurrent, 5, 1, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label8);
    layout->addLayout(grid);
    layout->addStretch();
}

// Remembers the address box that last received the focus, since clicking btnUseCurrent can move
// the focus away before its handler runs. The event is only observed and goes on to the base
// class.
bool SitesPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const auto all = boxes();
        for (int i = 0; i < int(all.size()); ++i)
            if (watched == all[i])
                LastSiteBox = i;
    }
    return OptionsPage::eventFilter(watched, event);
}

void SitesPage::LoadSitesPage(SitesOptions& options)
{
    txtHome1->setText(options.SitesHome1);
    txtHome2->setText(options.SitesHome2);
    txtSearch->setText(options.SitesSearch);
    txtNews->setText(options.SitesNews);
    txtMail->setText(options.SitesMail);
}

// Takes the texts exactly as typed, empty ones included, and never refuses.
bool SitesPage::SaveSitesPage(SitesOptions& options)
{
    options.SitesHome1 = txtHome1->text();
    options.SitesHome2 = txtHome2->text();
    options.SitesSearch = txtSearch->text();
    options.SitesNews = txtNews->text();
    options.SitesMail = txtMail->text();
    return true;
}

void SitesPage::btnUseCurrent_Click()
{
    // Does nothing while no CurrentAddress function is set. Otherwise only the box changes; the
    // options follow when SaveSitesPage runs.
    if (CurrentAddress)
        boxes()[LastSiteBox]->setText(CurrentAddress());
}
