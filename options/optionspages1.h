#pragma once
// The options dialog's General, History and Sites pages.
#include "options/optionspage.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct GeneralOptions;
struct HistoryOptions;
struct SitesOptions;

class GeneralPage : public OptionsPage
{
    Q_OBJECT
public:
    GeneralPage();

    void LoadGeneralPage(GeneralOptions& options);
    // False after refusing two different passwords with tray mode on.
    bool SaveGeneralPage(GeneralOptions& options);

    QGroupBox* Frame2 = nullptr;
    QCheckBox* chkAutoSave = nullptr;
    std::array<QRadioButton*, 4> optAsk2Load{}; // 1..3; element 0 unused
    QPushButton* btnLoadNow = nullptr;
    QGroupBox* Frame3 = nullptr;
    QCheckBox* chkMinimize2Tray = nullptr;
    QLabel* lblGenPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLabel* lblGenConfirm = nullptr;
    QLineEdit* txtConfirm = nullptr;
    QGroupBox* Frame4 = nullptr;
    QCheckBox* chkDefault = nullptr;
    QPushButton* btnMakeDefault = nullptr;

    void chkAutoSave_Click();
    void optAsk2Load_Click(int index);
    void chkMinimize2Tray_Click();
    // Opens the saved documents now, or says that there are none.
    void btnLoadNow_Click();
    // Registers the program as the default browser and says whether it worked.
    void btnMakeDefault_Click();

private:
    // The boxes were loaded with the placeholder of the stored password, which
    // stands until the user edits the password box.
    bool m_placeholderShown = false;
    bool m_passwordEdited = false;
};

class HistoryPage : public OptionsPage
{
    Q_OBJECT
public:
    HistoryPage();

    void LoadHistoryPage(HistoryOptions& options);
    bool SaveHistoryPage(HistoryOptions& options);

    QGroupBox* Frame6 = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* chkAutoAddress = nullptr;
    QCheckBox* chkAutoSearch = nullptr;
    QCheckBox* chkAutoCookies = nullptr;
    QCheckBox* chkAutoHistory = nullptr;
    QCheckBox* chkAutoTemp = nullptr;
    QGroupBox* Frame7 = nullptr;
    QCheckBox* chkManAddress = nullptr;
    QCheckBox* chkManSearch = nullptr;
    QCheckBox* chkManCookies = nullptr;
    QCheckBox* chkManHistory = nullptr;
    QCheckBox* chkManTemp = nullptr;
    QPushButton* btnCleanAll = nullptr;
    QPushButton* btnCleanSel = nullptr;

    void chkManAddress_Click();
    void btnCleanAll_Click();
    void btnCleanSel_Click();
};

class SitesPage : public OptionsPage
{
    Q_OBJECT
public:
    SitesPage();

    void LoadSitesPage(SitesOptions& options);
    bool SaveSitesPage(SitesOptions& options);

    QLabel* Label8 = nullptr;
    QLineEdit* txtHome1 = nullptr;
    QLineEdit* txtHome2 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLineEdit* txtNews = nullptr;
    QLineEdit* txtMail = nullptr;
    QPushButton* btnUseCurrent = nullptr;

    // Which site box last had the focus: 0 txtHome1 … 4 txtMail.
    int LastSiteBox = 0;
    // The address Use Current puts in; by default the frame's active document's.
    std::function<QString()> CurrentAddress;

    void btnUseCurrent_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLineEdit*, 5> boxes() const { return {txtHome1, txtHome2, txtSearch, txtNews, txtMail}; }
};
