// The form-fill profile on the options dialog's Forms page, driven through its
// widgets: the round trip of a whole profile through "form.bin", the entries
// the profile becomes and the country table, the Protect switch, the Credit
// Card gate with the form-data password dialog, and what "form.bin" holds
// while the card data is protected.
#include "support/typing.h"
#include "support/optionsdialog.h"
#include "support/testmain.h"

#include "support/framefixture.h"
#include "support/modalanswer.h"
#include "support/responder.h"

#include "core/globals.h"
#include "core/optionrecords.h"
#include "core/settingsbindings.h"
#include "core/settingskeys.h"
#include "options/formprofile.h"
#include "options/frmformpass.h"
#include "options/frmoptions1.h"
#include "options/optionsforms.h"
#include "platform/browser/wbcustomizer.h"
#include "platform/browser/webbrowser.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/resstrings.h"
#include "platform/storage/passwordhash.h"
#include "platform/storage/settingsstore.h"
#include "platform/system/userfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <sys/stat.h>

using TestSupport::DialogResponder;
using TestSupport::ModalAnswer;
using FormProfile::Entry;

namespace {
// Position of the Credit Card tab in SSTab1. It is the one tab behind the password gate; the tests
// use the others as plain numbers, 1 for the address and 3 for the custom rows.
constexpr int kCardTab = 2;
// Typed with its spaces and expected back with them.
const QString kCard = "4929 1234 5678 9012";
const QString kCode = "739";

using TestSupport::FlushDeletes;

// A missing file and an empty one both give an empty array. A test that looks for the absence of
// some text should first make sure there is a file, as cardDataNeverInTheClear() does.
QByteArray profileBytes()
{
    QFile f(UserFiles::FormProfileFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The permission bits without the file type, or -1 when there is no file, which cannot be mistaken
// for a mode.
int profileMode()
{
    struct stat st {};
    return ::stat(QFile::encodeName(UserFiles::FormProfileFile()).constData(), &st) == 0 ? int(st.st_mode & 0777)
                                                                                          : -1;
}


// Chooses a list position with the keyboard: Home, then Down.
void pick(QComboBox* box, int position)
{
    box->setFocus();
    // Home also serves a list without a selection, such as Country at index -1: it goes to entry
    // 0, so that Down pressed 222 times ends at 222. The final comparison catches a list that is
    // too short.
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < position; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), position);
}

// Aims at the box near the left edge. The middle of a wide check box can lie beyond its label,
// where a click does not toggle it.
void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// Clicks on the bar as a user would, so that the password gate comes into play. It does not check
// the outcome, because the gate may keep the old tab.
void clickTab(QTabWidget* tabs, int index)
{
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Writes the entries as "name=value" joined by "|", with a star after those marked as card data,
// so that one string comparison covers names, values, marks and order.
QString entryText(const QList<Entry>& entries)
{
    QStringList out;
    for (const Entry& e : entries)
        out << e.name + '=' + e.value + (e.isCredit ? "*" : "");
    return out.join(u'|');
}

// The stored profile as a document's helper reads it.
QString stored(const QString& name)
{
    // A new store for each call, so the answer comes from the file as it is now. Card values can
    // be read only if the file holds them plain or the form-data password is known to the process;
    // otherwise the result is empty, just as for a missing field.
    WBCustomizer store;
    store.LoadFields(UserFiles::FormProfileFile());
    return store.GetField(name);
}

// What a new start of the program knows: the settings store only.
void restart()
{
    // The unlocked state and the known passwords live in the process, not in the home folder. They
    // are cleared first and the two settings loaded last, so what a test sees afterwards can only
    // come from the settings store.
    CreditInfoUnlocked = false;
    WBCustomizer::ForgetFormDataPasswords();
    WBCustomizer::SetCardProtection(false);
    ProtectCreditInfo = false;
    CreditInfoPassword.clear();
    SettingsBindings::Load(SettingsKeys::ProtectCreditInfoKey, SettingsKeys::CreditInfoPasswordKey);
}

// Answers the next password dialog with text, by OK or by Cancel.
std::unique_ptr<ModalAnswer> answerPassword(const QString& text, bool ok = true)
{
    // The text is captured by value because the answer is given after this function has returned.
    // Callers keep the returned object in a variable until the dialog has come and gone.
    return std::make_unique<ModalAnswer>([text, ok](QWidget* modal) {
        auto* dialog = qobject_cast<frmFormPass*>(modal);
        // Another modal window, such as the options dialog itself, is left alone.
        if (!dialog)
            return;
        QTest::keyClicks(dialog->txtPassword, text);
        QTest::mouseClick(ok ? dialog->cmdOK : dialog->cmdCancel, Qt::LeftButton);
    });
}
} // namespace

// Lets a whole Profile travel through the data columns of entries_data() and QFETCH. It must stand
// outside the namespaces and before the first use.
Q_DECLARE_METATYPE(FormProfile::Profile)

class TestFormFill : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void countryTable();
    void entries_data();
    void entries();
    void fullProfileRoundTrip();
    void cardTypeRoundTrip_data();
    void cardTypeRoundTrip();
    void partialProfiles_data();
    void partialProfiles();
    void customRows();
    void protectRefusals_data();
    void protectRefusals();
    void protectAcceptsBlanksAndWritesAtOnce();
    void protectOnTheCardTabThenLeave();
    void openingProtectedChangesNothing();
    void unreadablePasswordCountsAsOff();
    void gate_data();
    void gate();
    void cardDataNeverInTheClear();
    void protectThenCancelStillUnlocks();
    void lockedOkKeepsTheCardBlock();
    void lockedCustomRowHidesCardValue();
    void unprotectWritesTheCardDataPlain();

private:
    frmOptions1* open();
    void ok();
    void cancel();
    // Saves a profile with card data through the dialog and protects it with
    // password, then starts anew.
    void protectedProfile(const QString& password);
    // Owned: made in init() and deleted in cleanup(), after the dialog is gone.
    DialogResponder* m_responder = nullptr;
    // The latest dialog that open() showed. It turns null by itself when the dialog is deleted,
    // which is how cleanup() knows whether one is still there.
    QPointer<frmOptions1> m_dialog;
};

