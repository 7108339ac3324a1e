/*
 * Converts project dates to and from the user's short locale format and counts note lines to apply
 * the line limit. It also assembles a mode-specific window caption from a per-mode record of
 * separator, language text id and bracket gap. Modes with no record get no caption.
 */
#include "project/projectdata.h"

#include "acoustics/languagetext.h"

#include <QLocale>

namespace zs {

QString ProjectDateText(const QDate& date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

QDate ParseProjectDate(const QString& text, const QDate& today)
{
    const QLocale locale;
    QDate date = locale.toDate(text.trimmed(), QLocale::ShortFormat);
    // Qt reads a two-digit year as 19xx.
    if (date.isValid() && !locale.dateFormat(QLocale::ShortFormat).contains(QLatin1String("yyyy"))) {
        // With today's year Y, a year at or below Y-80 moves forward a century, and a year above
        // Y+20 moves back one.
        while (date.year() <= today.year() - 80)
            date = date.addYears(100);
        while (date.year() > today.year() + 20)
            date = date.addYears(-100);
    }
    return date;
}

int NoteLineCount(const QString& note)
{
    // Counting starts at 1, so an empty note has one line. Each "\n", Unicode line separator or
    // paragraph separator adds one, so "a\nb" gives 2 and "\r\n" counts once.
    int lines = 1;
    for (const QChar c : note)
        if (c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            ++lines;
    return lines;
}

bool NoteEditAllowed(const QString& before, const QString& after)
{
    const int lines = NoteLineCount(after);
    // For example, a 6-line note may stay at 6 lines or shrink, but may not grow to 7. A 2-line
    // note may grow to 4 but not to 5.
    return lines <= NoteMaxLines || lines <= NoteLineCount(before);
}

std::optional<QString> ProjectNameCaption(CalculationMode mode, const QString& applicationTitle,
                                          const QString& projectName)
{
    // Separator after the title, the mode's text and the gap before the bracket.
    struct Parts
    {
        const char* separator;
        int textId;
        const char* open;
    };
    std::optional<Parts> parts;
    switch (mode) {
    case CalculationMode::SoundPower:
        parts = Parts{" - ", 12780, "  ["};
        break;
    case CalculationMode::QuickList:
        parts = Parts{" - ", 13920, " ["};
        break;
    case CalculationMode::DraftixRequest:
        parts = Parts{" - ", 8890, "  ["};
        break;
    case CalculationMode::Attenuation:
        parts = Parts{" - Delta L ", 12780, " ["};
        break;
    case CalculationMode::Room:
    case CalculationMode::Surroundings:
        parts = Parts{" - ", 21440, " ["};
        break;
    case CalculationMode::None:
    case CalculationMode::PlanoraRequest:
        break;
    }
    // None and PlanoraRequest leave parts empty and return no caption.
    if (!parts)
        return std::nullopt;
    return applicationTitle + QLatin1String(parts->separator) + LanguageText(parts->textId) +
           QLatin1String(parts->open) + projectName + QLatin1Char(']');
}

} // namespace zs
