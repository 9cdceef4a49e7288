// The key registry's defaults, the black-list file, the typed-address rule and
// the table of settings bound to record fields.
#include "support/testmain.h"

#include "core/blacklist.h"
#include "core/globals.h"
#include "core/optionrecords.h"
#include "core/settingsbindings.h"
#include "core/settingskeys.h"
#include "core/typedaddresses.h"
#include "platform/system/apppath.h"
#include "platform/storage/settingsstore.h"
#include "support/testhome.h"

#include <QDir>
#include <QTemporaryDir>

#include <type_traits>


using SettingsKeys::Key;

// Qt Test runs these slots in the order declared here, and runs a slot with a matching _data slot
// once per row of that table. The tests share one settings store and the global option records, so
// order matters: defaults reads keys before other tests write them, and bindingsTable, which saves
// over many of them and overwrites the bound fields, stands last and cleans up. A new test that
// writes a key listed in defaults_data belongs after defaults.
class TestSettingsKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void defaults_data();
    void defaults();
    void everyKeyIsUniqueAndRoundTrips();
    void typedLoadKeepsTargetOnBadText_data();
    void typedLoadKeepsTargetOnBadText();
    void blacklistParse_data();
    void blacklistParse();
    void blacklistFile();
    void blacklistUnwritableFolder();
    void blacklistBlocks_data();
    void blacklistBlocks();
    void typedAddresses_data();
    void typedAddresses();
    void bindingsTable();
};

// Qt Test calls this once before the first test, so all the tests below run with the flag set.
void TestSettingsKeys::initTestCase() { IsWinNT = true; }

// Expected values are the text form in which a key is read, so booleans appear as True or False
// and numbers as digits. Each row is looked up by section and name, not by position, so the rows
// can be in any order.
void TestSettingsKeys::defaults_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // Three defaults, the two toolbar bitmaps and the popup sound, lie under the program folder,
    // so their expected text has to be built at run time.
    const QString app = AppPath();
    const struct { const char* s; const char* k; QString v; } rows[] = {
        {"Settings", "MainLeft", "1000"}, {"Settings", "MainTop", "1000"}, {"Settings", "MainWidth", "6500"},
        {"Settings", "MainHeight", "6500"}, {"Settings", "MainMaximized", "True"},
        {"Settings", "NavigatorVisible", "False"}, {"Settings", "BrowseToolbarVisible", "True"},
        {"Settings", "SitesToolbarVisible", "True"}, {"Settings", "AddressBarVisible", "True"},
        {"Settings", "TabsBarVisible", "True"}, {"Settings", "StatusBarVisible", "True"},
        {"Settings", "GoNew", "False"}, {"Settings", "HistoryCount", "0"}, {"Settings", "HistorySite", "0"},
        {"Settings", "Toolbar1LargeIcons", "True"}, {"Settings", "Toolbar1ShowText", "True"},
        {"Settings", "Toolbar1TextAlignRight", "True"}, {"Settings", "Toolbar2LargeIcons", "False"},
        {"Settings", "Toolbar2ShowText", "True"}, {"Settings", "Toolbar2TextAlignRight", "True"},
        {"Settings", "DocumentCount", "0"}, {"Settings", "FileAssociationSetDefault", "True"},
        {"Settings", "FirstTime", "True"}, {"Settings", "QSearchTypesListIndex", "0"},
        {"Settings", "QSearchSearchListCount", "0"}, {"Settings", "QSearchSearchListItem", ""},
        {"Settings", "CustomFormField", ""},
        {"General", "SaveDocumentOnExit", "True"}, {"General", "LoadAction", "2"},
        {"General", "MinimizeToTray", "True"}, {"General", "TrayPassword", ""}, {"General", "CheckIfDefault", "True"},
        {"History", "CleanAddress", "False"}, {"History", "CleanSearch", "False"},
        {"History", "CleanCookies", "False"}, {"History", "CleanHistory", "False"}, {"History", "CleanTemp", "False"},
        {"Sidebar", "EnableSidebar", "True"}, {"Sidebar", "QNFontName", "Arial"}, {"Sidebar", "QNFontSize", "12"},
        {"Sidebar", "QNColor", "&H00FF6666"}, {"Sidebar", "QNBold", "False"}, {"Sidebar", "QNItalic", "False"},
        {"Sidebar", "QNUnderline", "False"}, {"Sidebar", "FavRefresh", "10"}, {"Sidebar", "HistRefresh", "10"},
        {"CustomLinks", "CustomLinksCount", "-1"}, {"CustomLinks", "CustomLinksName", ""},
        {"CustomLinks", "CustomLinksURL", ""}, {"Skins", "CurrentSkin", "silverXP"},
        {"Skins", "ToolbarLargeBitmap", app + "/nav_24h.bmp"}, {"Skins", "ToolbarSmallBitmap", app + "/nav_16h.bmp"},
        {"Control", "ControlNavNew", "False"}, {"Control", "ControlSitesNew", "True"},
        {"Control", "ControlFavNew", "False"}, {"Control", "ControlHistNew", "False"},
        {"Control", "ControlLeft", "0"}, {"Control", "ControlShiftLeft", "4"}, {"Control", "ControlRight", "1"},
        {"Control", "ControlShiftRight", "3"}, {"Control", "ControlDouble", "2"},
        {"Content", "EnableImages", "True"}, {"Content", "EnableSound", "True"}, {"Content", "EnableVideo", "True"},
        {"Content", "EnableScripts", "True"}, {"Content", "EnableJava", "True"},
        {"Content", "EnableActiveXDL", "True"}, {"Content", "EnableActiveXRUN", "True"},
        {"Content", "EnableFlash", "True"}, {"Content", "SuppressErrors", "False"},
        {"Content", "SuppressScriptErrors", "False"}, {"Forms", "AutoFormFill", "False"},
        {"Forms", "ProtectCreditInfo", "False"}, {"Forms", "CreditInfoPassword", ""},
        {"Popup", "PopupKillerEnable", "True"}, {"Popup", "PopupCtrlEnable", "True"},
        {"Popup", "PopupPlaySound", "True"}, {"Popup", "PopupSoundFile", app + "/popup.wav"},
    };
    // The row tag joins section and key, for example Settings/MainLeft, so a failure names the key
    // concerned.
    for (const auto& r : rows)
        QTest::newRow((QString(r.s) + "/" + r.k).toLatin1()) << QString(r.s) << QString(r.k) << r.v;
}

