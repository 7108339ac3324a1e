/*
 * Tests the message dialog: the button captions it takes from the language texts, how
 * LayOutButtons sizes and places the buttons, and how an answerer replaces the user. SetUp loads
 * the program's texts. UseTexts writes a small file of number-tab-text lines and loads it instead.
 * Both rebuild the button captions after loading, since ButtonCaption follows the last
 * LoadButtonCaptions. TearDown clears the texts and the answerer so a captured local cannot
 * outlive its test.
 */
#include "shell/messagedialog.h"

#include "acoustics/languagetext.h"

#include "screenshots.h"
#include "testutil.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace zs;

namespace {

// Language texts of the test's own; the program's are back afterwards.
struct MessageDialogTest : ::testing::Test
{
    test::TempFolder folder;

    // Each line of lines is a text number, a tab and the text, ended by a newline.
    void UseTexts(const QByteArray& lines)
    {
        folder.write(QStringLiteral("kelvalang.txt"), lines);
        ASSERT_TRUE(LoadLanguageTexts(folder.path(QStringLiteral("kelvalang.txt"))));
        LoadButtonCaptions();
    }
    // The program's own texts unless a test gives others.
    void SetUp() override
    {
        ASSERT_TRUE(LoadLanguageTexts(QStringLiteral(ZS_PROGRAM_DIR "/Data/kelvalang.txt")));
        LoadButtonCaptions();
    }
    void TearDown() override
    {
        LoadLanguageTexts(QString());
        LoadButtonCaptions();
        // Clears an answerer whose lambda may capture locals of the test that set it.
        SetMessageAnswerer({});
    }
};

TEST_F(MessageDialogTest, ButtonsCarryTheProgramsCaptions)
{
    // NoToAll and Help have no line in this file, so they keep their built-in English captions.
    UseTexts("13750\t&Ja\n13760\t&Nej\n510\tOK\n320\tAnnuller\n13770\tAfbryd\n");
    EXPECT_EQ(ButtonCaption(DialogResult::Yes), QStringLiteral("&Ja"));
    EXPECT_EQ(ButtonCaption(DialogResult::Cancel), QStringLiteral("Annuller"));
    EXPECT_EQ(ButtonCaption(DialogResult::Abort), QStringLiteral("Afbryd"));
    EXPECT_EQ(ButtonCaption(DialogResult::NoToAll), QStringLiteral("N&o to All"));
    EXPECT_EQ(ButtonCaption(DialogResult::Help), QStringLiteral("&Help"));
}

TEST_F(MessageDialogTest, ButtonsShareOneWidthAndAreCentred)
{
    UseTexts("13750\t&Yes\n13760\t&No\n320\tCancel\n");
    MessageDialog box(QStringLiteral("Save"),
                      QStringLiteral("The project has changed. Save it before closing it?"),
                      MessageKind::Confirmation, DialogResult::OK,
                      {DialogResult::Yes, DialogResult::No, DialogResult::Cancel});
    box.LayOutButtons();
    const auto& buttons = box.Buttons();
    ASSERT_EQ(buttons.size(), 3u);
    const int w = buttons[0]->width();
    // Width and gap are measured from the first two buttons, then checked for the third.
    const int gap = buttons[1]->x() - buttons[0]->x() - w;
    for (const QPushButton* b : buttons)
        EXPECT_EQ(b->width(), w);
    EXPECT_EQ(buttons[2]->x() - buttons[1]->x(), w + gap);
    const int total = 3 * w + 2 * gap;
    // Centred with integer division: for example three 75-wide buttons with an 8 gap total 241; in
    // a 300-wide dialog the first starts at 29.
    EXPECT_EQ(buttons[0]->x(), (box.width() - total) / 2);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Save"));
    test::SaveScreenshot(box, QStringLiteral("messagedialog-yes-no-cancel"));
}

TEST_F(MessageDialogTest, ThreeLongCaptionsWidenANarrowDialog)
{
    // Captions far longer than the short text need.
    UseTexts("13750\tYes, save every change of this project now\n13760\tNo, throw every change of it away\n"
             "320\tCancel and go back to the project window\n");
    MessageDialog box(QString(), QStringLiteral("Save?"), MessageKind::Custom, DialogResult::OK,
                      {DialogResult::Yes, DialogResult::No, DialogResult::Cancel});
    // Width before layout, to show that LayOutButtons widened the dialog.
    const int before = box.sizeHint().width();
    box.LayOutButtons();
    const auto& buttons = box.Buttons();
    EXPECT_GT(box.width(), before);
    // Once widened, the row starts at the left margin of 8.
    EXPECT_EQ(buttons[0]->x(), 8);
    // Every caption fits its button.
    for (const QPushButton* b : buttons)
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 16);
    // The last button ends inside the dialog.
    EXPECT_LE(buttons[2]->x() + buttons[2]->width(), box.width());
    test::SaveScreenshot(box, QStringLiteral("messagedialog-widened"));
}

TEST_F(MessageDialogTest, AMissingCaptionKeepsTheFirstButtonsWidth)
{
    // No caption line for OK, so its caption stays empty.
    UseTexts("13750\t&Yes\n"); // no text 510
    MessageDialog box(QString(), QStringLiteral("Done."), MessageKind::Information, DialogResult::OK,
                      {DialogResult::OK});
    const int created = box.Buttons().front()->width();
    box.LayOutButtons();
    const QPushButton* ok = box.Buttons().front();
    EXPECT_TRUE(ok->text().isEmpty());
    // An empty caption keeps the width the button was created with instead of shrinking.
    EXPECT_EQ(ok->width(), created);
    EXPECT_GT(ok->width(), 0);
    EXPECT_EQ(ok->x(), (box.width() - ok->width()) / 2);
    // The default result given is OK, so the OK button is the default.
    EXPECT_TRUE(ok->isDefault());
}

TEST_F(MessageDialogTest, AScriptedAnswererAnswersInsteadOfTheUser)
{
    // With the program's own texts, Cancel has the plain English caption.
    EXPECT_EQ(ButtonCaption(DialogResult::Cancel), QStringLiteral("Cancel"));
    std::vector<QString> seen;
    // Records title and text of each box, then answers with the result of its last button, Cancel
    // for Yes, No, Cancel.
    SetMessageAnswerer([&](MessageDialog& box) {
        seen.push_back(box.windowTitle() + QLatin1Char('|') + box.Text());
        test::SaveScreenshot(box, QStringLiteral("messagedialog-%1").arg(seen.size()));
        return box.ResultOf(box.Buttons().back());
    });
    EXPECT_EQ(ShowMessageDialog(QStringLiteral("Close"), QStringLiteral("Save the project?"),
                                MessageKind::Confirmation, 0, DialogResult::OK,
                                {DialogResult::Yes, DialogResult::No, DialogResult::Cancel}),
              DialogResult::Cancel);

    // The core's messages arrive in the same box.
    MessageDialogSink sink;
    // The core's messages go to this sink until the previous one is restored.
    MessageSink* previous = SetMessageSink(&sink);
    ReportMessage(QStringLiteral("Error loading object"));
    SetMessageSink(previous);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], QStringLiteral("Close|Save the project?"));
    // A core message gets the program's name as its title.
    EXPECT_EQ(seen[1], QStringLiteral("Zentrasound|Error loading object"));
}

} // namespace
