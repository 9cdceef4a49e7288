/*
 * Tests a store of form-fill values together with the page helpers that share its class. The first
 * group saves and reloads the store, damages its file, and follows card data through protection,
 * passwords and rewrites. The second drives the travel log, history and placeholder checks on a
 * scripted backend or none. The last group loads pages from a local server into the real web
 * engine, where results arrive in callbacks and the tests wait for them. Card protection and the
 * passwords are static, shared by every store, so init() and cleanup() reset them around each
 * test.
 */
#include "support/testmain.h"

#include "tests/support/scriptedbackend.h"
#include "platform/browser/urlhistorystore.h"
#include "platform/browser/wbcustomizer.h"
#include "platform/browser/webbrowser.h"
#include "platform/browser/webenginebackend.h"
#include "support/httpserver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QWebEnginePage>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <sys/stat.h>

using namespace TestSupport;

namespace {
// Milliseconds, as an upper bound only: the waits return as soon as their condition holds.
constexpr int kEngineTimeout = 30000;
const QString kCard = "4111 1111 1111 1111";

// Returns the permission bits alone, without the file type. A failed stat gives -1, which equals
// no real mode, so a missing file cannot pass a comparison.
int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// A path that cannot be opened reads as empty, the same as an empty file; callers that care check
// the size or content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns from the function it stands in, so it needs a void helper and ends only this
// one. The bytes are flushed when f goes out of scope, before the caller reads the file again.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Order, spelling, case and both flags must agree, so two lists with the same entries in another
// order count as different.
bool sameFields(const QList<WBCustomizer::Field>& a, const QList<WBCustomizer::Field>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].value != b[i].value || a[i].isCredit != b[i].isCredit
            || a[i].locked != b[i].locked)
            return false;
    return true;
}

// A profile as the options page writes one: card data among the rest.
void addProfile(WBCustomizer& store)
{
    // Tests address these entries by index: 3 is the mail address, 4 the expiry month, 8 the card
    // number, 10 the bank, eleven in all. The bank must stay last, because one test finds the card
    // block by searching for its value.
    store.AddField("user", "jsmith", false);
    store.AddField("fullname", "John Smith", false);
    store.AddField("firstname", "John", false);
    store.AddField("mail", "john@example.com", false);
    store.AddField("exp_month", "9", true);
    store.AddField("Country", "222", false);
    store.AddField("Country", "United Kingdom", false);
    store.AddField("Country", "UK", false);
    store.AddField("card_num", kCard, true);
    store.AddField("validation", "123", true);
    store.AddField("bank", "First Bank", false);
}
// Saves addProfile() with its card data under password, then forgets the
// password, as a new run of the program would.
bool saveProtectedProfile(const QString& path, const QString& password)
{
    // Protection stays on after the return, since only the passwords are forgotten. A caller that
    // loads the file next therefore starts with locked card data.
    WBCustomizer::SetCardProtection(true);
    WBCustomizer::SetFormDataPassword(password);
    WBCustomizer store;
    addProfile(store);
    const bool saved = store.SaveFields(path);
    WBCustomizer::ForgetFormDataPasswords();
    return saved;
}
} // namespace

// QTest runs the private slots in the order they are declared, with init() before and cleanup()
// after each test and each data row. Every run gets its own temporary folder, while the HTTP
// server is started once and then shared.
class TestWBCustomizer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Field store and its file.
    void entriesKeepOrderDuplicatesAndFlags();
    void lookupIsCaseBlindAndFirstWins();
    void awkwardValuesSurvive_data();
    void awkwardValuesSurvive();
    void missingFileLoadsEmpty();
    void badFilesLoadEmptyAndStayUntouched_data();
    void badFilesLoadEmptyAndStayUntouched();
    void failedSaveKeepsTheOldFile();
    void fileIsPrivate();
    void cardBlockIsUnreadableWithoutTheRightPassword();
    void lockedCardDataSurvivesASaveWithoutPassword();
    void newCardValuesOverALockedBlock();
    void passwordGivenLaterOpensTheStore();
    void cardDataInTheClearWhileUnprotected();

    // Helper state without a page.
    void travelLogNearestFirst();
    void historyReaderReadsTheStore();
    void flashPlaceholderCannotBeGuessed_data();
    void flashPlaceholderCannotBeGuessed();
    void unboundHelperFailsQuietly();

    // On the real engine.
    void fillFormOnlyWhereAPersonWould_data();
    void fillFormOnlyWhereAPersonWould();
    void disableFlashOnlyARealClickEnablesIt();

private:
    QString path(const QString& name = "form.bin") const { return m_dir->path() + "/" + name; }
    // Held by pointer so that init() can replace it; QTemporaryDir deletes its folder from disk
    // when it is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    HttpServer m_http;
};

