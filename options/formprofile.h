#pragma once
// The vocabulary of the form-fill profile: the names under which each value of
// the Forms page goes into the field store (and so into "form.bin"), the form
// each value takes, which entries are card data, the page's list entries and
// the country table behind its country list. Pages are filled by matching
// their field names with these entry names, so one value is offered under
// several names.
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <span>

namespace FormProfile {

struct Entry {
    QString name;
    QString value;
    bool isCredit = false;

    bool operator==(const Entry&) const = default;
};

// One row of the country table; the list shows the names in table order.
struct Country {
    const char* code; // two capital letters
    const char* name; // UTF-8
};

inline constexpr int kCountryCount = 236;
inline constexpr int kCustomRows = 6;

// Rows 1 to 236 in list order (index 0 is row 1).
std::span<const Country> Countries();
// The English name of a row as shown in the list.
QString CountryName(int position);

// The list entries from position 1 on (position 0 is the empty entry).
const QStringList& Titles();     // "Mr." .. "Eng."
const QStringList& Sexes();      // "Male", "Female"
const QStringList& Months();     // "Jan" .. "Dec"
const QStringList& CardTypes();  // "Visa" .. "JCB"

// What the page holds, with list positions counted from 0 (0: nothing given;
// a negative position counts as nothing given too).
struct Profile {
    int title = 0;
    int sex = 0;
    QString firstname, lastname, phone, fax;
    int bday = 0, bmonth = 0;
    QString byear, mail, job, address1, address2;
    int country = 0;
    QString city, state, zip;
    int cardType = 0;
    QString cardNumber, validCode;
    int expMonth = 0;
    QString expYear, userName, bank;
    std::array<QString, kCustomRows> custom, value;
};

// The three "Country" entries of a list position (position, name, code); none
// for a position outside 1..236.
QList<Entry> CountryEntries(int32_t position);

// Every entry of a profile in the order they are added, custom rows last.
QList<Entry> Entries(const Profile& profile);

} // namespace FormProfile
