#pragma once

// Rendering the drawings: an SVG file to an image of a given size, and
// saving an image in the format its file name asks for.

#include <QImage>
#include <QSize>
#include <QString>

#include <stdexcept>

namespace zs::assetgen {

// A failure that stops the generation; what() names the file.
class AssetError : public std::runtime_error
{
public:
    explicit AssetError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The drawing scaled to fit `size` (aspect ratio kept, centred) on `background`.
QImage RenderSvg(const QString& fileName, QSize size, Qt::GlobalColor background = Qt::white);

// Writes the image, creating its folder; ".jpg" as JPEG, ".bmp" as a 24-bit
// bitmap, anything else by its suffix.
void SaveImage(const QImage& image, const QString& fileName);

// "300x200" -> 300 x 200; throws on anything else.
QSize ParseSize(const QString& text);

} // namespace zs::assetgen
