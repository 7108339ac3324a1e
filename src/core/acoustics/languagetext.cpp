/*
 * Keeps numbered interface texts in one process-wide table, filled from a tab-separated UTF-8
 * file. LanguageText loads the program's own file on its first lookup. LoadLanguageTexts replaces
 * the table, or empties it so that the next lookup loads the default file again.
 */
#include "acoustics/languagetext.h"

#include "acoustics/textutil.h"

#include <QFile>
#include <QHash>

#include <optional>

namespace zs {

namespace {

constexpr qsizetype MaxTextLength = 255;

std::optional<QHash<int, QString>>& Texts()
{
    // An empty optional means "not loaded yet"; a present but empty table counts as loaded.
    static std::optional<QHash<int, QString>> texts;
    return texts;
}

QString Unescape(QStringView raw)
{
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        // A backslash at the very end of a text is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            text.append(c);
            continue;
        }
        const QChar e = raw[++i];
        // Any other escaped character stands for itself: "\\" gives one backslash and "\x" gives
        // "x".
        text.append(e == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
                    : e == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                                            : e);
    }
    return text;
}

} // namespace

bool LoadLanguageTexts(const QString& fileName)
{
    auto& texts = Texts();
    if (fileName.isEmpty()) {
        texts.reset();
        return true;
    }
    // The table is made empty before the open, so a file that cannot be opened leaves a loaded,
    // empty table. LanguageText then does not try the default file.
    texts.emplace();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        QStringView content(line);
        while (content.endsWith(QLatin1Char('\n')) || content.endsWith(QLatin1Char('\r')))
            content.chop(1);
        const qsizetype tab = content.indexOf(QLatin1Char('\t'));
        // A line without a tab, or with nothing before its tab, is skipped. A non-numeric id is
        // skipped too.
        if (tab <= 0)
            continue;
        bool ok = false;
        const int id = content.left(tab).trimmed().toInt(&ok);
        if (!ok)
            continue;
        // A repeated id keeps the later line's text. The cut comes after unescaping, so "\n"
        // counts as one character.
        texts->insert(id, Unescape(content.mid(tab + 1)).left(MaxTextLength));
    }
    return true;
}

QString LanguageText(int id)
{
    if (!Texts())
        LoadLanguageTexts(ProgramFolder() + QStringLiteral("Data/kelvalang.txt"));
    return Texts()->value(id);
}

} // namespace zs
