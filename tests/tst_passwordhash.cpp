/*
 * Exercises how passwords are hashed into a stored text and how attempts are checked against it.
 * The cases pass the result of make, whole or altered, to verify and expect a plain yes or no. The
 * stored text has four fields joined by dollar signs: scheme, iteration count, salt and hash. The
 * cases share no data, but they do share the process, and the first hash made loads the crypto
 * library for good. The load case therefore has to stay the first slot, as Qt Test runs slots in
 * the order of their declaration.
 */
#include "support/testmain.h"

#include "platform/storage/passwordhash.h"
#include "platform/system/libcrypto.h"

#include <QFile>

#include <QRegularExpression>

namespace {
// Few rounds keep the cases fast; the default count has a case of its own.
constexpr int kQuick = 1000;
} // namespace

class TestPasswordHash : public QObject
{
    Q_OBJECT

private slots:
    // First: it looks at the process before any hash was made.
    void cryptoLibraryLoadsOnFirstHash();
    void rightAndWrong_data();
    void rightAndWrong();
    void newSaltEachTime();
    void storedFormHidesPassword();
    void defaultIterations();
    void iterationCountIsKept();
    void iterationLimits();
    void noPassword();
    void malformed_data();
    void malformed();
};

void TestPasswordHash::cryptoLibraryLoadsOnFirstHash()
{
    // Asks the Linux kernel's list of mapped files, as a second witness beside IsLoaded. An
    // unreadable list gives false, which would pass the check before the hash but fail the one
    // after it.
    const auto mapped = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(LibCrypto::FileName().toLocal8Bit());
    };
    // Linking the program's library does not bring it in.
    QVERIFY(!LibCrypto::IsLoaded());
    QVERIFY(!mapped());
    const auto stored = PasswordHash::make("first", kQuick);
    QVERIFY(stored);
    QVERIFY(LibCrypto::IsLoaded());
    QVERIFY(mapped());
    QVERIFY(PasswordHash::verify("first", *stored));
}

void TestPasswordHash::rightAndWrong_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("attempt");
    QTest::addColumn<bool>("right");

    QTest::newRow("same") << "s3cret" << "s3cret" << true;
    QTest::newRow("other letter case") << "s3cret" << "S3cret" << false;
    QTest::newRow("prefix") << "s3cret" << "s3cre" << false;
    QTest::newRow("longer") << "s3cret" << "s3cret " << false;
    QTest::newRow("empty attempt") << "s3cret" << "" << false;
    QTest::newRow("spaces only") << "   " << "   " << true;
    QTest::newRow("spaces count") << "   " << "  " << false;
    // The dollar sign also separates the stored fields, so a password holding some must not
    // disturb the split.
    QTest::newRow("dollar signs") << "a$b$c$d" << "a$b$c$d" << true;
    QTest::newRow("non-ASCII") << QString::fromUtf8("pässwörd ✓") << QString::fromUtf8("pässwörd ✓") << true;
    QTest::newRow("non-ASCII differs") << QString::fromUtf8("pässwörd") << "passwort" << false;
    // HMAC first hashes a key longer than the 64-byte block of SHA-256, so 500 characters take a
    // different path from the short passwords.
    QTest::newRow("long") << QString(500, u'k') << QString(500, u'k') << true;
}

void TestPasswordHash::rightAndWrong()
{
    QFETCH(QString, password);
    QFETCH(QString, attempt);
    QFETCH(bool, right);
    const std::optional<QString> stored = PasswordHash::make(password, kQuick);
    QVERIFY(stored.has_value());
    QVERIFY(PasswordHash::isSet(*stored));
    QCOMPARE(PasswordHash::verify(attempt, *stored), right);
    // Checked again after the attempt: a wrong try must not spoil the entry for the right
    // password.
    QVERIFY(PasswordHash::verify(password, *stored));
}

// With equal password and count, only a fresh salt can make the two hashes differ. Without it,
// equal passwords would show as equal entries.
void TestPasswordHash::newSaltEachTime()
{
    const std::optional<QString> first = PasswordHash::make("same", kQuick);
    const std::optional<QString> second = PasswordHash::make("same", kQuick);
    QVERIFY(first && second);
    QVERIFY(*first != *second);
    const QStringList a = first->split(u'$');
    const QStringList b = second->split(u'$');
    QCOMPARE(a.size(), 4);
    QCOMPARE(b.size(), 4);
    QVERIFY(a[2] != b[2]); // salts
    QVERIFY(a[3] != b[3]); // hashes
    QVERIFY(PasswordHash::verify("same", *first));
    QVERIFY(PasswordHash::verify("same", *second));
}

