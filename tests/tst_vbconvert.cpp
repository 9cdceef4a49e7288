/*
 * Pins down how text becomes a Boolean, a 16-bit or 32-bit integer or a single-precision number,
 * and how such values become text again. The readers return std::optional, so text that does not
 * convert gives nullopt and cannot be confused with zero or False. The _data slots fill tables of
 * text and expected result, and the slot of the same name without _data runs once per row. The
 * last pair goes the other way round: it formats a float and reads the text back.
 */
#include "support/testmain.h"

#include "platform/storage/vbconvert.h"

#include <cmath>
#include <limits>
#include <optional>

// QFETCH and addColumn need these optional types registered before the first data table uses them.
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<int16_t>)
Q_DECLARE_METATYPE(std::optional<int32_t>)
Q_DECLARE_METATYPE(std::optional<float>)

// Failure messages name the values: "nullopt" or the converted number.
template <typename T>
char* optionalText(const std::optional<T>& value)
{
    if (!value)
        return qstrdup("nullopt");
    // Nine significant digits tell any two floats apart. A ten-digit integer is shortened:
    // 2147483647 prints as 2.14748365e+09. A Boolean prints as 1 or 0. QTest releases the returned
    // text with delete[], hence qstrdup.
    return qstrdup(QByteArray::number(double(*value), 'g', 9).constData());
}

namespace QTest {
// QCOMPARE finds these specialisations in namespace QTest; without them a failed comparison of
// optionals would not show the two values.
template <> char* toString(const std::optional<bool>& value) { return optionalText(value); }
template <> char* toString(const std::optional<int16_t>& value) { return optionalText(value); }
template <> char* toString(const std::optional<int32_t>& value) { return optionalText(value); }
template <> char* toString(const std::optional<float>& value) { return optionalText(value); }
} // namespace QTest

class TestVbConvert : public QObject
{
    Q_OBJECT

private slots:
    void truthValues_data();
    void truthValues();
    void integers_data();
    void integers();
    void singles_data();
    void singles();
    void formatting();
    void singleTextRoundTrip_data();
    void singleTextRoundTrip();
};

void TestVbConvert::truthValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<bool>>("expected");

    QTest::newRow("True") << "True" << std::optional<bool>(true);
    QTest::newRow("False") << "False" << std::optional<bool>(false);
    QTest::newRow("lower true") << "true" << std::optional<bool>(true);
    QTest::newRow("upper FALSE") << "FALSE" << std::optional<bool>(false);
    QTest::newRow("mixed tRuE") << "tRuE" << std::optional<bool>(true);
    QTest::newRow("padded") << "  True " << std::optional<bool>(true);
    QTest::newRow("zero") << "0" << std::optional<bool>(false);
    QTest::newRow("minus one") << "-1" << std::optional<bool>(true);
    QTest::newRow("one") << "1" << std::optional<bool>(true);
    // Any value other than zero is true, and it is tested before any rounding: CInt reads the same
    // 0.5 as 0, yet here it must give true.
    QTest::newRow("fraction") << "0.5" << std::optional<bool>(true);
    QTest::newRow("zero fraction") << "0.0" << std::optional<bool>(false);
    QTest::newRow("hex zero") << "&H0" << std::optional<bool>(false);
    QTest::newRow("hex") << "&HFF" << std::optional<bool>(true);
    // A default-constructed optional holds no value, so this row expects a failed conversion and
    // not False.
    QTest::newRow("empty") << "" << std::optional<bool>();
    QTest::newRow("blank") << "   " << std::optional<bool>();
    QTest::newRow("yes") << "Yes" << std::optional<bool>();
    QTest::newRow("Truth") << "Truth" << std::optional<bool>();
    // The whole text has to be one number or one word; a valid beginning is not enough.
    QTest::newRow("number and text") << "1 True" << std::optional<bool>();
    QTest::newRow("comma decimal") << "0,5" << std::optional<bool>();
}