// Puts back both the files and the process-wide flags. A new home alone would not be enough: a
// password remembered from the test before would leave the card data unlocked.
void TestFormFill::init()
{
    TestSupport::resetHome();
    m_responder = new DialogResponder;
    NoModalDialog = true;
    AutoFormFill = false;
    ProtectCreditInfo = false;
    CreditInfoPassword.clear();
    CreditInfoUnlocked = false;
    WBCustomizer::ForgetFormDataPasswords();
    WBCustomizer::SetCardProtection(false);
}

void TestFormFill::cleanup()
{
    // Many tests end with a dialog still open, and so does one whose check failed. It is unloaded
    // and its deferred deletion carried out before the responder goes.
    if (m_dialog)
        m_dialog->Unload();
    FlushDeletes();
    delete m_responder;
    m_responder = nullptr;
}

// Page 9 is the Forms page, as fullProfileRoundTrip() confirms.
frmOptions1* TestFormFill::open()
{
    m_dialog = TestSupport::ShowOptionsDialog(9);
    return m_dialog;
}

// FlushDeletes() destroys the dialog here, so a FormPage pointer taken from it is invalid
// afterwards. Tests fetch the page anew from open().
void TestFormFill::ok()
{
    QTest::mouseClick(m_dialog->btnOk, Qt::LeftButton);
    QVERIFY(m_dialog->IsClosed());
    FlushDeletes();
}

// Drops what was typed, but not the Protect switch, which takes effect when it is clicked;
// protectThenCancelStillUnlocks() depends on that.
void TestFormFill::cancel()
{
    QTest::mouseClick(m_dialog->btnCancel, Qt::LeftButton);
    QVERIFY(m_dialog->IsClosed());
    FlushDeletes();
}

// The position in the table is what a profile stores: 222 stands for United Kingdom. Inserting or
// reordering rows would therefore change the country of saved profiles, which is why the test pins
// the length and a number of positions.
void TestFormFill::countryTable()
{
    const auto rows = FormProfile::Countries();
    QCOMPARE(int(rows.size()), 236);
    QSet<QString> codes;
    for (const FormProfile::Country& row : rows) {
        const QString code = QString::fromLatin1(row.code);
        // isUpper() is also true for capitals outside ASCII, hence the extra limit of 128 on each
        // letter.
        QVERIFY2(code.size() == 2 && code[0].isUpper() && code[1].isUpper() && code[0].unicode() < 128
                     && code[1].unicode() < 128,
                 row.code);
        QVERIFY2(!codes.contains(code), row.code);
        codes.insert(code);
        QVERIFY(qstrlen(row.name) > 0);
    }
    // Positions count from 1, as in Profile::country, and the array from 0, so position 222 is
    // rows[221].
    const auto spot = [&rows](int position, const char* code, const QString& name) {
        QCOMPARE(QString::fromLatin1(rows[position - 1].code), QString::fromLatin1(code));
        QCOMPARE(QString::fromUtf8(rows[position - 1].name), name);
    };
    spot(1, "AF", "Afghanistan");
    spot(52, "CI", QString::fromUtf8("Côte d'Ivoire"));
    spot(56, "CZ", "Czech Republic");
    spot(57, "CD", "Congo (DRC)");
    spot(62, "TP", "East Timor");
    spot(150, "AN", "Netherlands Antilles");
    spot(182, "YU", "Serbia and Montenegro");
    spot(188, "SB", "Solomon Islands");
    spot(222, "UK", "United Kingdom");
    spot(223, "US", "United States");
    spot(236, "ZW", "Zimbabwe");

    // The page's list: the empty entry, then the table in its order.
    frmOptions1* dialog = open();
    QComboBox* list = dialog->frameForm->Country;
    // 236 countries and the empty entry at index 0. That extra entry makes a list index equal to a
    // country's position.
    QCOMPARE(list->count(), 237);
    QCOMPARE(list->itemText(0), QString());
    for (int i = 0; i < 236; ++i)
        QCOMPARE(list->itemText(i + 1), QString::fromUtf8(rows[i].name));
}

