// The hand-over channel and the command-line rules of a later start.
#include "support/testmain.h"

#include "core/maincode.h"
#include "platform/system/handover.h"
#include "platform/system/handoverserver.h"
#include "platform/system/instancefolder.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using HandOver::RecordDecoder;
// Lets the decoder's state travel through QTest's data tables, in addColumn and QFETCH. It has to
// stand at global scope, before the first use in a table.
Q_DECLARE_METATYPE(RecordDecoder::State)

namespace {
// The two numbers are taken as given and not checked against any data. The tables rely on this to
// build headers that lie, such as a size of -5.
QByteArray header(uint32_t dwData, int32_t cbData) { return HandOver::EncodeHeader(dwData, cbData); }
// The record a later start sends for its command line.
QByteArray commandLineRecord(const QString& text) { return HandOver::EncodeRecord(uint32_t(text.size()), text); }

// Sends raw bytes from another thread (the sender blocks; the receiver needs
// this thread's event loop).
struct RawClient {
    // The thread works on this object's own members, so the object must not be moved or destroyed
    // while it runs; the destructor sees to that.
    std::thread thread;
    // Written last by the thread. Whoever sees it true can read the final value of answered.
    std::atomic<bool> done{false};
    std::atomic<bool> answered{false};
    void send(const QString& socketPath, const QByteArray& wire)
    {
        // Path and bytes are captured by value, because the thread goes on after send has returned
        // and its arguments are gone.
        thread = std::thread([this, socketPath, wire] {
            const int fd = HandOver::TryConnect(socketPath.toStdString());
            // A failed connection, a refused record and a missing answer all leave answered false;
            // the tests do not tell them apart.
            answered = fd >= 0 && HandOver::SendAndWait(fd, wire.toStdString(), 15000);
            done = true;
        });
    }
    // Destroying a std::thread that is still joinable ends the program. Joining here also covers a
    // test that returns early on a failed check; a client whose send was never called has nothing
    // to join.
    ~RawClient()
    {
        if (thread.joinable())
            thread.join();
    }
};
} // namespace

// The tests go from the inside out: first the text rules for the command line, then the record's
// bytes through encoder and decoder, and last a real server with clients on other threads. The
// server tests need this thread's event loop, so they wait by polling and never block.
class TestHandOver : public QObject
{
    Q_OBJECT
private slots:
    void quoteRule_data();
    void quoteRule();
    void absoluteTarget_data();
    void absoluteTarget();
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void textOfRecord_data();
    void textOfRecord();
    void serverAnswersAfterHandling();
    void serverDropsBadRecords_data();
    void serverDropsBadRecords();
    void staleSocketIsRemovedAndOrderIsByPid();
};

void TestHandOver::quoteRule_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("quoted path") << "\"/home/u/My Links/a.url\"" << "/home/u/My Links/a.url";
    // A leading quote removes the first and the last character without looking at what the last
    // one is: "abc loses its c. Text that does not begin with a quote stays whole, even with
    // quotes inside.
    QTest::newRow("quote then abc") << "\"abc" << "ab";
    QTest::newRow("lone quote") << "\"" << "";
    QTest::newRow("two quotes") << "\"\"" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("unquoted") << "http://a/b" << "http://a/b";
    QTest::newRow("quote inside") << "a\"b\"" << "a\"b\"";
    // The last character is taken whole, whatever its length in bytes.
    QTest::newRow("quote then two-byte letter") << QString::fromUtf8("\"ab\xC3\xA9") << "ab";
    // This sign takes two UTF-16 units in a QString. Removing just one would leave half a pair
    // behind the "ab".
    QTest::newRow("quote then four-byte sign") << QString::fromUtf8("\"ab\xF0\x9F\x98\x80") << "ab";
    QTest::newRow("quote and one letter") << QString::fromUtf8("\"\xC3\xA9") << "";
}

void TestHandOver::quoteRule()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(MainCode::StripCommandQuotes(in), out);
}

