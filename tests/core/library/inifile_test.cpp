/*
 * Checks the INI reader: ParseIni turns text into a list of sections in file order, each holding
 * its key and value lines, and ReadIniFile does the same for a file on disk. Names and Lines
 * flatten a result into string lists, so each test compares one list. The cases cover line
 * endings, trimming, skipped lines, text encodings, case-insensitive key lookup and the error for
 * a file that cannot be opened.
 */
#include "library/inifile.h"

#include "testutil.h"

#include <gtest/gtest.h>

namespace zs {
namespace {

QStringList Names(const std::vector<IniSection>& sections)
{
    QStringList names;
    for (const IniSection& s : sections)
        names.append(s.Name);
    return names;
}

QStringList Lines(const IniSection& section)
{
    QStringList lines;
    for (const IniLine& l : section.Lines)
        lines.append(l.Key + u'=' + l.Value);
    return lines;
}

TEST(IniFile, KeepsSectionsAndLinesInFileOrder)
{
    // Lines before the first section, comment lines, blank lines and lines without '=' are
    // dropped. A bare \r also ends a line, so "name=again" and "[Mid]" are two lines. The repeated
    // [Zeta] becomes a section of its own.
    const auto sections = ParseIni("key=before any section\r\n"
                                   "[Zeta]\r\n"
                                   "b=2\r\n"
                                   "; a comment\r\n"
                                   "\r\n"
                                   "a=1\r\n"
                                   "  [ Alpha ]  \n"
                                   "  name  =  two words  \n"
                                   "a line without equals\n"
                                   "name=again\r"
                                   "[Mid]\r\n"
                                   "[Zeta]\n"
                                   "x=y=z");
    EXPECT_EQ(Names(sections), QStringList({"Zeta", "Alpha", "Mid", "Zeta"}));
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(Lines(sections[0]), QStringList({"b=2", "a=1"}));
    // Spaces around the brackets, the section name, the key and the value are trimmed, but the
    // space inside "two words" stays.
    EXPECT_EQ(Lines(sections[1]), QStringList({"name=two words", "name=again"}));
    EXPECT_TRUE(sections[2].Lines.empty());
    // Only the first '=' splits the line, so the value is "y=z".
    EXPECT_EQ(Lines(sections[3]), QStringList({"x=y=z"}));
}

TEST(IniFile, ValueIsTheFirstLineOfTheKeyInAnyCase)
{
    const auto sections = ParseIni("[s]\nName=first\nname=second\nempty=\n");
    ASSERT_EQ(sections.size(), 1u);
    // Lookup ignores case and takes the first matching line, so "NAME" finds "first".
    EXPECT_EQ(sections[0].Value(u"NAME"), QStringLiteral("first"));
    // A key with nothing after '=' gives an empty string, not nullopt; only a missing key gives
    // nullopt.
    EXPECT_EQ(sections[0].Value(u"empty"), QString());
    EXPECT_EQ(sections[0].Value(u"missing"), std::nullopt);
}

TEST(IniFile, ReadsWindows1252AndUtf8WithByteOrderMark)
{
    // Without a byte order mark the bytes are read as Windows-1252, as the expected strings show.
    const auto ansi = ParseIni("[K\xE4lte]\nmaker=\x80 Fl\xE4kt\n");
    ASSERT_EQ(ansi.size(), 1u);
    EXPECT_EQ(ansi[0].Name, QStringLiteral("K\u00e4lte"));
    EXPECT_EQ(ansi[0].Value(u"maker"), QStringLiteral("\u20ac Fl\u00e4kt"));

    // With a UTF-8 byte order mark, the mark is dropped and the rest is read as UTF-8.
    const auto utf8 = ParseIni("\xEF\xBB\xBF[K\xC3\xA4lte]\n");
    ASSERT_EQ(utf8.size(), 1u);
    EXPECT_EQ(utf8[0].Name, QStringLiteral("K\u00e4lte"));
}

TEST(IniFile, ReadsAFileAndNamesAFileItCannotOpen)
{
    test::TempFolder folder;
    folder.write(QStringLiteral("data.ini"), "[first]\r\n[second]\r\nk=v\r\n");
    EXPECT_EQ(Names(ReadIniFile(folder.path(QStringLiteral("data.ini")))), QStringList({"first", "second"}));

    const QString missing = folder.path(QStringLiteral("missing.ini"));
    try {
        ReadIniFile(missing);
        FAIL() << "no error for a missing file";
    } catch (const IniError& e) {
        EXPECT_TRUE(e.text().contains(missing)) << e.what();
    }
}

} // namespace
} // namespace zs
