/*
 * Builds the Custom Links and Popup Killer pages and moves their lists and switches between
 * widgets and option records. Both pages edit the list widgets directly, and the records change
 * only when a Save method copies the rows back. Rows in the widgets count from 0 while the record
 * arrays count from 1, so loading and saving shift by one. Button states follow the selection, the
 * text or the check boxes through signals, and several click handlers check their condition again
 * before acting. Unlike the links page, the popup page can refuse to save.
 */
#include "optionspages3.h"

#include "core/optionrecords.h"
#include "options/frmlink.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/resstrings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Column 0 carries only the icon, so the texts start at 1. The header labels in the constructor
// follow the same order.
constexpr int kNameColumn = 1;
constexpr int kUrlColumn = 2;

// A string that cannot be loaded becomes an empty text, so callers need no check of their own.
QString text(int id) { return LoadResString(id).value_or(QString()); }
} // namespace

// Custom Links page.

CustomLinksPage::CustomLinksPage(const QIcon& linkImage) : OptionsPage("frameCustomLinks"), m_image(linkImage)
{
    Label13 = make<QLabel>("Label13", "8050");
    Label13->setWordWrap(true);
    lstCustomLinks = make<QTreeWidget>("lstCustomLinks");
    lstCustomLinks->setRootIsDecorated(false);
    lstCustomLinks->setColumnCount(3);
    lstCustomLinks->setHeaderLabels({QString(), QStringLiteral("Site"), QStringLiteral("Link")});
    lstCustomLinks->setSelectionMode(QAbstractItemView::SingleSelection);
    lstCustomLinks->header()->resizeSection(0, 24);
    btnAddLink = make<QPushButton>("btnAddLink", "8051");
    btnEditLink = make<QPushButton>("btnEditLink", "8052");
    btnDeleteLink = make<QPushButton>("btnDeleteLink", "8053");
    btnUp = make<QPushButton>("btnUp");
    btnUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    btnDown = make<QPushButton>("btnDown");
    btnDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    // No row is selected yet, and no selection signal arrives until one is, so the starting state
    // has to be set by hand.
    disableRowButtons();
    connect(btnAddLink, &QPushButton::clicked, this, [this] { btnAddLink_Click(); });
    connect(btnEditLink, &QPushButton::clicked, this, [this] { btnEditLink_Click(); });
    connect(btnDeleteLink, &QPushButton::clicked, this, [this] { btnDeleteLink_Click(); });
    connect(btnUp, &QPushButton::clicked, this, [this] { btnUp_Click(); });
    connect(btnDown, &QPushButton::clicked, this, [this] { btnDown_Click(); });
    connect(lstCustomLinks, &QTreeWidget::itemClicked, this, [this] { lstCustomLinks_Click(); });
    // Both signals lead to the same handler: the selection signal also covers moves with the
    // keyboard, the click signal a click on a row that is already selected.
    connect(lstCustomLinks, &QTreeWidget::itemSelectionChanged, this, [this] { lstCustomLinks_Click(); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnAddLink, btnEditLink, btnDeleteLink, btnUp, btnDown})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label13);
    layout->addWidget(lstCustomLinks, 1);
    layout->addLayout(buttons);
}

void CustomLinksPage::addRow(const QString& name, const QString& url)
{
    // Constructing the item with the tree as its parent appends it as the last top-level row and
    // makes the tree its owner.
    auto* row = new QTreeWidgetItem(lstCustomLinks);
    row->setIcon(0, m_image);
    row->setText(kNameColumn, name);
    row->setText(kUrlColumn, url);
}

// Gives the row counted from 0, or -1 without a selection. Callers have to handle -1 before using
// the result as a position.
int CustomLinksPage::selectedRow() const
{
    const auto selected = lstCustomLinks->selectedItems();
    return selected.isEmpty() ? -1 : lstCustomLinks->indexOfTopLevelItem(selected.first());
}

void CustomLinksPage::disableRowButtons()
{
    for (QPushButton* b : {btnEditLink, btnDeleteLink, btnUp, btnDown})
        b->setEnabled(false);
}

