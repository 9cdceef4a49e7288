// Reading Internet-shortcut files and the path helpers.
#include "support/testmain.h"

#include "interface/favorites.h"

#include <QTemporaryDir>
#include <QUrl>

// Writes small .url files into temporary directories and compares what the Favorites functions
// return with fixed expectations. Qt Test pairs each slot with the slot of the same name ending in
// _data and runs it once per row, so the columns added there must match the QFETCH names and
// types. The slots share no members, and the rows for resolving shortcuts depend on files that
// their data function leaves on disk.
class TestFavorites : public QObject
{
    Q_OBJECT
private slots:
    void readUrlFile_data();
    void readUrlFile();
    void caseOfTheFileName();
    void resolveShortcut_data();
    void resolveShortcut();
    void helpers_data();
    void helpers();
};

void TestFavorites::readUrlFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("url");
    QTest::newRow("plain") << QByteArray("[InternetShortcut]\r\nURL=http://a.example/\r\n") << "http://a.example/";
    QTest::newRow("key in an earlier section ignored")
        << QByteArray("[Other]\r\nURL=http://wrong/\r\n[InternetShortcut]\r\nURL=http://right/\r\n") << "http://right/";
    QTest::newRow("no section") << QByteArray("URL=http://a/\r\n") << "";
    QTest::newRow("blanks and tabs around") << QByteArray("  [InternetShortcut]\t\r\n\t URL=http://a/b  \r\n")
                                            << "http://a/b";
    QTest::newRow("empty value") << QByteArray("[InternetShortcut]\r\nURL=\r\n") << "";
    // The blank before the equals sign breaks up "url=", so the result is empty even though the
    // section is present.
    QTest::newRow("spaced key does not match") << QByteArray("[InternetShortcut]\r\nurl = http://a/\r\n") << "";
    QTest::newRow("lower-case key, case kept in value")
        << QByteArray("[internetshortcut]\nurl=HTTP://A.Example/X\n") << "HTTP://A.Example/X";
    QTest::newRow("LF only") << QByteArray("[InternetShortcut]\nURL=http://lf/\n") << "http://lf/";
    QTest::newRow("CR only") << QByteArray("[InternetShortcut]\rURL=http://cr/\r") << "http://cr/";
    // No line break separates section and key here, so a parser that works strictly line by line
    // would fail this row.
    QTest::newRow("url on the section line itself") << QByteArray("[InternetShortcut] url=http://same/") << "http://same/";
    // "IconURL=" contains "url=" when case is ignored, so the expected hit is inside that key and
    // the later URL line is not reached.
    QTest::newRow("first url= wins") << QByteArray("[InternetShortcut]\r\nIconURL=http://icon/\r\nURL=http://a/\r\n")
                                     << "http://icon/";
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("a letter longer in lower case before the key")
        << QByteArray("[InternetShortcut]\r\n\xC4\xB0\xC4\xB0URL=http://example.org/page\r\n") << "http://example.org/page";
}

void TestFavorites::readUrlFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, url);
    QTemporaryDir dir;
    QFile f(dir.path() + "/Site.url");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    // Closing flushes the buffered bytes, so the read below sees the whole content.
    f.close();
    // The path is passed without its extension; ReadUrlFile has to find Site.url from "Site".
    QCOMPARE(Favorites::ReadUrlFile(dir.path() + "/Site"), url);
}

void TestFavorites::caseOfTheFileName()
{
    QTemporaryDir dir;
    QFile f(dir.path() + "/News.URL");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[InternetShortcut]\r\nURL=http://news/\r\n");
    f.close();
    QCOMPARE(Favorites::ReadUrlFile(dir.path() + "/News"), QString("http://news/"));
    // A null QString equals an empty one, so this accepts either for a missing file.
    QCOMPARE(Favorites::ReadUrlFile(dir.path() + "/Missing"), QString());
}

void TestFavorites::resolveShortcut_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");
    // Static because the rows run after this function returns; a plain local would delete its
    // directory before then.
    static QTemporaryDir dir;
    QDir(dir.path()).mkpath("My Links");
    for (const char* name : {"/My Links/a.url", "/My Links/News.URL"}) {
        QFile f(dir.path() + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[InternetShortcut]\r\nURL=http://from") + QByteArray(name).replace(' ', '_') + "/\r\n");
    }
    const QString a = dir.path() + "/My Links/a.url";
    QTest::newRow("local path") << a << "http://from/My_Links/a.url/";
    // Slashes are excluded from encoding so the path keeps its structure, while the blank in "My
    // Links" becomes %20.
    QTest::newRow("file url with %20") << "file://" + QString(QUrl::toPercentEncoding(a, "/")) << "http://from/My_Links/a.url/";
    QTest::newRow("upper-case extension, real name kept") << dir.path() + "/My Links/News.URL"
                                                          << "http://from/My_Links/News.URL/";
    QTest::newRow("web address ending in .url") << "http://example.com/list.url" << "http://example.com/list.url";
    // An unreadable target comes back unchanged, not empty.
    QTest::newRow("missing file") << dir.path() + "/My Links/none.url" << dir.path() + "/My Links/none.url";
    QTest::newRow("not a shortcut") << "http://example.com/" << "http://example.com/";
}

void TestFavorites::resolveShortcut()
{
    QFETCH(QString, target);
    QFETCH(QString, expected);
    QCOMPARE(Favorites::ResolveShortcutTarget(target), expected);
}

void TestFavorites::helpers_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("backslashed");
    QTest::addColumn<QString>("trimmed");
    // Empty input stays empty; adding a slash would turn it into the root path.
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("folder") << "/a/b" << "/a/b/" << "/a/b";
    QTest::newRow("already ends") << "/a/" << "/a/" << "/a/";
    // Trimming strips control characters and blanks at both ends but keeps the inner blank, while
    // AddBackslash trims nothing and puts its slash after the newline.
    QTest::newRow("controls") << QString("\t\x01 x y\r\n") << QString("\t\x01 x y\r\n/") << "x y";
}

void TestFavorites::helpers()
{
    QFETCH(QString, in);
    QFETCH(QString, backslashed);
    QFETCH(QString, trimmed);
    QCOMPARE(Favorites::AddBackslash(in), backslashed);
    QCOMPARE(Favorites::TrimControls(in), trimmed);
}

TESVARAN_TEST_MAIN(TestFavorites)
#include "tst_favorites.moc"