// Each row fills just a few fields of an empty profile and spells out the complete entry list.
// Order matters, because a reader asking for a name that occurs more than once, such as "Country",
// gets the first one.
void TestFormFill::entries_data()
{
    QTest::addColumn<FormProfile::Profile>("profile");
    QTest::addColumn<QString>("expected");
    // These three entries are made even when their fields are empty. Names, birth date and expiry
    // come before them, address and card fields after them.
    const QString always = "mail=|Job=|occup=";
    FormProfile::Profile p;
    p.country = 222;
    QTest::newRow("country 222") << p << always + "|Country=222|Country=United Kingdom|Country=UK";
    p = {};
    // One past the last position, 236: it yields no entry and must not read beyond the table.
    p.country = 237;
    QTest::newRow("country outside the table") << p << always;
    p = {};
    // Day and month are stored as bare numbers, "5" and "3", although the lists show "05" and
    // "Mar".
    p.bmonth = 3;
    p.bday = 5;
    QTest::newRow("birth day 05, month Mar") << p << "day=5|month=3|" + always;
    p = {};
    p.expMonth = 9;
    p.expYear = "2029";
    QTest::newRow("expiry 09/2029")
        << p << "exp_month=9*|expmonth=9*|expir_month=9*|expirmonth=9*|exp_year=2029*|expyear=2029*|expir_year=2029*|"
                "expiryear=2029*|" + always;
    const char* const cards[] = {"Delta", "Solo", "Switch", "JCB"};
    // The array holds positions 8 to 11, so position 8 is cards[0].
    for (int position = 8; position <= 11; ++position) {
        p = {};
        p.cardType = position;
        const QString card = QString::fromLatin1(cards[position - 8]);
        QTest::addRow("card position %d", position) << p << always + "|cardtyp=" + card + "*|card_typ=" + card + "*";
    }
    p = {};
    // "M" stands before "Male" in both fields. For "F" both short forms come first and then both
    // long ones; the expected strings keep these two different orders.
    p.sex = 1;
    QTest::newRow("sex M") << p << "sex=M|sex=Male|gender=M|gender=Male|" + always;
    p.sex = 2;
    QTest::newRow("sex F") << p << "sex=F|gender=F|sex=Female|gender=Female|" + always;
    p = {};
    // The full name joins first and last name with a space even if one of them is missing, so it
    // is " Smith" here and "Ann " in the next row. The title is not part of it.
    p.title = 5;
    p.lastname = "Smith";
    QTest::newRow("title, last name only")
        << p << "title=PROF.|fullname= Smith|full_name= Smith|lastname=Smith|lname=Smith|last_name=Smith|name= Smith|"
                    + always;
    p = {};
    p.firstname = "Ann";
    QTest::newRow("first name only")
        << p << "fullname=Ann |full_name=Ann |firstname=Ann|fname=Ann|first_name=Ann|name=Ann |" + always;
    p = {};
    p.userName = "ann1";
    p.bank = "Bank of Ann";
    p.cardNumber = "1234";
    p.validCode = "99";
    p.address1 = "1 High St";
    p.address2 = "Flat 2";
    p.state = "Kent";
    p.zip = "CT1";
    p.city = "Canterbury";
    // A custom row with a name but no value still gives an entry, "phone=". The user name and the
    // bank have no star: they do not count as card data and stay readable while it is protected.
    p.custom[1] = "phone";
    p.value[1] = "";
    QTest::newRow("card, address, custom")
        << p
        << "user=ann1|" + always
               + "|Address2=Flat 2|Address_2=Flat 2|Addr2=Flat 2|Addr_2=Flat 2|Address1=1 High St|Address_1=1 High "
                 "St|Addr1=1 High St|Addr_1=1 High St|Addr=1 High St|City=Canterbury|State=Kent|Prov=Kent|zip=CT1|"
                 "postal=CT1|card_num=1234*|credit_num=1234*|card_no=1234*|credit_no=1234*|cardnum=1234*|creditnum="
                 "1234*|cardno=1234*|creditno=1234*|validation=99*|valid_num=99*|valid_code=99*|validnum=99*|"
                 "validcode=99*|v_num=99*|v_code=99*|vnum=99*|vcode=99*|bank=Bank of Ann|phone=";
}

void TestFormFill::entries()
{
    QFETCH(FormProfile::Profile, profile);
    QFETCH(QString, expected);
    QCOMPARE(entryText(FormProfile::Entries(profile)), expected);
}