void CustomLinksPage::LoadCustomLinksPage(CustomLinkList& links)
{
    // A count above kMaxLinks is cut to that limit. Element 0 of the arrays is not read; record
    // element 1 becomes row 0.
    const int count = std::min<int>(links.CustomLinksCount, kMaxLinks);
    for (int i = 1; i <= count; ++i)
        addRow(links.CustomLinksName[i], links.CustomLinksURL[i]);
}

bool CustomLinksPage::SaveCustomLinksPage(CustomLinkList& links)
{
    // Only elements 1 to count are written. After a save with fewer links, the elements beyond
    // keep their old texts, and CustomLinksCount tells where the valid ones end.
    const int count = std::min(lstCustomLinks->topLevelItemCount(), kMaxLinks);
    links.CustomLinksCount = int16_t(count);
    for (int i = 1; i <= count; ++i) {
        links.CustomLinksName[i] = lstCustomLinks->topLevelItem(i - 1)->text(kNameColumn);
        links.CustomLinksURL[i] = lstCustomLinks->topLevelItem(i - 1)->text(kUrlColumn);
    }
    return true;
}

void CustomLinksPage::lstCustomLinks_Click()
{
    const int p = selectedRow();
    if (p < 0) {
        disableRowButtons();
        return;
    }
    btnEditLink->setEnabled(true);
    btnDeleteLink->setEnabled(true);
    // The first row cannot go up nor the last one down. With three rows, row 0 enables only Down,
    // row 1 both, and row 2 only Up, since 2 is not below 3 - 1.
    btnUp->setEnabled(p > 0);
    btnDown->setEnabled(p < lstCustomLinks->topLevelItemCount() - 1);
}

void CustomLinksPage::btnAddLink_Click()
{
    if (lstCustomLinks->topLevelItemCount() >= kMaxLinks) {
        MsgBox(text(15006), MsgBoxStyle::OKOnly, text(100));
        return;
    }
    // The QPointer turns null if the dialog is destroyed while ShowModal runs. Each later use
    // therefore tests it first.
    QPointer<frmLink> dialog = new frmLink;
    dialog->SetCaption(text(7002));
    dialog->ShowModal();
    if (dialog && dialog->bOK)
        addRow(dialog->txtName->text(), dialog->txtURL->text());
    if (dialog)
        dialog->Unload();
}

void CustomLinksPage::btnEditLink_Click()
{
    // Without a selection the row number is -1, for which topLevelItem returns null, so a single
    // test covers the case.
    QTreeWidgetItem* row = lstCustomLinks->topLevelItem(selectedRow());
    if (!row) {
        disableRowButtons();
        return;
    }
    QPointer<frmLink> dialog = new frmLink;
    dialog->SetCaption(text(7003));
    dialog->Load();
    dialog->txtName->setText(row->text(kNameColumn));
    dialog->txtURL->setText(row->text(kUrlColumn));
    dialog->ShowModal();
    // The row may have gone meanwhile only if the dialog was not modal (tests).
    if (dialog && dialog->bOK && lstCustomLinks->indexOfTopLevelItem(row) >= 0) {
        row->setText(kNameColumn, dialog->txtName->text());
        row->setText(kUrlColumn, dialog->txtURL->text());
    }
    if (dialog)
        dialog->Unload();
}

void CustomLinksPage::btnDeleteLink_Click()
{
    const int p = selectedRow();
    if (p < 0) {
        disableRowButtons();
        return;
    }
    if (MsgBox(text(15007), MsgBoxStyle::YesNo | MsgBoxStyle::Question, text(15008)) != MsgBoxResult::Yes)
        return;
    // takeTopLevelItem only detaches the row and hands it to the caller, who has to delete it.
    delete lstCustomLinks->takeTopLevelItem(p);
    // Qt would move the selection to a neighbour; the buttons wait for a click.
    lstCustomLinks->clearSelection();
    lstCustomLinks->setCurrentItem(nullptr);
    disableRowButtons();
}