// Finds the registry entry by comparing the text of section and name, then compares what it reads
// with the row. The result is the default only while nothing is stored under that key.
void TestSettingsKeys::defaults()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const Key* found = nullptr;
    // The loop does not stop at a match, so with duplicates the last one would win;
    // everyKeyIsUniqueAndRoundTrips rules duplicates out.
    for (const Key* k : SettingsKeys::All())
        if (section == k->section && key == k->name)
            found = k;
    // A failed check returns from the test here, before the null pointer could be used below.
    QVERIFY2(found, "key missing from the registry");
    QCOMPARE(found->read(), expected);
}

void TestSettingsKeys::everyKeyIsUniqueAndRoundTrips()
{
    // A name may occur again in another section; only the pair of section and name has to be
    // unique.
    QSet<QString> seen;
    for (const Key* k : SettingsKeys::All()) {
        const QString id = QString(k->section) + "/" + k->name;
        QVERIFY2(!seen.contains(id), qPrintable(id));
        seen.insert(id);
    }
    QCOMPARE(seen.size(), SettingsKeys::All().size());
    // The addresses of the Sites section are build configuration: present, and
    // the product's site is a real address.
    for (const Key* k : {&SettingsKeys::SitesHome1, &SettingsKeys::SitesHome2, &SettingsKeys::SitesSearch,
                         &SettingsKeys::SitesNews, &SettingsKeys::SitesMail})
        QVERIFY(QUrl(k->read()).isValid() && !k->read().isEmpty());
    QVERIFY(SettingsKeys::QuickTourPage().endsWith("/qtour/index.html"));
    // Numbered keys are stem and index with no separator.
    QCOMPARE(SettingsKeys::HistorySite.nameAt(1), QString("HistorySite1"));
    QCOMPARE(SettingsKeys::CustomLinksName.nameAt(10), QString("CustomLinksName10"));
    // The write goes through the numbered key, the next line reads by the plain composed name.
    // This proves that the index really ends up in the stored name, not just in what nameAt
    // returns.
    QVERIFY(SettingsKeys::CustomLinksName.writeAt(10, "ten"));
    QCOMPARE(GetSetting("CustomLinks", "CustomLinksName10"), QString("ten"));
    // The saved-document default is the first home page in memory.
    OptSites.SitesHome1 = "http://home.invalid/";
    // Nothing has been stored for index 7, so the read falls back to the default. The address was
    // assigned just above, which shows that the default is looked up at the time of the read and
    // not fixed when the registry is set up.
    QCOMPARE(SettingsKeys::Document.readAt(7), QString("http://home.invalid/"));
}

