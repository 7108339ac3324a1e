/*
 * Tests the text and number helpers: sign, rounding and truncation, gap widths, sorting points by
 * distance, and reading and writing reals under a chosen decimal separator. It also covers parsing
 * with a warning instead of an exception, three-character band fields, string editing and
 * splitting, natural ordering of size names, CSV lines, and the program folder and version texts.
 * ScopedDecimalSeparator and UserLocale change process-wide settings, so each test scopes them to
 * restore the point separator and C locale the other tests expect.
 */
#include "acoustics/textutil.h"

#include "acoustics/messagesink.h"

#include "testutil.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zs {
namespace {

// Names a parameterised case after its name field.
using test::CaseName;

// One input of a table of texts or numbers, named for the test list.
struct NamedText
{
    const char* name;
    const char* text;
};

struct NamedValue
{
    const char* name;
    double value;
};

// One row checks SignOf, RoundAway and TruncTowardZero at the same input.
struct RoundingCase
{
    const char* name;
    double x;
    int sign;
    int away;
    int trunc;
};

using TextRounding = ::testing::TestWithParam<RoundingCase>;

TEST_P(TextRounding, SignRoundAwayAndTruncation)
{
    // RoundAway moves any fraction away from zero, 2.1 to 3 and -0.2 to -1, while TruncTowardZero
    // drops it, -2.9 to -2.
    const RoundingCase& c = GetParam();
    EXPECT_EQ(SignOf(c.x), c.sign) << c.x;
    EXPECT_EQ(RoundAway(c.x), c.away) << c.x;
    EXPECT_EQ(TruncTowardZero(c.x), c.trunc) << c.x;
}

const RoundingCase RoundingCases[] = {
    {"3", 3.0, 1, 3, 3},          {"0_2", 0.2, 1, 1, 0},          {"Minus0_2", -0.2, -1, -1, 0},
    {"2_1", 2.1, 1, 3, 2},        {"Minus2_1", -2.1, -1, -3, -2}, {"0", 0.0, 0, 0, 0},
    {"Minus3", -3.0, -1, -3, -3}, {"2_9", 2.9, 1, 3, 2},          {"Minus2_9", -2.9, -1, -3, -2},
};
INSTANTIATE_TEST_SUITE_P(, TextRounding, ::testing::ValuesIn(RoundingCases), CaseName);

TEST(TextNumbers, OutOfRangeValuesClamp)
{
    // Out of range values clamp instead of overflowing.
    EXPECT_EQ(RoundAway(1e30), std::numeric_limits<int>::max());
    EXPECT_EQ(TruncTowardZero(-1e30), std::numeric_limits<int>::min());
}

TEST(TextNumbers, GapWidthRoundsHalvesToEven)
{
    // The gap is what is left over divided by the count: (1000 - 3·100) / 3 = 233.3.
    EXPECT_EQ(GapWidth(1000, 100, 3), 233); // 233.3
    EXPECT_EQ(GapWidth(1000, 200, 4), 50);
    // (1005 - 200) / 2 = 402.5 and (1007 - 200) / 2 = 403.5 go to the even neighbours 402 and 404.
    EXPECT_EQ(GapWidth(1005, 100, 2), 402); // 402.5
    EXPECT_EQ(GapWidth(1007, 100, 2), 404); // 403.5
    // A count of zero gives 0 instead of dividing by zero.
    EXPECT_EQ(GapWidth(1000, 100, 0), 0);
}

struct Point
{
    int id;
    double x;
    double y;
};

TEST(TextNumbers, SortByDistanceKeepsOrderOfEqualDistances)
{
    // A 3-4-5 triangle from (1,1) to (4,5).
    EXPECT_DOUBLE_EQ(PointDistance(1, 1, 4, 5), 5);

    std::vector<Point> points{{1, 10, 0}, {2, 3, 4}, {3, 0, 5}, {4, 1, 0}, {5, -5, 0}};
    SortByDistance(
        points, 0, 0, [](const Point& p) { return p.x; }, [](const Point& p) { return p.y; });
    std::vector<int> ids;
    for (const Point& p : points) {
        ids.push_back(p.id);
    }
    // Distances from the origin are 10, 5, 5, 1 and 5. Ids 2, 3 and 5 tie at 5 and keep their
    // input order, so the sort must be stable.
    EXPECT_EQ(ids, (std::vector<int>{4, 2, 3, 5, 1}));

    std::vector<Point> none;
    // An empty list is left alone.
    SortByDistance(
        none, 0, 0, [](const Point& p) { return p.x; }, [](const Point& p) { return p.y; });
    EXPECT_TRUE(none.empty());
}

struct ParsedReal
{
    const char* name;
    const char* text;
    double value;
};

using TextParseRealAccepted = ::testing::TestWithParam<ParsedReal>;

TEST_P(TextParseRealAccepted, CommaOrPointWithPointSeparator)
{
    ScopedDecimalSeparator point(u'.');
    const ParsedReal& c = GetParam();
    // With a point separator, a comma is read as the decimal sign too.
    EXPECT_DOUBLE_EQ(ParseReal(QString::fromLatin1(c.text)), c.value) << c.text;
}

const ParsedReal ParsedReals[] = {
    {"DecimalComma", "1,5", 1.5}, {"DecimalPoint", "1.5", 1.5},       {"Negative", "-2", -2},
    {"Exponent", "1e3", 1000},    {"SmallWithComma", "0,001", 0.001}, {"Whole", "42", 42},
};
INSTANTIATE_TEST_SUITE_P(, TextParseRealAccepted, ::testing::ValuesIn(ParsedReals), CaseName);

using TextParseRealRejected = ::testing::TestWithParam<NamedText>;

TEST_P(TextParseRealRejected, ThrowsWithPointSeparator)
{
    ScopedDecimalSeparator point(u'.');
    const char* bad = GetParam().text;
    // The whole text must be a finite number. 1,000.5 fails because its comma also becomes a
    // point, and inf, nan and overflow to infinity are all rejected.
    EXPECT_THROW(ParseReal(QString::fromLatin1(bad)), NumberConversionError) << bad;
}

const NamedText BadReals[] = {
    {"Empty", ""},
    {"Letters", "abc"},
    {"TwoPoints", "1.5.2"},
    {"CommaAndPoint", "1,000.5"},
    {"TrailingLetter", "12a"},
    {"Infinity", "inf"},
    {"NotANumber", "nan"},
    {"OutOfRange", "1e999"},
};
INSTANTIATE_TEST_SUITE_P(, TextParseRealRejected, ::testing::ValuesIn(BadReals), CaseName);

TEST(TextParseReal, CommaSeparatorRejectsFractions)
{
    // Commas become points before the conversion, and a point is no separator here.
    ScopedDecimalSeparator comma(u',');
    EXPECT_THROW(ParseReal(QStringLiteral("1.5")), NumberConversionError);
    EXPECT_THROW(ParseReal(QStringLiteral("1,5")), NumberConversionError);
    EXPECT_DOUBLE_EQ(ParseReal(QStringLiteral("15")), 15);
    try {
        ParseReal(QStringLiteral("x1"));
        FAIL();
    } catch (const NumberConversionError& error) {
        // The exception carries the text that failed, unchanged.
        EXPECT_EQ(error.text(), QStringLiteral("x1"));
    }
}

TEST(TextParseReal, ScopedSeparatorRestoresPreviousSetting)
{
    EXPECT_EQ(CurrentDecimalSeparator(), u'.'); // the test locale
    {
        ScopedDecimalSeparator comma(u',');
        {
            // Scopes nest: each one puts back the separator that was set when it was made.
            ScopedDecimalSeparator point(u'.');
            EXPECT_EQ(CurrentDecimalSeparator(), u'.');
        }
        EXPECT_EQ(CurrentDecimalSeparator(), u',');
    }
    EXPECT_EQ(CurrentDecimalSeparator(), u'.');

    try {
        // The separator is restored while the exception unwinds, because the scope's destructor
        // still runs.
        ScopedDecimalSeparator comma(u',');
        ParseReal(QStringLiteral("bad"));
    } catch (const NumberConversionError&) {
    }
    EXPECT_EQ(CurrentDecimalSeparator(), u'.');
}

TEST(TextFormatReal, ShortestFormWithCurrentSeparatorReadsBack)
{
    EXPECT_EQ(FormatReal(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(FormatReal(12), QStringLiteral("12"));
    // At most 15 significant digits are written, with no trailing zeros.
    EXPECT_EQ(FormatReal(1.0 / 3), QStringLiteral("0.333333333333333"));
    // Small values switch to exponent form with a two-digit exponent.
    EXPECT_EQ(FormatReal(-2.5e-7), QStringLiteral("-2.5e-07"));
}

using TextFormatWholeReal = ::testing::TestWithParam<NamedValue>;

// Whole values of every size read as the general format writes them.
TEST_P(TextFormatWholeReal, MatchesTheGeneralFormat)
{
    const double v = GetParam().value;
    // Whole values, however large, must match the 'g' format with 15 significant digits.
    EXPECT_EQ(FormatReal(v), QString::number(v, 'g', 15)) << v;
}

const NamedValue WholeValues[] = {
    {"Zero", 0.0},
    {"NegativeZero", -0.0},
    {"Minus3", -3.0},
    {"80", 80.0},
    {"FifteenDigits", 123456789012345.0},
    {"1e15", 1e15},
    {"Minus1e16", -1e16},
    {"1e300", 1e300},
};
INSTANTIATE_TEST_SUITE_P(, TextFormatWholeReal, ::testing::ValuesIn(WholeValues), CaseName);

using TextFormatRealWithComma = ::testing::TestWithParam<NamedValue>;

TEST_P(TextFormatRealWithComma, ReadsBackWithPoint)
{
    const double value = GetParam().value;
    QString written;
    {
        ScopedDecimalSeparator comma(u',');
        written = FormatReal(value);
    }
    // Under a comma separator, the written text holds no point at all.
    EXPECT_FALSE(written.contains(u'.')) << written.toStdString();
    ScopedDecimalSeparator point(u'.');
    // 15 significant digits survive the round trip.
    EXPECT_NEAR(ParseReal(written), value, std::abs(value) * 1e-14) << written.toStdString();
}

const NamedValue FormattedValues[] = {
    {"Zero", 0},
    {"1_5", 1.5},
    {"Minus273_15", -273.15},
    {"OneThird", 1.0 / 3},
    {"123456789_125", 123456789.125},
    {"6_02e23", 6.02e23},
    {"Minus2_5eMinus7", -2.5e-7},
};
INSTANTIATE_TEST_SUITE_P(, TextFormatRealWithComma, ::testing::ValuesIn(FormattedValues), CaseName);

TEST(TextParseNumberOrWarn, WarnsAndReturnsMarker)
{
    CapturedMessages messages;
    ScopedDecimalSeparator comma(u','); // not used: always a decimal point
    EXPECT_DOUBLE_EQ(ParseNumberOrWarn(QStringLiteral("12.5")), 12.5);
    EXPECT_DOUBLE_EQ(ParseNumberOrWarn(QStringLiteral("-3")), -3);
    EXPECT_TRUE(messages.texts.isEmpty());

    // A comma is not accepted here. Each failure returns the marker -99999 and sends one warning
    // text.
    EXPECT_DOUBLE_EQ(ParseNumberOrWarn(QStringLiteral("12,5")), -99999);
    EXPECT_DOUBLE_EQ(ParseNumberOrWarn(QString()), -99999);
    // The empty text leaves two blanks in its message, between the colon and "could".
    EXPECT_EQ(messages.texts,
              (QStringList{QStringLiteral("String : 12,5 could not be converted into number!"),
                           QStringLiteral("String :  could not be converted into number!")}));
}

TEST(TextFlags, BoolTextAndDigits)
{
    EXPECT_EQ(BoolText(true), QStringLiteral("True"));
    EXPECT_EQ(BoolText(false), QStringLiteral("False"));
    // Only the exact text True counts as true; see the TextNotTrue rows.
    EXPECT_TRUE(TextIsTrue(QStringLiteral("True")));

    // The empty text counts as all digits.
    EXPECT_TRUE(IsAllDigits(QString()));
    EXPECT_TRUE(IsAllDigits(QStringLiteral("0123456789")));
}

using TextNotTrue = ::testing::TestWithParam<NamedText>;

TEST_P(TextNotTrue, IsFalse)
{
    const char* text = GetParam().text;
    EXPECT_FALSE(TextIsTrue(QString::fromLatin1(text))) << text;
}

const NamedText NotTrueTexts[] = {
    {"LowerCase", "true"}, {"UpperCase", "TRUE"}, {"TrailingBlank", "True "}, {"Empty", ""}, {"One", "1"},
};
INSTANTIATE_TEST_SUITE_P(, TextNotTrue, ::testing::ValuesIn(NotTrueTexts), CaseName);

using TextNotAllDigits = ::testing::TestWithParam<NamedText>;

TEST_P(TextNotAllDigits, IsRejected)
{
    const QString text = QString::fromUtf8(GetParam().text);
    // Only ASCII 0 to 9 count, so Arabic-Indic digits, which are Unicode decimal digits, are
    // rejected.
    EXPECT_FALSE(IsAllDigits(text)) << text.toStdString();
}

const NamedText NotDigitTexts[] = {
    {"TrailingLetter", "12a"},
    {"Blank", "1 2"},
    {"Sign", "-1"},
    {"Point", "1.5"},
    {"ArabicIndicDigits", "\u0661\u0662"},
};
INSTANTIATE_TEST_SUITE_P(, TextNotAllDigits, ::testing::ValuesIn(NotDigitTexts), CaseName);

struct ThreeDigitCase
{
    const char* name;
    double value;
    const char* text;
};

using TextThreeDigitFormat = ::testing::TestWithParam<ThreeDigitCase>;

TEST_P(TextThreeDigitFormat, FormatsBandField)
{
    const ThreeDigitCase& c = GetParam();
    // Values are rounded half to even and padded with zeros to three characters. A minus sign
    // takes a place in the padding, giving 0-5 for -5, and wider values are not cut.
    EXPECT_EQ(ThreeDigitText(c.value), QString::fromLatin1(c.text)) << c.value;
}

const ThreeDigitCase FormattedFields[] = {
    {"4_6", 4.6, "005"},    {"7", 7, "007"},         {"45", 45, "045"},   {"120", 120, "120"},
    {"1234", 1234, "1234"}, {"Minus5", -5, "0-5"},   {"5_4", 5.4, "005"}, {"2_5", 2.5, "002"},
    {"0", 0, "000"},        {"Minus45", -45, "-45"},
};
INSTANTIATE_TEST_SUITE_P(, TextThreeDigitFormat, ::testing::ValuesIn(FormattedFields), CaseName);

struct ParsedField
{
    const char* name;
    const char* text;
    int value;
};

using TextThreeDigitParse = ::testing::TestWithParam<ParsedField>;

TEST_P(TextThreeDigitParse, ParsesBandField)
{
    const ParsedField& p = GetParam();
    // The parser takes the written fields back, 0-5 included, and also accepts shorter fields such
    // as 07.
    EXPECT_EQ(ParseThreeDigitText(QString::fromLatin1(p.text)), p.value) << p.text;
}

const ParsedField ParsedFields[] = {
    {"005", "005", 5},      {"000", "000", 0},   {"045", "045", 45},
    {"120", "120", 120},    {"100", "100", 100}, {"0Minus5", "0-5", -5},
    {"1234", "1234", 1234}, {"0", "0", 0},       {"07", "07", 7},
};
INSTANTIATE_TEST_SUITE_P(, TextThreeDigitParse, ::testing::ValuesIn(ParsedFields), CaseName);

using TextThreeDigitRejected = ::testing::TestWithParam<NamedText>;

TEST_P(TextThreeDigitRejected, Throws)
{
    const char* bad = GetParam().text;
    // Any character other than a digit or the minus sign makes the field invalid, a point
    // included.
    EXPECT_THROW(ParseThreeDigitText(QString::fromLatin1(bad)), NumberConversionError) << bad;
}

const NamedText BadFields[] = {
    {"Empty", ""},       {"Letters", "abc"}, {"LetterInside", "0a1"}, {"TrailingLetter", "00x"},
    {"Fraction", "1.5"},
};
INSTANTIATE_TEST_SUITE_P(, TextThreeDigitRejected, ::testing::ValuesIn(BadFields), CaseName);

TEST(TextThreeDigit, WrittenFieldsReadBack)
{
    for (int value = -99; value <= 999; value += 7) {
        // Every seventh value from -99 to 993 must survive a write and a read.
        EXPECT_EQ(ParseThreeDigitText(ThreeDigitText(value)), value);
    }
}

TEST(TextEditing, StripReplaceAndParts)
{
    // Spaces, CR, LF and form feeds are removed; the tab stays.
    EXPECT_EQ(StripBlanks(QStringLiteral(" a b\r\nc\fd\te ")), QStringLiteral("abcd\te"));

    EXPECT_EQ(ReplaceFirst(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("+")),
              QStringLiteral("a+b-c"));
    EXPECT_EQ(ReplaceFirst(QStringLiteral("abc"), QStringLiteral("x"), QStringLiteral("+")),
              QStringLiteral("abc"));
    // An empty search text replaces nothing.
    EXPECT_EQ(ReplaceFirst(QStringLiteral("abc"), QString(), QStringLiteral("+")), QStringLiteral("abc"));

    const QString text = QStringLiteral("abcdef");
    EXPECT_EQ(LeftPart(text, 2), QStringLiteral("ab"));
    EXPECT_EQ(RightPart(text, 2), QStringLiteral("ef"));
    // Counts past the length give the whole text; zero and negative counts give nothing.
    EXPECT_EQ(LeftPart(text, 10), text);
    EXPECT_EQ(RightPart(text, 10), text);
    for (int n : {0, -1}) {
        EXPECT_TRUE(LeftPart(text, n).isEmpty());
        EXPECT_TRUE(RightPart(text, n).isEmpty());
    }
}

TEST(TextSplit, SplitTextDropsOnlyATrailingEmptyPart)
{
    const QString lt = QStringLiteral("<");
    EXPECT_EQ(SplitText(QStringLiteral("a<b<c"), lt), (QStringList{"a", "b", "c"}));
    // Only a trailing empty part is dropped; leading and inner empty parts stay.
    EXPECT_EQ(SplitText(QStringLiteral("a<b<"), lt), (QStringList{"a", "b"}));
    EXPECT_EQ(SplitText(QStringLiteral("<a"), lt), (QStringList{"", "a"}));
    EXPECT_EQ(SplitText(QStringLiteral("a<<b"), lt), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitText(QStringLiteral("abc"), lt), (QStringList{"abc"}));
    // Empty text gives an empty list, not one empty part.
    EXPECT_TRUE(SplitText(QString(), lt).isEmpty());
    EXPECT_EQ(SplitText(QStringLiteral("a::b"), QStringLiteral("::")), (QStringList{"a", "b"}));
    // An empty separator leaves the text in one piece.
    EXPECT_EQ(SplitText(QStringLiteral("a<b"), QString()), (QStringList{"a<b"}));
}

TEST(TextSplit, SplitLinesAppendsAtCarriageReturns)
{
    QStringList lines{QStringLiteral("kept")};
    SplitLines(QStringLiteral("L1\rL2\r\nL3"), lines);
    // Parts are appended after what the list already holds. Only CR splits, so the LF of a CRLF
    // starts the next part.
    EXPECT_EQ(lines, (QStringList{"kept", "L1", "L2", "\nL3"}));

    lines.clear();
    SplitLines(QStringLiteral("a\r\rb\r"), lines);
    // A trailing CR adds no empty last part, but an empty part between two CRs stays.
    EXPECT_EQ(lines, (QStringList{"a", "", "b"}));

    lines.clear();
    SplitLines(QStringLiteral("one\ntwo"), lines);
    // A lone LF does not split.
    EXPECT_EQ(lines, (QStringList{"one\ntwo"}));

    lines.clear();
    SplitLines(QString(), lines);
    EXPECT_TRUE(lines.isEmpty());
}

struct ComparedPair
{
    const char* name;
    const char* a;
    const char* b;
    int sign;
};

using TextNaturalOrder = ::testing::TestWithParam<ComparedPair>;

TEST_P(TextNaturalOrder, OrdersSizesAndNamesBothWays)
{
    const ComparedPair& c = GetParam();
    const QString a = QString::fromLatin1(c.a);
    const QString b = QString::fromLatin1(c.b);
    // Each pair is checked both ways, so the comparison must be antisymmetric.
    EXPECT_EQ(SignOf(NaturalCompare(a, b)), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ(SignOf(NaturalCompare(b, a)), -c.sign) << c.b << " vs " << c.a;
}

// Digit runs compare by value and blanks are ignored. Equal numbers with more leading zeros sort
// first, so 007 comes before 07.
const ComparedPair ComparedPairs[] = {
    {"300Before1200", "300", "1200", -1},
    {"L09BeforeL10", "L 09", "L 10", -1},
    {"PrefixFirst", "a", "ab", -1},
    {"DN100BeforeDN1000", "DN 100", "DN 1000", -1},
    {"2Before10", "2", "10", -1},
    {"BothEmpty", "", "", 0},
    {"EmptyFirst", "", "a", -1},
    {"SameText", "abc", "abc", 0},
    {"BlankBeforeNumberIgnored", "DN100", "DN 100", 0},
    {"TrailingBlankIgnored", "a ", "a", 0},
    {"SecondNumberDecides", "x10y2", "x10y10", -1},
    {"MoreLeadingZerosFirst", "007", "07", -1},
    {"0Before00", "0", "00", -1},
    {"09Before10", "09", "10", -1},
    {"TextAfterEqualNumbers", "100x", "100y", -1},
    {"600x600Before600x1200", "600x600", "600x1200", -1},
    {"99Before100", "99", "100", -1},
    {"12Before13", "12", "13", -1},
    {"LetterDecidesFirst", "a1", "b0", -1},
};
INSTANTIATE_TEST_SUITE_P(, TextNaturalOrder, ::testing::ValuesIn(ComparedPairs), CaseName);

TEST(TextNaturalCompare, SortsSizesByNumber)
{
    QStringList sizes{"DN 1000", "DN 100", "DN 25", "DN 250", "DN 80"};
    std::sort(sizes.begin(), sizes.end(),
              [](const QString& a, const QString& b) { return NaturalCompare(a, b) < 0; });
    // Sorting is by value, not by characters: 100 sorts after 80 rather than before 25.
    EXPECT_EQ(sizes, (QStringList{"DN 25", "DN 80", "DN 100", "DN 250", "DN 1000"}));
}

TEST(TextNaturalCompare, CaseMattersUnlessIgnored)
{
    // a and A differ under NaturalCompare. The NoCase variant treats them as equal but still
    // compares numbers by value.
    EXPECT_NE(NaturalCompare(QStringLiteral("a"), QStringLiteral("A")), 0);
    EXPECT_EQ(NaturalCompareNoCase(QStringLiteral("a"), QStringLiteral("A")), 0);
    EXPECT_EQ(NaturalCompareNoCase(QStringLiteral("dn 100"), QStringLiteral("DN 100")), 0);
    EXPECT_LT(NaturalCompareNoCase(QStringLiteral("abc 2"), QStringLiteral("ABC 10")), 0);
    EXPECT_LT(NaturalCompareNoCase(QStringLiteral("abc"), QStringLiteral("ABD")), 0);
}

// Sets the default locale for one test and puts the test locale back afterwards.
class UserLocale
{
public:
    explicit UserLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    // Restores the C locale, not whatever was set before.
    ~UserLocale() { QLocale::setDefault(QLocale::c()); }
};

TEST(TextUserLocale, SeparatorAndCollationFollowTheUserLocale)
{
    UserLocale german(QLocale(QLocale::German, QLocale::Germany));
    // The separator follows the default locale until a ScopedDecimalSeparator overrides it.
    EXPECT_EQ(CurrentDecimalSeparator(), u',');
    EXPECT_EQ(FormatReal(1.5), QStringLiteral("1,5"));
    {
        ScopedDecimalSeparator point(u'.');
        EXPECT_EQ(FormatReal(1.5), QStringLiteral("1.5"));
    }
    // German collation puts an umlaut beside its base letter, not after "z" as the code points would.
    EXPECT_LT(NaturalCompare(QString::fromUtf8("\u00e4 2"), QStringLiteral("b 1")), 0);
    // Letters compare by collation, so a comes before B, whereas code points put B (0x42) before a
    // (0x61).
    EXPECT_LT(NaturalCompare(QStringLiteral("a"), QStringLiteral("B")), 0);
}

TEST(TextLists, AddUniqueIsExact)
{
    QStringList list;
    AddUnique(list, QStringLiteral("a"));
    AddUnique(list, QStringLiteral("a"));
    AddUnique(list, QStringLiteral("A"));
    // Duplicates are matched exactly, so case counts.
    EXPECT_EQ(list, (QStringList{"a", "A"}));
}

TEST(TextProgram, ProgramFolderAndOverride)
{
    const QString own = QCoreApplication::applicationDirPath() + u'/';
    EXPECT_EQ(ProgramFolder(), own);

    // A missing trailing slash is added, and one already there is not doubled.
    SetProgramFolder(QStringLiteral("/tmp/zs"));
    EXPECT_EQ(ProgramFolder(), QStringLiteral("/tmp/zs/"));
    SetProgramFolder(QStringLiteral("/tmp/other/"));
    EXPECT_EQ(ProgramFolder(), QStringLiteral("/tmp/other/"));
    // An empty folder brings back the application's own folder, so later tests see the default.
    SetProgramFolder(QString());
    EXPECT_EQ(ProgramFolder(), own);
}

TEST(TextProgram, VersionTexts)
{
    // Major and minor come from the build macros, and the release and build texts must be plain
    // digits.
    EXPECT_EQ(FileVersionText(), QStringLiteral("%1.%2").arg(ZS_VERSION_MAJOR).arg(ZS_VERSION_MINOR));
    const QRegularExpression number(QStringLiteral("^\\d+$"));
    EXPECT_TRUE(number.match(FileReleaseText()).hasMatch()) << FileReleaseText().toStdString();
    EXPECT_TRUE(number.match(FileBuildText()).hasMatch()) << FileBuildText().toStdString();
}

} // namespace
} // namespace zs

TEST(TextCsv, QuotesOnlyCellsThatNeedIt)
{
    // Cells holding a comma, a quote or a newline are quoted, with inner quotes doubled. Plain and
    // empty cells are left bare, and the line ends in a newline.
    EXPECT_EQ(zs::CsvLine({QStringLiteral("plain"), QStringLiteral("a,b"), QStringLiteral("say \"hi\""),
                           QStringLiteral("two\nlines"), QString()}),
              QStringLiteral("plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\n"));
}