void TestVbConvert::truthValues()
{
    QFETCH(QString, text);
    QFETCH(std::optional<bool>, expected);
    QCOMPARE(VbConvert::CBool(text), expected);
}

void TestVbConvert::integers_data()
{
    // Each text with what a 16-bit and a 32-bit target read from it.
    QTest::addColumn<QString>("text");
    // The two targets get separate columns because one text can fit the wider type and not the
    // narrower: 32768 is nullopt for CInt and 32768 for CLng.
    QTest::addColumn<std::optional<int16_t>>("asInteger");
    QTest::addColumn<std::optional<int32_t>>("asLong");

    using I = std::optional<int16_t>;
    using L = std::optional<int32_t>;
    QTest::newRow("zero") << "0" << I(0) << L(0);
    QTest::newRow("negative") << "-1" << I(-1) << L(-1);
    QTest::newRow("plus sign") << "+12" << I(12) << L(12);
    QTest::newRow("padded") << " 1000 " << I(1000) << L(1000);
    QTest::newRow("leading zeros") << "007" << I(7) << L(7);
    QTest::newRow("exponent") << "1E3" << I(1000) << L(1000);
    QTest::newRow("16-bit max") << "32767" << I(32767) << L(32767);
    QTest::newRow("16-bit min") << "-32768" << I(-32768) << L(-32768);
    QTest::newRow("above 16-bit") << "32768" << I() << L(32768);
    QTest::newRow("below 16-bit") << "-32769" << I() << L(-32769);
    QTest::newRow("32-bit max") << "2147483647" << I() << L(2147483647);
    QTest::newRow("32-bit min") << "-2147483648" << I() << L(std::numeric_limits<int32_t>::min());
    QTest::newRow("above 32-bit") << "2147483648" << I() << L();
    QTest::newRow("below 32-bit") << "-2147483649" << I() << L();
    QTest::newRow("huge") << "1e300" << I() << L();
    // 1e300 above still fits a double and fails only on the integer range, while 1e999 is already
    // too large for a double. Both have to end as nullopt.
    QTest::newRow("overflowing double") << "1e999" << I() << L();

    // Fractions round half to even.
    QTest::newRow("0.5") << "0.5" << I(0) << L(0);
    // Ties go to the even neighbour: 1.5 lies between 1 and 2 and gives 2, and 2.5 lies between 2
    // and 3 and gives 2 as well.
    QTest::newRow("1.5") << "1.5" << I(2) << L(2);
    QTest::newRow("2.5") << "2.5" << I(2) << L(2);
    QTest::newRow("3.5") << "3.5" << I(4) << L(4);
    QTest::newRow("-2.5") << "-2.5" << I(-2) << L(-2);
    QTest::newRow("-3.5") << "-3.5" << I(-4) << L(-4);
    QTest::newRow("2.4") << "2.4" << I(2) << L(2);
    QTest::newRow("2.6") << "2.6" << I(3) << L(3);
    QTest::newRow("-2.6") << "-2.6" << I(-3) << L(-3);
    QTest::newRow(".5") << ".5" << I(0) << L(0);
    QTest::newRow("7.") << "7." << I(7) << L(7);
    // Rounding comes before the range check. The even neighbour of 32767.5 is 32768, one past the
    // 16-bit maximum, so only the 32-bit target accepts it.
    QTest::newRow("rounds into overflow") << "32767.5" << I() << L(32768);
    // The opposite case: -32768.5 is below the 16-bit minimum as written, but its even neighbour
    // -32768 is inside the range.
    QTest::newRow("rounds back in range") << "-32768.5" << I(-32768) << L(-32768);
    QTest::newRow("32-bit edge rounds out") << "2147483647.5" << I() << L();

    // "&H" hexadecimal: a 16-bit pattern up to &HFFFF, a 32-bit one above.
    QTest::newRow("hex colour") << "&H00FF6666" << I() << L(16737894);
    QTest::newRow("hex small") << "&H1F" << I(31) << L(31);
    QTest::newRow("hex lower case") << "&hff" << I(255) << L(255);
    QTest::newRow("hex 7FFF") << "&H7FFF" << I(32767) << L(32767);
    // Four hex digits are read as a 16-bit pattern even for the 32-bit target, so CLng gives
    // -32768 here and not 32768.
    QTest::newRow("hex 8000 is 16-bit negative") << "&H8000" << I(-32768) << L(-32768);
    QTest::newRow("hex FFFF") << "&HFFFF" << I(-1) << L(-1);
    // The first value past the 16-bit patterns: it is positive 65536 and no longer fits CInt.
    QTest::newRow("hex 10000") << "&H10000" << I() << L(65536);
    QTest::newRow("hex 7FFFFFFF") << "&H7FFFFFFF" << I() << L(2147483647);
    // Read as a 32-bit pattern this is -1, and -1 fits 16 bits, so CInt accepts it although
    // &H10000 is refused.
    QTest::newRow("hex FFFFFFFF") << "&HFFFFFFFF" << I(-1) << L(-1);
    QTest::newRow("hex 80000000") << "&H80000000" << I() << L(std::numeric_limits<int32_t>::min());
    // Leading zeros do not count towards the width; the value decides, not the number of digits.
    QTest::newRow("hex many zeros") << "&H00000000000001" << I(1) << L(1);
    QTest::newRow("hex too wide") << "&H100000000" << I() << L();
    QTest::newRow("hex padded") << "  &H10  " << I(16) << L(16);

    // Texts that are no number.
    QTest::newRow("empty") << "" << I() << L();
    QTest::newRow("blank") << "  " << I() << L();
    QTest::newRow("word") << "abc" << I() << L();
    QTest::newRow("True") << "True" << I() << L();
    QTest::newRow("trailing text") << "12px" << I() << L();
    QTest::newRow("inner blank") << "1 2" << I() << L();
    QTest::newRow("comma decimal") << "1,5" << I() << L();
    QTest::newRow("two signs") << "+-1" << I() << L();
    QTest::newRow("lone sign") << "-" << I() << L();
    QTest::newRow("lone point") << "." << I() << L();
    QTest::newRow("bare exponent") << "1e" << I() << L();
    // Only the &H prefix introduces hexadecimal, and a sign is allowed neither before it nor after
    // it.
    QTest::newRow("C hex") << "0x10" << I() << L();
    QTest::newRow("hex without digits") << "&H" << I() << L();
    QTest::newRow("hex bad digit") << "&H1G" << I() << L();
    QTest::newRow("hex negative") << "-&H1" << I() << L();
    QTest::newRow("hex sign inside") << "&H-1" << I() << L();
    QTest::newRow("octal prefix") << "&O17" << I() << L();
    // Common number parsers accept inf and nan as floating-point text, so these rows keep such
    // words from passing as numbers.
    QTest::newRow("inf") << "inf" << I() << L();
    QTest::newRow("nan") << "nan" << I() << L();
    // These are the Arabic-Indic digits one and two: Unicode calls them digits, but only ASCII
    // digits may count.
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0661\u0662") << I() << L();
}

