/*
 * Builds the pictures of the Images folder from SVG drawings. ReadManifest parses a text manifest
 * of pictures named outright, a default size, per-family drawings and per-device photos.
 * MakePictures walks the silencer, terminal and hood libraries to derive the names a window may
 * ask for. It merges those names with the manifest's own pictures, renders each distinct drawing
 * and size once, and saves every picture. AddFamilyNames changes InletCoefficient on the project
 * that MakePictures has installed with ScopedCurrentProject.
 */
#include "pictures.h"

#include "render.h"

#include "components/basesilencer.h"
#include "library/libraryfile.h"
#include "library/stores.h"
#include "project/current.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "project/settings.h"
#include "xml/xmltree.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <map>
#include <utility>

namespace zs::assetgen {

namespace {

// A silencer family's drawings by product class.
struct FamilyDrawings
{
    QString measure;
    QString photo;
    QString roundInletMeasure; // empty: the plain sketch serves
};

// Parsed manifest. folder is the manifest's own folder, and every drawing path is resolved against
// it.
struct Manifest
{
    QDir folder;
    // Picture name -> drawing and size, for the pictures named outright.
    QMap<QString, std::pair<QString, QSize>> pictures;
    // Size used for every derived picture; a family-size line replaces it, and the last such line
    // wins.
    QSize familySize{300, 200};
    QHash<QString, FamilyDrawings> families;
    QHash<QString, QString> devices; // device class -> photo drawing
};

// Each line holds space-separated fields, the first naming the kind: "picture name size drawing",
// "family-size size", "family class measure photo [round-inlet measure]" or "device class photo".
// Blank and "#" lines are skipped, and any other shape throws with file:line. A repeated name or
// class replaces the earlier entry.
Manifest ReadManifest(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw AssetError(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    Manifest manifest{QFileInfo(fileName).absoluteDir(), {}, {}, {}, {}};
    QTextStream in(&file);
    int lineNumber = 0;
    while (!in.atEnd()) {
        ++lineNumber;
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The line is non-empty after trimming, so f.first() exists; SkipEmptyParts lets fields be
        // separated by several spaces.
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString& kind = f.first();
        if (kind == QLatin1String("picture") && f.size() == 4)
            manifest.pictures.insert(f[1], {f[3], ParseSize(f[2])});
        else if (kind == QLatin1String("family-size") && f.size() == 2)
            manifest.familySize = ParseSize(f[1]);
        else if (kind == QLatin1String("family") && (f.size() == 4 || f.size() == 5))
            manifest.families.insert(f[1], {f[2], f[3], f.size() == 5 ? f[4] : QString()});
        else if (kind == QLatin1String("device") && f.size() == 3)
            manifest.devices.insert(f[1], f[2]);
        else
            throw AssetError(
                QStringLiteral("%1:%2: cannot read \"%3\"").arg(fileName).arg(lineNumber).arg(line));
    }
    return manifest;
}

// Reads the whole library file and turns a LibraryError into an AssetError, so callers handle only
// one error type.
std::vector<VHashProduct> ReadRecords(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AssetError(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    try {
        return ReadLibraryRecords(file.readAll(), fileName);
    } catch (const LibraryError& error) {
        throw AssetError(error.text());
    }
}

// Picture name (without folder and suffix) -> drawing.
using NameDrawings = std::map<QString, QString>;

// The windows look a silencer's pictures up by its model name, and its
// measure sketch also by its model text, which rectangular silencers extend
// by the baffle shape letter when the inlet is round. Both inlet settings are
// asked, so every name a window can meet gets its picture.
void AddFamilyNames(const VHashProduct& record, const FamilyDrawings& drawings, VProject& project,
                    NameDrawings& measures, NameDrawings& photos)
{
    // Built from the class name alone with an empty element; a class that is not a silencer adds
    // no names.
    const std::unique_ptr<VBaseComponent> component = CreateComponent(record.ClassName, XmlElement());
    auto* silencer = dynamic_cast<VBaseSilencer*>(component.get());
    if (!silencer)
        return;
    // The coefficient is set on the project before AssignProduct, so each pass yields that
    // setting's names. emplace keeps the first drawing a name received, so a name met again is not
    // remapped.
    for (const double inletCoefficient : {0.85, 0.25}) {
        project.InletCoefficient = inletCoefficient;
        silencer->AssignProduct(&record);
        const QString model = silencer->ModelName();
        photos.emplace(model, drawings.photo);
        measures.emplace(model, drawings.measure);
        const QString text = silencer->ModelText();
        // For example, model "A" with baffle shape "R" gives text "AR" when the inlet is round;
        // that text gets the round-inlet sketch only if the family lists one.
        const bool roundInlet = !record.BaffleShapeText.isEmpty() && text == model + record.BaffleShapeText;
        measures.emplace(text, roundInlet && !drawings.roundInletMeasure.isEmpty()
                                   ? drawings.roundInletMeasure
                                   : drawings.measure);
    }
}

} // namespace

QStringList MakePictures(const PictureJob& job)
{
    const Manifest manifest = ReadManifest(job.manifest);

    // Project defaults come from the settings; keep the builder's own out of it.
    QTemporaryDir settingsFolder;
    ScopedSettingsFolder settings(settingsFolder.path());

    VProject project;
    ScopedCurrentProject current{project};
    NameDrawings measures;
    NameDrawings photos;
    const QDir data(job.dataFolder);
    // Only records whose class has a family line in the manifest contribute names.
    for (const VHashProduct& record : ReadRecords(data.filePath(QLatin1String(SilencerFileName)))) {
        const auto family = manifest.families.constFind(record.ClassName);
        if (family != manifest.families.constEnd())
            AddFamilyNames(record, *family, project, measures, photos);
    }
    NameDrawings devicePhotos;
    // Keyed by model name; records without one are skipped, and on a duplicate model name the
    // terminal library's entry, read first, is kept.
    for (const char* library : {TerminalFileName, HoodFileName}) {
        for (const VHashProduct& record : ReadRecords(data.filePath(QLatin1String(library)))) {
            const auto drawing = manifest.devices.constFind(record.ClassName);
            if (drawing != manifest.devices.constEnd() && !record.ModelName.isEmpty())
                devicePhotos.emplace(record.ModelName, *drawing);
        }
    }

    // Picture -> drawing and size; a name the manifest gives outright wins.
    QMap<QString, std::pair<QString, QSize>> pictures = manifest.pictures;
    // Names become paths relative to the Images folder, e.g. measure "A" -> "mA.bmp" and photo "A"
    // -> "Photo/A.bmp". All derived pictures take familySize, while manifest pictures keep their
    // own size.
    const auto addAll = [&](const NameDrawings& names, const QString& prefix, const QString& suffix) {
        for (const auto& [name, drawing] : names) {
            const QString picture = prefix + name + suffix;
            if (!pictures.contains(picture))
                pictures.insert(picture, {drawing, manifest.familySize});
        }
    };
    addAll(measures, QStringLiteral("m"), QStringLiteral(".bmp"));
    addAll(photos, QStringLiteral("Photo/"), QStringLiteral(".bmp"));
    addAll(devicePhotos, QStringLiteral("Photo/"), QStringLiteral(".jpg"));

    // Each drawing is rendered once per size.
    QHash<QString, QImage> rendered;
    const QDir out(job.outFolder);
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
        const auto& [drawing, size] = it.value();
        // E.g. "fan.svg@300x200", so the same drawing at two sizes is rendered twice but at one
        // size only once.
        const QString key = QStringLiteral("%1@%2x%3").arg(drawing).arg(size.width()).arg(size.height());
        if (!rendered.contains(key))
            rendered.insert(key, RenderSvg(manifest.folder.filePath(drawing), size));
        SaveImage(rendered.value(key), out.filePath(it.key()));
    }

    // QMap keys come out sorted, so the returned list and the stamp are sorted by picture path.
    const QStringList written = pictures.keys();
    // Written only after every image is saved. QSaveFile replaces the stamp only on commit, so a
    // failed run leaves no partial list.
    if (!job.stamp.isEmpty()) {
        QSaveFile stamp(job.stamp);
        if (!stamp.open(QIODevice::WriteOnly | QIODevice::Text))
            throw AssetError(QStringLiteral("%1: %2").arg(job.stamp, stamp.errorString()));
        stamp.write(written.join(QLatin1Char('\n')).toUtf8() + '\n');
        if (!stamp.commit())
            throw AssetError(QStringLiteral("%1: %2").arg(job.stamp, stamp.errorString()));
    }
    return written;
}

} // namespace zs::assetgen