// Fills in all four tabs through the widgets, saves, checks the stored values, then opens a second
// dialog and compares each control. It covers the way from control to file and back.
void TestFormFill::fullProfileRoundTrip()
{
    frmOptions1* dialog = open();
    FormPage* page = dialog->frameForm;
    QCOMPARE(dialog->ShownPage(), 9);
    QCOMPARE(page->SSTab1->currentIndex(), 0);
    // Nothing chosen yet: the Country list starts without a selection, not on its empty entry.
    QCOMPARE(page->Country->currentIndex(), -1);
    QCOMPARE(page->SSTab1->tabText(2), QString("Credit Card"));

    clickBox(page->chkAutoFormFill);
    pick(page->title, 4);
    pick(page->sex, 2);
    TestSupport::TypeOver(page->firstname, "Jane");
    TestSupport::TypeOver(page->lastname, "Smith");
    TestSupport::TypeOver(page->phone, "555 0100");
    TestSupport::TypeOver(page->fax, "555 0101");
    pick(page->bday, 5);
    pick(page->bmonth, 3);
    TestSupport::TypeOver(page->byear, "1980");
    TestSupport::TypeOver(page->mail, "jane@example.org");
    TestSupport::TypeOver(page->job, "Pilot");
    clickTab(page->SSTab1, 1);
    QCOMPARE(page->SSTab1->currentIndex(), 1);
    TestSupport::TypeOver(page->address1, "1 High St");
    TestSupport::TypeOver(page->Address2, "Flat 2");
    pick(page->Country, 222);
    TestSupport::TypeOver(page->City, "London");
    TestSupport::TypeOver(page->State, "Greater London");
    TestSupport::TypeOver(page->ZipCode, "N1 9GU");
    clickTab(page->SSTab1, kCardTab);
    QCOMPARE(page->SSTab1->currentIndex(), kCardTab);
    pick(page->CardType, 6);
    TestSupport::TypeOver(page->CardNumber, kCard);
    TestSupport::TypeOver(page->ValidCode, kCode);
    pick(page->ExpMonth, 9);
    TestSupport::TypeOver(page->ExpYear, "2029");
    TestSupport::TypeOver(page->UserName, "jsmith");
    TestSupport::TypeOver(page->Bank, "First Bank");
    clickTab(page->SSTab1, 3);
    TestSupport::TypeOver(page->Custom[0], "nickname");
    TestSupport::TypeOver(page->Value[0], "JJ");
    // The same name as the built-in phone field, which is filled as well. This sets up the clash
    // checked after reopening.
    TestSupport::TypeOver(page->Custom[2], "phone");
    TestSupport::TypeOver(page->Value[2], "other");
    ok();
    QVERIFY(AutoFormFill);
    QVERIFY(m_responder->messages().isEmpty());

    // Every field name a page may carry, in its stored form.
    QCOMPARE(stored("day"), QString("5"));
    QCOMPARE(stored("month"), QString("3"));
    QCOMPARE(stored("exp_month"), QString("9"));
    // Position 4 reads "Dr." in the list but is stored in capitals.
    QCOMPARE(stored("title"), QString("DR."));
    QCOMPARE(stored("gender"), QString("F"));
    QCOMPARE(stored("name"), QString("Jane Smith"));
    // The name is found in any letter case, and of the three "Country" entries the first one, the
    // position, is returned.
    QCOMPARE(stored("country"), QString("222"));
    QCOMPARE(stored("card_typ"), QString("Diners Club"));
    QCOMPARE(stored("creditno"), kCard);
    QCOMPARE(stored("vcode"), kCode);
    QCOMPARE(stored("nickname"), QString("JJ"));
    // Custom rows count from 0 in the settings. A row left empty reads back as an empty name.
    QCOMPARE(SettingsKeys::CustomFormField.readAt(0), QString("nickname"));
    QCOMPARE(SettingsKeys::CustomFormField.readAt(1), QString());
    // Readable and writable by the owner alone; the card data is not protected in this test.
    QCOMPARE(profileMode(), 0600);

    // ok() has deleted the first dialog, so both pointers are taken afresh.
    dialog = open();
    page = dialog->frameForm;
    QCOMPARE(page->SSTab1->currentIndex(), 0);
    QVERIFY(page->chkAutoFormFill->isChecked());
    QCOMPARE(page->title->currentText(), QString("Dr."));
    QCOMPARE(page->sex->currentText(), QString("Female"));
    QCOMPARE(page->firstname->text(), QString("Jane"));
    QCOMPARE(page->lastname->text(), QString("Smith"));
    QCOMPARE(page->phone->text(), QString("555 0100"));
    QCOMPARE(page->fax->text(), QString("555 0101"));
    QCOMPARE(page->bday->currentText(), QString("05"));
    QCOMPARE(page->bmonth->currentText(), QString("Mar"));
    QCOMPARE(page->byear->text(), QString("1980"));
    QCOMPARE(page->mail->text(), QString("jane@example.org"));
    QCOMPARE(page->job->text(), QString("Pilot"));
    QCOMPARE(page->address1->text(), QString("1 High St"));
    QCOMPARE(page->Address2->text(), QString("Flat 2"));
    QCOMPARE(page->Country->currentText(), QString("United Kingdom"));
    QCOMPARE(page->City->text(), QString("London"));
    QCOMPARE(page->State->text(), QString("Greater London"));
    QCOMPARE(page->ZipCode->text(), QString("N1 9GU"));
    QCOMPARE(page->CardType->currentText(), QString("Diners Club"));
    QCOMPARE(page->CardNumber->text(), kCard);
    QCOMPARE(page->ValidCode->text(), kCode);
    QCOMPARE(page->ExpMonth->currentText(), QString("09"));
    QCOMPARE(page->ExpYear->text(), QString("2029"));
    QCOMPARE(page->UserName->text(), QString("jsmith"));
    QCOMPARE(page->Bank->text(), QString("First Bank"));
    QCOMPARE(page->Custom[0]->text(), QString("nickname"));
    QCOMPARE(page->Value[0]->text(), QString("JJ"));
    // A custom name equal to a filled built-in one shows the built-in value.
    QCOMPARE(page->Custom[2]->text(), QString("phone"));
    QCOMPARE(page->Value[2]->text(), QString("555 0100"));
    QCOMPARE(page->Custom[1]->text(), QString());
    QVERIFY(!page->Protect->isChecked());
}

void TestFormFill::cardTypeRoundTrip_data()
{
    QTest::addColumn<int>("position");
    // CardTypes() starts at 0 with the first card, while list index 0 is the empty entry, so
    // position 1 is CardTypes()[0].
    for (int position = 1; position <= 11; ++position)
        QTest::addRow("%s", qPrintable(FormProfile::CardTypes()[position - 1])) << position;
}

void TestFormFill::cardTypeRoundTrip()
{
    QFETCH(int, position);
    FormPage* page = open()->frameForm;
    clickTab(page->SSTab1, kCardTab);
    pick(page->CardType, position);
    ok();
    const QString text = FormProfile::CardTypes()[position - 1];
    QCOMPARE(stored("cardtyp"), text);
    QCOMPARE(stored("card_typ"), text);
    QCOMPARE(open()->frameForm->CardType->currentIndex(), position);
}

// Without any name there is no full-name entry at all, and the lookup gives an empty text. The
// separating space appears only when at least one part is filled.
void TestFormFill::partialProfiles_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("fullname");
    QTest::newRow("last name only") << "" << "Smith" << " Smith";
    QTest::newRow("first name only") << "Jo" << "" << "Jo ";
    QTest::newRow("no name") << "" << "" << "";
}