void TestHandOver::absoluteTarget_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("cwd");
    QTest::addColumn<QString>("out");
    // Static, because the rows are used after this function has returned and absoluteTarget then
    // still needs the file on disk.
    static QTemporaryDir dir;
    QDir(dir.path()).mkpath("My Links");
    QFile f(dir.path() + "/My Links/a.url");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString file = dir.path() + "/My Links/a.url";
    // The space in "My Links" becomes %20, while the slashes are exempt from encoding. The rule
    // has to turn it back into the plain path.
    QTest::newRow("file url decoded") << "file://" + QString::fromLatin1(QUrl::toPercentEncoding(file, "/"))
                                      << "/" << file;
    // Only a plain file: URL is a path; a query or a fragment belongs to the page.
    const QString fileUrl = QUrl::fromLocalFile(file).toString();
    QTest::newRow("file url with fragment stays") << fileUrl + "#part" << "/" << fileUrl + "#part";
    QTest::newRow("file url with query stays") << fileUrl + "?q=1" << "/" << fileUrl + "?q=1";
    QTest::newRow("file url with empty fragment stays") << fileUrl + "#" << "/" << fileUrl + "#";
    QTest::newRow("file url in capitals") << "FILE://" + QString::fromLatin1(QUrl::toPercentEncoding(file, "/"))
                                          << "/" << file;
    QTest::newRow("file url with one slash") << "file:" + file << "/" << file;
    // The host becomes the start of a network path. It comes out in lower case, as QUrl normalises
    // hosts, and %20 is decoded to a space.
    QTest::newRow("file url with a host") << "file://Server/share/a%20b" << "/" << "//server/share/a b";
    // "%zz" is no valid escape, so those characters are kept as they are, but the address is still
    // turned into a path.
    QTest::newRow("broken escape stays") << "file:///tmp/100%zz" << "/" << "/tmp/100%zz";
    // A relative path is resolved against the working folder because the file exists there. The
    // row with b.url, which does not exist, keeps its text.
    QTest::newRow("relative existing path") << "My Links/a.url" << dir.path() << file;
    QTest::newRow("relative path with steps") << "./My Links/../My Links/a.url" << dir.path() << file;
    // The working folder ends in a slash here too. The result must have no doubled slash in the
    // middle and must keep the one at the end.
    QTest::newRow("relative folder keeps its slash") << "My Links/" << dir.path() + "/" << dir.path() + "/My Links/";
    // This could be read as a scheme "localhost" or as a relative path; it is neither and has to
    // come through unchanged.
    QTest::newRow("host and port stay") << "localhost:8080/x" << dir.path() << "localhost:8080/x";
    // A start whose working folder was removed has none: "tmp" is not "/tmp".
    QTest::newRow("no working folder") << "tmp" << "" << "tmp";
    QTest::newRow("relative missing stays") << "My Links/b.url" << dir.path() << "My Links/b.url";
    QTest::newRow("bare host stays") << "example.com" << dir.path() << "example.com";
    QTest::newRow("address stays") << "http://example.com/x" << dir.path() << "http://example.com/x";
    // Joined to the working folder, an empty text would name the folder itself, which exists. It
    // must stay empty.
    QTest::newRow("empty") << "" << dir.path() << "";
}

void TestHandOver::absoluteTarget()
{
    QFETCH(QString, in);
    QFETCH(QString, cwd);
    QFETCH(QString, out);
    QCOMPARE(MainCode::AbsoluteCommandTarget(in, cwd), out);
}

void TestHandOver::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("address") << "http://a/" << header(9, 9) + "http://a/";
    // An empty text still sends one byte, because the decoder treats a size of zero as malformed.
    // TextOfRecord drops that byte again.
    QTest::newRow("empty is one zero byte") << "" << header(0, 1) + QByteArray(1, '\0');
    // The header holds two different counts: UTF-16 units first, then UTF-8 bytes. Here three
    // letters, two of them two bytes long, give 3 and 5.
    QTest::newRow("non-ascii counts characters and bytes") << QString::fromUtf8("\xC3\xA9t\xC3\xA9")
                                                           << header(3, 5) + "\xC3\xA9t\xC3\xA9";
    // One unit for the letter and two for the sign make 3; one byte and four bytes make 5.
    QTest::newRow("a sign beyond 16 bits counts two") << QString::fromUtf8("a\xF0\x9F\x98\x80")
                                                      << header(3, 5) + "a\xF0\x9F\x98\x80";
}

void TestHandOver::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, wire);
    const QByteArray encoded = commandLineRecord(text);
    QCOMPARE(encoded, wire);
    // The launcher, without Qt, counts and sends the same.
    const std::string utf8 = text.toStdString();
    // Two separate encoders must yield the same bytes, so both are compared with the one expected
    // wire form.
    QCOMPARE(QByteArray::fromStdString(HandOver::WireRecord(uint32_t(InstanceStart::Utf16Length(utf8)), utf8)), wire);
    RecordDecoder d;
    QCOMPARE(d.Feed(encoded), RecordDecoder::State::Complete);
    QCOMPARE(HandOver::TextOfRecord(d.record()), text);
}