void TestWBCustomizer::init()
{
    // The port is zero until the server runs, so only the first test starts it.
    if (!m_http.port())
        QVERIFY(m_http.start());
    m_dir = std::make_unique<QTemporaryDir>();
    // Tests rely on this starting state: protection off and no password known. Without it a result
    // would depend on the test that ran before.
    WBCustomizer::SetCardProtection(false);
    WBCustomizer::ForgetFormDataPasswords();
}

// QTest calls this after a failed test too, so a QVERIFY that leaves a test early does not pass
// its password or protection setting on.
void TestWBCustomizer::cleanup()
{
    WBCustomizer::SetCardProtection(false);
    WBCustomizer::ForgetFormDataPasswords();
}

void TestWBCustomizer::entriesKeepOrderDuplicatesAndFlags()
{
    WBCustomizer store;
    addProfile(store);
    QVERIFY(store.SaveFields(path()));
    WBCustomizer loaded;
    // This entry must be gone after the load, which shows that loading replaces the list and does
    // not add to it.
    loaded.AddField("stale", "gone", false);
    QVERIFY(loaded.LoadFields(path()));
    QVERIFY(sameFields(loaded.Fields(), store.Fields()));
    const auto fields = loaded.Fields();
    QCOMPARE(fields.size(), 11);
    QCOMPARE(fields[4].name, QString("exp_month"));
    QVERIFY(fields[4].isCredit);
    // The second of three entries named Country: duplicates are kept apart and in order, not
    // merged.
    QCOMPARE(fields[6].value, QString("United Kingdom"));
    QVERIFY(!fields[10].isCredit);

    loaded.ClearFields();
    QVERIFY(loaded.Fields().isEmpty());
    QCOMPARE(loaded.GetField("mail"), QString());
}

void TestWBCustomizer::lookupIsCaseBlindAndFirstWins()
{
    WBCustomizer store;
    addProfile(store);
    // Starts non-empty so that the failed lookup further down has something to clear: it must
    // return false and also leave value empty.
    QString value = "x";
    QVERIFY(store.GetField("COUNTRY", value));
    QCOMPARE(value, QString("222"));
    QCOMPARE(store.GetField("Card_Num"), kCard);
    QVERIFY(!store.GetField("nothing", value));
    QCOMPARE(value, QString());
    // Only whole names: a store lookup is not a page match.
    QCOMPARE(store.GetField("name"), QString());
}

void TestWBCustomizer::awkwardValuesSurvive_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("credit");
    QTest::newRow("empty value") << "mail" << "" << false;
    QTest::newRow("empty name") << "" << "nameless" << false;
    QTest::newRow("unicode") << QString::fromUtf8("straße") << QString::fromUtf8("Zürich 東京 🌍") << false;
    QTest::newRow("newlines") << "address1" << "1 Main St\r\nFlat 2\nRear" << false;
    // Joined from pieces because a plain literal would end at the NUL. A format that relied on
    // terminated strings would bring back only "a".
    QTest::newRow("nul inside") << "n" << QString("a") + QChar(0) + "b" << true;
    // Ten thousand characters of two bytes each, in UTF-8 as in UTF-16, so a length counted in
    // characters where bytes are meant would show.
    QTest::newRow("10k characters") << "long" << QString(10000, QChar(0x00e9)) << true;
    QTest::newRow("quotes and markup") << "q\"'<x>" << "</script><script>alert(1)</script>\\u2028\u2028" << false;
}

void TestWBCustomizer::awkwardValuesSurvive()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, credit);
    // The credit rows take a different path in each pass: in the clear first, then inside the
    // protected block. The second pass writes over the file of the first.
    for (bool protect : {false, true}) {
        WBCustomizer::SetCardProtection(protect);
        WBCustomizer::SetFormDataPassword("pw");
        WBCustomizer store;
        store.AddField("before", "1", false);
        store.AddField(name, value, credit);
        // The neighbours on both sides catch a wrong length, which would shift whatever follows.
        // This one also repeats the name, so the lookup below must still find the first value. In
        // the credit rows it is an ordinary entry after a protected one, so the order across both
        // kinds is tested.
        store.AddField(name, "second", false);
        QVERIFY(store.SaveFields(path()));
        WBCustomizer loaded;
        QVERIFY(loaded.LoadFields(path()));
        QVERIFY(sameFields(loaded.Fields(), store.Fields()));
        QCOMPARE(loaded.GetField(name), value);
    }
}

void TestWBCustomizer::missingFileLoadsEmpty()
{
    WBCustomizer store;
    addProfile(store);
    // No file is the normal state of a first run: the load succeeds, empties the list and creates
    // nothing.
    QVERIFY(store.LoadFields(path("absent.bin")));
    QVERIFY(store.Fields().isEmpty());
    QVERIFY(!QFile::exists(path("absent.bin")));
}