void TestPasswordHash::storedFormHidesPassword()
{
    const QString password = QStringLiteral("CorrectHorseBattery");
    const std::optional<QString> stored = PasswordHash::make(password, kQuick);
    QVERIFY(stored.has_value());
    // Pins the field sizes: 22 Base64 characters and == are 16 bytes of salt, 43 and = are 32
    // bytes of hash, the length of SHA-256. Entries already stored depend on this form.
    static const QRegularExpression form(
        QStringLiteral(R"(^pbkdf2-sha256\$1000\$[A-Za-z0-9+/]{22}==\$[A-Za-z0-9+/]{43}=$)"));
    QVERIFY2(form.match(*stored).hasMatch(), qPrintable(*stored));
    QVERIFY(!stored->contains(password, Qt::CaseInsensitive));
    QVERIFY(!stored->contains(QString::fromLatin1(password.toUtf8().toBase64())));
    QVERIFY(!stored->contains(QString::fromLatin1(password.toUtf8().toHex())));
    // The 19 bytes of the password encode to 26 characters plus ==, so this also finds a copy
    // written without padding.
    QVERIFY(!stored->contains(QString::fromLatin1(password.toUtf8().toBase64(QByteArray::OmitTrailingEquals))));
}

// The count is written out so that a change of the default is noticed here. This case runs the
// full rounds in make and again in verify, which makes it slower than the others.
void TestPasswordHash::defaultIterations()
{
    QCOMPARE(PasswordHash::kDefaultIterations, 600000);
    const std::optional<QString> stored = PasswordHash::make("default rounds");
    QVERIFY(stored.has_value());
    QVERIFY2(stored->startsWith("pbkdf2-sha256$600000$"), qPrintable(*stored));
    QVERIFY(PasswordHash::verify("default rounds", *stored));
}

void TestPasswordHash::iterationCountIsKept()
{
    const std::optional<QString> stored = PasswordHash::make("counted", 1234);
    QVERIFY(stored.has_value());
    QStringList parts = stored->split(u'$');
    QCOMPARE(parts[1], QStringLiteral("1234"));
    QVERIFY(PasswordHash::verify("counted", *stored));

    // The hash belongs to its count: another count does not verify.
    parts[1] = QStringLiteral("1235");
    QVERIFY(!PasswordHash::verify("counted", parts.join(u'$')));
}

void TestPasswordHash::iterationLimits()
{
    QVERIFY(!PasswordHash::make("x", 0).has_value());
    QVERIFY(!PasswordHash::make("x", -1).has_value());
    // The sum is only valid while kMaxIterations stays below the largest value of its type.
    QVERIFY(!PasswordHash::make("x", PasswordHash::kMaxIterations + 1).has_value());
    const std::optional<QString> one = PasswordHash::make("x", 1);
    QVERIFY(one.has_value());
    QVERIFY(PasswordHash::verify("x", *one));
}

void TestPasswordHash::noPassword()
{
    // A null text means that no password was set. An entry made from an empty password is not
    // empty itself, which keeps the two states apart.
    QVERIFY(!PasswordHash::isSet(QString()));
    // Nothing is stored to compare with, so nothing is the right password.
    QVERIFY(!PasswordHash::verify(QString(), QString()));
    QVERIFY(!PasswordHash::verify("anything", QString()));

    // An empty password can still be hashed; it is then a set password.
    const std::optional<QString> empty = PasswordHash::make(QString(), kQuick);
    QVERIFY(empty.has_value());
    QVERIFY(PasswordHash::isSet(*empty));
    QVERIFY(PasswordHash::verify(QString(), *empty));
    QVERIFY(!PasswordHash::verify(" ", *empty));
}

