/*
 * Renders SVG drawings to raster images, saves them in the format their suffix names, and parses
 * "WxH" size text. Every failure is raised as an AssetError carrying the file name or the bad
 * text.
 */
#include "render.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace zs::assetgen {

QImage RenderSvg(const QString& fileName, QSize size, Qt::GlobalColor background)
{
    QSvgRenderer renderer(fileName);
    if (!renderer.isValid())
        throw AssetError(QStringLiteral("%1: not a drawing Qt can read").arg(fileName));
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);

    // Filled before painting, so the margins left by keeping the aspect ratio show the background
    // colour.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    renderer.render(&painter);
    return image;
}

void SaveImage(const QImage& image, const QString& fileName)
{
    // Creates nested folders such as "Photo/" under the output folder before writing.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // Qt's writer knows JPEG as "jpeg", so ".jpg" is mapped; any other suffix is passed as the
    // format name unchanged.
    QImageWriter writer(fileName,
                        suffix == QLatin1String("jpg") ? QByteArrayLiteral("jpeg") : suffix.toLatin1());
    if (suffix == QLatin1String("jpg"))
        writer.setQuality(90);
    // JPEG and BMP are written as 24-bit RGB, dropping the alpha channel.
    const bool opaque = suffix == QLatin1String("jpg") || suffix == QLatin1String("bmp");
    if (!writer.write(opaque ? image.convertToFormat(QImage::Format_RGB888) : image))
        throw AssetError(QStringLiteral("%1: %2").arg(fileName, writer.errorString()));
}

QSize ParseSize(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)x(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    // Only digits match, so no sign is accepted; a value that is zero or too large for int (toInt
    // gives 0) is rejected, e.g. "0x200".
    if (!match.hasMatch() || match.captured(1).toInt() <= 0 || match.captured(2).toInt() <= 0)
        throw AssetError(QStringLiteral("\"%1\" is not a size such as 300x200").arg(text));
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

} // namespace zs::assetgen