// Exchanges the texts and leaves the items in place; the icon can stay, as addRow gives every row
// the same one. The selection moves to row b, so the moved link stays selected and can be moved
// on. Both positions must exist, as the items are used unchecked.
void CustomLinksPage::swapRows(int a, int b)
{
    QTreeWidgetItem* first = lstCustomLinks->topLevelItem(a);
    QTreeWidgetItem* second = lstCustomLinks->topLevelItem(b);
    for (int column : {kNameColumn, kUrlColumn}) {
        const QString kept = first->text(column);
        first->setText(column, second->text(column));
        second->setText(column, kept);
    }
    lstCustomLinks->setCurrentItem(second);
    second->setSelected(true);
    // Up and Down depend on the new position: a link moved from row 1 to row 0 must lose its Up
    // button.
    lstCustomLinks_Click();
}

void CustomLinksPage::btnUp_Click()
{
    const int p = selectedRow();
    // Covers both the missing selection, -1, and the top row, 0.
    if (p <= 0) {
        btnUp->setEnabled(false);
        return;
    }
    swapRows(p, p - 1);
}

void CustomLinksPage::btnDown_Click()
{
    const int p = selectedRow();
    if (p < 0 || p >= lstCustomLinks->topLevelItemCount() - 1) {
        btnDown->setEnabled(false);
        return;
    }
    swapRows(p, p + 1);
}

// Popup Killer page.