void TestSettingsKeys::typedLoadKeepsTargetOnBadText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("boolOk");
    QTest::addColumn<bool>("intOk");
    QTest::newRow("number") << "12" << true << true;
    QTest::newRow("words") << "abc" << false << false;
    // 40000 is above 32767, the largest int16_t, so the integer load has to refuse it instead of
    // wrapping round. As a boolean it is simply a number and loads.
    QTest::newRow("16-bit overflow") << "40000" << true << false;
    QTest::newRow("hex") << "&H10" << true << true;
}

// Loads one stored text into two target types through the same key. The row with 40000 succeeds
// for bool and fails for int16_t, so the type of the target decides the conversion, not only the
// form given in the key.
void TestSettingsKeys::typedLoadKeepsTargetOnBadText()
{
    QFETCH(QString, stored);
    QFETCH(bool, boolOk);
    QFETCH(bool, intOk);
    // A key made just for this test and not part of the registry, so no registered setting is
    // disturbed. Each row overwrites the text left by the one before.
    const Key k{"Sidebar", "TypedProbe", SettingsKeys::KeyForm::Integer, nullptr};
    QVERIFY(k.write(stored));
    bool b = false;
    // None of the stored texts converts to 77, so finding 77 after a failed load means the target
    // was not touched.
    int16_t i = 77;
    QCOMPARE(k.load(b), boolOk);
    QCOMPARE(k.load(i), intOk);
    if (!intOk)
        QCOMPARE(i, int16_t(77));
}

void TestSettingsKeys::blacklistParse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");
    // The pair CR LF counts as one line end. Taken as two, it would put an empty entry after each
    // real one.
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lf") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("cr") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    // A line end closes an entry and does not open another, so this gives the same two entries as
    // the text that ends in CR LF.
    QTest::newRow("last line without end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("empty middle line") << QByteArray("a\r\n\r\nc\r\n") << QStringList{"a", "", "c"};
    // One line end closes one empty entry, whereas the empty file below has no entry at all.
    QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // The byte E9 followed by CR is not valid UTF-8, so the text is read as Latin-1. This row and
    // the next expect the same word from different bytes.
    QTest::newRow("latin-1 bytes") << QByteArray("caf\xE9\r\n") << QStringList{QString::fromUtf8("caf\xC3\xA9")};
    QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9\r\n") << QStringList{QString::fromUtf8("caf\xC3\xA9")};
    // EF BB BF is U+FEFF in UTF-8. Only the first one is dropped as the mark; the second belongs
    // to the entry. The literal is split before a.example because a hex escape takes in all hex
    // digits that follow, and the letter a is one.
    QTest::newRow("byte order mark, then an entry starting with U+FEFF")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a.example\r\n") << QStringList{QChar(0xFEFF) + QString("a.example")};
}

void TestSettingsKeys::blacklistParse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    // The entry that begins with U+FEFF is the hard case for the round trip below: Format has to
    // write it so that Parse does not take the entry's own first character for the mark.
    QCOMPARE(Blacklist::Parse(bytes), entries);
    // Writing the entries back gives lines that read the same.
    QCOMPARE(Blacklist::Parse(Blacklist::Format(entries)), entries);
}

void TestSettingsKeys::blacklistFile()
{
    const QString path = Blacklist::FilePath();
    // Clears any file left at this path, so that the next check really meets a missing one.
    QFile::remove(path);
    QVERIFY(!Blacklist::Read(path)); // missing: nothing, no message
    QVERIFY(Blacklist::Write(path, {}));
    QCOMPARE(QFileInfo(path).size(), 0); // a count of 0 leaves an empty file
    QVERIFY(Blacklist::Write(path, {"ads.example", "", "track.example"}));
    QFile f(path);
    // Opened without text mode, so the line ends are compared byte for byte as they are on disk.
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Each entry is followed by CR LF, the last one too, and an empty entry becomes a bare CR LF.
    // This keeps empty entries in place when the file is read again.
    QCOMPARE(f.readAll(), QByteArray("ads.example\r\n\r\ntrack.example\r\n"));
    QCOMPARE(*Blacklist::Read(path), (QStringList{"ads.example", "", "track.example"}));
}