void TestHandOver::decode_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<RecordDecoder::State>("state");
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = header(3, 3) + "abc";
    QTest::newRow("whole") << QList<QByteArray>{good} << RecordDecoder::State::Complete << QByteArray("abc");
    // Splits the good record into pieces of one byte, so the decoder has to collect header and
    // data across many calls of Feed.
    QTest::newRow("byte by byte") << [&] {
        QList<QByteArray> l;
        for (char c : good)
            l.append(QByteArray(1, c));
        return l;
    }() << RecordDecoder::State::Complete << QByteArray("abc");
    // The record ends after the three bytes its header announces; what follows is not added to the
    // data.
    QTest::newRow("trailing bytes ignored") << QList<QByteArray>{good + "zzz"} << RecordDecoder::State::Complete
                                            << QByteArray("abc");
    QTest::newRow("half header") << QList<QByteArray>{header(3, 3).left(5)} << RecordDecoder::State::NeedMore
                                 << QByteArray();
    QTest::newRow("half data") << QList<QByteArray>{header(3, 3) + "ab"} << RecordDecoder::State::NeedMore
                               << QByteArray();
    QTest::newRow("zero size") << QList<QByteArray>{header(0, 0)} << RecordDecoder::State::Malformed << QByteArray();
    // The size is signed on the wire. Read as unsigned, -5 would become 4294967291 instead of
    // being refused.
    QTest::newRow("negative size") << QList<QByteArray>{header(1, -5) + "abcde"} << RecordDecoder::State::Malformed
                                   << QByteArray();
    // Refused on the announced size alone, before any data arrives. The next row sets the limit's
    // other side: exactly kMaxData is still accepted and waits for its bytes.
    QTest::newRow("oversized") << QList<QByteArray>{header(1, HandOver::kMaxData + 1)}
                               << RecordDecoder::State::Malformed << QByteArray();
    QTest::newRow("largest allowed, announced") << QList<QByteArray>{header(1, HandOver::kMaxData)}
                                                << RecordDecoder::State::NeedMore << QByteArray();
}

void TestHandOver::decode()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(RecordDecoder::State, state);
    QFETCH(QByteArray, data);
    RecordDecoder d;
    for (const QByteArray& c : chunks)
        d.Feed(c);
    QCOMPARE(d.state(), state);
    // In the other states the data column is a filler, and the record is not complete enough to
    // read.
    if (state == RecordDecoder::State::Complete)
        QCOMPARE(d.record().data, data);
}

void TestHandOver::textOfRecord_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    QTest::newRow("one zero byte is empty") << QByteArray(1, '\0') << "";
    // The length is given explicitly, as the constructor would otherwise stop at the first zero.
    // Of the bytes a, b, 0, 0 one zero goes and the other stays as a character.
    QTest::newRow("only one trailing zero dropped") << QByteArray("ab\0\0", 4) << QString("ab") + QChar(0);
    // UTF-8 decoders commonly strip these three bytes as a byte order mark; here they must
    // survive. The literal is split because the "a" would otherwise be read as another hex digit
    // of the escape.
    QTest::newRow("a leading U+FEFF is text") << QByteArray("\xEF\xBB\xBF" "a") << QString(QChar(0xFEFF)) + "a";
    QTest::newRow("bad utf-8 becomes replacement") << QByteArray("a\xFF" "b") << QString("a") + QChar(0xFFFD) + "b";
}

void TestHandOver::textOfRecord()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    HandOver::Record r;
    r.data = data;
    r.cbData = int32_t(data.size());
    QCOMPARE(HandOver::TextOfRecord(r), text);
}