void TestWBCustomizer::badFilesLoadEmptyAndStayUntouched_data()
{
    QTest::addColumn<QString>("damage");
    // The text in the column selects the damage in the test's if chain. A key with no branch there
    // would leave the file intact, and the test would fail because the load succeeds.
    QTest::newRow("empty") << "empty";
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("foreign") << "foreign";
    QTest::newRow("truncated by one") << "truncate1";
    QTest::newRow("truncated by half") << "truncatehalf";
    QTest::newRow("header only") << "header";
    QTest::newRow("one bit flipped") << "flip";
    QTest::newRow("later version") << "version";
    QTest::newRow("a folder") << "folder";
}

void TestWBCustomizer::badFilesLoadEmptyAndStayUntouched()
{
    QFETCH(QString, damage);
    WBCustomizer good;
    addProfile(good);
    QVERIFY(good.SaveFields(path()));
    QByteArray bytes = readAll(path());
    // Ensures that the cuts and the flipped bit below fall inside real content.
    QVERIFY(bytes.size() > 100);

    if (damage == "empty")
        bytes.clear();
    else if (damage == "garbage")
        bytes = QByteArray(4096, '\xa5');
    else if (damage == "foreign")
        bytes = "[InternetShortcut]\r\nURL=http://x.example/\r\n";
    else if (damage == "truncate1")
        bytes.chop(1);
    else if (damage == "truncatehalf")
        bytes.truncate(bytes.size() / 2);
    else if (damage == "header")
        bytes.truncate(10);
    else if (damage == "flip")
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
    if (damage == "version") {
        // A well-formed file of a version this build does not know.
        bytes[9] = 2;
        // The last 32 bytes are the SHA-256 of everything before them. Computing the hash again
        // after the change makes the file consistent, so the version byte is the only reason left
        // to refuse it.
        bytes.chop(32);
        bytes += QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    }
    if (damage == "folder") {
        // A folder cannot be made while a file of that name exists.
        QVERIFY(QFile::remove(path()));
        QVERIFY(QDir().mkdir(path()));
    } else {
        writeAll(path(), bytes);
    }

    WBCustomizer store;
    // A refused load must empty the list as well, so values from before never pass for the file's
    // content.
    store.AddField("stale", "gone", false);
    QVERIFY(!store.LoadFields(path()));
    QVERIFY(store.Fields().isEmpty());
    QCOMPARE(store.GetField("mail"), QString());
    // A folder has no bytes to compare; for the other rows the damaged file must be exactly as it
    // was written.
    if (damage != "folder")
        QCOMPARE(readAll(path()), bytes);
}

void TestWBCustomizer::failedSaveKeepsTheOldFile()
{
    WBCustomizer good;
    addProfile(good);
    QVERIFY(good.SaveFields(path()));
    const QByteArray old = readAll(path());

    // Card values with protection on and no password cannot be stored safely.
    WBCustomizer::SetCardProtection(true);
    WBCustomizer store;
    store.AddField("mail", "new@example.com", false);
    store.AddField("card_num", "5555", true);
    // The whole save is refused, mail address included, because there is no earlier locked block
    // to carry over and no password to seal the new card number.
    QVERIFY(!store.SaveFields(path()));
    QCOMPARE(readAll(path()), old);

    QVERIFY(!store.SaveFields(m_dir->path() + "/no/such/folder/form.bin"));
}

void TestWBCustomizer::fileIsPrivate()
{
    writeAll(path(), "old");
    // The old file is readable by group and others, so a save that kept the existing mode would
    // end at 0644 and fail the check.
    QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    WBCustomizer store;
    addProfile(store);
    QVERIFY(store.SaveFields(path()));
    QCOMPARE(modeOf(path()), 0600);
}

void TestWBCustomizer::cardBlockIsUnreadableWithoutTheRightPassword()
{
    QVERIFY(saveProtectedProfile(path(), "correct horse"));
    const QByteArray raw = readAll(path());
    QVERIFY(!raw.contains(kCard.toUtf8()));
    // The first group of digits is searched too, in case the number were stored in pieces.
    QVERIFY(!raw.contains("4111"));
    QVERIFY(!raw.contains("correct horse"));
    // Ordinary entries stay readable in the file. It also shows that a plain search does find
    // stored text, which gives the searches above their meaning.
    QVERIFY(raw.contains("john@example.com"));

    WBCustomizer locked;
    QVERIFY(locked.LoadFields(path()));
    // Locked entries keep their place in the list, so the count and the indexes are the same as in
    // the saved profile; only their values read as empty.
    QCOMPARE(locked.Fields().size(), 11);
    QCOMPARE(locked.GetField("card_num"), QString());
    QCOMPARE(locked.GetField("mail"), QString("john@example.com"));
    QVERIFY(locked.Fields()[8].locked);
    QVERIFY(!locked.Fields()[3].locked);

    // Differs from the right password only in the case of one letter.
    WBCustomizer::SetFormDataPassword("Correct horse");
    QCOMPARE(locked.GetField("card_num"), QString());
    WBCustomizer::SetFormDataPassword("correct horse");
    // The same store answers without loading again: a password set later opens the values it
    // already holds.
    QCOMPARE(locked.GetField("card_num"), kCard);
    QCOMPARE(locked.GetField("exp_month"), QString("9"));
    QVERIFY(!locked.Fields()[8].locked);
}