void TestFormFill::partialProfiles()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, fullname);
    FormPage* page = open()->frameForm;
    TestSupport::TypeOver(page->firstname, first);
    TestSupport::TypeOver(page->lastname, last);
    ok();
    QCOMPARE(stored("fullname"), fullname);
    QCOMPARE(stored("full_name"), fullname);
    QCOMPARE(stored("name"), fullname);
    // No country chosen: no "Country" entry; the list reopens without selection.
    WBCustomizer store;
    QVERIFY(store.LoadFields(UserFiles::FormProfileFile()));
    // Collects the names, because the plain lookup gives an empty text both for a missing field
    // and for a stored empty one.
    QStringList names;
    for (const auto& f : store.Fields())
        names << f.name;
    QVERIFY(!names.contains("Country"));
    // An empty mail and job are still stored.
    QVERIFY(names.contains("mail") && names.contains("Job") && names.contains("occup"));
    page = open()->frameForm;
    // The empty choice comes back in two ways: Country has no selection (-1), while title and day
    // stand on their empty first entry.
    QCOMPARE(page->Country->currentIndex(), -1);
    QCOMPARE(page->title->currentIndex(), 0);
    QCOMPARE(page->bday->currentIndex(), 0);
    QCOMPARE(page->firstname->text(), first);
    QCOMPARE(page->lastname->text(), last);
}

// Three kinds of rows: complete, name without value (kept with an empty value) and value without
// name (dropped).
void TestFormFill::customRows()
{
    FormPage* page = open()->frameForm;
    clickTab(page->SSTab1, 3);
    TestSupport::TypeOver(page->Custom[0], "phone");
    TestSupport::TypeOver(page->Value[0], "from the row");
    TestSupport::TypeOver(page->Custom[4], "empty_value");
    TestSupport::TypeOver(page->Value[5], "no name");
    ok();
    QCOMPARE(SettingsKeys::CustomFormField.readAt(4), QString("empty_value"));
    // The default "<missing>" tells a setting written as empty from one that was not written.
    QCOMPARE(GetSetting("Settings", "CustomFormField5", "<missing>"), QString());
    QCOMPARE(SettingsKeys::CustomFormField.readAt(5), QString());
    WBCustomizer store;
    QVERIFY(store.LoadFields(UserFiles::FormProfileFile()));
    // Starts as "x" so that the empty result must have been put there by GetField(), whose return
    // value says whether the field exists.
    QString value = "x";
    QVERIFY(store.GetField("empty_value", value));
    QCOMPARE(value, QString());
    for (const auto& f : store.Fields())
        QVERIFY(f.value != "no name");
    // The built-in phone is empty: the field shows the custom row's value.
    page = open()->frameForm;
    QCOMPARE(page->phone->text(), QString("from the row"));
    QCOMPARE(page->Value[0]->text(), QString("from the row"));
    QCOMPARE(page->Value[5]->text(), QString());
}

// The empty password is checked before the comparison: with "" and "abc" the message is 3022, not
// the mismatch 3021. The comparison respects letter case.
void TestFormFill::protectRefusals_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<int>("message");
    QTest::newRow("empty") << "" << "" << 3022;
    QTest::newRow("empty, confirmation typed") << "" << "abc" << 3022;
    QTest::newRow("mismatch") << "abc" << "abd" << 3021;
    QTest::newRow("letter case") << "Secret" << "secret" << 3021;
}

void TestFormFill::protectRefusals()
{
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(int, message);
    FormPage* page = open()->frameForm;
    clickTab(page->SSTab1, kCardTab);
    TestSupport::TypeOver(page->Password, password);
    TestSupport::TypeOver(page->Confirm, confirm);
    clickBox(page->Protect);
    // A refusal takes back the tick, clears both password fields and leaves settings and colors as
    // they were.
    QVERIFY(!page->Protect->isChecked());
    QCOMPARE(m_responder->messages().size(), 1);
    QCOMPARE(m_responder->messages()[0].prompt, LoadResString(message).value());
    QCOMPARE(m_responder->messages()[0].title, QString("error"));
    QCOMPARE(m_responder->messages()[0].style, int(MsgBoxStyle::Exclamation));
    QVERIFY(page->Password->text().isEmpty());
    QVERIFY(page->Confirm->text().isEmpty());
    QVERIFY(!ProtectCreditInfo);
    QVERIFY(CreditInfoPassword.isEmpty());
    QCOMPARE(SettingsKeys::ProtectCreditInfoKey.read(), QString("False"));
    // A fresh QWidget gives the normal background, so equality means that the field is not tinted.
    QCOMPARE(page->CardNumber->palette().color(QPalette::Base), QWidget().palette().color(QPalette::Base));
}

