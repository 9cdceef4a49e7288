// Which outside addresses may be opened, and addresses without their password.
#include "support/testmain.h"

#include "core/outsideaddress.h"

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table. The column names there must match the QFETCH names, and the types too,
// or the fetch fails at run time.
class TestOutsideAddress : public QObject
{
    Q_OBJECT
private slots:
    void mayOpen_data();
    void mayOpen();
    void withoutPassword_data();
    void withoutPassword();
};

void TestOutsideAddress::mayOpen_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("may");
    QTest::newRow("http") << "http://127.0.0.1/p" << true;
    QTest::newRow("bare host") << "example.org" << true;
    QTest::newRow("path") << "/home/user/page.html" << true;
    QTest::newRow("file") << "file:///tmp/a.html" << true;
    // Without a colon this is just a word, so a check that only looks at how the text begins would
    // refuse too much.
    QTest::newRow("word javascript") << "javascript" << true;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("any case") << "JavaScript:alert(1)" << false;
    QTest::newRow("leading blanks and controls") << QString(" \x01\tjavascript:alert(1)") << false;
    // Browsers drop tabs and line breaks inside an address, so this one still runs as a script.
    // Comparing the raw text with "javascript:" would miss it.
    QTest::newRow("tab inside the scheme") << "java\tscript:alert(1)" << false;
    QTest::newRow("line break inside the scheme") << "jav\r\nascript:alert(1)" << false;
}

void TestOutsideAddress::mayOpen()
{
    QFETCH(QString, address);
    QFETCH(bool, may);
    QCOMPARE(OutsideAddress::MayOpen(address), may);
}

void TestOutsideAddress::withoutPassword_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("kept");
    QTest::newRow("user and password") << "http://user:pw@host.example/p?q=1#f" << "http://user@host.example/p?q=1#f";
    QTest::newRow("with port") << "https://a:b@127.0.0.1:8080/" << "https://a@127.0.0.1:8080/";
    // The colon stands before a port here; with no @ there is no user-info to cut.
    QTest::newRow("no scheme") << "host.example:8080/x" << "host.example:8080/x";
    QTest::newRow("user only: as it was") << "http://user@host.example/" << "http://user@host.example/";
    // Parsing and writing the address anew could lower the case of scheme and host or turn %7E
    // into ~. The row demands the very same text back.
    QTest::newRow("no user-info: as it was") << "HTTP://Host.Example/%7Ea" << "HTTP://Host.Example/%7Ea";
    QTest::newRow("bare word") << "hello" << "hello";
    QTest::newRow("words") << "hello world" << "hello world";
    QTest::newRow("empty") << "" << "";
    // The u:p@h looks like user-info but sits inside the script text, so nothing may be cut.
    QTest::newRow("script") << "javascript:a('u:p@h')" << "javascript:a('u:p@h')";
}

void TestOutsideAddress::withoutPassword()
{
    QFETCH(QString, address);
    QFETCH(QString, kept);
    QCOMPARE(OutsideAddress::WithoutPassword(address), kept);
}

TESVARAN_TEST_MAIN(TestOutsideAddress)
#include "tst_outsideaddress.moc"
