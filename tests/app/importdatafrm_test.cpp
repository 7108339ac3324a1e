/*
 * Tests TImportDataFrm, the dialog that imports an old data file into the product stores and
 * reports the outcome in its status label. The fixture provides empty stores in a temporary
 * folder. Ini writes a file there and returns its full path for SetFileName. The tests cover the
 * initial state, a successful two-record import, a failed import that names the section, key and
 * bad value, the layout after the long status wraps, and Close.
 */
#include "shell/importdatafrm.h"

#include "library/stores.h"

#include "apptest.h"
#include "screenshots.h"
#include "testutil.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zs;

namespace {

// The dialog over empty stores in a data folder of the test's own.
struct ImportDataFrmTest : ::testing::Test
{
    test::EmptyStartupStores data;
    // Declared after `data`, so the reference binds to a folder that is already constructed.
    const test::TempFolder& folder = data.folder;
    TImportDataFrm dialog;
    QLineEdit* fileName = test::Find<QLineEdit>(dialog, "EditFileName");
    QPushButton* import = test::Find<QPushButton>(dialog, "BtnImport");
    QLabel* status = test::Find<QLabel>(dialog, "StatusPanel");

    QString Ini(const QString& name, const QByteArray& text) const
    {
        folder.write(name, text);
        return folder.path(name);
    }
};

TEST_F(ImportDataFrmTest, ShowsTheMemoAndWaitsForAFile)
{
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import data"));
    EXPECT_EQ(test::Find<QPlainTextEdit>(dialog, "MemoInfo")->toPlainText().split(u'\n'),
              QStringList({"Use the browse button below to find your old Zentrasound data files to ",
                           "import/convert.", "",
                           "After you have found the file click on import data to start the import."}));
    EXPECT_TRUE(fileName->isReadOnly());
    EXPECT_TRUE(fileName->text().isEmpty());
    EXPECT_FALSE(import->isEnabled());
    EXPECT_TRUE(test::Find<QPushButton>(dialog, "BtnBrowse")->isEnabled());
    EXPECT_TRUE(status->text().isEmpty());
    test::SaveScreenshot(dialog, QStringLiteral("importdata_start"));
}

TEST_F(ImportDataFrmTest, ImportsTheChosenFileAndSaysSo)
{
    dialog.show();
    // This file uses CRLF line endings. The two Fan sections become two products, while the Header
    // section adds none.
    const QString file = Ini(QStringLiteral("OldFanData.ini"),
                             "[Header]\r\n[Fan1]\r\nmanufacturer=Acme\r\nproductname=AX 400\r\n"
                             "[Fan2]\r\nmanufacturer=Acme\r\nproductname=AX 500\r\n");
    dialog.SetFileName(file);
    // The path is shown with native separators, so it is compared in that form.
    EXPECT_EQ(fileName->text(), QDir::toNativeSeparators(file));
    ASSERT_TRUE(import->isEnabled());
    import->click();
    EXPECT_EQ(status->text(), QStringLiteral("Import Ready...."));
    EXPECT_EQ(FanStore()->ProductCount(), 2);
    test::SaveScreenshot(dialog, QStringLiteral("importdata_ready"));

    // Shown again, the dialog starts over; the stores keep what was imported.
    dialog.hide();
    dialog.show();
    EXPECT_FALSE(import->isEnabled());
    EXPECT_TRUE(fileName->text().isEmpty());
    EXPECT_TRUE(status->text().isEmpty());
    EXPECT_EQ(FanStore()->ProductCount(), 2);
}

TEST_F(ImportDataFrmTest, AFailedImportIsReportedWithWhatWasAdded)
{
    dialog.show();
    // This file uses LF-only line endings. The Pump section imports. The Fan coil section fails on
    // "6l", which holds a letter and not a digit, so the count of added records is 1.
    dialog.SetFileName(Ini(QStringLiteral("Sources.ini"),
                           "[Header]\n"
                           "[Pump]\nproductname=Pump\nnoise=60:61\n"
                           "[Fan coil]\nproductname=Fan coil\nnoise=60:6l:62\n"));
    import->click();
    EXPECT_EQ(status->text(),
              QStringLiteral("Import failed (records added: 1): Section \"Fan coil\", key \"noise\": "
                             "'6l' is not a valid number"));
    // Records imported before the failing section stay in the store.
    EXPECT_EQ(GenericStore()->ProductCount(), 1);
    // Once the layouts have settled, as the event loop lets them, the dialog has
    // grown: the wrapped text fits and squeezes nothing above it.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    const auto* memo = test::Find<QPlainTextEdit>(dialog, "MemoInfo");
    // The status label's bottom, measured at the height it needs for its current width, must lie
    // inside the dialog.
    EXPECT_LE(status->mapTo(&dialog, QPoint(0, status->heightForWidth(status->width()))).y(),
              dialog.height());
    // The file name field must start at or below the bottom of the memo, so the memo is not
    // overlapped.
    EXPECT_GE(fileName->mapTo(&dialog, QPoint()).y(), memo->mapTo(&dialog, QPoint(0, memo->height())).y());
    test::SaveScreenshot(dialog, QStringLiteral("importdata_failed"));

    dialog.SetFileName(folder.path(QStringLiteral("gone.ini")));
    import->click();
    // A missing file adds no records, and the message continues with the path that was tried.
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Import failed (records added: 0): ") +
                                          folder.path("gone.ini")))
        << status->text().toStdString();
}

TEST_F(ImportDataFrmTest, CloseAccepts)
{
    // open shows the dialog. Close both sets Accepted and hides the dialog.
    dialog.open();
    test::Find<QPushButton>(dialog, "BtnClose")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
