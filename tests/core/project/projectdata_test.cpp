/*
 * Table-driven gtest cases check four project data helpers. ParseProjectDate reads a date in the
 * current locale's short format and settles a two-digit year against a reference date;
 * ProjectDateText writes a date that reads back. NoteEditAllowed and NoteLineCount keep a note to
 * four lines. ProjectNameCaption builds a caption for each calculation mode from language texts
 * that the fixture loads. LocaleGuard switches the default QLocale for one case, and CaseName
 * names each table row.
 */
#include "project/projectdata.h"

#include "acoustics/languagetext.h"

#include "testutil.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace zs;

namespace {

using test::CaseName;

// Runs a test in another locale; the tests' C locale is back afterwards.
struct LocaleGuard
{
    // QLocale::setDefault decides what every default-constructed QLocale is until the destructor
    // sets C back, so the guard has to live through the whole check.
    explicit LocaleGuard(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~LocaleGuard() { QLocale::setDefault(QLocale::c()); }
};

struct DateCase
{
    const char* name;
    const char* locale;
    const char* text;
    QDate expected; // invalid: does not parse
};

class ProjectDate : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(ProjectDate, ParsesInTheShortDateFormat)
{
    const DateCase& c = GetParam();
    LocaleGuard locale(c.locale);
    // The reference date 13 Dec 2026 sets the century of a two-digit year in the table. 26 gives
    // 2026 and 46 gives 2046, twenty years ahead. 47 would be twenty-one years ahead, so it gives
    // 1947.
    EXPECT_EQ(ParseProjectDate(QString::fromLatin1(c.text), QDate(2026, 12, 13)), c.expected);
}

// In the C locale only the day, short month and four-digit year form parses, and outer blanks are
// allowed. The ISO form, an empty text and a plain word all give an invalid date.
const DateCase DateCases[] = {
    {"FourDigitYear", "C", "3 Feb 2019", QDate(2019, 2, 3)},
    {"Blanks", "C", " 3 Feb 2019 ", QDate(2019, 2, 3)},
    {"AnotherFormat", "C", "2019-02-03", QDate()},
    {"Empty", "C", "", QDate()},
    {"NoDate", "C", "yesterday", QDate()},
    {"TwoDigitYearThisCentury", "en_US", "12/13/26", QDate(2026, 12, 13)},
    {"TwoDigitYearLastCentury", "en_US", "5/1/99", QDate(1999, 5, 1)},
    {"TwentyYearsAhead", "en_US", "1/1/46", QDate(2046, 1, 1)},
    {"MoreThanTwentyAheadIsPast", "en_US", "1/1/47", QDate(1947, 1, 1)},
    {"GermanTwoDigitYear", "de_DE", "13.12.26", QDate(2026, 12, 13)},
    {"DanishFourDigitYear", "da_DK", "13.12.1926", QDate(1926, 12, 13)},
};
INSTANTIATE_TEST_SUITE_P(, ProjectDate, ::testing::ValuesIn(DateCases), CaseName);

TEST(ProjectDateText, ReadsBackAsTheSameDay)
{
    for (const char* name : {"C", "en_US", "de_DE", "da_DK"}) {
        LocaleGuard locale(name);
        const QDate today = QDate::currentDate();
        // Today is the reference, so a two-digit year written in a locale's short format lands
        // back in the current century. The locale name labels any failure.
        EXPECT_EQ(ParseProjectDate(ProjectDateText(today), today), today) << name;
    }
}

struct NoteCase
{
    const char* name;
    const char* before;
    const char* after;
    bool allowed;
};

class NoteLimit : public ::testing::TestWithParam<NoteCase>
{
};

TEST_P(NoteLimit, RefusesAFifthLine)
{
    const NoteCase& c = GetParam();
    EXPECT_EQ(NoteEditAllowed(QString::fromUtf8(c.before), QString::fromUtf8(c.after)), c.allowed);
}

// A note may grow to four lines but no further. "a\nb" with three lines pasted in becomes five
// lines and is refused; with two lines it becomes four and passes. A note already past four lines
// may keep its count or shrink.
const NoteCase NoteCases[] = {
    {"FourthLine", "a\nb\nc", "a\nb\nc\n", true},
    {"FifthLine", "a\nb\nc\nd", "a\nb\nc\nd\n", false},
    {"FifthLineByLineSeparator", "a\nb\nc\nd", "a\nb\nc\nd\u2028", false},
    {"TypingOnTheFourthLine", "a\nb\nc\nd", "a\nb\nc\nde", true},
    {"PasteOfThreeLinesIntoTwo", "a\nb", "a\nx\ny\nz\nb", false},
    {"PasteOfTwoLinesIntoTwo", "a\nb", "a\nx\ny\nb", true},
    {"ReplacingLinesWithLines", "a\nb\nc\nd", "a\nx\ny\nd", true},
    {"LongNoteKeepsItsLines", "a\nb\nc\nd\ne", "a\nb\nc\nd\nef", true},
    {"LongNoteGetsNoFurtherLine", "a\nb\nc\nd\ne", "a\nb\nc\nd\ne\n", false},
    {"LongNoteMayShrink", "a\nb\nc\nd\ne", "a\nb\nc\nd", true},
};
INSTANTIATE_TEST_SUITE_P(, NoteLimit, ::testing::ValuesIn(NoteCases), CaseName);

TEST(NoteLines, CountsLineBreaksOfEveryKind)
{
    EXPECT_EQ(NoteLineCount(QString()), 1);
    // The empty text counts as one line, and \n, U+2029 and U+2028 each add one, so three breaks
    // give four lines.
    EXPECT_EQ(NoteLineCount(QStringLiteral("a\nb\u2029c\u2028")), 4);
}

struct CaptionCase
{
    const char* name;
    CalculationMode mode;
    const char* expected; // nullptr: the mode has no caption
};

class ProjectCaption : public ::testing::TestWithParam<CaptionCase>
{
protected:
    test::TempFolder folder;
    void SetUp() override
    {
        // Each line holds a number, a tab and a text; the expected captions below are built from
        // these texts.
        folder.write(QStringLiteral("kelvalang.txt"),
                     "8890\tDrawing\n12780\tSelection\n13920\tList\n21440\tRoom\n");
        ASSERT_TRUE(LoadLanguageTexts(folder.path(QStringLiteral("kelvalang.txt"))));
    }
    void TearDown() override { LoadLanguageTexts(QString()); }
};

TEST_P(ProjectCaption, NamesTheModeAndTheProject)
{
    const CaptionCase& c = GetParam();
    const std::optional<QString> caption =
        ProjectNameCaption(c.mode, QStringLiteral("Zentrasound"), QStringLiteral("Office"));
    if (!c.expected)
        EXPECT_FALSE(caption.has_value()) << caption.value_or(QString()).toStdString();
    else
        EXPECT_EQ(caption.value_or(QString()), QString::fromUtf8(c.expected));
}

// Surroundings shares the Room caption. SoundPower and DraftixRequest keep two blanks before the
// bracket. None and PlanoraRequest get no caption at all.
const CaptionCase CaptionCases[] = {
    {"SoundPower", CalculationMode::SoundPower, "Zentrasound - Selection  [Office]"},
    {"QuickList", CalculationMode::QuickList, "Zentrasound - List [Office]"},
    {"Room", CalculationMode::Room, "Zentrasound - Room [Office]"},
    {"DraftixRequest", CalculationMode::DraftixRequest, "Zentrasound - Drawing  [Office]"},
    {"Attenuation", CalculationMode::Attenuation, "Zentrasound - Delta L Selection [Office]"},
    {"Surroundings", CalculationMode::Surroundings, "Zentrasound - Room [Office]"},
    {"None", CalculationMode::None, nullptr},
    {"PlanoraRequest", CalculationMode::PlanoraRequest, nullptr},
};
INSTANTIATE_TEST_SUITE_P(, ProjectCaption, ::testing::ValuesIn(CaptionCases), CaseName);

} // namespace
