#include "acoustics/textutil.h"

#include "acoustics/messagesink.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zs {
namespace {

TEST(TextNumbers, SignRoundAwayAndTruncation)
{
    struct Case
    {
        double x;
        int sign;
        int away;
        int trunc;
    };
    const Case cases[] = {
        {3.0, 1, 3, 3}, {0.2, 1, 1, 0},     {-0.2, -1, -1, 0}, {2.1, 1, 3, 2},     {-2.1, -1, -3, -2},
        {0.0, 0, 0, 0}, {-3.0, -1, -3, -3}, {2.9, 1, 3, 2},    {-2.9, -1, -3, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SignOf(c.x), c.sign) << c.x;
        EXPECT_EQ(RoundAway(c.x), c.away) << c.x;
        EXPECT_EQ(TruncTowardZero(c.x), c.trunc) << c.x;
    }
    // Out of range values clamp instead of overflowing.
    EXPECT_EQ(RoundAway(1e30), std::numeric_limits<int>::max());
    EXPECT_EQ(TruncTowardZero(-1e30), std::numeric_limits<int>::min());
}

TEST(TextNumbers, GapWidthRoundsHalvesToEven)
{
    EXPECT_EQ(GapWidth(1000, 100, 3), 233); // 233.3
    EXPECT_EQ(GapWidth(1000, 200, 4), 50);
    EXPECT_EQ(GapWidth(1005, 100, 2), 402); // 402.5
    EXPECT_EQ(GapWidth(1007, 100, 2), 404); // 403.5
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
    EXPECT_DOUBLE_EQ(PointDistance(1, 1, 4, 5), 5);

    std::vector<Point> points{{1, 10, 0}, {2, 3, 4}, {3, 0, 5}, {4, 1, 0}, {5, -5, 0}};
    SortByDistance(
        points, 0, 0, [](const Point& p) { return p.x; }, [](const Point& p) { return p.y; });
    std::vector<int> ids;
    for (const Point& p : points) {
        ids.push_back(p.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{4, 2, 3, 5, 1}));

    std::vector<Point> none;
    SortByDistance(
        none, 0, 0, [](const Point& p) { return p.x; }, [](const Point& p) { return p.y; });
    EXPECT_TRUE(none.empty());
}

TEST(TextParseReal, AcceptsCommaOrPointWithPointSeparator)
{
    ScopedDecimalSeparator point(u'.');
    struct Case
    {
        const char* text;
        double value;
    };
    const Case cases[] = {{"1,5", 1.5},  {"1.5", 1.5},     {"-2", -2},
                          {"1e3", 1000}, {"0,001", 0.001}, {"42", 42}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ParseReal(QString::fromLatin1(c.text)), c.value) << c.text;
    }
    for (const char* bad : {"", "abc", "1.5.2", "1,000.5", "12a", "inf", "nan", "1e999"}) {
        EXPECT_THROW(ParseReal(QString::fromLatin1(bad)), NumberConversionError) << bad;
    }
}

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
        EXPECT_EQ(error.text(), QStringLiteral("x1"));
    }
}

