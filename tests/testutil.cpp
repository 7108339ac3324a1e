/*
 * Test helpers for temporary files, empty start-up stores, and hand-built curves, sound points and
 * silencer products. TempFolder resolves names inside a QTemporaryDir. EmptyStartupStores fills
 * one of these folders with empty libraries and loads the stores from it. VersionOneLibrary turns
 * a current WriteProduct record into a version-1 library image: it cuts out the duct rows and
 * patches the record into an empty image from WriteLibraryRecords.
 */
#include "testutil.h"

#include "library/hashtable.h"
#include "library/libraryfile.h"

#include <QFile>
#include <QtEndian>

namespace zs::test {

// If the file cannot be opened, nothing is written and no error is reported.
void TempFolder::write(const QString& name, const QByteArray& bytes) const
{
    QFile file(path(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Returns an empty array when the file cannot be opened.
QByteArray TempFolder::read(const QString& name) const
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

EmptyStartupStores::EmptyStartupStores()
{
    const tStringHash empty;
    // The four libraries must exist before CreateStartupStores below loads from this folder.
    for (const char* name : {SilencerFileName, TerminalFileName, DamperFileName, HoodFileName})
        WriteLibrary(empty, folder.path(QLatin1String(name)));
    SetUserDataFolder(folder.root());
    CreateStartupStores(false, folder.root() + u'/');
}

EmptyStartupStores::~EmptyStartupStores()
{
    SetUserDataFolder(QString());
}

TCurve SquareLawCurve(int id, double k, double q1, double q2)
{
    TCurve curve;
    curve.CurveId = id;
    curve.CurveFlow1 = q1;
    curve.CurveFlow2 = q2;
    // Each pressure is k times the flow squared, so k 0.002 and q1 100 give 20.
    curve.CurvePressure1 = k * q1 * q1;
    curve.CurvePressure2 = k * q2 * q2;
    return curve;
}

TSoundPoint SoundPoint(double flow, double pressure, const RealSpectrum& spectrum)
{
    TSoundPoint point;
    point.PointX = flow;
    point.PointY = pressure;
    point.PointSpectrum = spectrum;
    return point;
}

VHashProduct MeasuredCircularSilencer()
{
    VHashProduct p;
    p.ProductId = 20001;
    p.ClassName = QStringLiteral("VCircSilencer");
    p.ModelName = QStringLiteral("CSA");
    p.Attenuation = {2, 4, 9, 16, 20, 18, 12, 8};
    TMeasure m;
    m.ConnectionSizes = {250, 0, 0, 0, 0, 0};
    m.OuterSizes1 = {400, 0, 0, 0, 0, 0};
    m.Lengths = {900, 0, 0, 0, 0, 0};
    p.Measures = {m};
    p.FlowPoint1 = 100;
    p.FlowPoint2 = 200;
    p.PressurePoint1 = 20;
    p.PressurePoint2 = 80;
    return p;
}

QByteArray VersionOneLibrary(const VHashProduct& product)
{
    // Behind the duct rows: BaffleShapeText, ProductGroup, KeyPartB, KeyText,
    // NominalFlow, NominalPressure, SoundGeneration, SecondFlow, Spectra2..5.
    constexpr int tailAfterDuctRows = 4 + 4 + 2 + 4 + 8 + 4 + 64 + 8 + 256;
    // This is 2 * 44 * 8 = 704 bytes. With the 354-byte tail, the bytes from size - 1058 up to
    // size - 354 are cut.
    constexpr int ductRowBytes = 2 * (7 + 7 + 4 + 4 + 7 + 7 + 4 + 4) * 8;
    // The data block size follows "TPF0", two names and the value type byte.
    constexpr int dataSizeOffset = 4 + 12 + 1 + 12 + 1;

    QByteArray record = WriteProduct(product);
    record.remove(record.size() - tailAfterDuctRows - ductRowBytes, ductRowBytes);
    // Overwrites the record's leading little-endian 32-bit field with 1.
    qToLittleEndian<qint32>(1, record.data());

    QByteArray data("\x01\x00\x00\x00", 4);
    data.append(record);
    QByteArray image = WriteLibraryRecords({});
    // The prefixed record replaces the four bytes that follow the 32-bit size field at offset 30
    // in the empty image.
    image.replace(dataSizeOffset + 4, 4, data);
    // The size field must then hold the new data length, or the image's block size would not match
    // its contents.
    qToLittleEndian<qint32>(static_cast<qint32>(data.size()), image.data() + dataSizeOffset);
    return image;
}

} // namespace zs::test