void TestWBCustomizer::lockedCardDataSurvivesASaveWithoutPassword()
{
    QVERIFY(saveProtectedProfile(path(), "pw"));

    // The options dialog: read at opening, rewritten on OK without the card tab.
    WBCustomizer dialog;
    QVERIFY(dialog.LoadFields(path()));
    QCOMPARE(dialog.GetField("card_num"), QString());
    // Clearing drops the visible entries, but the card block that could not be opened stays with
    // the store and is written by the next save.
    dialog.ClearFields();
    dialog.AddField("user", "jsmith", false);
    dialog.AddField("mail", "changed@example.com", false);
    QVERIFY(dialog.SaveFields(path()));
    QVERIFY(!readAll(path()).contains("4111"));

    WBCustomizer::SetFormDataPassword("pw");
    WBCustomizer reopened;
    QVERIFY(reopened.LoadFields(path()));
    QCOMPARE(reopened.GetField("mail"), QString("changed@example.com"));
    QCOMPARE(reopened.GetField("card_num"), kCard);
    QCOMPARE(reopened.GetField("validation"), QString("123"));
    // The ordinary entries that the dialog did not add again are really gone; only the locked
    // block outlives ClearFields().
    QCOMPARE(reopened.GetField("country"), QString());
}

void TestWBCustomizer::newCardValuesOverALockedBlock()
{
    QVERIFY(saveProtectedProfile(path(), "pw"));
    const QByteArray old = readAll(path());
    // The block sits between the last entry ("bank") and the file's hash.
    const qsizetype end = old.indexOf("First Bank") + qsizetype(strlen("First Bank"));
    // The final 32 bytes are the hash and are left out. In a file of 400 bytes with end at 250,
    // the block would be the 118 bytes from 250 on.
    const QByteArray block = old.mid(end, old.size() - end - 32);
    // An empty block would be found in any file, and the contains() check below would prove
    // nothing.
    QVERIFY(block.size() > 60);

    // No password in this run: every other entry is written, the block stays
    // byte for byte, and the save says the new card values were not stored.
    for (const bool clearFirst : {true, false}) {
        // The second pass starts from the file the first one wrote, so the block has to survive
        // two rewrites, once with the list cleared and once with its locked entries still in it.
        WBCustomizer dialog;
        QVERIFY(dialog.LoadFields(path()));
        if (clearFirst)
            dialog.ClearFields();
        dialog.AddField("mail", "new@example.com", false);
        dialog.AddField("card_num", "5555 0000", true);
        QVERIFY(!dialog.SaveFields(path()));
        const QByteArray now = readAll(path());
        QVERIFY(!now.contains("5555"));
        QVERIFY(now.contains(block));
        WBCustomizer reread;
        QVERIFY(reread.LoadFields(path()));
        QCOMPARE(reread.GetField("mail"), QString("new@example.com"));
        WBCustomizer::SetFormDataPassword("pw");
        // The old number, not the new one: the password given after the reload opens the block
        // that was carried over.
        QCOMPARE(reread.GetField("card_num"), kCard);
        // The next pass has to start without a password again, or its save would be able to open
        // the block.
        WBCustomizer::ForgetFormDataPasswords();
    }

    // A password given in this run that does not open the block: the new card
    // values replace it, sealed under that password.
    WBCustomizer::SetFormDataPassword("another");
    WBCustomizer dialog;
    QVERIFY(dialog.LoadFields(path()));
    dialog.ClearFields();
    dialog.AddField("mail", "m@example.com", false);
    dialog.AddField("card_num", "5555 0000", true);
    QVERIFY(dialog.SaveFields(path()));
    QVERIFY(!readAll(path()).contains("5555"));
    WBCustomizer::ForgetFormDataPasswords();
    // Forgetting first leaves this as the only known password, so the block must have been sealed
    // under it.
    WBCustomizer::SetFormDataPassword("another");
    WBCustomizer reopened;
    QVERIFY(reopened.LoadFields(path()));
    QCOMPARE(reopened.GetField("card_num"), QString("5555 0000"));
    // The old block is replaced as a whole and not merged: its validation number is gone too.
    QCOMPARE(reopened.GetField("validation"), QString());
    QCOMPARE(reopened.GetField("mail"), QString("m@example.com"));
}

