/*
 * Edits the data used to fill in web forms: person, address, credit card and user-defined entries
 * on four tabs. LoadFormData reads the profile file into a store lent by the dialog and from there
 * into the controls; SaveFormData rebuilds the store from the controls and writes it back. The
 * card part can be locked: CardLocked decides from global settings, SSTab1_Click asks for the
 * password, and m_cardShown records whether the card controls were filled, so that saving does not
 * take blank ones for data. The Protect box acts at once, without waiting for OK.
 */
#include "options/optionsforms.h"

#include "core/globals.h"
#include "core/optionrecords.h"
#include "core/settingskeys.h"
#include "options/formprofile.h"
#include "options/frmformpass.h"
#include "platform/browser/wbcustomizer.h"
#include "platform/browser/webbrowser.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/resstrings.h"
#include "platform/storage/passwordhash.h"
#include "platform/storage/settingsstore.h"
#include "platform/storage/vbconvert.h"
#include "platform/system/userfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Must follow the order of the addTab calls in the constructor.
constexpr int kCardTab = 2;
// 0x00FFCCCC in the system's blue-green-red order: a light blue.
const QColor kProtectedTint(0xCC, 0xCC, 0xFF);

// The Protect box's picture: a padlock, drawn here.
QIcon padlock()
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor("#5a5a5a"), 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(6, 10);
    shackle.lineTo(6, 7);
    // Starts at the left end, 180 degrees, and sweeps clockwise over the top to x = 14, which
    // joins the two legs.
    shackle.arcTo(QRectF(6, 2, 8, 9), 180, -180);
    shackle.lineTo(14, 10);
    p.drawPath(shackle);
    p.setPen(QPen(QColor("#8a6a10"), 1));
    p.setBrush(QColor("#e0b030"));
    p.drawRoundedRect(QRectF(3.5, 9.5, 13, 9), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#5a4000"));
    p.drawEllipse(QPointF(10, 13.5), 1.5, 1.5);
    p.drawRect(QRectF(9.4, 13.5, 1.2, 3));
    return QIcon(pixmap);
}

// The blank first entry stands for nothing chosen and moves the real ones up by one, so entry n
// sits at position n. The stored day and month numbers and positionOf rely on this.
QComboBox* list(OptionsPage* page, const char* name, const QStringList& entries)
{
    auto* box = page->make<QComboBox>(name);
    box->addItem(QString());
    box->addItems(entries);
    box->setMaxVisibleItems(16);
    return box;
}

// Pads to two digits: numbered(1, 3) gives 01, 02, 03.
QStringList numbered(int from, int to)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return out;
}

// Keeps the order of the country table, because the profile stores a list position and not a name.
QStringList countryNames()
{
    QStringList out;
    for (const FormProfile::Country& c : FormProfile::Countries())
        out << QString::fromUtf8(c.name);
    return out;
}

// A label with its string id whose mnemonic goes to buddy.
QLabel* label(OptionsPage* page, const char* name, const char* id, QWidget* buddy)
{
    auto* l = page->make<QLabel>(name, id);
    l->setBuddy(buddy);
    return l;
}

void row(QGridLayout* grid, QLabel* caption, QWidget* field)
{
    // Read once, before the caption is added: adding it raises the count, and the field would land
    // one row lower.
    const int r = grid->rowCount();
    grid->addWidget(caption, r, 0);
    grid->addWidget(field, r, 1);
}

// A list position from a stored number; nothing when the text is no whole
// number or no position of the list (the list then stays as it was).
void choose(QComboBox* box, const QString& stored)
{
    const auto n = VbConvert::CLng(stored);
    // The expiry month list has 13 positions, the blank one included, so "12" selects the last and
    // "13" changes nothing.
    if (n && *n >= 0 && *n < box->count())
        box->setCurrentIndex(int(*n));
}

// The position whose upper-cased text is value's, from 1 on; 0 for none.
int positionOf(const QStringList& entries, const QString& value)
{
    // Both sides are upper-cased, so case is ignored. With the entries "Mr" and "Mrs", the value
    // "mrs" matches at i = 1 and gives 2, which skips the blank entry of the list.
    const QString wanted = value.toUpper();
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].toUpper() == wanted)
            return i + 1;
    return 0;
}

