/*
 * Checks that text saved in the settings store comes back exactly as it was given, both within the
 * process and from the ini file itself. Tests write with SaveSetting and read with GetSetting, and
 * SettingsStore::Sync() is the step that carries changes to disk and takes in changes made
 * outside. To tell the two views apart, the disk side is read from a copy of the file or as raw
 * bytes. Nothing here clears the file between tests, so they keep to different keys, and a new
 * test should pick names of its own.
 */
#include "support/testmain.h"

#include "platform/storage/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void location();
    void exactText_data();
    void exactText();
    void missingAndEmpty();
    void generalSectionStaysApart();
    void overwrite();
    void handEditedList();
    void invalidNames_data();
    void invalidNames();
    void filePermissions();

private:
    static QByteArray fileBytes();
    static QVariant diskValue(const QString& name);
    static QFileDevice::Permissions modeOf(const QString& path);
};

// A file that cannot be opened gives the same empty result as an empty file, so callers sync first
// to have something to read.
QByteArray TestSettingsStore::fileBytes()
{
    QFile file(SettingsStore::FilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QSettings objects on one path share their pending changes within a process,
// so the file is read through a copy to see only what reached the disk.
QVariant TestSettingsStore::diskValue(const QString& name)
{
    // Declared before the temporary QSettings below, so the copy outlives it. The value is taken
    // out before the directory and the copy are removed at return.
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.ini");
    if (!QFile::copy(SettingsStore::FilePath(), copy))
        return QVariant();
    return QSettings(copy, QSettings::IniFormat).value(name);
}

// QFile::permissions reports the current user's rights beside the owner's. Masking the User bits
// leaves a set that can be compared exactly: a file with mode 0600 gives ReadOwner | WriteOwner
// and nothing more.
QFileDevice::Permissions TestSettingsStore::modeOf(const QString& path)
{
    return QFile::permissions(path)
           & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

void TestSettingsStore::location()
{
    const QString expected = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/Tesvaran/Tesvaran.ini";
    QCOMPARE(SettingsStore::FilePath(), expected);
    // The path must also lie under the test home, or a run would write into the real settings of
    // whoever starts it.
    QVERIFY(expected.startsWith(TestSupport::homePath()));
}

void TestSettingsStore::exactText_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("value");

    // In an ini file an unquoted comma splits a value into a list, so "a,b" or "x," would lose its
    // form if it were written as it stands.
    QTest::newRow("comma") << "Settings" << "a,b";
    QTest::newRow("comma only") << "Settings" << ",";
    QTest::newRow("trailing comma") << "Settings" << "x,";
    QTest::newRow("comma and spaces") << "Settings" << "a, b ,c";
    QTest::newRow("equals") << "Settings" << "k=v";
    QTest::newRow("semicolon") << "Settings" << "a;b";
    QTest::newRow("hash") << "Settings" << "#not a comment";
    QTest::newRow("double quotes") << "Settings" << "say \"hi\"";
    QTest::newRow("single quote") << "Settings" << "it's";
    QTest::newRow("backslashes") << "Skins" << "C:\\Program Files\\nav_24h.bmp";
    QTest::newRow("lone backslash") << "Settings" << "\\";
    // QSettings marks typed values with a leading @, as in @ByteArray(...), and doubles the sign
    // for plain text. These rows are text that merely looks typed and must not be turned into
    // another type.
    QTest::newRow("leading at") << "Settings" << "@home";
    QTest::newRow("at-ByteArray") << "Settings" << "@ByteArray(abc)";
    QTest::newRow("at-Variant") << "Settings" << "@Variant(\\0\\0)";
    QTest::newRow("at-Invalid") << "Settings" << "@Invalid()";
    QTest::newRow("at-String") << "Settings" << "@String(x)";
    QTest::newRow("double at") << "Settings" << "@@";
    QTest::newRow("leading spaces") << "Settings" << "  indented";
    QTest::newRow("trailing spaces") << "Settings" << "spaced  ";
    QTest::newRow("only spaces") << "Settings" << "   ";
    QTest::newRow("brackets") << "Settings" << "[General]";
    // Ini keys are escaped as a percent sign and hex digits. If a value were decoded in that way,
    // %41 would become "A".
    QTest::newRow("percent") << "Settings" << "%41%";
    QTest::newRow("line breaks") << "Settings" << "one\ntwo\r\nthree\r";
    QTest::newRow("tab") << "Settings" << "a\tb";
    QTest::newRow("non-ASCII") << "Sites" << QString::fromUtf8("Grüße – 日本語 ✓ 😀");
    QTest::newRow("address") << "Sites" << "http://example.org/?.intl=us&a=1;b=2#top";
    QTest::newRow("2000 characters") << "Settings" << QString(1000, u'x') + QString(1000, u',');
    QTest::newRow("empty") << "Settings" << "";
    QTest::newRow("number text") << "Sidebar" << "&H00FF6666";
    // The last rows use a section called General, a name the ini format keeps for keys that have
    // no section.
    QTest::newRow("truth text") << "General" << "True";
    QTest::newRow("section General, comma") << "General" << "a,b";
    QTest::newRow("section General, at") << "General" << "@x";
}

void TestSettingsStore::exactText()
{
    QFETCH(QString, section);
    QFETCH(QString, value);
    // Gives every row its own key, so no row can pass on a value left by another: "comma and
    // spaces" becomes Exact_commaandspaces.
    const QString key = QStringLiteral("Exact_%1").arg(QTest::currentDataTag()).remove(u' ').remove(u',');

    QVERIFY(SaveSetting(section, key, value));
    QCOMPARE(GetSetting(section, key, "default"), value);

    // On disk: what the next run reads.
    QVERIFY(SettingsStore::Sync());
    const QVariant stored = diskValue(section + "/" + key);
    // The type is checked before the text because toString can make text of other types. A value
    // read as a list would show up here as a QStringList.
    QCOMPARE(stored.metaType().id(), int(QMetaType::QString));
    QCOMPARE(stored.toString(), value);
    // Asked again to show that the sync leaves the answer within the process unchanged.
    QCOMPARE(GetSetting(section, key, "default"), value);
}

void TestSettingsStore::missingAndEmpty()
{
    // A missing key gives the default passed in, and an empty text when none is passed. No test
    // may ever write NeverWritten.
    QCOMPARE(GetSetting("Settings", "NeverWritten", "1000"), QStringLiteral("1000"));
    QCOMPARE(GetSetting("Settings", "NeverWritten"), QString());
    QCOMPARE(GetSetting("NoSuchSection", "NeverWritten", "True"), QStringLiteral("True"));

    // A stored empty text is a value, not a missing key.
    QVERIFY(SaveSetting("Sidebar", "QNFontName", ""));
    QCOMPARE(GetSetting("Sidebar", "QNFontName", "Arial"), QString());
    QVERIFY(SettingsStore::Sync());
    QCOMPARE(GetSetting("Sidebar", "QNFontName", "Arial"), QString());

    // Keys are compared as spelled.
    QVERIFY(SaveSetting("Settings", "MainLeft", "1500"));
    // The default differs from the stored 1500, so a lookup that ignored case would return 1500
    // and fail here.
    QCOMPARE(GetSetting("Settings", "mainleft", "1000"), QStringLiteral("1000"));
}

void TestSettingsStore::generalSectionStaysApart()
{
    QVERIFY(SaveSetting("General", "LoadAction", "3"));
    QVERIFY(SettingsStore::Sync());
    const QByteArray bytes = fileBytes();
    // QSettings writes keys without a section under [General], so a section really called General
    // is escaped as [%General].
    QVERIFY2(bytes.contains("[%General]"), bytes.constData());

    // The format's own top level is a different place.
    QVERIFY(!diskValue("LoadAction").isValid());
    // Also proves that the copy was readable: a failed copy gives an invalid value too, and the
    // check above would then pass for the wrong reason.
    QCOMPARE(diskValue("General/LoadAction").toString(), QStringLiteral("3"));

    // A top-level key written by someone else does not read as section "General".
    QSettings disk(SettingsStore::FilePath(), QSettings::IniFormat);
    // A key with no slash goes to the top level, which the file shows as [General].
    disk.setValue("Stray", "top level");
    disk.sync();
    QVERIFY(SettingsStore::Sync());
    QCOMPARE(GetSetting("General", "Stray", "absent"), QStringLiteral("absent"));
    QCOMPARE(GetSetting("General", "LoadAction", "2"), QStringLiteral("3"));
}

void TestSettingsStore::overwrite()
{
    QVERIFY(SaveSetting("Settings", "HistoryCount", "5"));
    QVERIFY(SettingsStore::Sync());
    // From here the process sees 2 while the disk still has 5. Nothing before the next Sync
    // returns to the event loop, from which QSettings would write pending changes by itself.
    QVERIFY(SaveSetting("Settings", "HistoryCount", "2"));
    QCOMPARE(GetSetting("Settings", "HistoryCount", "0"), QStringLiteral("2"));
    QCOMPARE(diskValue("Settings/HistoryCount").toString(), QStringLiteral("5")); // not synced yet
    QVERIFY(SettingsStore::Sync());
    QCOMPARE(diskValue("Settings/HistoryCount").toString(), QStringLiteral("2"));
}

void TestSettingsStore::handEditedList()
{
    // An unquoted value with commas, as an editor might leave it, comes back as text.
    QVERIFY(SettingsStore::Sync());
    // Read after the Sync above, because the whole file is rewritten from these bytes and a change
    // still pending would be missing from them.
    QByteArray bytes = fileBytes();
    bytes += "\n[HandEdited]\nPlain=a,b\nTrailing=x,\n";
    {
        // The inner scope closes the file, which flushes the buffered bytes before the Sync that
        // has to read them.
        QFile file(SettingsStore::FilePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QVERIFY(SettingsStore::Sync()); // takes in the outside change
    QCOMPARE(GetSetting("HandEdited", "Plain", "default"), QStringLiteral("a,b"));
    QCOMPARE(GetSetting("HandEdited", "Trailing", "default"), QStringLiteral("x,"));
}

void TestSettingsStore::invalidNames_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::newRow("empty section") << "" << "Key";
    QTest::newRow("empty key") << "Settings" << "";
    // A slash separates groups in a QSettings path, so "a/b" in Settings would land one level
    // deeper, as key b in group Settings/a.
    QTest::newRow("slash in key") << "Settings" << "a/b";
    QTest::newRow("backslash in key") << "Settings" << "a\\b";
    QTest::newRow("slash in section") << "Set/tings" << "Key";
}

void TestSettingsStore::invalidNames()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QVERIFY(!SaveSetting(section, key, "value"));
    QCOMPARE(GetSetting(section, key, "default"), QStringLiteral("default"));
    // Nothing landed under a neighbouring name either.
    QCOMPARE(GetSetting("Settings", "b", "default"), QStringLiteral("default"));
    QCOMPARE(GetSetting("Set", "tings/Key", "default"), QStringLiteral("default"));
}

void TestSettingsStore::filePermissions()
{
    QVERIFY(SaveSetting("Settings", "FirstTime", "False"));
    QVERIFY(SettingsStore::Sync());
    const QString path = SettingsStore::FilePath();
    QCOMPARE(modeOf(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A directory needs the execute bit to be entered, so its private mode is 0700 where the
    // file's is 0600.
    QCOMPARE(modeOf(QFileInfo(path).absolutePath()),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Widened by someone else: the next sync makes it private again.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    // The value changes from False to True, so the sync has something new to write.
    QVERIFY(SaveSetting("Settings", "FirstTime", "True"));
    QVERIFY(SettingsStore::Sync());
    QCOMPARE(modeOf(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TESVARAN_TEST_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