void TestSettingsKeys::blacklistUnwritableFolder()
{
    // A folder that cannot hold the file (here: a plain file in its place, which
    // stops root as well): the write reports failure and leaves things as they were.
    QTemporaryDir dir;
    const QString notAFolder = dir.path() + "/plain";
    // Creates the plain file with known content, so that the last check can tell whether the
    // failed write below changed it.
    QVERIFY(Blacklist::Write(notAFolder, {"old"}));
    QVERIFY(!Blacklist::Write(notAFolder + "/blacklist.qvr", {"new"}));
    QCOMPARE(*Blacklist::Read(notAFolder), QStringList{"old"});
}

// An entry blocks an address when it occurs anywhere in it, whatever the letter case. Entries that
// are empty or only blanks must be passed over.
void TestSettingsKeys::blacklistBlocks_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("blocked");
    QTest::newRow("occurs in another letter case") << QStringList{"ads.example"} << "http://WWW.ADS.EXAMPLE/x" << true;
    QTest::newRow("a later entry") << QStringList{"track.example", "ads"} << "http://ads.example/" << true;
    QTest::newRow("occurs nowhere") << QStringList{"ads.example"} << "http://127.0.0.1/ok" << false;
    // An empty text occurs in every string, so without the exception one blank line in the file
    // would block all addresses.
    QTest::newRow("empty entry") << QStringList{""} << "http://127.0.0.1/ok" << false;
    // The address contains a space on purpose: a plain search would find the first entry in it.
    QTest::newRow("entry of blanks") << QStringList{" ", "\t"} << "http://127.0.0.1/a b" << false;
    // The empty entry is skipped without ending the search, so the match after it still counts.
    QTest::newRow("empty entry before a match") << QStringList{"", "ok"} << "http://127.0.0.1/ok" << true;
    QTest::newRow("no entries") << QStringList{} << "http://127.0.0.1/ok" << false;
}

void TestSettingsKeys::blacklistBlocks()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, url);
    QFETCH(bool, blocked);
    QCOMPARE(Blacklist::Blocks(entries, url), blocked);
}

// The input lists addresses from the top down and the result is in reverse, oldest first. At most
// 51 non-empty entries are kept, counted from the top.
void TestSettingsKeys::typedAddresses_data()
{
    QTest::addColumn<QStringList>("topFirst");
    QTest::addColumn<QStringList>("oldestFirst");
    QStringList sixty;
    for (int i = 60; i >= 1; --i)
        sixty << QString("site%1").arg(i); // site60 at the top
    QStringList kept;
    // site10 to site60 are 51 entries; site1 to site9 at the bottom of the list fall away.
    for (int i = 10; i <= 60; ++i)
        kept << QString("site%1").arg(i);
    QTest::newRow("60 entries keep the top 51") << sixty << kept;
    QTest::newRow("empties skipped and not counted") << QStringList{"c", "", "b", "", "a"} << QStringList{"a", "b", "c"};
    QTest::newRow("empty list") << QStringList{} << QStringList{};
    QStringList withEmpties = sixty;
    // Both empties land among the top 51 places. If they were counted, only 49 addresses would fit
    // and site11 and site10 would be lost, so the same expected list shows that they are not.
    withEmpties.insert(1, "");
    withEmpties.insert(5, "");
    QTest::newRow("empties among 60") << withEmpties << kept;
}

void TestSettingsKeys::typedAddresses()
{
    QFETCH(QStringList, topFirst);
    QFETCH(QStringList, oldestFirst);
    QCOMPARE(TypedAddresses::KeptForSave(topFirst), oldestFirst);
}