void TestWBCustomizer::passwordGivenLaterOpensTheStore()
{
    QVERIFY(saveProtectedProfile(path(), "old pw"));
    WBCustomizer dialog;
    QVERIFY(dialog.LoadFields(path()));
    dialog.ClearFields();
    dialog.AddField("mail", "m@example.com", false);
    // The password is given, then changed, before OK: the kept card data moves
    // under the new password.
    WBCustomizer::SetFormDataPassword("old pw");
    // Nothing is called on dialog between the two passwords. The save must still open the kept
    // block, which was sealed under the first, and write it under the second.
    WBCustomizer::SetFormDataPassword("new pw");
    QVERIFY(dialog.SaveFields(path()));

    // Drops the old password, so the reload can succeed only if the block was sealed again.
    WBCustomizer::ForgetFormDataPasswords();
    WBCustomizer::SetFormDataPassword("new pw");
    WBCustomizer reopened;
    QVERIFY(reopened.LoadFields(path()));
    QCOMPARE(reopened.GetField("card_num"), kCard);
    QCOMPARE(reopened.GetField("mail"), QString("m@example.com"));
}

void TestWBCustomizer::cardDataInTheClearWhileUnprotected()
{
    WBCustomizer store;
    addProfile(store);
    QVERIFY(store.SaveFields(path()));
    WBCustomizer loaded;
    QVERIFY(loaded.LoadFields(path()));
    QCOMPARE(loaded.GetField("card_num"), kCard);
    // Without protection a card value is flagged as credit but never locked.
    QVERIFY(!loaded.Fields()[8].locked);

    // Turning protection on encrypts at the next save.
    WBCustomizer::SetCardProtection(true);
    WBCustomizer::SetFormDataPassword("pw");
    QVERIFY(loaded.SaveFields(path()));
    QVERIFY(!readAll(path()).contains("4111"));
}

void TestWBCustomizer::travelLogNearestFirst()
{
    auto* s = new ScriptedBackend;
    WebBrowser b(s);
    WBCustomizer helper;
    helper.SetBrowser(&b);
    QCOMPARE(helper.BackCount(), 0);
    // The first list is the way back and the second the way forward, both with the nearest page
    // first.
    s->setHistory({{"B", QUrl("http://b.example/")}, {"A", QUrl("http://a.example/")}},
                  {{"D", QUrl("http://d.example/")}});
    QCOMPARE(helper.BackCount(), 2);
    QCOMPARE(helper.ForwardCount(), 1);
    QString title, url;
    // Positions count from 1, the nearest page. With two pages back, 1 is B and 2 is A.
    QVERIFY(helper.GetHistoryElement(true, 1, title, url));
    QCOMPARE(title, QString("B"));
    QCOMPARE(url, QString("http://b.example/"));
    QVERIFY(helper.GetHistoryElement(true, 2, title, url));
    QCOMPARE(title, QString("A"));
    QVERIFY(helper.GetHistoryElement(false, 1, title, url));
    QCOMPARE(url, QString("http://d.example/"));
    // Only one page lies ahead, so position 2 is refused.
    QVERIFY(!helper.GetHistoryElement(false, 2, title, url));
}

void TestWBCustomizer::historyReaderReadsTheStore()
{
    UrlHistoryStore::StartRecording();
    // Emptied first because the counts below are exact.
    QVERIFY(UrlHistoryStore::Clear());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Recorded out of order on purpose. The reader must sort by visit time, newest first: New at
    // index 0, the untitled page at 1, Old at 2.
    QVERIFY(UrlHistoryStore::Record(QUrl("http://old.example/"), "Old", now.addDays(-10)));
    QVERIFY(UrlHistoryStore::Record(QUrl("http://new.example/"), "New", now.addSecs(-3600)));
    QVERIFY(UrlHistoryStore::Record(QUrl("http://untitled.example/"), "", now.addDays(-2)));

    WBCustomizer reader;
    QCOMPARE(reader.HistoryCount(), 0);
    QVERIFY(reader.LoadHistory());
    QCOMPARE(reader.HistoryCount(), 3);
    QString title, url;
    double age = -1;
    QVERIFY(reader.GetHistoryItem(0, title, url, age));
    QCOMPARE(title, QString("New"));
    QCOMPARE(url, QString("http://new.example/"));
    // The age is in days: 3600 seconds of 86400 make about 0.0417. The upper bound of 0.05 days is
    // 4320 seconds, which leaves a slow run 12 minutes.
    QVERIFY(age > 0.04 && age < 0.05);
    QVERIFY(reader.GetHistoryItem(2, title, url, age));
    QCOMPARE(title, QString("Old"));
    QVERIFY(age > 9.99 && age < 10.01);
    QVERIFY(!reader.GetHistoryItem(3, title, url, age));
    QVERIFY(!reader.GetHistoryItem(-1, title, url, age));

    // A snapshot: later visits appear at the next load.
    QVERIFY(UrlHistoryStore::Record(QUrl("http://later.example/"), "Later", now));
    QCOMPARE(reader.HistoryCount(), 3);
    reader.ReleaseHistory();
    // A released reader is empty again until the next load, which then sees the fourth visit.
    QCOMPARE(reader.HistoryCount(), 0);
    QVERIFY(reader.LoadHistory());
    QCOMPARE(reader.HistoryCount(), 4);
}

