/*
 * Turns INI bytes into a list of sections. DecodeIniText picks UTF-8 when a byte order mark leads
 * and DecodeAnsi otherwise. ParseIni splits the text into trimmed lines and appends each key line
 * to the most recent section. ReadIniFile loads a whole file, hands it to ParseIni and throws
 * IniError when the file cannot be opened or read.
 */
#include "library/inifile.h"

#include "library/codepage.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace zs {

namespace {

QString DecodeIniText(QByteArrayView bytes)
{
    static constexpr QByteArrayView Utf8Bom("\xEF\xBB\xBF");
    // The three mark bytes are dropped before decoding, so the first section name or key does not
    // start with U+FEFF.
    if (bytes.startsWith(Utf8Bom))
        return QString::fromUtf8(bytes.sliced(Utf8Bom.size()));
    return DecodeAnsi(bytes);
}

} // namespace

IniError::IniError(const QString& message) : std::runtime_error(message.toStdString()) {}

std::optional<QString> IniSection::Value(QStringView key) const
{
    // This is a linear scan, so when a key repeats, the later lines stay in Lines but are never
    // returned here.
    for (const IniLine& line : Lines)
        if (line.Key.compare(key, Qt::CaseInsensitive) == 0)
            return line.Value;
    return std::nullopt;
}

std::vector<IniSection> ParseIni(QByteArrayView bytes)
{
    static const QRegularExpression LineBreak(QStringLiteral("\r\n|\n|\r"));
    std::vector<IniSection> sections;
    const QString text = DecodeIniText(bytes);
    const QStringList lines = text.split(LineBreak);
    for (const QString& raw : lines) {
        const QStringView line = QStringView(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            QStringView name = line.sliced(1);
            // Text after the first ] is ignored, and a missing ] takes the rest of the line, so "[
            // Main ] x" and "[Main" both give "Main".
            const qsizetype close = name.indexOf(u']');
            if (close >= 0)
                name = name.first(close);
            sections.push_back({name.trimmed().toString(), {}});
            continue;
        }
        // The line is split at the first =, so "a = b=c" gives key "a" and value "b=c". A ; later
        // in the line stays in the value.
        const qsizetype equals = line.indexOf(u'=');
        if (sections.empty() || equals < 0)
            continue;
        sections.back().Lines.push_back(
            {line.first(equals).trimmed().toString(), line.sliced(equals + 1).trimmed().toString()});
    }
    return sections;
}

std::vector<IniSection> ReadIniFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw IniError(QStringLiteral("%1: cannot open: %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw IniError(QStringLiteral("%1: cannot read: %2").arg(fileName, file.errorString()));
    return ParseIni(bytes);
}

} // namespace zs
