#pragma once

// INI files read as they stand: sections and their key lines in file order.
// A key may come more than once in a section; every line is kept.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <stdexcept>
#include <vector>

namespace zs {

// An INI file that cannot be read; what() names the file and the reason.
class IniError : public std::runtime_error
{
public:
    explicit IniError(const QString& message);
    QString text() const { return QString::fromUtf8(what()); }
};

// One "key=value" line; both sides without surrounding blanks.
struct IniLine
{
    QString Key;
    QString Value;
};

// One "[name]" section and its key lines in file order.
struct IniSection
{
    QString Name;
    std::vector<IniLine> Lines;

    // The value of the first line with this key (ASCII case ignored); none when
    // the section has no such line.
    std::optional<QString> Value(QStringView key) const;
};

// The sections of an INI text in file order. Lines end in LF, CRLF or CR;
// blank lines, lines starting with ";", lines before the first section and
// lines without "=" are skipped. The bytes are Windows-1252, or UTF-8 when
// they start with a UTF-8 byte order mark.
std::vector<IniSection> ParseIni(QByteArrayView bytes);

// ParseIni of a file's contents. Throws IniError when the file cannot be opened or read.
std::vector<IniSection> ReadIniFile(const QString& fileName);

} // namespace zs