void TestHandOver::serverAnswersAfterHandling()
{
    HandOver::Server server;
    // Each socket test uses its own name, so one test's sockets cannot turn up in another.
    QVERIFY(server.Listen("UnitTestA"));
    QStringList handled;
    bool clientWasWaiting = false;
    // Declared after the server and therefore destroyed first: its thread is joined while the
    // server still exists.
    RawClient client;
    connect(&server, &HandOver::Server::RecordReceived, this, [&](const HandOver::Record& r) {
        handled << HandOver::TextOfRecord(r);
        // The sender is still waiting while we handle the record.
        clientWasWaiting = !client.done;
    });
    client.send(server.SocketPath(), commandLineRecord("http://127.0.0.1/x"));
    // Waiting by polling keeps this thread's event loop running, which the server needs to receive
    // and answer. Joining the client here instead would block the very answer it waits for.
    QTRY_VERIFY_WITH_TIMEOUT(client.done, 15000);
    QVERIFY(client.answered);
    QCOMPARE(handled, QStringList{"http://127.0.0.1/x"});
    QVERIFY(clientWasWaiting);
}

void TestHandOver::serverDropsBadRecords_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("nothing at all") << QByteArray();
    QTest::newRow("negative size") << header(1, -1) + "a";
    // The largest positive 32-bit number passes a check for sizes below one, so it takes the upper
    // limit to refuse it.
    QTest::newRow("huge size") << header(1, 0x7FFFFFFF);
    // The header is valid and promises ten bytes, but five come. To the decoder this is just an
    // unfinished record, so it takes the stall time-out to end it.
    QTest::newRow("half a record then stall") << header(10, 10) + "abcde";
}

void TestHandOver::serverDropsBadRecords()
{
    QFETCH(QByteArray, wire);
    HandOver::Server server;
    QVERIFY(server.Listen("UnitTestB"));
    QSignalSpy received(&server, &HandOver::Server::RecordReceived);
    {
        RawClient bad;
        bad.send(server.SocketPath(), wire);
        // The receiver hangs up (at the latest after its stall time-out) without
        // answering, and opens nothing.
        QTRY_VERIFY_WITH_TIMEOUT(bad.done, HandOver::kStallTimeoutMs + 10000);
        // This would also be false if the client had never connected. The good record below shows
        // that the server was listening.
        QVERIFY(!bad.answered);
    }
    QCOMPARE(received.count(), 0);
    // And it still serves a good record afterwards.
    RawClient good;
    good.send(server.SocketPath(), commandLineRecord("next"));
    QTRY_VERIFY_WITH_TIMEOUT(good.done, 15000);
    QVERIFY(good.answered);
    // The spy has been counting since before the bad client, so one is the total for both.
    QCOMPARE(received.count(), 1);
}

void TestHandOver::staleSocketIsRemovedAndOrderIsByPid()
{
    const auto found = InstanceFolder::Path();
    QVERIFY(found);
    const QString folder = QString::fromStdString(*found);
    QFileInfo fi(folder);
    // In Qt's permission bits 0x0070 stands for the group and 0x0007 for others.
    QCOMPARE(int(fi.permissions() & 0x0077), 0); // no group or other rights
    // A socket file that nobody listens on: what a killed instance leaves.
    const QString stale = folder + "/UnitTestC.99999999";
    {
        // Binding creates the socket file, and closing the descriptor does not remove it. As
        // listen is never called, a later connection is refused.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        qstrncpy(addr.sun_path, stale.toLocal8Bit().constData(), sizeof addr.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    // The entry exists and has a valid name, but it leads to something that is not a socket, so
    // connecting fails here too.
    QFile::link("/dev/null", folder + "/UnitTestC.12");
    // Names that only look alike are no instance's.
    QFile::link("/dev/null", folder + "/UnitTestC.12x");
    QFile::link("/dev/null", folder + "/UnitTestC.");
    QList<QString> candidates;
    for (const std::string& path : HandOver::CandidateSockets("UnitTestC"))
        candidates << QString::fromStdString(path);
    // The lower number comes first, 12 before 99999999. The names ending in "12x" and in a bare
    // dot are left out, as what follows the dot has to be a number.
    QCOMPARE(candidates, (QList<QString>{folder + "/UnitTestC.12", stale}));
    // With no candidate accepting a connection the result is -1. The dead socket file is deleted
    // along the way, which the next check confirms.
    QCOMPARE(HandOver::ConnectToRunningInstance("UnitTestC"), -1);
    QVERIFY(!QFileInfo::exists(stale));
    // The instance folder is not a temporary one made by this test, so the links have to be
    // removed by hand.
    for (const char* name : {"/UnitTestC.12", "/UnitTestC.12x", "/UnitTestC."})
        QFile::remove(folder + name);
}

TESVARAN_TEST_MAIN(TestHandOver)
#include "tst_handover.moc"