void tint(QWidget* control, bool tinted)
{
    QPalette palette = control->palette();
    // The untinted colours come from a fresh widget, because the control's own palette may already
    // carry the tint.
    const QColor colour = tinted ? kProtectedTint : QWidget().palette().color(QPalette::Active, QPalette::Base);
    // A drop-down list that cannot be typed into paints its face with Button.
    const bool list = qobject_cast<QComboBox*>(control) != nullptr;
    const QColor face = tinted ? kProtectedTint : QWidget().palette().color(QPalette::Active, QPalette::Button);
    // All three groups are set, so the tint stays when the window loses the focus or the control
    // is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, colour);
        if (list)
            palette.setColor(group, QPalette::Button, face);
    }
    control->setPalette(palette);
}

// Checks the form only: the known prefix and four parts divided by three dollar signs. Whether a
// typed password matches is left to PasswordHash::verify.
bool usablePassword(const QString& stored)
{
    // A stored form the check cannot read would lock the card data for good.
    return PasswordHash::isSet(stored) && stored.startsWith(QLatin1String("pbkdf2-sha256$"))
           && stored.count(u'$') == 3;
}

} // namespace

FormPage::FormPage() : OptionsPage("frameForm")
{
    chkAutoFormFill = make<QCheckBox>("chkAutoFormFill", "8083");
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(personTab(), QStringLiteral("Person"));
    SSTab1->addTab(addressTab(), QStringLiteral("Address"));
    SSTab1->addTab(cardTab(), QStringLiteral("Credit Card"));
    SSTab1->addTab(customTab(), QStringLiteral("User Defined"));
    // The signal names only the new tab, so m_shownTab remembers the one before. It is updated
    // ahead of the call because SSTab1_Click may switch back, which enters this lambda again.
    // Connecting after the addTab calls keeps them from triggering it.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        const int previous = m_shownTab;
        m_shownTab = index;
        SSTab1_Click(int16_t(previous));
    });
    connect(Protect, &QCheckBox::toggled, this, [this] { Protect_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkAutoFormFill);
    layout->addWidget(SSTab1, 1);
}

QWidget* FormPage::personTab()
{
    auto* tab = new QWidget;
    auto* frame = make<QGroupBox>("Frame30", "5001");
    title = list(this, "title", FormProfile::Titles());
    sex = list(this, "sex", FormProfile::Sexes());
    firstname = make<QLineEdit>("firstname");
    lastname = make<QLineEdit>("lastname");
    phone = make<QLineEdit>("phone");
    fax = make<QLineEdit>("fax");
    auto* grid = new QGridLayout(frame);
    row(grid, label(this, "Label60", "5002", title), title);
    row(grid, label(this, "Label61", "5003", sex), sex);
    row(grid, label(this, "Label62", "5004", firstname), firstname);
    row(grid, label(this, "Label63", "5005", lastname), lastname);
    row(grid, label(this, "Label64", "5006", phone), phone);
    row(grid, label(this, "Label65", "5007", fax), fax);

    auto* extra = make<QGroupBox>("Frame31", "8084");
    bday = list(this, "bday", numbered(1, 31));
    bmonth = list(this, "bmonth", FormProfile::Months());
    byear = make<QLineEdit>("byear");
    byear->setMaxLength(4);
    mail = make<QLineEdit>("mail");
    job = make<QLineEdit>("job");
    auto* date = new QHBoxLayout;
    date->addWidget(bday);
    date->addWidget(bmonth);
    date->addWidget(byear);
    auto* extraGrid = new QGridLayout(extra);
    // Three controls share this line, so it is placed by hand in row 0; the calls of row that
    // follow continue at 1.
    extraGrid->addWidget(label(this, "Label66", "5008", bday), 0, 0);
    extraGrid->addLayout(date, 0, 1);
    row(extraGrid, label(this, "Label67", "5009", mail), mail);
    row(extraGrid, label(this, "Label68", "5010", job), job);
    grid->addWidget(extra, grid->rowCount(), 0, 1, 2);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(frame);
    layout->addStretch();
    return tab;
}