void TestFormFill::protectAcceptsBlanksAndWritesAtOnce()
{
    FormPage* page = open()->frameForm;
    clickTab(page->SSTab1, kCardTab);
    // Three blanks are a password like any other. They are not trimmed, or they would be refused
    // as empty.
    TestSupport::TypeOver(page->Password, "   ");
    TestSupport::TypeOver(page->Confirm, "   ");
    clickBox(page->Protect);
    QVERIFY(page->Protect->isChecked());
    QVERIFY(m_responder->messages().isEmpty());
    QVERIFY(ProtectCreditInfo);
    // The variable holds a hash, so the password can only be checked with verify() and must not
    // appear in it.
    QVERIFY(PasswordHash::verify("   ", CreditInfoPassword));
    QVERIFY(!CreditInfoPassword.contains("   "));
    // In the settings store already, before any OK.
    QCOMPARE(SettingsKeys::ProtectCreditInfoKey.read(), QString("True"));
    QCOMPARE(SettingsKeys::CreditInfoPasswordKey.read(), CreditInfoPassword);
    // Tinted: the five card controls, not the user name or bank.
    const QColor tint(0xCC, 0xCC, 0xFF);
    // The element type is spelled out because the list mixes combo boxes and line edits, from
    // which no common type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{page->CardType, page->CardNumber, page->ValidCode,
                                                      page->ExpMonth, page->ExpYear})
        QCOMPARE(w->palette().color(QPalette::Base), tint);
    // The lists show it on their face.
    QCOMPARE(page->CardType->palette().color(QPalette::Button), tint);
    QCOMPARE(page->ExpMonth->palette().color(QPalette::Button), tint);
    QVERIFY(page->UserName->palette().color(QPalette::Base) != tint);
    QVERIFY(page->Bank->palette().color(QPalette::Base) != tint);
    // The card tab stays current although the password was not given yet.
    QCOMPARE(page->SSTab1->currentIndex(), kCardTab);
    QVERIFY(!CreditInfoUnlocked);

    // Unticking takes it all back at once.
    clickBox(page->Protect);
    QVERIFY(!ProtectCreditInfo);
    QVERIFY(CreditInfoPassword.isEmpty());
    QCOMPARE(SettingsKeys::ProtectCreditInfoKey.read(), QString("False"));
    QCOMPARE(SettingsKeys::CreditInfoPasswordKey.read(), QString());
    QVERIFY(page->Password->text().isEmpty());
    QVERIFY(page->CardNumber->palette().color(QPalette::Base) != tint);
    QVERIFY(page->CardType->palette().color(QPalette::Button) != tint);
}

// Expects no open dialog and leaves none. Afterwards the file holds a Visa card, its number, code
// and expiry month 4 under the password, with first name and bank outside the protection, and the
// process no longer knows the password.
void TestFormFill::protectedProfile(const QString& password)
{
    FormPage* page = open()->frameForm;
    TestSupport::TypeOver(page->firstname, "Jane");
    clickTab(page->SSTab1, kCardTab);
    pick(page->CardType, 1);
    TestSupport::TypeOver(page->CardNumber, kCard);
    TestSupport::TypeOver(page->ValidCode, kCode);
    pick(page->ExpMonth, 4);
    TestSupport::TypeOver(page->Bank, "First Bank");
    TestSupport::TypeOver(page->Password, password);
    TestSupport::TypeOver(page->Confirm, password);
    clickBox(page->Protect);
    QVERIFY(page->Protect->isChecked());
    ok();
    QVERIFY(m_responder->messages().isEmpty());
    // Without this the run would still know the password, and the tests that follow could not show
    // the locked state.
    restart();
    QVERIFY(ProtectCreditInfo);
}

void TestFormFill::protectOnTheCardTabThenLeave()
{
    FormPage* page = open()->frameForm;
    clickTab(page->SSTab1, kCardTab);
    TestSupport::TypeOver(page->CardNumber, kCard);
    TestSupport::TypeOver(page->Password, "pw");
    TestSupport::TypeOver(page->Confirm, "pw");
    clickBox(page->Protect);
    QVERIFY(page->Protect->isChecked());
    QCOMPARE(page->SSTab1->currentIndex(), kCardTab);
    // Coming back asks for the password, which was not given in this run.
    clickTab(page->SSTab1, 3);
    // Set up before the click, because the dialog appears on its own afterwards. This answer
    // presses Cancel.
    auto answer = answerPassword(QString(), false);
    clickTab(page->SSTab1, kCardTab);
    QTRY_COMPARE(answer->answered(), QString("frmFormPass"));
    // The dialog has been answered but may still be closing. The wait ends when no modal window is
    // left or only the options dialog itself.
    QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == m_dialog);
    QCOMPARE(page->SSTab1->currentIndex(), 3);
    // What was typed before protecting is still saved, under the password.
    ok();
    // Checks both halves: the number is not in the file as plain text, and with the password it
    // can be read again.
    QVERIFY(!profileBytes().contains(kCard.toUtf8()));
    WBCustomizer::SetFormDataPassword("pw");
    QCOMPARE(stored("card_num"), kCard);
}

// Takes the hash and the file's bytes beforehand and compares them after opening and after Cancel.
void TestFormFill::openingProtectedChangesNothing()
{
    protectedProfile("pw");
    const QString hash = CreditInfoPassword;
    const QByteArray file = profileBytes();
    FormPage* page = open()->frameForm;
    // The tick is shown from the settings and must not act like a click. A click with both
    // password fields empty would be refused with a message, as protectRefusals() shows.
    QVERIFY(page->Protect->isChecked());
    QVERIFY(page->Password->text().isEmpty());
    QVERIFY(page->Confirm->text().isEmpty());
    QCOMPARE(page->CardNumber->palette().color(QPalette::Base), QColor(0xCC, 0xCC, 0xFF));
    QVERIFY(m_responder->messages().isEmpty());
    QVERIFY(ProtectCreditInfo);
    QCOMPARE(CreditInfoPassword, hash);
    QCOMPARE(SettingsKeys::CreditInfoPasswordKey.read(), hash);
    // Locked: the card controls stay empty, the rest is shown.
    QVERIFY(page->CardNumber->text().isEmpty());
    QCOMPARE(page->CardType->currentIndex(), 0);
    QCOMPARE(page->firstname->text(), QString("Jane"));
    QCOMPARE(page->Bank->text(), QString("First Bank"));
    cancel();
    QCOMPARE(profileBytes(), file);
    QVERIFY(ProtectCreditInfo);
}