// Starts from a valid entry for "pw", and most rows change one part of it. Since malformed tries
// "pw" itself, such a row can be refused only because of that change.
void TestPasswordHash::malformed_data()
{
    QTest::addColumn<QString>("stored");

    const std::optional<QString> good = PasswordHash::make("pw", kQuick);
    QVERIFY(good.has_value());
    const QStringList p = good->split(u'$');
    const QString salt = p[2];
    const QString hash = p[3];
    const auto join = [](const QStringList& parts) { return parts.join(u'$'); };

    QTest::newRow("plain text") << "pw";
    // Four separators give five empty fields, so this fails on the number of fields as well as on
    // their content.
    QTest::newRow("garbage") << "$$$$";
    QTest::newRow("scheme only") << "pbkdf2-sha256";
    QTest::newRow("no hash") << join({p[0], p[1], salt});
    QTest::newRow("empty hash") << join({p[0], p[1], salt, ""});
    QTest::newRow("extra field") << join({p[0], p[1], salt, hash, "x"});
    QTest::newRow("trailing dollar") << *good + "$";
    QTest::newRow("other scheme") << join({"pbkdf2-sha1", p[1], salt, hash});
    QTest::newRow("scheme letter case") << join({"PBKDF2-SHA256", p[1], salt, hash});
    QTest::newRow("zero iterations") << join({p[0], "0", salt, hash});
    QTest::newRow("negative iterations") << join({p[0], "-1000", salt, hash});
    // A lenient number conversion reads "+1000", " 1000" and "01000" as 1000, the very count the
    // salt and hash belong to. Only a check of the digits as written refuses these three rows.
    QTest::newRow("signed iterations") << join({p[0], "+1000", salt, hash});
    QTest::newRow("padded iterations") << join({p[0], " 1000", salt, hash});
    QTest::newRow("leading zero") << join({p[0], "01000", salt, hash});
    QTest::newRow("word iterations") << join({p[0], "many", salt, hash});
    // 0x3e8 is 1000, so a conversion that detects the base would find the right count.
    QTest::newRow("hex iterations") << join({p[0], "0x3e8", salt, hash});
    // This fits a 32-bit int, so the conversion succeeds and an upper limit has to refuse it.
    // Without one, verify would work through two billion rounds.
    QTest::newRow("too many iterations") << join({p[0], "2000000000", salt, hash});
    // Twenty nines exceed even 64 bits, so the conversion itself has to report failure.
    QTest::newRow("overflowing iterations") << join({p[0], "99999999999999999999", salt, hash});
    QTest::newRow("salt not base64") << join({p[0], p[1], "!!!!!!!!!!!!!!!!!!!!!!==", hash});
    // The salt decodes cleanly, but to 8 bytes instead of 16; the next row has 32.
    QTest::newRow("salt too short") << join({p[0], p[1], QString::fromLatin1(QByteArray(8, 'a').toBase64()), hash});
    QTest::newRow("salt too long") << join({p[0], p[1], QString::fromLatin1(QByteArray(32, 'a').toBase64()), hash});
    QTest::newRow("empty salt") << join({p[0], p[1], "", hash});
    // QByteArray::fromBase64 skips illegal characters by default, so the blank would vanish and
    // the right salt remain. Strict decoding is needed to refuse it.
    QTest::newRow("salt with blank") << join({p[0], p[1], " " + salt, hash});
    // Twenty characters decode to 15 bytes that match the start of the real hash. A comparison
    // over the shorter length would accept them.
    QTest::newRow("hash truncated") << join({p[0], p[1], salt, hash.left(20)});
    QTest::newRow("hash too long") << join({p[0], p[1], salt, QString::fromLatin1(QByteArray(64, 'b').toBase64())});
    // The minus sign belongs only to the URL-safe Base64 alphabet, not to the standard one used
    // here.
    QTest::newRow("hash url-safe alphabet") << join({p[0], p[1], salt, u'-' + hash.mid(1)});
    // Each field is well formed here, so the refusal has to come from comparing the hashes.
    QTest::newRow("hash of other password") << join({p[0], p[1], salt, PasswordHash::make("other", kQuick)->split(u'$')[3]});
    QTest::newRow("swapped salt and hash") << join({p[0], p[1], hash, salt});
    QTest::newRow("non-Latin-1") << join({p[0], p[1], salt, QString::fromUtf8("日本") + hash});
    QTest::newRow("whitespace around") << " " + *good + " ";
}

void TestPasswordHash::malformed()
{
    QFETCH(QString, stored);
    // A damaged entry still counts as a set password. If it counted as none, damage to the stored
    // text could pass for having no password at all.
    QVERIFY(PasswordHash::isSet(stored));
    QVERIFY(!PasswordHash::verify("pw", stored));
    // Trying the entry as its own password would succeed if verify ever fell back to comparing
    // plain text.
    QVERIFY(!PasswordHash::verify(stored, stored));
}

TESVARAN_TEST_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