// First checks the table itself, then saves and loads through it. The fields are globals, so fill
// sets them to known values before each step and what a load changed can be told from what it left
// alone.
void TestSettingsKeys::bindingsTable()
{
    using SettingsKeys::KeyForm;
    const auto all = SettingsBindings::All();
    QVERIFY(!all.empty());
    QSet<const Key*> bound;
    int menuItems = 0;
    for (const SettingsBindings::Binding& b : all) {
        // The comparison is by pointer, so a binding must refer to the registry's own key object
        // and not to a copy with the same name.
        QVERIFY2(SettingsKeys::All().contains(b.key), b.key->name);
        QVERIFY2(!bound.contains(b.key), b.key->name);
        bound.insert(b.key);
        // The field's type follows the key's form, so that loading and saving
        // convert the text alike.
        const KeyForm form = std::visit(
            [](auto* f) {
                using T = std::remove_pointer_t<decltype(f)>;
                // Types other than bool, int16_t and int32_t fall through to Text, so a field of a
                // new numeric type needs a branch of its own here.
                if constexpr (std::is_same_v<T, bool>)
                    return KeyForm::Boolean;
                else if constexpr (std::is_same_v<T, int16_t>)
                    return KeyForm::Integer;
                else if constexpr (std::is_same_v<T, int32_t>)
                    return KeyForm::Long;
                else
                    return KeyForm::Text;
            },
            b.field);
        QVERIFY2(b.key->form == form, b.key->name);
        // The callback of Load hands a menu item a checked state, so only a bool field can stand
        // behind one.
        QVERIFY2(!b.menuItem || std::holds_alternative<bool*>(b.field), b.key->name);
        menuItems += b.menuItem ? 1 : 0;
    }

    // Every field written and read back; a text that does not convert skips only
    // its own field.
    const auto fill = [&](bool on) {
        // With on, text fields receive their own key's name, so a text saved under the wrong key
        // would show. With off, fields become false, 0 or empty.
        for (const SettingsBindings::Binding& b : all)
            std::visit(
                [&](auto* f) {
                    using T = std::remove_pointer_t<decltype(f)>;
                    if constexpr (std::is_same_v<T, bool>)
                        *f = on;
                    else if constexpr (std::is_same_v<T, QString>)
                        *f = on ? QString(b.key->name) : QString();
                    else
                        *f = T(on ? 7 : 0);
                },
                b.field);
    };
    fill(true);
    // Runs from the first to the last binding, both ends included, and so stores the whole table.
    SettingsBindings::Save(*all.front().key, *all.back().key);
    QCOMPARE(GetSetting("Sidebar", "QNFontSize"), QString("7"));
    QCOMPARE(GetSetting("Content", "EnableJava"), QString("True"));
    QCOMPARE(GetSetting("Popup", "PopupSoundFile"), QString("PopupSoundFile"));
    // Replaces two of the saved texts with one that converts neither to a number nor to a boolean,
    // for the load further down.
    QVERIFY(SaveSetting("Control", "ControlLeft", "abc"));
    QVERIFY(SaveSetting("Content", "EnableJava", "abc"));
    // Resets the fields after saving, so that a 7, a true or a name found later can only have come
    // from the load.
    fill(false);
    QStringList shown;
    SettingsBindings::Load(*all.front().key, *all.back().key,
                           [&](const char* item, bool checked) { shown << QString(item) + (checked ? "+" : "-"); });
    QCOMPARE(OptControl.ControlLeft, 0);
    // The default of this key is True, so false shows that a bad text leaves the field as it was
    // and does not bring in the default.
    QCOMPARE(OptContent.EnableJava, false);
    QCOMPARE(OptControl.ControlRight, 7);
    QCOMPARE(OptSidebar.FavRefresh, int16_t(7));
    QCOMPARE(OptContent.EnableFlash, true);
    QCOMPARE(OptSites.SitesMail, QString("SitesMail"));
    QCOMPARE(CreditInfoPassword, QString("CreditInfoPassword"));
    // Each menu item is told its field, also when the step read nothing.
    QCOMPARE(shown.size(), menuItems);
    QVERIFY(shown.contains("mnuContentImage+"));
    QVERIFY(shown.contains("mnuContentJava-"));

    // A run walks only its own part of the table.
    fill(false);
    // The two keys are the ends of the run and both are loaded, as the next two checks show. The
    // callback may be left out.
    SettingsBindings::Load(SettingsKeys::CleanAddress, SettingsKeys::CleanTemp);
    QCOMPARE(OptHistory.CleanAddress, true);
    QCOMPARE(OptHistory.CleanTemp, true);
    // This field and the one below lie outside the run, so they keep the false and the empty text
    // that fill gave them.
    QCOMPARE(OptGeneral.CheckIfDefault, false);
    QCOMPARE(OptSites.SitesHome1, QString());

    // Clears the global fields as well as the home, since the fields live in memory and resetting
    // stored settings alone need not change them.
    fill(false);
    TestSupport::resetHome();
}

TESVARAN_TEST_MAIN(TestSettingsKeys)
#include "tst_settingskeys.moc"
