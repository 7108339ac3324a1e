// The pictures, icons and manual the build puts beside the program: every
// picture a window looks up is there and loads, every toolbar icon renders,
// and the manual is a PDF with its title.

#include "components/basesilencer.h"
#include "library/libraryfile.h"
#include "library/stores.h"
#include "project/current.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "project/settings.h"
#include "testutil.h"
#include "xml/xmltree.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <gtest/gtest.h>

// The icons live in the program's static library, so its resource must be
// named to be linked in.
static void LoadIcons()
{
    Q_INIT_RESOURCE(icons);
}

namespace zs {
namespace {

const QDir ProgramDir(QStringLiteral(ZS_PROGRAM_DIR));
const QDir Images(QStringLiteral(ZS_PROGRAM_DIR "/Images"));

std::vector<VHashProduct> Library(const char* name)
{
    QFile file(ProgramDir.filePath(QStringLiteral("Data/") + QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return ReadLibraryRecords(file.readAll());
}

// Loads the picture and fails unless it holds a drawing: a picture of one
// colour is a drawing that did not render.
QImage Picture(const QString& name)
{
    const QImage image(Images.filePath(name));
    EXPECT_FALSE(image.isNull()) << "missing or unreadable: " << name.toStdString();
    if (image.isNull())
        return image;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < rgb.height() && !varied; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width() && !varied; ++x)
            varied = line[x] != first;
    }
    EXPECT_TRUE(varied) << "a picture of one colour: " << name.toStdString();
    return image;
}

TEST(AssetsTest, PicturesTheWindowsLookUpByNameAreThere)
{
    // The background, the empty frames (the lookups differ in case), the kind
    // pictures of the selection by sound power and the kind sketches of the
    // quick selection.
    for (const char* name : {"bkg.jpg", "Empty.bmp", "Photo/Empty.bmp", "Photo/empty.bmp", "CStraight.bmp",
                             "CBend.bmp", "RStraight.bmp", "RBend.bmp", "mMFE.bmp", "mTMFE.bmp", "mGHA.bmp",
                             "mGHAr.bmp", "mGHB.bmp", "mGHBr.bmp"})
        Picture(QLatin1String(name));
    EXPECT_EQ(Picture(QStringLiteral("bkg.jpg")).size(), QSize(1920, 1080));
    EXPECT_EQ(Picture(QStringLiteral("mMFE.bmp")).size(), QSize(300, 200));
}

// Every silencer of the catalogue: its measure sketch under its model name and
// its model text (with either inlet), and its photo under its model name.
TEST(AssetsTest, EverySilencerFamilyHasItsSketchAndPhoto)
{
    test::TempFolder settingsFolder;
    ScopedSettingsFolder settings(settingsFolder.root());
    VProject project;
    ScopedCurrentProject current{project};
    int silencers = 0;
    for (const VHashProduct& record : Library(SilencerFileName)) {
        const auto component = CreateComponent(record.ClassName, XmlElement());
        auto* silencer = dynamic_cast<VBaseSilencer*>(component.get());
        if (!silencer)
            continue;
        ++silencers;
        SCOPED_TRACE(record.ProductName.toStdString());
        for (const double inletCoefficient : {0.25, 0.85}) {
            project.InletCoefficient = inletCoefficient;
            silencer->AssignProduct(&record);
            Picture(QStringLiteral("m") + silencer->ModelName() + QStringLiteral(".bmp"));
            Picture(QStringLiteral("m") + silencer->ModelText() + QStringLiteral(".bmp"));
            Picture(QStringLiteral("Photo/") + silencer->ModelName() + QStringLiteral(".bmp"));
        }
    }
    EXPECT_GT(silencers, 100);
}

// A rectangular family's sketch shows its inlet: the name with the round-inlet
// letter gets the round-inlet sketch, the plain name the plain one.
TEST(AssetsTest, RoundInletNamesShowTheRoundInletSketch)
{
    const struct
    {
        const char* family;
        const char* kind;
    } cases[] = {{"mZBA.bmp", "mGHA.bmp"},
                 {"mZBAr.bmp", "mGHAr.bmp"},
                 {"mZBS.bmp", "mGHA.bmp"},
                 {"mZKMr.bmp", "mGHBr.bmp"},
                 {"mZKB.bmp", "mGHB.bmp"}};
    for (const auto& c : cases)
        EXPECT_EQ(Picture(QLatin1String(c.family)), Picture(QLatin1String(c.kind))) << c.family;
    EXPECT_NE(Picture(QStringLiteral("mGHA.bmp")), Picture(QStringLiteral("mGHAr.bmp")));
}

TEST(AssetsTest, EveryAirDeviceAndRoofHoodModelHasItsPhoto)
{
    int models = 0;
    for (const char* library : {TerminalFileName, HoodFileName})
        for (const VHashProduct& record : Library(library)) {
            ++models;
            Picture(QStringLiteral("Photo/") + record.ModelName + QStringLiteral(".jpg"));
        }
    EXPECT_GT(models, 200);
}

TEST(AssetsTest, EveryToolbarIconRendersAtEachSize)
{
    LoadIcons();
    for (const char* action : {"ActFileOpen", "ActFileSave", "ActFileSaveAs", "ActPrint", "ActProjectData",
                               "ActHelpAbout", "ActSeekSilencer", "ActSeekCatalog", "ActState", "ActRoom",
                               "ActImportData", "ActHelp", "zentrasound"}) {
        const QString path = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(action));
        SCOPED_TRACE(path.toStdString());
        QSvgRenderer renderer(path);
        ASSERT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.defaultSize(),
                  action == std::string_view("zentrasound") ? QSize(256, 256) : QSize(24, 24));
        for (const int size : {24, 48}) {
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            int drawn = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    drawn += qAlpha(image.pixel(x, y)) > 0;
            EXPECT_GT(drawn, size * size / 5) << "at " << size << " px";
        }
        EXPECT_FALSE(QIcon(path).pixmap(24, 24).isNull());
    }
}

TEST(AssetsTest, TheManualIsAPdfWithItsTitleAndTheToolsOwnHelp)
{
    QFile manual(ProgramDir.filePath(QStringLiteral("Manual.pdf")));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    EXPECT_TRUE(manual.read(5).startsWith("%PDF-"));
    manual.close();

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess process;
    process.start(pdftotext, {manual.fileName(), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Zentrasound")));
    EXPECT_TRUE(text.contains(QStringLiteral("User manual")));
    EXPECT_TRUE(text.contains(QStringLiteral("Usage: zentrasound-cli COMMAND")));
}

} // namespace
} // namespace zs