QWidget* FormPage::addressTab()
{
    auto* tab = new QWidget;
    auto* frame = make<QGroupBox>("Frame32", "5011");
    address1 = make<QLineEdit>("address1");
    Address2 = make<QLineEdit>("Address2");
    Country = list(this, "Country", countryNames());
    // The country starts with no position at all and not on its blank entry; LoadFormData uses the
    // same state for a missing value.
    Country->setCurrentIndex(-1);
    City = make<QLineEdit>("City");
    State = make<QLineEdit>("State");
    ZipCode = make<QLineEdit>("ZipCode");
    auto* grid = new QGridLayout(frame);
    row(grid, label(this, "Label69", "5012", address1), address1);
    row(grid, label(this, "Label70", "5013", Address2), Address2);
    row(grid, label(this, "Label71", "5014", Country), Country);
    row(grid, label(this, "Label72", "5015", City), City);
    row(grid, label(this, "Label73", "5016", State), State);
    row(grid, label(this, "Label74", "5017", ZipCode), ZipCode);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(frame);
    layout->addStretch();
    return tab;
}

QWidget* FormPage::cardTab()
{
    auto* tab = new QWidget;
    auto* frame = make<QGroupBox>("Frame33", "5018");
    CardType = list(this, "CardType", FormProfile::CardTypes());
    CardNumber = make<QLineEdit>("CardNumber");
    ValidCode = make<QLineEdit>("ValidCode");
    ExpMonth = list(this, "ExpMonth", numbered(1, 12));
    ExpYear = make<QLineEdit>("ExpYear");
    ExpYear->setMaxLength(4);
    UserName = make<QLineEdit>("UserName");
    Bank = make<QLineEdit>("Bank");
    Password = make<QLineEdit>("Password");
    Password->setEchoMode(QLineEdit::Password);
    Confirm = make<QLineEdit>("Confirm");
    Confirm->setEchoMode(QLineEdit::Password);
    Protect = make<QCheckBox>("Protect");
    Protect->setIcon(padlock());
    Protect->setIconSize(QSize(20, 20));
    Protect->setToolTip(QString());

    auto* grid = new QGridLayout(frame);
    row(grid, label(this, "Label75", "5023", CardType), CardType);
    row(grid, label(this, "Label76", "5024", CardNumber), CardNumber);
    row(grid, label(this, "Label77", "5025", ValidCode), ValidCode);
    auto* expiry = new QHBoxLayout;
    expiry->addWidget(ExpMonth);
    expiry->addWidget(ExpYear);
    // Taken before the label goes in, so that the caption and the month and year pair share one
    // row.
    const int r = grid->rowCount();
    grid->addWidget(label(this, "Label78", "5026", ExpMonth), r, 0);
    grid->addLayout(expiry, r, 1);
    row(grid, label(this, "Label79", "5027", UserName), UserName);
    row(grid, label(this, "Label80", "5028", Bank), Bank);

    auto* lock = new QGridLayout;
    lock->addWidget(label(this, "Label81", "5019", Password), 0, 0);
    lock->addWidget(Password, 0, 1);
    lock->addWidget(label(this, "Label82", "5020", Confirm), 1, 0);
    lock->addWidget(Confirm, 1, 1);
    lock->addWidget(Protect, 0, 2, 2, 1, Qt::AlignVCenter);
    grid->addLayout(lock, grid->rowCount(), 0, 1, 2);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(frame);
    layout->addStretch();
    return tab;
}

// Each row pairs a field name with its value. The names are kept in the settings, while the values
// are looked up in the store by name. Object names repeat from row to row, so a given row is
// reached through the arrays.
QWidget* FormPage::customTab()
{
    auto* tab = new QWidget;
    auto* frame = make<QGroupBox>("Frame34", "8085");
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i < FormProfile::kCustomRows; ++i) {
        Custom[i] = make<QLineEdit>("Custom");
        Value[i] = make<QLineEdit>("Value");
        grid->addWidget(make<QLabel>("Label83", "5030"), i, 0);
        grid->addWidget(Custom[i], i, 1);
        grid->addWidget(make<QLabel>("Label84", "5031"), i, 2);
        grid->addWidget(Value[i], i, 3);
    }
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(frame);
    layout->addStretch();
    return tab;
}