// No password can match a text that is not a stored hash, so the gate could not be opened again.
// The protection therefore counts as off: the tab opens and the setting is written back as
// "False".
void TestFormFill::unreadablePasswordCountsAsOff()
{
    ProtectCreditInfo = true;
    CreditInfoPassword = "not a stored password";
    FormPage* page = open()->frameForm;
    QVERIFY(!page->Protect->isChecked());
    clickTab(page->SSTab1, kCardTab);
    QCOMPARE(page->SSTab1->currentIndex(), kCardTab);
    QVERIFY(!ProtectCreditInfo);
    QCOMPARE(SettingsKeys::ProtectCreditInfoKey.read(), QString("False"));
}

// "PW" shows that letter case counts. The cancel row types the right password, so that the button
// alone makes the difference.
void TestFormFill::gate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byOk");
    QTest::addColumn<bool>("opens");
    QTest::newRow("wrong") << "PW" << true << false;
    QTest::newRow("cancel") << "pw" << false << false;
    QTest::newRow("right") << "pw" << true << true;
}

void TestFormFill::gate()
{
    QFETCH(QString, typed);
    QFETCH(bool, byOk);
    QFETCH(bool, opens);
    protectedProfile("pw");
    FormPage* page = open()->frameForm;
    // Starts from tab 1 so that staying there can be told from falling back to the first tab.
    clickTab(page->SSTab1, 1);
    auto answer = answerPassword(typed, byOk);
    clickTab(page->SSTab1, kCardTab);
    // The click leaves the old tab in place. The password dialog comes later through the event
    // loop, and the tab changes once the password has been accepted.
    QCOMPARE(page->SSTab1->currentIndex(), 1);
    QTRY_COMPARE(answer->answered(), QString("frmFormPass"));
    QTRY_VERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == m_dialog);
    QCOMPARE(CreditInfoUnlocked, opens);
    QVERIFY(!NoModalDialog);
    if (!opens) {
        QCOMPARE(page->SSTab1->currentIndex(), 1);
        QVERIFY(page->CardNumber->text().isEmpty());
        // A wrong password is answered with a message; Cancel closes without one.
        if (byOk) {
            QCOMPARE(m_responder->messages().size(), 1);
            QCOMPARE(m_responder->messages()[0].prompt, LoadResString(5505).value());
            QCOMPARE(m_responder->messages()[0].title, QString("Tesvaran"));
        } else {
            QVERIFY(m_responder->messages().isEmpty());
        }
        return;
    }
    QTRY_COMPARE(page->SSTab1->currentIndex(), kCardTab);
    QVERIFY(m_responder->messages().isEmpty());
    // The controls were left empty while locked and are filled by unlocking, not just made
    // visible.
    QCOMPARE(page->CardNumber->text(), kCard);
    QCOMPARE(page->ValidCode->text(), kCode);
    QCOMPARE(page->CardType->currentText(), QString("Visa"));
    QCOMPARE(page->ExpMonth->currentText(), QString("04"));

    // No second prompt in this run, in this dialog or the next.
    clickTab(page->SSTab1, 0);
    clickTab(page->SSTab1, kCardTab);
    QCOMPARE(page->SSTab1->currentIndex(), kCardTab);
    cancel();
    page = open()->frameForm;
    QCOMPARE(page->CardNumber->text(), kCard);
    clickTab(page->SSTab1, kCardTab);
    QCOMPARE(page->SSTab1->currentIndex(), kCardTab);
    // Gives a prompt that might have been queued the chance to appear before the test looks for
    // one.
    QCoreApplication::processEvents();
    QVERIFY(m_dialog->findChildren<frmFormPass*>().isEmpty());
}

void TestFormFill::cardDataNeverInTheClear()
{
    protectedProfile("pw");
    const QByteArray file = profileBytes();
    // Needed for the checks below, which an empty file would pass without proving anything.
    QVERIFY(!file.isEmpty());
    QCOMPARE(profileMode(), 0600);
    // The card number is searched for with and without its spaces, since either form would give it
    // away.
    for (const QString& secret : {kCard, kCode + QString(), QString(kCard).remove(u' ')}) {
        const QByteArray utf8 = secret.toUtf8();
        const QByteArray utf16le(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2);
        QByteArray utf16be;
        // High byte first, so "7" (U+0037) becomes 00 37. The plain, UTF-16, Base64, hex and
        // percent forms are all searched, so that a mere change of encoding does not pass for
        // encryption.
        for (const QChar c : secret)
            utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        for (const QByteArray& form : {utf8, utf16le, utf16be, utf8.toBase64(), utf8.toHex(), utf8.toHex().toUpper(),
                                       utf8.toPercentEncoding()})
            QVERIFY2(!file.contains(form), form.constData());
    }
    // The names are there, the values are not.
    QVERIFY(file.contains("card_num"));
    QVERIFY(file.contains("First Bank"));
}