void TestWBCustomizer::flashPlaceholderCannotBeGuessed_data()
{
    const QString ours = WBCustomizer::FlashPlaceholderUrl();
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("isOurs");
    QTest::newRow("ours") << ours << true;
    QTest::newRow("a page's") << "http://evil.example/ENABLEFLASH" << false;
    QTest::newRow("look-alike") << "http://tesvaran.invalid/flash-0-ENABLEFLASH" << false;
    QString otherToken = ours;
    // Changes the first character after "flash-", which is six characters long. An a becomes b and
    // anything else becomes a, so the result always differs from the real address.
    otherToken[otherToken.indexOf("flash-") + 6] = otherToken[otherToken.indexOf("flash-") + 6] == 'a' ? 'b' : 'a';
    QTest::newRow("another token") << otherToken << false;
    // The comparison is exact: the same address in capitals is not accepted.
    QTest::newRow("upper case") << ours.toUpper() << false;
    // Still begins with the real address and ends in the expected word, so a test of prefix or
    // suffix alone would let it through.
    QTest::newRow("suffix added") << ours + "ENABLEFLASH" << false;
    QTest::newRow("empty") << "" << false;
}

void TestWBCustomizer::flashPlaceholderCannotBeGuessed()
{
    QFETCH(QString, url);
    QFETCH(bool, isOurs);
    const QString ours = WBCustomizer::FlashPlaceholderUrl();
    // A caller that looks only at the last eleven characters, in any case, must recognise the
    // address, as the navigation handler in the Flash test does.
    QVERIFY(ours.right(11).toUpper() == "ENABLEFLASH");
    QVERIFY(ours.size() > 40);
    QCOMPARE(WBCustomizer::IsFlashPlaceholder(url), isOurs);
}

void TestWBCustomizer::unboundHelperFailsQuietly()
{
    WBCustomizer helper;
    QVERIFY(!helper.FillForm(false));
    QVERIFY(!helper.DisableFlash());
    QVERIFY(!helper.UserInitiated());
    // Has no browser to act on and only needs to return without harm.
    helper.SetUserInitiated(true);
    QCOMPARE(helper.BackCount(), 0);
    QString t, u;
    QVERIFY(!helper.GetHistoryElement(true, 1, t, u));
    {
        auto* b = new WebBrowser(new ScriptedBackend);
        helper.SetBrowser(b);
        // The browser goes away while the helper is still bound to it. The calls that follow must
        // find no browser instead of following a dangling pointer.
        delete b;
    }
    QVERIFY(!helper.FillForm(false));
    QCOMPARE(helper.ForwardCount(), 0);
}

void TestWBCustomizer::fillFormOnlyWhereAPersonWould_data()
{
    QTest::addColumn<bool>("skipCredit");
    QTest::newRow("skip credit") << true;
    QTest::newRow("with credit") << false;
}

