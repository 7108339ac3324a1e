/*
 * Loads a tab-separated table of numbered texts and looks texts up by number. The tests check how
 * each line is parsed and that a failed load clears the table.
 */
#include "acoustics/languagetext.h"

#include "testutil.h"

#include <gtest/gtest.h>

using namespace zs;

TEST(LanguageText, LooksTextsUpByNumber)
{
    test::TempFolder folder;
    // The file mixes CRLF and LF endings and holds a comment line, escaped newline and backslash,
    // a non-numeric key, a 300-character text and UTF-8 text.
    folder.write("kelvalang.txt", "510\tOK\r\n# a comment line\n12780\tFirst line\\nsecond \\\\ line\n"
                                  "bad\tskipped\n777\t" +
                                      QByteArray(300, 'x') + "\n13750\t\xc3\xa4 Ja\n");
    ASSERT_TRUE(LoadLanguageTexts(folder.path("kelvalang.txt")));
    EXPECT_EQ(LanguageText(510), QStringLiteral("OK"));
    EXPECT_EQ(LanguageText(12780), QStringLiteral("First line\nsecond \\ line"));
    EXPECT_EQ(LanguageText(13750), QStringLiteral("\u00e4 Ja"));
    // Texts longer than 255 characters are cut to 255.
    EXPECT_EQ(LanguageText(777).size(), 255);
    EXPECT_EQ(LanguageText(320), QString());

    EXPECT_FALSE(LoadLanguageTexts(folder.path("missing.txt")));
    // A failed load leaves no texts behind, not even the ones loaded before.
    EXPECT_EQ(LanguageText(510), QString());
    // Reloads from an empty path so that the texts loaded here do not stay in the shared table for
    // later tests.
    LoadLanguageTexts(QString());
}

TEST(LanguageText, ProgramDataFolderHasTheButtonCaptions)
{
    ASSERT_TRUE(LoadLanguageTexts(QStringLiteral(ZS_PROGRAM_DIR "/Data/kelvalang.txt")));
    for (int id : {13750, 13760, 510, 320, 13770})
        EXPECT_FALSE(LanguageText(id).isEmpty()) << id;
    LoadLanguageTexts(QString());
}
