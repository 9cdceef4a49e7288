#pragma once
// The options dialog's Custom Links and Popup Killer pages.
#include "options/optionspage.h"

#include <QIcon>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class frmLink;
struct CustomLinkList;
struct PopupOptions;

class CustomLinksPage : public OptionsPage
{
    Q_OBJECT
public:
    // At most this many links.
    static constexpr int kMaxLinks = 10;

    explicit CustomLinksPage(const QIcon& linkImage);

    void LoadCustomLinksPage(CustomLinkList& links);
    bool SaveCustomLinksPage(CustomLinkList& links);

    QLabel* Label13 = nullptr;
    // Report style: an icon column, "Site" (the name) and "Link" (the address).
    QTreeWidget* lstCustomLinks = nullptr;
    QPushButton* btnAddLink = nullptr;
    QPushButton* btnEditLink = nullptr;
    QPushButton* btnDeleteLink = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;

    void btnAddLink_Click();
    void btnEditLink_Click();
    void btnDeleteLink_Click();
    void btnUp_Click();
    void btnDown_Click();
    // The enabling rule of the four row buttons.
    void lstCustomLinks_Click();

private:
    void addRow(const QString& name, const QString& url);
    // The selected row's position (0-based), -1 when none.
    int selectedRow() const;
    void disableRowButtons();
    void swapRows(int a, int b);
    QIcon m_image;
};

class PopupPage : public OptionsPage
{
    Q_OBJECT
public:
    PopupPage();

    void LoadPopupPage(PopupOptions& options);
    // False after refusing an empty sound file while playing a sound is ticked.
    bool SavePopupPage(PopupOptions& options);

    QCheckBox* chkEnablePopupKiller = nullptr;
    QCheckBox* chkDisablePopup = nullptr;
    QCheckBox* chkPlaySound = nullptr;
    QLabel* Label30 = nullptr;
    QLineEdit* txtPopupSndFile = nullptr;
    QPushButton* btnBrowsePopup = nullptr;
    QGroupBox* Frame19 = nullptr;
    QLabel* Label28 = nullptr;
    QLineEdit* txtBlackList = nullptr;
    QPushButton* btnAdd = nullptr;
    QLabel* Label29 = nullptr;
    QListWidget* lstBlackList = nullptr;
    QPushButton* btnRemove = nullptr;

    void chkEnablePopupKiller_Click();
    void chkPlaySound_Click();
    void btnBrowsePopup_Click();
    void txtBlackList_Change();
    void btnAdd_Click();
    void lstBlackList_Click();
    void btnRemove_Click();

private:
    void setSoundFileEnabled(bool enabled);
};
