#pragma once

#include "xml/xmltree.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace zs {

class VProject;
class VBaseComponent;

// A project file that cannot be read or written; what() says why.
class ProjectFileError : public std::runtime_error
{
public:
    explicit ProjectFileError(const QString& message);
    QString text() const { return QString::fromUtf8(what()); }
};

// Writes the project as a ".zs4" document (format version 1.9). Every number
// written reads back: a level of minus infinity is saved as -1000 dB (no
// sound), any other value that is not finite fails, naming the component (or
// room) and the field. The file is replaced only when the whole document has
// been written; the previous file stays intact on failure, which throws
// ProjectFileError. Clears the changed flag.
void WriteProjectFile(VProject& project, const QString& path);

// The whole document text that WriteProjectFile saves; fails as it does.
QByteArray ProjectFileBytes(VProject& project);

// What loading does with a file of a format version before 1.7 whose room is
// an outdoor one: such a file is read as a surroundings calculation, either
// converted only in memory (the file stays as it is) or converted on disk
// first, with the original kept beside it (ConvertOldProjectFile).
enum class OldFileConversion
{
    InMemory,
    InPlace
};

// Reads a project file into a fresh project (current while it loads). Throws
// ProjectFileError when the file cannot be read, is not XML, has no version
// or holds a value that is not a number or not finite (named by its
// component or room); an unknown component class is reported through the
// message sink ("Error loading object") and skipped. An old file converted
// only in memory counts as changed; with InPlace that happens when the
// converted file cannot be saved, which is reported through the message sink.
std::unique_ptr<VProject> LoadProjectFile(const QString& path,
                                          OldFileConversion conversion = OldFileConversion::InMemory);

// Converts an old outdoor-room file to a surroundings calculation in place:
// element names are changed in the parsed document, so texts stay as they are
// whatever the file's encoding, and the file is saved as UTF-8. The original
// is kept beside it under the first free name of path + ".bak", path +
// ".1.bak", ...; no file is ever replaced but the converted one. Returns true
// when the file was converted; a file that is not converted is not touched.
// Throws ProjectFileError when the file cannot be read or saved.
bool ConvertOldProjectFile(const QString& path);

// The component a file's element describes, by its class name; nullptr for an
// unknown class. The component has not read the element yet.
std::unique_ptr<VBaseComponent> CreateComponent(const QString& className, const XmlElement& element);
// Every class name CreateComponent knows, sorted.
QStringList ComponentClassNames();

} // namespace zs
