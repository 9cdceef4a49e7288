/*
 * Turns a filled-in profile into a flat list of name and value pairs, with one value often
 * repeated under several field names. Entries walks the Profile once and appends to a single list;
 * small helpers turn list positions into text. Positions count from 1, with 0 or less meaning
 * nothing given, while the arrays and string lists behind them count from 0, so a lookup subtracts
 * one. Expiry date, card type, card number and validation code are appended with isCredit set. No
 * state is kept besides constant tables, so the result depends on the Profile alone.
 */
#include "options/formprofile.h"

namespace FormProfile {

namespace {

// The list's order: alphabetical by English name, except that "Congo (DRC)"
// follows "Czech Republic". The codes are the two-letter ones of the named
// countries, with "UK" for the United Kingdom, "TP" for East Timor and the two
// older rows "YU" and "AN" as the profile has always stored them.
const Country kCountries[kCountryCount] = {
    {"AF", "Afghanistan"}, {"AL", "Albania"}, {"DZ", "Algeria"},
    {"AS", "American Samoa"}, {"AD", "Andorra"}, {"AO", "Angola"},
    {"AI", "Anguilla"}, {"AQ", "Antarctica"}, {"AG", "Antigua and Barbuda"},
    {"AR", "Argentina"}, {"AM", "Armenia"}, {"AW", "Aruba"},
    {"AU", "Australia"}, {"AT", "Austria"}, {"AZ", "Azerbaijan"},
    {"BS", "Bahamas"}, {"BH", "Bahrain"}, {"BD", "Bangladesh"},
    {"BB", "Barbados"}, {"BY", "Belarus"}, {"BE", "Belgium"},
    {"BZ", "Belize"}, {"BJ", "Benin"}, {"BM", "Bermuda"},
    {"BT", "Bhutan"}, {"BO", "Bolivia"}, {"BA", "Bosnia and Herzegovina"},
    {"BW", "Botswana"}, {"BV", "Bouvet Island"}, {"BR", "Brazil"},
    {"IO", "British Indian Ocean Territory"}, {"BN", "Brunei"}, {"BG", "Bulgaria"},
    {"BF", "Burkina Faso"}, {"BI", "Burundi"}, {"KH", "Cambodia"},
    {"CM", "Cameroon"}, {"CA", "Canada"}, {"CV", "Cape Verde"},
    {"KY", "Cayman Islands"}, {"CF", "Central African Republic"}, {"TD", "Chad"},
    {"CL", "Chile"}, {"CN", "China"}, {"CX", "Christmas Island"},
    {"CC", "Cocos (Keeling) Islands"}, {"CO", "Colombia"}, {"KM", "Comoros"},
    {"CG", "Congo"}, {"CK", "Cook Islands"}, {"CR", "Costa Rica"},
    {"CI", "Côte d'Ivoire"}, {"HR", "Croatia (Hrvatska)"}, {"CU", "Cuba"},
    {"CY", "Cyprus"}, {"CZ", "Czech Republic"}, {"CD", "Congo (DRC)"},
    {"DK", "Denmark"}, {"DJ", "Djibouti"}, {"DM", "Dominica"},
    {"DO", "Dominican Republic"}, {"TP", "East Timor"}, {"EC", "Ecuador"},
    {"EG", "Egypt"}, {"SV", "El Salvador"}, {"GQ", "Equatorial Guinea"},
    {"ER", "Eritrea"}, {"EE", "Estonia"}, {"ET", "Ethiopia"},
    {"FK", "Falkland Islands (Islas Malvinas)"}, {"FO", "Faroe Islands"}, {"FJ", "Fiji Islands"},
    {"FI", "Finland"}, {"FR", "France"}, {"GF", "French Guiana"},
    {"PF", "French Polynesia"}, {"TF", "French Southern and Antarctic Lands"}, {"GA", "Gabon"},
    {"GM", "Gambia"}, {"GE", "Georgia"}, {"DE", "Germany"},
    {"GH", "Ghana"}, {"GI", "Gibraltar"}, {"GR", "Greece"},
    {"GL", "Greenland"}, {"GD", "Grenada"}, {"GP", "Guadeloupe"},
    {"GU", "Guam"}, {"GT", "Guatemala"}, {"GN", "Guinea"},
    {"GW", "Guinea-Bissau"}, {"GY", "Guyana"}, {"HT", "Haiti"},
    {"HM", "Heard Island and McDonald Islands"}, {"HN", "Honduras"}, {"HK", "Hong Kong SAR"},
    {"HU", "Hungary"}, {"IS", "Iceland"}, {"IN", "India"},
    {"ID", "Indonesia"}, {"IR", "Iran"}, {"IQ", "Iraq"},
    {"IE", "Ireland"}, {"IL", "Israel"}, {"IT", "Italy"},
    {"JM", "Jamaica"}, {"JP", "Japan"}, {"JO", "Jordan"},
    {"KZ", "Kazakhstan"}, {"KE", "Kenya"}, {"KI", "Kiribati"},
    {"KR", "Korea"}, {"KW", "Kuwait"}, {"KG", "Kyrgyzstan"},
    {"LA", "Laos"}, {"LV", "Latvia"}, {"LB", "Lebanon"},
    {"LS", "Lesotho"}, {"LR", "Liberia"}, {"LY", "Libya"},
    {"LI", "Liechtenstein"}, {"LT", "Lithuania"}, {"LU", "Luxembourg"},
    {"MO", "Macao SAR"}, {"MK", "Macedonia"}, {"MG", "Madagascar"},
    {"MW", "Malawi"}, {"MY", "Malaysia"}, {"MV", "Maldives"},
    {"ML", "Mali"}, {"MT", "Malta"}, {"MH", "Marshall Islands"},
    {"MQ", "Martinique"}, {"MR", "Mauritania"}, {"MU", "Mauritius"},
    {"YT", "Mayotte"}, {"MX", "Mexico"}, {"FM", "Micronesia"},
    {"MD", "Moldova"}, {"MC", "Monaco"}, {"MN", "Mongolia"},
    {"MS", "Montserrat"}, {"MA", "Morocco"}, {"MZ", "Mozambique"},
    {"MM", "Myanmar"}, {"NA", "Namibia"}, {"NR", "Nauru"},
    {"NP", "Nepal"}, {"NL", "Netherlands"}, {"AN", "Netherlands Antilles"},
    {"NC", "New Caledonia"}, {"NZ", "New Zealand"}, {"NI", "Nicaragua"},
    {"NE", "Niger"}, {"NG", "Nigeria"}, {"NU", "Niue"},
    {"NF", "Norfolk Island"}, {"KP", "North Korea"}, {"MP", "Northern Mariana Islands"},
    {"NO", "Norway"}, {"OM", "Oman"}, {"PK", "Pakistan"},
    {"PW", "Palau"}, {"PA", "Panama"}, {"PG", "Papua New Guinea"},
    {"PY", "Paraguay"}, {"PE", "Peru"}, {"PH", "Philippines"},
    {"PN", "Pitcairn Islands"}, {"PL", "Poland"}, {"PT", "Portugal"},
    {"PR", "Puerto Rico"}, {"QA", "Qatar"}, {"RE", "Reunion"},
    {"RO", "Romania"}, {"RU", "Russia"}, {"RW", "Rwanda"},
    {"WS", "Samoa"}, {"SM", "San Marino"}, {"SA", "Saudi Arabia"},
    {"SN", "Senegal"}, {"YU", "Serbia and Montenegro"}, {"SC", "Seychelles"},
    {"SL", "Sierra Leone"}, {"SG", "Singapore"}, {"SK", "Slovakia"},
    {"SI", "Slovenia"}, {"SB", "Solomon Islands"}, {"SO", "Somalia"},
    {"ZA", "South Africa"}, {"GS", "South Georgia and the South Sandwich Islands"}, {"ES", "Spain"},
    {"LK", "Sri Lanka"}, {"SH", "St. Helena"}, {"KN", "St. Kitts and Nevis"},
    {"LC", "St. Lucia"}, {"PM", "St. Pierre and Miquelon"}, {"VC", "St. Vincent and the Grenadines"},
    {"SD", "Sudan"}, {"SR", "Suriname"}, {"SJ", "Svalbard and Jan Mayen"},
    {"SZ", "Swaziland"}, {"SE", "Sweden"}, {"CH", "Switzerland"},
    {"SY", "Syria"}, {"TW", "Taiwan"}, {"TJ", "Tajikistan"},
    {"TZ", "Tanzania"}, {"TH", "Thailand"}, {"TG", "Togo"},
    {"TK", "Tokelau"}, {"TO", "Tonga"}, {"TT", "Trinidad and Tobago"},
    {"TN", "Tunisia"}, {"TR", "Turkey"}, {"TM", "Turkmenistan"},
    {"TC", "Turks and Caicos Islands"}, {"TV", "Tuvalu"}, {"UG", "Uganda"},
    {"UA", "Ukraine"}, {"AE", "United Arab Emirates"}, {"UK", "United Kingdom"},
    {"US", "United States"}, {"UM", "United States Minor Outlying Islands"}, {"UY", "Uruguay"},
    {"UZ", "Uzbekistan"}, {"VU", "Vanuatu"}, {"VA", "Vatican City"},
    {"VE", "Venezuela"}, {"VN", "Viet Nam"}, {"VG", "Virgin Islands (British)"},
    {"VI", "Virgin Islands"}, {"WF", "Wallis and Futuna"}, {"YE", "Yemen"},
    {"ZM", "Zambia"}, {"ZW", "Zimbabwe"},
};

// Appends one entry per name, in the order given, all with the same value and card flag. isCredit
// defaults to false, so a call for card data has to pass true itself.
void add(QList<Entry>& out, std::initializer_list<const char*> names, const QString& value, bool isCredit = false)
{
    for (const char* name : names)
        out.append({QString::fromLatin1(name), value, isCredit});
}

// The list text at a position from 1, or "" outside the list.
QString at(const QStringList& list, int position)
{
    // Position 1 reads index 0. The bounds are tested first, so 0, a negative position or one past
    // the end gives an empty string and never reaches the index.
    return position >= 1 && position <= list.size() ? list[position - 1] : QString();
}

// Both ends count as inside: with a size of 6, positions 1 to 6 pass while 0 and 7 do not.
bool inList(int position, int size) { return position >= 1 && position <= size; }

} // namespace

// The span only points at the table, which has static storage, so it stays valid for the whole run
// without a copy.
std::span<const Country> Countries() { return kCountries; }

QString CountryName(int position)
{
    // The names need fromUtf8 because of "Côte d'Ivoire": read as Latin-1, the two bytes of its
    // "ô" would come out as two characters. Position 1 gives "Afghanistan", 236 gives "Zimbabwe".
    return inList(position, kCountryCount) ? QString::fromUtf8(kCountries[position - 1].name) : QString();
}

const QStringList& Titles()
{
    // Built on the first call and then shared, so returning a reference is enough. The order
    // carries meaning: Profile::title is a position in this list, and a text inserted in the
    // middle would change what the positions after it stand for.
    static const QStringList list{"Mr.", "Mrs.", "Ms.", "Dr.", "Prof.", "Eng."};
    return list;
}

const QStringList& Sexes()
{
    // Entries does not read this list. It compares the position with 1 and 2 and writes its own
    // texts, so a change of order here has to be made there too.
    static const QStringList list{"Male", "Female"};
    return list;
}

const QStringList& Months()
{
    // These names do not go into the entries, where a month is written as its number: 3 gives "3",
    // not "Mar".
    static const QStringList list{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return list;
}

const QStringList& CardTypes()
{
    // Profile::cardType counts into this list from 1, so 1 is "Visa" and 11 is "JCB". The text
    // itself becomes the value of the entry, so a changed spelling changes what is offered to
    // pages.
    static const QStringList list{"Visa",        "Master Card", "American Express", "Carte Bleue",
                                  "CB",          "Diners Club", "Discover",         "Delta",
                                  "Solo",        "Switch",      "JCB"};
    return list;
}

QList<Entry> CountryEntries(int32_t position)
{
    // The empty result lets Entries append it without a test of its own.
    if (!inList(position, kCountryCount))
        return {};
    const Country& row = kCountries[position - 1];
    // One name carries three values, since a page may want the number, the name or the code.
    // Position 1 gives "1", "Afghanistan" and "AF".
    return {{"Country", QString::number(position), false},
            {"Country", QString::fromUtf8(row.name), false},
            {"Country", QString::fromLatin1(row.code), false}};
}

QList<Entry> Entries(const Profile& p)
{
    QList<Entry> out;
    // The title goes out in capitals: position 4 gives "DR.". The test is needed although at()
    // checks the range too, because at() would return an empty string and an entry with no value
    // would be added.
    if (inList(p.title, int(Titles().size())))
        add(out, {"title"}, at(Titles(), p.title).toUpper());
    // The letter and the word are both offered under both names. A value other than 1 or 2 adds
    // nothing. The two branches add their four entries in different orders, which shows in the
    // returned list.
    if (p.sex == 1) {
        out.append({"sex", "M", false});
        out.append({"sex", "Male", false});
        out.append({"gender", "M", false});
        out.append({"gender", "Male", false});
    } else if (p.sex == 2) {
        out.append({"sex", "F", false});
        out.append({"gender", "F", false});
        out.append({"sex", "Female", false});
        out.append({"gender", "Female", false});
    }
    if (!p.userName.isEmpty())
        add(out, {"user"}, p.userName);
    // One part of the name is enough to get in here. "Ann" and "Lee" give "Ann Lee" under
    // "fullname" and "full_name" and, after the separate parts, under "name".
    if (!p.firstname.isEmpty() || !p.lastname.isEmpty()) {
        const QString full = p.firstname + u' ' + p.lastname;
        add(out, {"fullname", "full_name"}, full);
        if (!p.firstname.isEmpty())
            add(out, {"firstname", "fname", "first_name"}, p.firstname);
        if (!p.lastname.isEmpty())
            add(out, {"lastname", "lname", "last_name"}, p.lastname);
        add(out, {"name"}, full);
    }
    if (!p.phone.isEmpty())
        add(out, {"phon", "phone"}, p.phone);
    if (!p.fax.isEmpty())
        add(out, {"fax"}, p.fax);
    // Only the lower end is tested here. The number is written without a leading zero, so 5 gives
    // "5".
    if (p.bday >= 1)
        add(out, {"day"}, QString::number(p.bday));
    // The trailing true marks these entries as card data, as it does for the year below.
    if (p.expMonth >= 1)
        add(out, {"exp_month", "expmonth", "expir_month", "expirmonth"}, QString::number(p.expMonth), true);
    if (!p.expYear.isEmpty())
        add(out, {"exp_year", "expyear", "expir_year", "expiryear"}, p.expYear, true);
    if (p.bmonth >= 1)
        add(out, {"month"}, QString::number(p.bmonth));
    if (!p.byear.isEmpty())
        add(out, {"year"}, p.byear);
    // Mail and job are added without a test for empty text, so even a blank Profile yields "mail",
    // "Job" and "occup" with empty values.
    add(out, {"mail"}, p.mail);
    add(out, {"Job", "occup"}, p.job);
    if (!p.address2.isEmpty())
        add(out, {"Address2", "Address_2", "Addr2", "Addr_2"}, p.address2);
    if (!p.address1.isEmpty())
        add(out, {"Address1", "Address_1", "Addr1", "Addr_1", "Addr"}, p.address1);
    out.append(CountryEntries(p.country));
    if (!p.city.isEmpty())
        add(out, {"City"}, p.city);
    if (!p.state.isEmpty())
        add(out, {"State", "Prov"}, p.state);
    if (!p.zip.isEmpty())
        add(out, {"zip", "postal"}, p.zip);
    // As with the title, the range is tested first so that no empty card type is added; unlike the
    // title, the text keeps its case.
    if (inList(p.cardType, int(CardTypes().size())))
        add(out, {"cardtyp", "card_typ"}, at(CardTypes(), p.cardType), true);
    if (!p.cardNumber.isEmpty())
        add(out, {"card_num", "credit_num", "card_no", "credit_no", "cardnum", "creditnum", "cardno", "creditno"},
            p.cardNumber, true);
    if (!p.validCode.isEmpty())
        add(out,
            {"validation", "valid_num", "valid_code", "validnum", "validcode", "v_num", "v_code", "vnum", "vcode"},
            p.validCode, true);
    if (!p.bank.isEmpty())
        add(out, {"bank"}, p.bank);
    // custom[i] is the field name and value[i] its value, so the two arrays run in step. A row
    // without a name is skipped even if it has a value, while a named row with an empty value is
    // kept. Names are not compared with earlier ones: a custom "zip" can stand beside the built-in
    // entry.
    for (int i = 0; i < kCustomRows; ++i)
        if (!p.custom[i].isEmpty())
            out.append({p.custom[i], p.value[i], false});
    return out;
}

} // namespace FormProfile