// A password in an unreadable form does not lock the card, since no typed password could ever open
// it again.
bool FormPage::CardLocked()
{
    return ProtectCreditInfo && usablePassword(CreditInfoPassword) && !CreditInfoUnlocked;
}

// Covers the five controls that LoadFormData leaves blank while the card is locked; UserName and
// Bank are filled either way.
void FormPage::tintCardControls(bool tinted)
{
    for (QWidget* control : {static_cast<QWidget*>(CardType), static_cast<QWidget*>(CardNumber),
                             static_cast<QWidget*>(ValidCode), static_cast<QWidget*>(ExpMonth),
                             static_cast<QWidget*>(ExpYear)})
        tint(control, tinted);
}

void FormPage::ShowProtection(bool protectedNow)
{
    // Protection without a readable password could not be lifted by typing one, so it is switched
    // off in the globals and the settings before the page shows its state.
    if (protectedNow && !usablePassword(CreditInfoPassword)) {
        protectedNow = false;
        ProtectCreditInfo = false;
        CreditInfoPassword.clear();
        storeProtection();
    }
    WBCustomizer::SetCardProtection(protectedNow);
    // Without the blocker, setChecked would run Protect_Click, which would find the password boxes
    // empty or rewrite the stored state; here the box only has to display it.
    const QSignalBlocker quiet(Protect);
    Protect->setChecked(protectedNow);
    Password->clear();
    Confirm->clear();
    tintCardControls(protectedNow);
}

// The flag and the password belong together: a flag stored without its password is switched off
// again by ShowProtection.
void FormPage::storeProtection()
{
    SettingsKeys::ProtectCreditInfoKey.save(ProtectCreditInfo);
    SettingsKeys::CreditInfoPasswordKey.save(CreditInfoPassword);
    SettingsStore::Sync();
}

// Loads the profile and writes it straight back, so the file is saved under the protection now set
// in WBCustomizer. Callers must therefore set the new state first, as Protect_Click does.
void FormPage::rekeyProfile()
{
    const QString path = UserFiles::FormProfileFile();
    // A store of its own leaves the page's m_store untouched.
    WBCustomizer file;
    // A damaged file is left as it is rather than replaced by an empty one.
    if (QFile::exists(path) && file.LoadFields(path))
        file.SaveFields(path);
}

void FormPage::Protect_Click()
{
    if (Protect->isChecked()) {
        const QString typed = Password->text();
        // 0 means accepted, a positive number is the string id of the message to show, and -1
        // refuses without a message because no hash could be made.
        int refusal = 0;
        if (typed.isEmpty())
            refusal = 3022;
        else if (typed != Confirm->text())
            refusal = 3021;
        std::optional<QString> stored;
        // The hash is made only once both boxes agree. A failed make sets refusal, so stored holds
        // a value whenever the code below dereferences it.
        if (!refusal && !(stored = PasswordHash::make(typed)))
            refusal = -1;
        if (refusal) {
            // Unticking runs the unticked case below.
            Protect->setChecked(false);
            if (refusal > 0)
                MsgBox(LoadResString(refusal).value_or(QString()), MsgBoxStyle::Exclamation, QStringLiteral("error"));
            // The nested call has already stored the unprotected state, so the outer one must not
            // go on to the storing lines.
            return;
        }
        ProtectCreditInfo = true;
        CreditInfoPassword = *stored;
        // Handed over as typed, because the settings keep only the hash and the text cannot be
        // recovered from it.
        WBCustomizer::SetFormDataPassword(typed);
        WBCustomizer::SetCardProtection(true);
        tintCardControls(true);
    } else {
        Password->clear();
        Confirm->clear();
        ProtectCreditInfo = false;
        CreditInfoPassword.clear();
        WBCustomizer::SetCardProtection(false);
        tintCardControls(false);
    }
    // The settings and the profile file change in the same step, so the stored flag agrees with
    // the way the file was last saved.
    storeProtection();
    rekeyProfile();
}

