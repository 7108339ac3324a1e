/*
 * Gathers the number and text helpers that the model and the tool share. It covers parsing and
 * formatting numbers with the decimal separator in force, several rounding rules, ordering names
 * that contain numbers, splitting, CSV quoting, and the program folder and version texts. Two
 * file-level overrides take precedence over the locale and the application path: the decimal
 * separator, set by ScopedDecimalSeparator, and the program folder, set by SetProgramFolder. The
 * collator used by NaturalCompare is built once and rebuilt only when the default locale changes.
 */
#include "acoustics/textutil.h"

#include "acoustics/levels.h"
#include "acoustics/messagesink.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zs {

namespace {

// While empty, the default locale decides the separator.
std::optional<QChar> decimalSeparatorOverride;
// While empty, ProgramFolder uses the application's directory.
std::optional<QString> programFolderOverride;

// Whole-valued double to int, clamped to the int range; NaN gives 0.
int ClampToInt(double whole)
{
    if (std::isnan(whole)) {
        return 0;
    }
    if (whole <= std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    if (whole >= std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(whole);
}

// The C locale without group separators: "1,500" is not a number.
const QLocale& PlainNumberLocale()
{
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
        return c;
    }();
    return locale;
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Single characters by the user's locale, case-sensitive. The collator is built once per locale.
int CollateChars(QChar a, QChar b)
{
    // The first call takes the default locale of that moment. A later change of the default
    // QLocale rebuilds the collator on the next call.
    static QLocale collatorLocale;
    static QCollator collator = [] {
        QCollator made(collatorLocale);
        made.setCaseSensitivity(Qt::CaseSensitive);
        return made;
    }();
    const QLocale current;
    if (current != collatorLocale) {
        collatorLocale = current;
        collator = QCollator(current);
        collator.setCaseSensitivity(Qt::CaseSensitive);
    }
    return collator.compare(QStringView(&a, 1), QStringView(&b, 1));
}

// End of the digit run that starts at `from`.
qsizetype DigitRunEnd(const QString& text, qsizetype from)
{
    while (from < text.size() && IsAsciiDigit(text[from])) {
        ++from;
    }
    return from;
}

int CompareDigitRuns(QStringView a, QStringView b)
{
    // Example: "007" against "07" compares characters, and '0' < '7' gives −1. Without leading
    // zeros, "12" against "9" is longer and gives 1.
    if (a.front() == u'0' || b.front() == u'0') {
        // Leading zero: character by character, the run that ends first orders first.
        const qsizetype common = std::min(a.size(), b.size());
        for (qsizetype k = 0; k < common; ++k) {
            if (a[k] != b[k]) {
                return a[k] < b[k] ? -1 : 1;
            }
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    // As numbers: the longer run is larger, otherwise the first differing digit decides.
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    for (qsizetype k = 0; k < a.size(); ++k) {
        if (a[k] != b[k]) {
            return a[k] < b[k] ? -1 : 1;
        }
    }
    return 0;
}

} // namespace

// ---- Numbers ----

int SignOf(double x)
{
    // NaN fails both comparisons and gives 0.
    return x < 0 ? -1 : (x > 0 ? 1 : 0);
}

int RoundAway(double x)
{
    // Any fractional part rounds away from zero: 2.3 gives 3, −2.3 gives −3, and 2.0 stays 2.
    const double whole = std::trunc(x);
    return ClampToInt(whole + SignOf(x - whole));
}

int TruncTowardZero(double x)
{
    return ClampToInt(std::trunc(x));
}

int GapWidth(int width, int thickness, int count)
{
    // No baffles means no gap; this also avoids dividing by zero.
    if (count == 0) {
        return 0;
    }
    // Computed in double, so thickness·count cannot overflow int. Example: width 600, thickness
    // 100 and 3 baffles give (600 − 300) / 3 = 100.
    const double total = static_cast<double>(width) - static_cast<double>(thickness) * count;
    return RoundHalfEven(total / count);
}

double PointDistance(double x1, double y1, double x2, double y2)
{
    return std::hypot(x2 - x1, y2 - y1);
}

// ---- Text and number conversion ----

NumberConversionError::NumberConversionError(const QString& text)
    : std::runtime_error(QStringLiteral("'%1' is not a valid number").arg(text).toStdString()), text_(text)
{
}

QChar CurrentDecimalSeparator()
{
    // Falls back to '.' when the locale reports an empty decimal point.
    if (decimalSeparatorOverride) {
        return *decimalSeparatorOverride;
    }
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

// The previous override is kept, so nested scopes restore in reverse order.
ScopedDecimalSeparator::ScopedDecimalSeparator(QChar separator) : previous_(decimalSeparatorOverride)
{
    decimalSeparatorOverride = separator;
}

ScopedDecimalSeparator::~ScopedDecimalSeparator()
{
    decimalSeparatorOverride = previous_;
}

double ParseReal(const QString& text)
{
    QString number = text;
    // With '.' as the separator, "2,5" reads as 2.5.
    number.replace(u',', u'.');
    const QChar separator = CurrentDecimalSeparator();
    if (separator != u'.') {
        // A point is not the separator here, so the text is no number.
        if (number.contains(u'.')) {
            throw NumberConversionError(text);
        }
        number.replace(separator, u'.');
    }
    bool ok = false;
    // The C locale does the reading, and a non-finite result is refused like any other non-number.
    const double value = PlainNumberLocale().toDouble(number, &ok);
    if (!ok || !std::isfinite(value)) {
        throw NumberConversionError(text);
    }
    return value;
}

QString FormatReal(double value)
{
    // Whole values (most band levels) take the quick integer path; the text is
    // the same as the general format gives them.
    if (value == std::trunc(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value)))
        return QString::number(static_cast<qint64>(value));
    // Fractions get up to 15 significant digits, and the point is swapped for the current
    // separator afterwards.
    QString text = QString::number(value, 'g', 15);
    const QChar separator = CurrentDecimalSeparator();
    if (separator != u'.') {
        text.replace(u'.', separator);
    }
    return text;
}

int ParseInteger(const QString& text)
{
    bool ok = false;
    // Surrounding blanks are allowed. A value outside int's range fails like any other bad text.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok) {
        throw NumberConversionError(text);
    }
    return value;
}

double ParseNumberOrWarn(const QString& text)
{
    bool ok = false;
    // Commas are not mapped here, and group separators are refused, so "1,500" fails. The failure
    // is reported, and −99999 is returned instead of an exception.
    const double value = PlainNumberLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) {
        ReportMessage(QStringLiteral("String : ") + text +
                      QStringLiteral(" could not be converted into number!"));
        return -99999;
    }
    return value;
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool TextIsTrue(const QString& text)
{
    // The match is exact and case-sensitive, so "true" gives false.
    return text == u"True";
}

bool IsAllDigits(const QString& text)
{
    // An empty text gives true.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return IsAsciiDigit(c); });
}

QString ThreeDigitText(double value)
{
    // Example: 7.5 rounds to 8 and becomes "008". A longer number is not cut, so 1234 stays
    // "1234".
    return QString::number(RoundHalfEven(value)).rightJustified(3, u'0');
}

int ParseThreeDigitText(const QString& text)
{
    // Each step drops one leading zero but never the last character, so "0" stays "0".
    QString number = text;
    // Example: "007" gives "07", then "7"; "000" gives "00", then "0".
    if (number.size() > 1 && number.front() == u'0') {
        number = number.mid(1, 2);
    }
    if (number.size() > 1 && number.front() == u'0') {
        number = number.mid(1, 1);
    }
    if (number.size() > 1 && number.front() == u'0') {
        number = QStringLiteral("0");
    }
    return ParseInteger(number);
}

// ---- Text ----

QString StripBlanks(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        // Tabs are kept; only spaces, carriage returns, line feeds and form feeds are removed.
        if (c != u' ' && c != u'\r' && c != u'\n' && c != u'\f') {
            result.append(c);
        }
    }
    return result;
}

QString ReplaceFirst(const QString& text, const QString& what, const QString& with)
{
    // An empty `what` returns the text unchanged rather than inserting at the front.
    const qsizetype at = what.isEmpty() ? -1 : text.indexOf(what);
    if (at < 0) {
        return text;
    }
    QString result = text;
    return result.replace(at, what.size(), with);
}

QString LeftPart(const QString& text, int n)
{
    return n <= 0 ? QString() : text.left(n);
}

QString RightPart(const QString& text, int n)
{
    return n <= 0 ? QString() : text.right(n);
}

QStringList SplitText(const QString& text, const QString& separator)
{
    if (separator.isEmpty()) {
        // With no separator, the whole text is one part, and an empty text gives no part.
        return text.isEmpty() ? QStringList() : QStringList{text};
    }
    QStringList parts = text.split(separator, Qt::KeepEmptyParts);
    // Only one trailing empty part is dropped: "a;b;" gives a, b, but "a;;" gives a and one empty
    // part.
    if (!parts.isEmpty() && parts.back().isEmpty()) {
        parts.removeLast();
    }
    return parts;
}

void SplitLines(const QString& text, QStringList& lines)
{
    qsizetype start = 0;
    // Only carriage returns split, so line feeds stay in the lines: "a\r\nb" gives "a" and "\nb".
    // The lines are appended to the list, which is not cleared first.
    for (qsizetype cr = text.indexOf(u'\r'); cr >= 0; cr = text.indexOf(u'\r', start)) {
        lines.append(text.mid(start, cr - start));
        start = cr + 1;
    }
    if (start < text.size()) {
        lines.append(text.mid(start));
    }
}

int NaturalCompare(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty()) {
        // An empty text orders before any non-empty one.
        return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
    }
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        // Spaces are skipped on both sides, so "A 1" and "A1" compare equal.
        while (i < a.size() && a[i] == u' ') {
            ++i;
        }
        while (j < b.size() && b[j] == u' ') {
            ++j;
        }
        if (i >= a.size() || j >= b.size()) {
            break;
        }
        // Digit runs that meet in both texts compare as numbers, so "x9" orders before "x10".
        if (IsAsciiDigit(a[i]) && IsAsciiDigit(b[j])) {
            const qsizetype endA = DigitRunEnd(a, i);
            const qsizetype endB = DigitRunEnd(b, j);
            const int result =
                CompareDigitRuns(QStringView(a).sliced(i, endA - i), QStringView(b).sliced(j, endB - j));
            if (result != 0) {
                return result;
            }
            // Equal runs are identical, so the walk may skip them as a whole.
            i = endA;
            j = endB;
            continue;
        }
        const int result = CollateChars(a[i], b[j]);
        if (result != 0) {
            return result < 0 ? -1 : 1;
        }
        ++i;
        ++j;
    }
    const bool endA = i >= a.size();
    const bool endB = j >= b.size();
    // The text that runs out first orders first; trailing spaces are skipped, so they never count.
    return endA == endB ? 0 : (endA ? -1 : 1);
}