PopupPage::PopupPage() : OptionsPage("framePopup")
{
    chkEnablePopupKiller = make<QCheckBox>("chkEnablePopupKiller", "8087");
    chkDisablePopup = make<QCheckBox>("chkDisablePopup", "8088");
    chkPlaySound = make<QCheckBox>("chkPlaySound", "8089");
    Label30 = make<QLabel>("Label30", "8090");
    txtPopupSndFile = make<QLineEdit>("txtPopupSndFile");
    btnBrowsePopup = make<QPushButton>("btnBrowsePopup", "8091");
    Frame19 = make<QGroupBox>("Frame19", "8092");
    Label28 = make<QLabel>("Label28", "8093");
    txtBlackList = make<QLineEdit>("txtBlackList");
    btnAdd = make<QPushButton>("btnAdd", "8094");
    Label29 = make<QLabel>("Label29", "8096");
    lstBlackList = make<QListWidget>("lstBlackList");
    btnRemove = make<QPushButton>("btnRemove", "8095");
    // The check boxes start unchecked, and toggled is emitted only on a change. Loading a record
    // with these switches off thus runs no handler, so the disabled state must already be in
    // place.
    chkDisablePopup->setEnabled(false);
    chkPlaySound->setEnabled(false);
    setSoundFileEnabled(false);
    btnAdd->setEnabled(false);
    btnRemove->setEnabled(false);
    // Enter in the block box is the dialog's OK, as in every box of the dialog.
    btnAdd->setAutoDefault(false);
    btnRemove->setAutoDefault(false);
    btnBrowsePopup->setAutoDefault(false);

    // Unlike clicked, toggled also fires when LoadPopupPage calls setChecked, so loading a switch
    // that is on enables its controls too.
    connect(chkEnablePopupKiller, &QCheckBox::toggled, this, [this] { chkEnablePopupKiller_Click(); });
    connect(chkPlaySound, &QCheckBox::toggled, this, [this] { chkPlaySound_Click(); });
    connect(btnBrowsePopup, &QPushButton::clicked, this, [this] { btnBrowsePopup_Click(); });
    connect(txtBlackList, &QLineEdit::textChanged, this, [this] { txtBlackList_Change(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAdd_Click(); });
    connect(lstBlackList, &QListWidget::itemSelectionChanged, this, [this] { lstBlackList_Click(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemove_Click(); });

    auto* sound = new QHBoxLayout;
    sound->addWidget(Label30);
    sound->addWidget(txtPopupSndFile, 1);
    sound->addWidget(btnBrowsePopup);
    auto* blocker = new QGridLayout(Frame19);
    blocker->addWidget(Label28, 0, 0);
    blocker->addWidget(txtBlackList, 0, 1);
    blocker->addWidget(btnAdd, 0, 2);
    blocker->addWidget(Label29, 1, 0, 1, 3);
    blocker->addWidget(lstBlackList, 2, 0, 1, 2);
    blocker->addWidget(btnRemove, 2, 2, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkEnablePopupKiller);
    layout->addWidget(chkDisablePopup);
    layout->addWidget(chkPlaySound);
    layout->addLayout(sound);
    layout->addWidget(Frame19, 1);
}

void PopupPage::setSoundFileEnabled(bool enabled)
{
    SetBoxEnabled(txtPopupSndFile, enabled);
    btnBrowsePopup->setEnabled(enabled);
}

void PopupPage::LoadPopupPage(PopupOptions& options)
{
    chkEnablePopupKiller->setChecked(options.PopupKillerEnable);
    chkDisablePopup->setChecked(options.PopupCtrlEnable);
    chkPlaySound->setChecked(options.PopupPlaySound);
    txtPopupSndFile->setText(options.PopupSoundFile);
    // Bounded by the stored count and by the real length of the list, so a count that is too high
    // reads nothing beyond the end. Element 0 is skipped.
    for (int i = 1; i <= options.BlacklistCount && i < options.Blacklist.size(); ++i)
        lstBlackList->addItem(options.Blacklist.at(i));
}

bool PopupPage::SavePopupPage(PopupOptions& options)
{
    options.PopupKillerEnable = chkEnablePopupKiller->isChecked();
    options.PopupCtrlEnable = chkDisablePopup->isChecked();
    options.PopupPlaySound = chkPlaySound->isChecked();
    // Depends on the sound switch alone, even with the popup killer off. The refusal comes before
    // the sound file and the block list are stored, so these keep their former values in the
    // record.
    if (options.PopupPlaySound && txtPopupSndFile->text().isEmpty()) {
        // A disabled box cannot take the focus: the switch that enables it does.
        Refuse(15016, txtPopupSndFile, chkEnablePopupKiller);
        return false;
    }
    options.PopupSoundFile = txtPopupSndFile->text();
    options.BlacklistCount = int16_t(lstBlackList->count());
    // The empty first element keeps the entries counting from 1, as LoadPopupPage expects. Two
    // entries give a BlacklistCount of 2 and a list of three elements.
    options.Blacklist = QStringList{QString()};
    for (int i = 0; i < lstBlackList->count(); ++i)
        options.Blacklist.append(lstBlackList->item(i)->text());
    return true;
}

void PopupPage::chkEnablePopupKiller_Click()
{
    const bool on = chkEnablePopupKiller->isChecked();
    chkDisablePopup->setEnabled(on);
    chkPlaySound->setEnabled(on);
    // Must come after the setEnabled calls, as it reads the state they have just set. Switching
    // the killer off disables the dependent controls but keeps their check marks, so switching it
    // on again restores the former state.
    setSoundFileEnabled(chkPlaySound->isEnabled() && chkPlaySound->isChecked());
}

void PopupPage::chkPlaySound_Click() { setSoundFileEnabled(chkPlaySound->isChecked()); }

void PopupPage::btnBrowsePopup_Click()
{
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Select Sound File...");
    request.filter = QStringLiteral("Sound Files (*.wav)");
    if (const auto file = Dialogs::GetFile(request))
        txtPopupSndFile->setText(*file);
}

void PopupPage::txtBlackList_Change() { btnAdd->setEnabled(!txtBlackList->text().isEmpty()); }

void PopupPage::btnAdd_Click()
{
    // Adds the text as typed, without trimming it or looking for an equal entry. Empty text is
    // kept out only by txtBlackList_Change, which disables the button.
    lstBlackList->addItem(txtBlackList->text());
    txtBlackList->setFocus();
    // With the text selected, typing the next entry replaces it.
    txtBlackList->selectAll();
}

void PopupPage::lstBlackList_Click() { btnRemove->setEnabled(!lstBlackList->selectedItems().isEmpty()); }

void PopupPage::btnRemove_Click()
{
    const auto selected = lstBlackList->selectedItems();
    if (selected.isEmpty()) {
        btnRemove->setEnabled(false);
        return;
    }
    // The removed entry returns to the edit box, where it can be corrected and added again. Its
    // text must be read before the item is deleted below.
    txtBlackList->setText(selected.first()->text());
    txtBlackList->setFocus();
    txtBlackList->selectAll();
    // Deleting a QListWidgetItem also takes it out of its list. The pointer in selected is invalid
    // from here on.
    delete selected.first();
    // Drops a selection that may have passed to a neighbouring entry, so a second click on Remove
    // cannot delete that one unasked.
    lstBlackList->clearSelection();
    btnRemove->setEnabled(false);
}
