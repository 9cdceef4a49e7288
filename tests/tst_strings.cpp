/*
 * Checks LoadResString against the table in the resource :/strings.txt, from two sides. Chosen ids
 * are compared with literal texts or expected to give nothing, while the table itself is read raw
 * and parsed here, apart from the loader. A round trip joins the two: the text loaded for an id is
 * escaped again and must equal what the file holds for it. A scan over a range of ids then
 * compares how many load with how many the file lists.
 */
#include "support/testmain.h"

#include "platform/forms/resstrings.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include <climits>

class TestStrings : public QObject
{
    Q_OBJECT

private:
    // The inverse of the table's escapes, written independently of the loader so
    // that a round trip catches a wrong unescape as well as a trimmed text.
    static QString escape(const QString& text)
    {
        // Goes one character at a time, so a backslash added for a tab or line feed is not escaped
        // again, as could happen with chained replacements. The three characters A, tab, B become
        // the four characters A, \, t, B.
        QString out;
        for (const QChar c : text) {
            if (c == u'\\')
                out += QStringLiteral("\\\\");
            else if (c == u'\t')
                out += QStringLiteral("\\t");
            else if (c == u'\n')
                out += QStringLiteral("\\n");
            else
                out += c;
        }
        return out;
    }

    static QByteArray rawTable()
    {
        QFile file(QStringLiteral(":/strings.txt"));
        // A failed open gives an empty array, which tableIsWellFormed reports as a missing or
        // empty resource.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

private slots:
    void knownTexts_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");

        QTest::newRow("product name") << 100 << QStringLiteral("Tesvaran");
        QTest::newRow("splash version") << 109 << QStringLiteral("Version 2.0.0025");
        QTest::newRow("about version") << 107 << QStringLiteral("v2.0.0025");
        QTest::newRow("frame caption") << 1120 << QStringLiteral("Tesvaran v2.0");
        QTest::newRow("mnemonic OK") << 111 << QStringLiteral("&OK");
        QTest::newRow("mnemonic inside a word") << 1007 << QStringLiteral("Propert&ies");
        QTest::newRow("mnemonic label") << 5002 << QStringLiteral("&Title:");
        QTest::newRow("tab before shortcut") << 1001 << QStringLiteral("&New\tCtrl+N");
        QTest::newRow("tab before function key") << 1085 << QStringLiteral("&Quick Search...\tF9");
        QTest::newRow("trailing blank kept") << 1034 << QStringLiteral("&About ");
        QTest::newRow("blank before colon and after") << 8043 << QStringLiteral("Auto-Refresh Favorites : ");
        QTest::newRow("typo kept") << 6500 << QStringLiteral("Auto-Refersh interval");
        QTest::newRow("punctuation") << 15011
                                     << QStringLiteral("Error occurred while trying to make Tesvaran default browser!!");
        QTest::newRow("apostrophe") << 1502 << QStringLiteral("Don't ask for this in the future.");
        QTest::newRow("last id") << 15016 << QStringLiteral("Invalid Sound file!!!");
    }

    void knownTexts()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        const std::optional<QString> got = LoadResString(id);
        QVERIFY2(got.has_value(), qPrintable(QStringLiteral("id %1 missing").arg(id)));
        QCOMPARE(*got, text);
    }

    void missingIds_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -1;
        QTest::newRow("below the range") << 99;
        // Lies inside the allowed range of 100 to 15016, so a bounds check alone cannot make this
        // row pass.
        QTest::newRow("gap after the product name") << 101;
        QTest::newRow("above the range") << 15017;
        QTest::newRow("largest int") << INT_MAX;
    }

    void missingIds()
    {
        QFETCH(int, id);
        QVERIFY(!LoadResString(id).has_value());
    }

    void tableIsWellFormed()
    {
        const QByteArray raw = rawTable();
        QVERIFY2(!raw.isEmpty(), "the resource :/strings.txt is missing or empty");
        // The split further down relies on this: it leaves one empty last piece for takeLast to
        // remove. Without the line end, the last entry would be taken off instead.
        QVERIFY2(raw.endsWith('\n'), "the last line has no line end");
        QVERIFY2(!raw.contains('\r'), "CR in the table");

        // A decoder object remembers errors, while QString::fromUtf8 would put replacement
        // characters in and say nothing.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString content = decoder(raw);
        QVERIFY2(!decoder.hasError(), "the table is not valid UTF-8");

        QStringList lines = content.split(u'\n');
        QCOMPARE(lines.takeLast(), QString());   // after the final line end
        QVERIFY(!lines.isEmpty());
        // The table the program was designed with has 447 texts; ours holds at most those.
        QVERIFY(lines.size() <= 447);

        int previous = 0;
        for (const QString& line : std::as_const(lines)) {
            const QString where = QStringLiteral("line \"%1\"").arg(line);
            const qsizetype tab = line.indexOf(u'\t');
            // Rejects both a line without a tab (-1) and one with an empty id (0).
            QVERIFY2(tab > 0, qPrintable(where + " has no id and tab"));

            const QString idField = line.left(tab);
            // Tested by hand because toInt would also take a sign or surrounding blanks, such as
            // "+100".
            bool digitsOnly = true;
            for (const QChar c : idField)
                digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
            QVERIFY2(digitsOnly, qPrintable(where + " has a non-numeric id"));
            const int id = idField.toInt();
            QVERIFY2(id >= 100 && id <= 15016, qPrintable(where + " has an id outside 100 to 15016"));
            // Strictly rising ids rule out duplicates too: 100 followed by 100 fails at the second
            // line.
            QVERIFY2(id > previous, qPrintable(where + " is not above the id before it"));
            previous = id;

            const QString text = line.mid(tab + 1);
            QVERIFY2(!text.isEmpty(), qPrintable(where + " has an empty text"));
            QVERIFY2(!text.contains(u'\t'), qPrintable(where + " holds a raw tab"));
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i] != u'\\')
                    continue;
                const bool known = i + 1 < text.size()
                    && (text[i + 1] == u'n' || text[i + 1] == u't' || text[i + 1] == u'\\');
                QVERIFY2(known, qPrintable(where + " holds an unknown escape"));
                // Steps over the escaped character, so the second half of an escaped backslash
                // does not start a new escape. In \\n the first two characters are the pair and n
                // is plain text.
                ++i;
            }

            const std::optional<QString> loaded = LoadResString(id);
            QVERIFY2(loaded.has_value(), qPrintable(where + " is not loaded"));
            QCOMPARE(escape(*loaded), text);
        }
    }

    void everyLoadedIdIsInTheFile()
    {
        // The loader must not invent ids: what it knows is exactly the file's lines.
        const QString content = QString::fromUtf8(rawTable());
        QSet<int> ids;
        for (const QString& line : content.split(u'\n', Qt::SkipEmptyParts))
            ids.insert(line.section(u'\t', 0, 0).toInt());
        int loaded = 0;
        // Ends above 15016, the highest id tableIsWellFormed accepts. Loaded ids must be in the
        // file's set, so equal counts at the end mean that both sets are the same.
        for (int id = 0; id <= 16000; ++id) {
            if (LoadResString(id).has_value()) {
                ++loaded;
                QVERIFY2(ids.contains(id), qPrintable(QStringLiteral("id %1 loaded but not in the file").arg(id)));
            }
        }
        QCOMPARE(loaded, ids.size());
    }
};

TESVARAN_TEST_MAIN(TestStrings)
#include "tst_strings.moc"