void TestWBCustomizer::fillFormOnlyWhereAPersonWould()
{
    QFETCH(bool, skipCredit);
    m_http.addPage("/fill-inner.html", "<html><body><input name='City'></body></html>");
    // Most names contain "mail" and would match a stored entry, so only the state of the field can
    // keep it empty: hidden, transparent, tiny, off the screen, disabled, read-only, already
    // filled or of the wrong type. The script replaces the value setter and JSON to leave a mark
    // on the document if the helper ever uses the page's versions.
    m_http.addPage(
        "/fill.html",
        "<html><head><title>Form</title><script>"
        // The page's own hooks must see nothing of what the helper does.
        "var d = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');"
        "Object.defineProperty(HTMLInputElement.prototype, 'value', { get: d.get, set: function (v) {"
        "  document.documentElement.setAttribute('data-trap', 'hit'); d.set.call(this, v); } });"
        "window.JSON = { stringify: function () { document.documentElement.setAttribute('data-json', 'hit'); } };"
        "</script></head><body><form>"
        "<input name='mail'>"
        "<select name='Country'><option value=''>--</option><option value='US'>United States</option>"
        "<option value='UK'>United Kingdom</option></select>"
        "<select name='country_chosen'><option value=''>--</option><option value='US'>United States</option>"
        "<option value='UK'>United Kingdom</option></select>"
        "<input type='hidden' name='mail_hidden'>"
        "<input name='mail_invisible' style='display:none'>"
        "<span style='visibility:hidden'><input name='mail_unseen'></span>"
        "<input name='mail_tiny' style='width:1px;height:1px;padding:0;border:0'>"
        "<div style='opacity:0'><input name='mail_transparent'></div>"
        "<input name='mail_offscreen' style='position:absolute;left:-5000px;top:-5000px'>"
        "<input type='password' name='user_password'>"
        "<input type='checkbox' name='mail_box'>"
        "<input type='radio' name='mail_radio'>"
        "<input type='file' name='mail_file'>"
        "<input name='mail_typed' value='typed@example.org'>"
        "<input name='mail_disabled' disabled>"
        "<fieldset disabled><input name='mail_fieldset'></fieldset>"
        "<input name='mail_readonly' readonly>"
        "<input name='card_num'>"
        "<textarea name='address1'></textarea>"
        "<input name='FirstName'>"
        "<input id='phone_number'>"
        "</form><iframe src='/fill-inner.html' width=300 height=80></iframe></body></html>");

    WebBrowser b;
    b.resize(1000, 800);
    // Connected before the navigation starts, so the signal cannot be missed.
    QSignalSpy done(&b, &WebBrowser::DocumentComplete);
    b.Navigate2(m_http.url("/fill.html").toString());
    QVERIFY(done.wait(kEngineTimeout));

    // What the user chose before the fill.
    auto* engine = qobject_cast<WebEngineBackend*>(b.Backend());
    QVERIFY(engine);
    bool chosen = false;
    // Index 1 is US while the stored country leads to UK, so a fill that overrode the user's
    // choice would show.
    engine->page()->runJavaScript("document.getElementsByName('country_chosen')[0].selectedIndex = 1;",
                                  [&](const QVariant&) { chosen = true; });
    QTRY_VERIFY_WITH_TIMEOUT(chosen, kEngineTimeout);

    WBCustomizer helper;
    helper.SetBrowser(&b);
    helper.AddField("fullname", "John Smith", false);
    // The page's FirstName contains both "firstname" and "name" when case is ignored; the check
    // below expects the value of this entry.
    helper.AddField("firstname", "John", false);
    helper.AddField("name", "John Smith", false);
    // Part of a name is enough on a page: "phon" has to reach the field whose id is phone_number
    // and which has no name.
    helper.AddField("phon", "555-0100", false);
    helper.AddField("mail", "john@example.com", false);
    helper.AddField("Address1", "1 Main St\nFlat 2", false);
    // The three entries are alternatives for one list. No option matches 222, so the fill has to
    // go on to the later ones, which fit the text or the value of the UK option.
    helper.AddField("Country", "222", false);
    helper.AddField("Country", "United Kingdom", false);
    helper.AddField("Country", "UK", false);
    helper.AddField("City", "London", false);
    helper.AddField("card_num", kCard, true);
    helper.AddField("user", "jsmith", false);

    // A value that no fill reports in this test, so the wait can tell a count of zero from a
    // callback that has not come yet.
    int filled = -2;
    QVERIFY(helper.FillForm(skipCredit, [&](int n) { filled = n; }));
    QTRY_VERIFY_WITH_TIMEOUT(filled != -2, kEngineTimeout);
    // The six are mail, Country, address1, FirstName, phone_number and City in the frame; card_num
    // is the seventh when credit fields are included.
    QCOMPARE(filled, skipCredit ? 6 : 7);

    QVariant result;
    bool read = false;
    // The page's own JSON.stringify returns nothing, so getting text back depends on this script
    // running apart from the page's scripts. Fields are listed by name, or by id where there is no
    // name.
    b.RunIsolatedScript(
        "(function () { var out = {}; var all = document.querySelectorAll('input, select, textarea');"
        "for (var i = 0; i < all.length; i++) out[all[i].name || all[i].id] = all[i].value;"
        "out.city = document.querySelector('iframe').contentDocument.querySelector('input').value;"
        "out.trap = document.documentElement.getAttribute('data-trap') || '';"
        "out.json = document.documentElement.getAttribute('data-json') || '';"
        "return JSON.stringify(out); })()",
        [&](const QVariant& v) {
            result = v;
            read = true;
        });
    QTRY_VERIFY_WITH_TIMEOUT(read, kEngineTimeout);
    const QJsonObject v = QJsonDocument::fromJson(result.toString().toUtf8()).object();
    QCOMPARE(v["mail"].toString(), QString("john@example.com"));
    QCOMPARE(v["Country"].toString(), QString("UK"));
    QCOMPARE(v["country_chosen"].toString(), QString("US"));
    QCOMPARE(v["address1"].toString(), QString("1 Main St\nFlat 2"));
    QCOMPARE(v["FirstName"].toString(), QString("John"));
    QCOMPARE(v["phone_number"].toString(), QString("555-0100"));
    QCOMPARE(v["city"].toString(), QString("London"));
    QCOMPARE(v["card_num"].toString(), skipCredit ? QString() : kCard);
    for (const char* untouched : {"mail_hidden", "mail_invisible", "mail_unseen", "mail_tiny", "mail_transparent",
                                  "mail_offscreen", "user_password", "mail_file", "mail_disabled", "mail_fieldset",
                                  "mail_readonly"})
        QVERIFY2(v[untouched].toString().isEmpty(), untouched);
    // Checkboxes and radio buttons without a value attribute report "on"; anything else would mean
    // that the fill had written to them.
    QCOMPARE(v["mail_box"].toString(), QString("on"));
    QCOMPARE(v["mail_radio"].toString(), QString("on"));
    QCOMPARE(v["mail_typed"].toString(), QString("typed@example.org"));
    // The document is shared between the page's scripts and isolated ones, so a mark set by the
    // hooked setter would be visible here.
    QCOMPARE(v["trap"].toString(), QString());
    QCOMPARE(v["json"].toString(), QString());

    // A second fill changes nothing: every field it may fill is filled.
    filled = -2;
    QVERIFY(helper.FillForm(skipCredit, [&](int n) { filled = n; }));
    QTRY_VERIFY_WITH_TIMEOUT(filled != -2, kEngineTimeout);
    QCOMPARE(filled, 0);
}

