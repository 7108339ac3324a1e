#pragma once

// The pictures of the program's Images folder, rendered from the drawings
// listed in a manifest (data/images/pictures.txt).

#include <QString>
#include <QStringList>

namespace zs::assetgen {

struct PictureJob
{
    QString manifest;   // the manifest; drawings are found beside it
    QString dataFolder; // the program's Data folder with the catalogue libraries
    QString outFolder;  // the Images folder
    QString stamp;      // written last, listing every picture; optional
};

// Renders every picture of the manifest and of the catalogue's families.
// Returns the pictures written, relative to the Images folder.
QStringList MakePictures(const PictureJob& job);

} // namespace zs::assetgen