void TestFormFill::protectThenCancelStillUnlocks()
{
    // A profile with card data, unprotected.
    FormPage* page = open()->frameForm;
    clickTab(page->SSTab1, kCardTab);
    TestSupport::TypeOver(page->CardNumber, kCard);
    TestSupport::TypeOver(page->ValidCode, kCode);
    ok();
    // Confirms the starting point: without protection the number can be found, so that its absence
    // later means something.
    QVERIFY(profileBytes().contains(kCard.toUtf8()));

    // Protect, then Cancel: the file is re-keyed at once all the same.
    page = open()->frameForm;
    clickTab(page->SSTab1, kCardTab);
    TestSupport::TypeOver(page->Password, "s3cret");
    TestSupport::TypeOver(page->Confirm, "s3cret");
    clickBox(page->Protect);
    QVERIFY(page->Protect->isChecked());
    // The protection took effect with the tick. If Cancel left the file plain, or the file were
    // keyed without the hash being stored, the next start could not match the two.
    cancel();
    QVERIFY(!profileBytes().contains(kCard.toUtf8()));
    QVERIFY(!profileBytes().contains(kCode.toUtf8()));

    restart();
    QVERIFY(ProtectCreditInfo);
    // Locked again after the restart: the field reads as empty, although the card data is still in
    // the file.
    QVERIFY(stored("card_num").isEmpty());
    page = open()->frameForm;
    auto answer = answerPassword("s3cret");
    clickTab(page->SSTab1, kCardTab);
    QTRY_COMPARE(page->SSTab1->currentIndex(), kCardTab);
    QCOMPARE(page->CardNumber->text(), kCard);
    QCOMPARE(page->ValidCode->text(), kCode);
}

// Saving while locked meets empty card controls. They must not overwrite the stored card data, so
// the protected block has to be carried over as it is.
void TestFormFill::lockedOkKeepsTheCardBlock()
{
    protectedProfile("pw");
    const QByteArray before = profileBytes();
    // The card block: everything after the last entry ("bank") up to the
    // file's closing hash.
    const qsizetype end = before.indexOf("First Bank") + qsizetype(strlen("First Bank"));
    // From the end of the bank's value to 32 bytes before the end of the file.
    const QByteArray block = before.mid(end, before.size() - end - 32);
    // Makes sure that the cut found a real block, since a search for an empty one would succeed in
    // any file.
    QVERIFY(block.size() > 60);

    FormPage* page = open()->frameForm;
    TestSupport::TypeOver(page->firstname, "Janet");
    TestSupport::TypeOver(page->Bank, "First Bank");
    ok();
    const QByteArray after = profileBytes();
    QVERIFY(after != before);
    // Searched for, not compared at its old place: "Janet" is longer than "Jane" and shifts what
    // comes after it.
    QVERIFY(after.contains(block));
    QCOMPARE(stored("firstname"), QString("Janet"));
    // The bytes being there is not enough; the old password must still open them.
    WBCustomizer::SetFormDataPassword("pw");
    QCOMPARE(stored("card_num"), kCard);
    QCOMPARE(stored("vnum"), kCode);
    QCOMPARE(stored("cardtyp"), QString("Visa"));
}

void TestFormFill::lockedCustomRowHidesCardValue()
{
    protectedProfile("pw");
    // In capitals, to show that the row is matched with the built-in "card_num" in any letter
    // case.
    SettingsKeys::CustomFormField.writeAt(0, "CARD_NUM");
    // A plain block behind the protection (written by an older run) must not
    // leak through a custom row either.
    {
        // The password lets LoadFields() read the card data, and switching the protection off
        // makes SaveFields() write it plain. Forgetting the password then locks the process again,
        // while ProtectCreditInfo stays on throughout.
        WBCustomizer::SetFormDataPassword("pw");
        WBCustomizer::SetCardProtection(false);
        WBCustomizer store;
        QVERIFY(store.LoadFields(UserFiles::FormProfileFile()));
        QVERIFY(store.SaveFields(UserFiles::FormProfileFile()));
        QVERIFY(profileBytes().contains(kCard.toUtf8()));
        WBCustomizer::ForgetFormDataPasswords();
    }
    FormPage* page = open()->frameForm;
    QCOMPARE(page->Custom[0]->text(), QString("CARD_NUM"));
    // The file would give up the number here, so the fields are empty because of the lock and not
    // because the value cannot be read.
    QVERIFY(page->Value[0]->text().isEmpty());
    QVERIFY(page->CardNumber->text().isEmpty());
    auto answer = answerPassword("pw");
    clickTab(page->SSTab1, kCardTab);
    QTRY_COMPARE(page->SSTab1->currentIndex(), kCardTab);
    // Unlocked, the rule for a built-in name holds.
    QCOMPARE(page->Value[0]->text(), kCard);
    QCOMPARE(page->CardNumber->text(), kCard);
}

void TestFormFill::unprotectWritesTheCardDataPlain()
{
    protectedProfile("pw");
    FormPage* page = open()->frameForm;
    // Unlocks first: the card data must be readable before it can be written back without
    // protection.
    auto answer = answerPassword("pw");
    clickTab(page->SSTab1, kCardTab);
    QTRY_COMPARE(page->SSTab1->currentIndex(), kCardTab);
    clickBox(page->Protect);
    QVERIFY(!page->Protect->isChecked());
    QVERIFY(!ProtectCreditInfo);
    // At once, as the user chose: plain in the private file.
    QVERIFY(profileBytes().contains(kCard.toUtf8()));
    QCOMPARE(profileMode(), 0600);
    ok();
    restart();
    QVERIFY(!ProtectCreditInfo);
    // After a new start and without any password the number is readable, so the plain file and the
    // cleared setting agree.
    QCOMPARE(stored("card_num"), kCard);
}

TESVARAN_TEST_MAIN(TestFormFill)
#include "tst_formfill.moc"