void TestVbConvert::integers()
{
    QFETCH(QString, text);
    QFETCH(std::optional<int16_t>, asInteger);
    QFETCH(std::optional<int32_t>, asLong);
    QCOMPARE(VbConvert::CInt(text), asInteger);
    QCOMPARE(VbConvert::CLng(text), asLong);
}

void TestVbConvert::singles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<float>>("expected");

    using F = std::optional<float>;
    QTest::newRow("whole") << "1000" << F(1000.0f);
    QTest::newRow("fraction") << "6495.5" << F(6495.5f);
    QTest::newRow("negative") << "-15" << F(-15.0f);
    QTest::newRow("tenth") << "0.1" << F(0.1f);
    QTest::newRow("exponent") << "1.5e3" << F(1500.0f);
    QTest::newRow("negative exponent") << "25E-1" << F(2.5f);
    QTest::newRow("padded") << " 12.25 " << F(12.25f);
    QTest::newRow("hex") << "&H10" << F(16.0f);
    // The largest float is closer to 3.40282347e38; this shorter text rounds to it and must not be
    // refused as out of range.
    QTest::newRow("largest float") << "3.4028234e38" << F(std::numeric_limits<float>::max());
    QTest::newRow("beyond float") << "3.5e38" << F();
    QTest::newRow("beyond double") << "1e400" << F();
    QTest::newRow("comma decimal") << "1,5" << F();
    QTest::newRow("empty") << "" << F();
    QTest::newRow("word") << "left" << F();
    QTest::newRow("inf") << "inf" << F();
    QTest::newRow("infinity") << "Infinity" << F();
    QTest::newRow("nan") << "NaN" << F();
    QTest::newRow("trailing unit") << "1000twips" << F();
}