int NaturalCompareNoCase(const QString& a, const QString& b)
{
    // Both texts are uppercased first, so letter case no longer decides the order.
    return NaturalCompare(a.toUpper(), b.toUpper());
}

void AddUnique(QStringList& list, const QString& text)
{
    // The contains check is exact and case-sensitive.
    if (!list.contains(text)) {
        list.append(text);
    }
}

QString CsvCell(const QString& text)
{
    // A cell is quoted only when it needs it. For example, a"b becomes "a""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvLine(const QStringList& cells)
{
    QStringList out;
    out.reserve(cells.size());
    for (const QString& cell : cells)
        out << CsvCell(cell);
    // Every line ends in a line feed, the last one too.
    return out.join(QLatin1Char(',')) + QLatin1Char('\n');
}

// ---- Program ----

QString ProgramFolder()
{
    if (programFolderOverride) {
        return *programFolderOverride;
    }
    // Without a QCoreApplication, the folder is empty. Paths built on it, such as ImagesDir or the
    // language file, then become relative.
    if (!QCoreApplication::instance()) {
        return {};
    }
    const QString folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty()) {
        return {};
    }
    // The folder always ends in '/', so callers can append a name directly.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString ImagesDir()
{
    return ProgramFolder() + QStringLiteral("Images");
}

void SetProgramFolder(const QString& folder)
{
    if (folder.isEmpty()) {
        programFolderOverride.reset();
        return;
    }
    // Native separators become '/', matching the form ProgramFolder returns.
    QString normalized = QDir::fromNativeSeparators(folder);
    if (!normalized.endsWith(u'/')) {
        normalized += u'/';
    }
    programFolderOverride = normalized;
}

// Stringifying in two steps makes the macro's value, not its name, become the text.
#define ZS_TEXT_OF(x) #x
#define ZS_VERSION_TEXT(x) ZS_TEXT_OF(x)

namespace {
// A version part CMake left empty reads as 0.
QString VersionPart(const char* text)
{
    const QString part = QString::fromLatin1(text);
    return part.isEmpty() ? QStringLiteral("0") : part;
}
} // namespace

QString FileVersionText()
{
    // The text is the major part, a point, then the minor part; each empty part reads as 0.
    return VersionPart(ZS_VERSION_TEXT(ZS_VERSION_MAJOR)) + u'.' +
           VersionPart(ZS_VERSION_TEXT(ZS_VERSION_MINOR));
}

QString FileReleaseText()
{
    return VersionPart(ZS_VERSION_TEXT(ZS_VERSION_PATCH));
}

QString FileBuildText()
{
    return VersionPart(ZS_VERSION_TEXT(ZS_VERSION_TWEAK));
}

} // namespace zs