TEST(TextParseReal, ScopedSeparatorRestoresPreviousSetting)
{
    EXPECT_EQ(CurrentDecimalSeparator(), u'.'); // the test locale
    {
        ScopedDecimalSeparator comma(u',');
        {
            ScopedDecimalSeparator point(u'.');
            EXPECT_EQ(CurrentDecimalSeparator(), u'.');
        }
        EXPECT_EQ(CurrentDecimalSeparator(), u',');
    }
    EXPECT_EQ(CurrentDecimalSeparator(), u'.');

    try {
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
    // Whole values of every size read as the general format writes them.
    for (double v : {0.0, -0.0, -3.0, 80.0, 123456789012345.0, 1e15, -1e16, 1e300})
        EXPECT_EQ(FormatReal(v), QString::number(v, 'g', 15)) << v;
    EXPECT_EQ(FormatReal(1.0 / 3), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(FormatReal(-2.5e-7), QStringLiteral("-2.5e-07"));

    const double values[] = {0, 1.5, -273.15, 1.0 / 3, 123456789.125, 6.02e23, -2.5e-7};
    for (double value : values) {
        QString written;
        {
            ScopedDecimalSeparator comma(u',');
            written = FormatReal(value);
        }
        EXPECT_FALSE(written.contains(u'.')) << written.toStdString();
        ScopedDecimalSeparator point(u'.');
        // 15 significant digits survive the round trip.
        EXPECT_NEAR(ParseReal(written), value, std::abs(value) * 1e-14) << written.toStdString();
    }
}

TEST(TextParseNumberOrWarn, WarnsAndReturnsMarker)
{
    CapturedMessages messages;
    ScopedDecimalSeparator comma(u','); // not used: always a decimal point
    EXPECT_DOUBLE_EQ(ParseNumberOrWarn(QStringLiteral("12.5")), 12.5);
    EXPECT_DOUBLE_EQ(ParseNumberOrWarn(QStringLiteral("-3")), -3);
    EXPECT_TRUE(messages.texts.isEmpty());

    EXPECT_DOUBLE_EQ(ParseNumberOrWarn(QStringLiteral("12,5")), -99999);
    EXPECT_DOUBLE_EQ(ParseNumberOrWarn(QString()), -99999);
    EXPECT_EQ(messages.texts,
              (QStringList{QStringLiteral("String : 12,5 could not be converted into number!"),
                           QStringLiteral("String :  could not be converted into number!")}));
}

TEST(TextFlags, BoolTextAndDigits)
{
    EXPECT_EQ(BoolText(true), QStringLiteral("True"));
    EXPECT_EQ(BoolText(false), QStringLiteral("False"));
    EXPECT_TRUE(TextIsTrue(QStringLiteral("True")));
    for (const char* text : {"true", "TRUE", "True ", "", "1"}) {
        EXPECT_FALSE(TextIsTrue(QString::fromLatin1(text))) << text;
    }

    EXPECT_TRUE(IsAllDigits(QString()));
    EXPECT_TRUE(IsAllDigits(QStringLiteral("0123456789")));
    for (const QString& text : {QStringLiteral("12a"), QStringLiteral("1 2"), QStringLiteral("-1"),
                                QStringLiteral("1.5"), QString::fromUtf8("\u0661\u0662")}) {
        EXPECT_FALSE(IsAllDigits(text)) << text.toStdString();
    }
}

TEST(TextThreeDigit, FormatsAndParsesBandFields)
{
    struct Case
    {
        double value;
        const char* text;
    };
    const Case cases[] = {{4.6, "005"}, {7, "007"},   {45, "045"},  {120, "120"}, {1234, "1234"},
                          {-5, "0-5"},  {5.4, "005"}, {2.5, "002"}, {0, "000"},   {-45, "-45"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ThreeDigitText(c.value), QString::fromLatin1(c.text)) << c.value;
    }

    struct Parsed
    {
        const char* text;
        int value;
    };
    const Parsed parsed[] = {{"005", 5},  {"000", 0},     {"045", 45}, {"120", 120}, {"100", 100},
                             {"0-5", -5}, {"1234", 1234}, {"0", 0},    {"07", 7}};
    for (const Parsed& p : parsed) {
        EXPECT_EQ(ParseThreeDigitText(QString::fromLatin1(p.text)), p.value) << p.text;
    }
    for (int value = -99; value <= 999; value += 7) {
        EXPECT_EQ(ParseThreeDigitText(ThreeDigitText(value)), value);
    }
    for (const char* bad : {"", "abc", "0a1", "00x", "1.5"}) {
        EXPECT_THROW(ParseThreeDigitText(QString::fromLatin1(bad)), NumberConversionError) << bad;
    }
}

TEST(TextEditing, StripReplaceAndParts)
{
    EXPECT_EQ(StripBlanks(QStringLiteral(" a b\r\nc\fd\te ")), QStringLiteral("abcd\te"));

    EXPECT_EQ(ReplaceFirst(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("+")),
              QStringLiteral("a+b-c"));
    EXPECT_EQ(ReplaceFirst(QStringLiteral("abc"), QStringLiteral("x"), QStringLiteral("+")),
              QStringLiteral("abc"));
    EXPECT_EQ(ReplaceFirst(QStringLiteral("abc"), QString(), QStringLiteral("+")), QStringLiteral("abc"));

    const QString text = QStringLiteral("abcdef");
    EXPECT_EQ(LeftPart(text, 2), QStringLiteral("ab"));
    EXPECT_EQ(RightPart(text, 2), QStringLiteral("ef"));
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
    EXPECT_EQ(SplitText(QStringLiteral("a<b<"), lt), (QStringList{"a", "b"}));
    EXPECT_EQ(SplitText(QStringLiteral("<a"), lt), (QStringList{"", "a"}));
    EXPECT_EQ(SplitText(QStringLiteral("a<<b"), lt), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitText(QStringLiteral("abc"), lt), (QStringList{"abc"}));
    EXPECT_TRUE(SplitText(QString(), lt).isEmpty());
    EXPECT_EQ(SplitText(QStringLiteral("a::b"), QStringLiteral("::")), (QStringList{"a", "b"}));
    EXPECT_EQ(SplitText(QStringLiteral("a<b"), QString()), (QStringList{"a<b"}));
}

TEST(TextSplit, SplitLinesAppendsAtCarriageReturns)
{
    QStringList lines{QStringLiteral("kept")};
    SplitLines(QStringLiteral("L1\rL2\r\nL3"), lines);
    EXPECT_EQ(lines, (QStringList{"kept", "L1", "L2", "\nL3"}));

    lines.clear();
    SplitLines(QStringLiteral("a\r\rb\r"), lines);
    EXPECT_EQ(lines, (QStringList{"a", "", "b"}));

    lines.clear();
    SplitLines(QStringLiteral("one\ntwo"), lines);
    EXPECT_EQ(lines, (QStringList{"one\ntwo"}));

    lines.clear();
    SplitLines(QString(), lines);
    EXPECT_TRUE(lines.isEmpty());
}

TEST(TextNaturalCompare, OrdersSizesAndNames)
{
    struct Case
    {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"300", "1200", -1},    {"L 09", "L 10", -1}, {"a", "ab", -1},         {"DN 100", "DN 1000", -1},
        {"2", "10", -1},        {"", "", 0},          {"", "a", -1},           {"abc", "abc", 0},
        {"DN100", "DN 100", 0}, {"a ", "a", 0},       {"x10y2", "x10y10", -1}, {"007", "07", -1},
        {"0", "00", -1},        {"09", "10", -1},     {"100x", "100y", -1},    {"600x600", "600x1200", -1},
        {"99", "100", -1},      {"12", "13", -1},     {"a1", "b0", -1},
    };
    for (const Case& c : cases) {
        const QString a = QString::fromLatin1(c.a);
        const QString b = QString::fromLatin1(c.b);
        EXPECT_EQ(SignOf(NaturalCompare(a, b)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(SignOf(NaturalCompare(b, a)), -c.sign) << c.b << " vs " << c.a;
    }

    QStringList sizes{"DN 1000", "DN 100", "DN 25", "DN 250", "DN 80"};
    std::sort(sizes.begin(), sizes.end(),
              [](const QString& a, const QString& b) { return NaturalCompare(a, b) < 0; });
    EXPECT_EQ(sizes, (QStringList{"DN 25", "DN 80", "DN 100", "DN 250", "DN 1000"}));
}

TEST(TextNaturalCompare, CaseMattersUnlessIgnored)
{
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
    ~UserLocale() { QLocale::setDefault(QLocale::c()); }
};

TEST(TextUserLocale, SeparatorAndCollationFollowTheUserLocale)
{
    UserLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(CurrentDecimalSeparator(), u',');
    EXPECT_EQ(FormatReal(1.5), QStringLiteral("1,5"));
    {
        ScopedDecimalSeparator point(u'.');
        EXPECT_EQ(FormatReal(1.5), QStringLiteral("1.5"));
    }
    // German collation puts an umlaut beside its base letter, not after "z" as the code points would.
    EXPECT_LT(NaturalCompare(QString::fromUtf8("\u00e4 2"), QStringLiteral("b 1")), 0);
    EXPECT_LT(NaturalCompare(QStringLiteral("a"), QStringLiteral("B")), 0);
}

TEST(TextLists, AddUniqueIsExact)
{
    QStringList list;
    AddUnique(list, QStringLiteral("a"));
    AddUnique(list, QStringLiteral("a"));
    AddUnique(list, QStringLiteral("A"));
    EXPECT_EQ(list, (QStringList{"a", "A"}));
}

TEST(TextProgram, ProgramFolderAndOverride)
{
    const QString own = QCoreApplication::applicationDirPath() + u'/';
    EXPECT_EQ(ProgramFolder(), own);

    SetProgramFolder(QStringLiteral("/tmp/zs"));
    EXPECT_EQ(ProgramFolder(), QStringLiteral("/tmp/zs/"));
    SetProgramFolder(QStringLiteral("/tmp/other/"));
    EXPECT_EQ(ProgramFolder(), QStringLiteral("/tmp/other/"));
    SetProgramFolder(QString());
    EXPECT_EQ(ProgramFolder(), own);
}

TEST(TextProgram, VersionTexts)
{
    EXPECT_EQ(FileVersionText(), QStringLiteral("%1.%2").arg(ZS_VERSION_MAJOR).arg(ZS_VERSION_MINOR));
    const QRegularExpression number(QStringLiteral("^\\d+$"));
    EXPECT_TRUE(number.match(FileReleaseText()).hasMatch()) << FileReleaseText().toStdString();
    EXPECT_TRUE(number.match(FileBuildText()).hasMatch()) << FileBuildText().toStdString();
}

} // namespace
} // namespace zs