void TestWBCustomizer::disableFlashOnlyARealClickEnablesIt()
{
    // Two items count as Flash: the embed with the Flash type, and the object recognised by .SWF
    // despite the capitals and the query. The embed inside the object goes with it and is not
    // counted again, and the SVG embed must stay.
    m_http.addPage("/flash.html",
                   "<html><head><title>Flash</title></head><body style='margin:0'>"
                   "<embed id='movie' type='application/x-shockwave-flash' src='/movie.swf' width='200' height='100'>"
                   "<object data='/other.SWF?x=1' width='100' height='50'><embed src='/inner.swf'></object>"
                   "<embed type='image/svg+xml' src='/keep.svg' width='10' height='10'>"
                   "</body></html>");
    WebBrowser b;
    b.resize(800, 600);
    b.show();
    QStringList navigations;
    connect(&b, &WebBrowser::BeforeNavigate2,
            [&](WebBrowser*, const QString& url, int, const QString&, const QByteArray&, const QString&, bool* cancel) {
                navigations.append(url);
                // Refuses the placeholder address, so the click is recorded while the page stays
                // loaded.
                if (url.right(11).toUpper() == "ENABLEFLASH")
                    *cancel = true;
            });
    QSignalSpy done(&b, &WebBrowser::DocumentComplete);
    b.Navigate2(m_http.url("/flash.html").toString());
    QVERIFY(done.wait(kEngineTimeout));

    WBCustomizer helper;
    helper.SetBrowser(&b);
    int replaced = -2;
    QVERIFY(helper.DisableFlash([&](int n) { replaced = n; }));
    QTRY_VERIFY_WITH_TIMEOUT(replaced != -2, kEngineTimeout);
    QCOMPARE(replaced, 2);
    // Drops the load of the page itself, leaving only what the clicks cause.
    navigations.clear();

    // A script's click on the placeholder does nothing.
    auto* engine = qobject_cast<WebEngineBackend*>(b.Backend());
    QVERIFY(engine);
    bool clicked = false;
    engine->page()->runJavaScript("document.body.firstElementChild.click(); document.body.firstElementChild.tagName",
                                  [&](const QVariant& tag) {
                                      // The tag name shows that a div now stands where the embed
                                      // was. A mismatch returns from the lambda before clicked is
                                      // set, and the wait below then fails as well.
                                      QCOMPARE(tag.toString(), QString("DIV"));
                                      clicked = true;
                                  });
    QTRY_VERIFY_WITH_TIMEOUT(clicked, kEngineTimeout);

    // A real click asks to navigate to the placeholder address.
    QWidget* target = b.focusProxy() ? b.focusProxy()->focusProxy() : nullptr;
    // The web view passes its focus to an inner widget that receives the input, so the click has
    // to go there. A missing link in the chain stops the test here.
    QVERIFY(target);
    // The body has no margin and the first movie was 200 by 100, so this point lies well within
    // its place.
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(50, 30));
    QTRY_VERIFY_WITH_TIMEOUT(!navigations.isEmpty(), kEngineTimeout);
    // The full check with the token, stricter than the suffix test in the handler above.
    QVERIFY2(WBCustomizer::IsFlashPlaceholder(navigations.first()), qPrintable(navigations.first()));
    // Only the real click navigated: a round trip through the page lets any
    // other request arrive first.
    bool flushed = false;
    engine->page()->runJavaScript("1", [&](const QVariant&) { flushed = true; });
    QTRY_VERIFY_WITH_TIMEOUT(flushed, kEngineTimeout);
    QCOMPARE(navigations.size(), 1);
    // The refused placeholder navigation left the page where it was.
    QCOMPARE(b.LocationURL(), m_http.url("/flash.html").toString());
}

// The test class is defined in a .cpp file, so the moc output with its slot table has to be
// included after it.
TESVARAN_TEST_MAIN(TestWBCustomizer)
#include "tst_wbcustomizer.moc"
