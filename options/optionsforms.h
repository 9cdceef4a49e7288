#pragma once
// The options dialog's Forms page: the automatic form-filling switch and the
// form-fill profile in four tabs (Person, Address, Credit Card, User Defined),
// read from and written to "form.bin" through the dialog's field store.
//
// The card data can sit behind the form-data password: while it is protected
// and the password was not given in this run, the Credit Card tab opens only
// through the password dialog, the card controls stay empty, and a save
// carries the stored card block through unchanged. Ticking or unticking
// Protect stores the protection and the password's stored form at once and
// re-keys "form.bin" at once, so the file always matches the stored password,
// whatever happens to the dialog afterwards.
#include "options/optionspage.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;
class WBCustomizer;

namespace FormProfile {
struct Profile;
}

class FormPage : public OptionsPage
{
    Q_OBJECT
public:
    FormPage();

    // The dialog's field store, set when the dialog loads (not owned).
    void SetFieldStore(WBCustomizer* store) { m_store = store; }

    // Fills the page from "form.bin"; the page opens on tab 0.
    void LoadFormData();
    // Writes the profile to "form.bin" and the custom names to the settings;
    // it never refuses (a failing write keeps the old file).
    bool SaveFormData();
    // The first value stored under name; "" when there is none.
    QString GetFormValue(const QString& name) const;
    // Adds the three "Country" entries of a country-list position.
    void AddCountryFields(int32_t position);

    // Shows the protection as the dialog opens: the box ticked and the card
    // controls tinted without running the box's rule, both password boxes
    // empty. A protection whose stored password is empty or unreadable could
    // never be unlocked: it counts as off and is stored as off.
    void ShowProtection(bool protectedNow);

    void Protect_Click();
    // After the current tab changed; previousTab was current before.
    void SSTab1_Click(int16_t previousTab);

    // Whether the card data is behind a password that was not given in this run.
    static bool CardLocked();

    QCheckBox* chkAutoFormFill = nullptr;
    QTabWidget* SSTab1 = nullptr;
    // Person
    QComboBox* title = nullptr;
    QComboBox* sex = nullptr;
    QLineEdit* firstname = nullptr;
    QLineEdit* lastname = nullptr;
    QLineEdit* phone = nullptr;
    QLineEdit* fax = nullptr;
    QComboBox* bday = nullptr;
    QComboBox* bmonth = nullptr;
    QLineEdit* byear = nullptr;
    QLineEdit* mail = nullptr;
    QLineEdit* job = nullptr;
    // Address
    QLineEdit* address1 = nullptr;
    QLineEdit* Address2 = nullptr;
    QComboBox* Country = nullptr;
    QLineEdit* City = nullptr;
    QLineEdit* State = nullptr;
    QLineEdit* ZipCode = nullptr;
    // Credit Card
    QComboBox* CardType = nullptr;
    QLineEdit* CardNumber = nullptr;
    QLineEdit* ValidCode = nullptr;
    QComboBox* ExpMonth = nullptr;
    QLineEdit* ExpYear = nullptr;
    QLineEdit* UserName = nullptr;
    QLineEdit* Bank = nullptr;
    QLineEdit* Password = nullptr;
    QLineEdit* Confirm = nullptr;
    QCheckBox* Protect = nullptr;
    // User Defined
    std::array<QLineEdit*, 6> Custom{};
    std::array<QLineEdit*, 6> Value{};

private:
    QWidget* personTab();
    QWidget* addressTab();
    QWidget* cardTab();
    QWidget* customTab();
    void tintCardControls(bool tinted);
    // The card controls from the store (only while the card data is not locked).
    void loadCardControls();
    void loadCustomRows();
    FormProfile::Profile profileFromControls() const;
    void storeProtection();
    // Writes "form.bin" again as it is, under the protection now in force.
    static void rekeyProfile();

    WBCustomizer* m_store = nullptr;
    int m_shownTab = 0;
    // The card controls hold the stored card data (it was not locked when the
    // page loaded, or the password was given since); protection turned on in
    // this dialog leaves them as they are.
    bool m_cardShown = true;
};