void TestVbConvert::singles()
{
    QFETCH(QString, text);
    QFETCH(std::optional<float>, expected);
    // Comparing optionals uses their == operator, so the float must match exactly, with no
    // tolerance: "0.1" has to give the very value of 0.1f.
    QCOMPARE(VbConvert::CSng(text), expected);
}

void TestVbConvert::formatting()
{
    QCOMPARE(VbConvert::FormatBool(true), QStringLiteral("True"));
    QCOMPARE(VbConvert::FormatBool(false), QStringLiteral("False"));
    // What FormatBool writes must be readable by CBool, or a stored setting would be lost at the
    // next load.
    QCOMPARE(VbConvert::CBool(VbConvert::FormatBool(true)), std::optional<bool>(true));
    QCOMPARE(VbConvert::CBool(VbConvert::FormatBool(false)), std::optional<bool>(false));

    QCOMPARE(VbConvert::FormatInteger(-1), QStringLiteral("-1"));
    QCOMPARE(VbConvert::FormatInteger(16737894), QStringLiteral("16737894"));
    QCOMPARE(VbConvert::FormatInteger(std::numeric_limits<int32_t>::min()), QStringLiteral("-2147483648"));
    QCOMPARE(VbConvert::FormatInteger(int16_t(-32768)), QStringLiteral("-32768"));

    QCOMPARE(VbConvert::FormatSingle(1000.0f), QStringLiteral("1000"));
    QCOMPARE(VbConvert::FormatSingle(6495.5f), QStringLiteral("6495.5"));
    QCOMPARE(VbConvert::FormatSingle(0.1f), QStringLiteral("0.1"));
    QCOMPARE(VbConvert::FormatSingle(-15.0f), QStringLiteral("-15"));
    // Negative zero loses its sign, so "-0" never appears in the text.
    QCOMPARE(VbConvert::FormatSingle(-0.0f), QStringLiteral("0"));
}

void TestVbConvert::singleTextRoundTrip_data()
{
    QTest::addColumn<float>("value");
    QTest::newRow("zero") << 0.0f;
    QTest::newRow("twips") << 6500.0f;
    QTest::newRow("odd pixel in twips") << 1234.5f;
    // A third has no short decimal form, so this row fails if the formatter writes too few digits.
    QTest::newRow("third") << 1.0f / 3.0f;
    QTest::newRow("negative off-screen") << -30000.25f;
    QTest::newRow("large") << 1.0e20f;
    QTest::newRow("tiny") << 1.0e-30f;
    QTest::newRow("largest") << std::numeric_limits<float>::max();
    QTest::newRow("smallest normal") << std::numeric_limits<float>::min();
}

void TestVbConvert::singleTextRoundTrip()
{
    QFETCH(float, value);
    const QString text = VbConvert::FormatSingle(value);
    // A decimal comma would mean that the text followed the user's locale, and CSng refuses
    // commas.
    QVERIFY2(!text.contains(u','), qPrintable(text));
    const std::optional<float> back = VbConvert::CSng(text);
    // Dereferencing an empty optional is undefined, so this check has to come before the
    // comparison.
    QVERIFY2(back.has_value(), qPrintable(text));
    QCOMPARE(*back, value);
}

TESVARAN_TEST_MAIN(TestVbConvert)
#include "tst_vbconvert.moc"