void FormPage::SSTab1_Click(int16_t previousTab)
{
    if (SSTab1->currentIndex() != kCardTab || !CardLocked())
        return;
    // Goes back before asking, so the card tab is not left in front. The switch enters this method
    // again, which returns at its first test because the card tab is no longer current.
    SSTab1->setCurrentIndex(previousTab);
    // The password dialog runs its own loop: not inside the tab bar's click.
    QTimer::singleShot(0, this, [this] {
        // By the time the timer fires, the page may be hidden or the card unlocked, so both are
        // tested again.
        if (!isVisible() || !CardLocked())
            return;
        frmFormPass::Ask(window());
        if (!CreditInfoUnlocked)
            return;
        // Must be set before loadCustomRows, which reads it to decide whether rows named like card
        // entries may show their values. The final tab switch is let through because CardLocked is
        // now false.
        m_cardShown = true;
        loadCardControls();
        loadCustomRows();
        SSTab1->setCurrentIndex(kCardTab);
    });
}

// A missing store and a missing field both give an empty string, which the callers treat as not
// filled in.
QString FormPage::GetFormValue(const QString& name) const
{
    QString value;
    if (!m_store || !m_store->GetField(name, value))
        return QString();
    return value;
}

void FormPage::AddCountryFields(int32_t position)
{
    if (!m_store)
        return;
    for (const FormProfile::Entry& e : FormProfile::CountryEntries(position))
        m_store->AddField(e.name, e.value, e.isCredit);
}

void FormPage::LoadFormData()
{
    {
        // With the signals blocked, the lambda that tracks the tab does not run, so m_shownTab is
        // reset by hand.
        const QSignalBlocker quiet(SSTab1);
        SSTab1->setCurrentIndex(0);
        m_shownTab = 0;
    }
    if (m_store)
        m_store->LoadFields(UserFiles::FormProfileFile());

    title->setCurrentIndex(0);
    title->setCurrentIndex(positionOf(FormProfile::Titles(), GetFormValue("title")));
    const QString s = GetFormValue("sex").toUpper();
    // The letter counts in either case; anything else, an empty value included, selects the blank
    // entry.
    sex->setCurrentIndex(s == "M" ? 1 : s == "F" ? 2 : 0);
    firstname->setText(GetFormValue("firstname"));
    lastname->setText(GetFormValue("lastname"));
    phone->setText(GetFormValue("phone"));
    fax->setText(GetFormValue("fax"));
    // An empty value resets the list to its blank entry, while an unusable one leaves it as it
    // was. A stored day of "7" selects position 7, shown as 07.
    const auto dayOrMonth = [this](QComboBox* box, const char* name) {
        const QString v = GetFormValue(name);
        if (v.isEmpty())
            box->setCurrentIndex(0);
        else
            choose(box, v);
    };
    dayOrMonth(bday, "day");
    dayOrMonth(bmonth, "month");
    byear->setText(GetFormValue("year"));
    mail->setText(GetFormValue("mail"));
    job->setText(GetFormValue("job"));
    address1->setText(GetFormValue("address1"));
    Address2->setText(GetFormValue("address2"));
    const QString country = GetFormValue("country");
    if (country.isEmpty())
        Country->setCurrentIndex(-1);
    else
        choose(Country, country);
    City->setText(GetFormValue("city"));
    State->setText(GetFormValue("state"));
    ZipCode->setText(GetFormValue("postal"));
    // Fixed at loading time for SaveFormData to consult later; only a successful unlock in
    // SSTab1_Click raises it afterwards.
    m_cardShown = !CardLocked();
    if (!m_cardShown) {
        CardType->setCurrentIndex(0);
        ExpMonth->setCurrentIndex(0);
        for (QLineEdit* box : {CardNumber, ValidCode, ExpYear})
            box->clear();
    } else {
        loadCardControls();
    }
    UserName->setText(GetFormValue("user"));
    Bank->setText(GetFormValue("bank"));
    // The names must be in place first, because loadCustomRows looks each value up by the name in
    // its row.
    for (int i = 0; i < FormProfile::kCustomRows; ++i)
        Custom[i]->setText(SettingsKeys::CustomFormField.readAt(i));
    loadCustomRows();
}

// Runs only when the card may be seen: from LoadFormData if it is not locked, or from SSTab1_Click
// after the password was accepted.
void FormPage::loadCardControls()
{
    CardType->setCurrentIndex(0);
    CardType->setCurrentIndex(positionOf(FormProfile::CardTypes(), GetFormValue("cardtyp")));
    CardNumber->setText(GetFormValue("card_num"));
    ValidCode->setText(GetFormValue("validation"));
    const QString month = GetFormValue("exp_month");
    if (month.isEmpty())
        ExpMonth->setCurrentIndex(0);
    else
        choose(ExpMonth, month);
    ExpYear->setText(GetFormValue("exp_year"));
}

void FormPage::loadCustomRows()
{
    const bool locked = !m_cardShown;
    QList<WBCustomizer::Field> fields;
    // The list is needed only while locked, to learn which names are card entries. Otherwise it
    // stays empty and no row is held back.
    if (m_store && locked)
        fields = m_store->Fields();
    for (int i = 0; i < FormProfile::kCustomRows; ++i) {
        const QString name = Custom[i]->text();
        // While locked, a row named like a card entry must not show its value.
        bool isCard = false;
        for (const WBCustomizer::Field& f : fields) {
            // Case is ignored, so a row named "CARD_NUM" matches a stored "card_num" and cannot
            // slip past through its spelling.
            if (f.name.compare(name, Qt::CaseInsensitive) == 0) {
                isCard = f.isCredit;
                break;
            }
        }
        Value[i]->setText(isCard ? QString() : GetFormValue(name));
    }
}

// Lists are recorded by position, not by text: 0 is the blank entry, the seventh day gives 7, and
// a country never chosen gives -1.
FormProfile::Profile FormPage::profileFromControls() const
{
    FormProfile::Profile p;
    p.title = title->currentIndex();
    p.sex = sex->currentIndex();
    p.firstname = firstname->text();
    p.lastname = lastname->text();
    p.phone = phone->text();
    p.fax = fax->text();
    p.bday = bday->currentIndex();
    p.bmonth = bmonth->currentIndex();
    p.byear = byear->text();
    p.mail = mail->text();
    p.job = job->text();
    p.address1 = address1->text();
    p.address2 = Address2->text();
    p.country = Country->currentIndex();
    p.city = City->text();
    p.state = State->text();
    p.zip = ZipCode->text();
    // While locked the card controls were never filled: nothing of theirs is
    // added, and the store carries the card block it could not open through.
    if (m_cardShown) {
        p.cardType = CardType->currentIndex();
        p.cardNumber = CardNumber->text();
        p.validCode = ValidCode->text();
        p.expMonth = ExpMonth->currentIndex();
        p.expYear = ExpYear->text();
    }
    p.userName = UserName->text();
    p.bank = Bank->text();
    for (int i = 0; i < FormProfile::kCustomRows; ++i) {
        p.custom[i] = Custom[i]->text();
        p.value[i] = Value[i]->text();
    }
    return p;
}

// Returns true on every path, so this page does not stop SaveAllPages. Without a store, only the
// names of the custom rows are saved.
bool FormPage::SaveFormData()
{
    const FormProfile::Profile profile = profileFromControls();
    for (int i = 0; i < FormProfile::kCustomRows; ++i)
        SettingsKeys::CustomFormField.writeAt(i, profile.custom[i]);
    SettingsStore::Sync();
    if (!m_store)
        return true;
    // The store is rebuilt from nothing, so a custom row that was renamed does not leave its old
    // field behind.
    m_store->ClearFields();
    for (const FormProfile::Entry& e : FormProfile::Entries(profile))
        m_store->AddField(e.name, e.value, e.isCredit);
    // Has to come before SaveFields, which writes the file under the protection set here.
    WBCustomizer::SetCardProtection(ProtectCreditInfo && usablePassword(CreditInfoPassword));
    m_store->SaveFields(UserFiles::FormProfileFile());
    return true;
}
