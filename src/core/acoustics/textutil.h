#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>

namespace zs {

// ---- Numbers ----

// -1, 0 or 1.
int SignOf(double x);
// Whole numbers stay; anything else moves to the next whole number away from zero
// (2.1 -> 3, -2.1 -> -3).
int RoundAway(double x);
// Integer part of x.
int TruncTowardZero(double x);
// Gap between n parts of thickness t across a width w: (w - t*n)/n, rounded halves to even.
// 0 when n is 0.
int GapWidth(int width, int thickness, int count);
// Euclidean distance of (x1, y1) and (x2, y2).
double PointDistance(double x1, double y1, double x2, double y2);

// Sorts points in place by increasing distance from (x, y): full passes swapping neighbours
// until a pass swaps nothing, so points at equal distance keep their order. xOf and yOf
// read a point's coordinates.
template <typename Points, typename XOf, typename YOf>
void SortByDistance(Points& points, double x, double y, XOf xOf, YOf yOf)
{
    auto distance = [&](const auto& point) { return PointDistance(xOf(point), yOf(point), x, y); };
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < std::size(points); ++i) {
            if (distance(points[i]) > distance(points[i + 1])) {
                using std::swap;
                swap(points[i], points[i + 1]);
                swapped = true;
            }
        }
    }
}

// ---- Text and number conversion ----

// A text that is not a number. Callers that read files catch it and report the file as bad.
class NumberConversionError : public std::runtime_error
{
public:
    explicit NumberConversionError(const QString& text);
    // The text that could not be converted.
    const QString& text() const { return text_; }

private:
    QString text_;
};

// The decimal separator real numbers are written and read with: the one set by
// ScopedDecimalSeparator, otherwise the user's locale (QLocale()).
QChar CurrentDecimalSeparator();

// Sets the process-wide decimal separator while it lives and restores the previous setting
// afterwards (also when the work in between throws). The project reader uses ".".
class ScopedDecimalSeparator
{
public:
    explicit ScopedDecimalSeparator(QChar separator);
    ~ScopedDecimalSeparator();
    ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
    ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;

private:
    std::optional<QChar> previous_;
};

// Reads a real number: every "," becomes "." first, then the text is converted with the
// current decimal separator. With "." as separator both "1,5" and "1.5" read as 1.5; with
// "," as separator neither does (the comma has already become a point, which is then not the
// separator), so any number with a fraction fails. That is why readers of files switch to "."
// for the duration. Throws NumberConversionError for a text that is not a finite number.
double ParseReal(const QString& text);
// Shortest general form with up to 15 significant digits and the current decimal separator.
QString FormatReal(double value);

// Decimal integer (optional sign, surrounding blanks allowed). Throws NumberConversionError.
int ParseInteger(const QString& text);

// Converts with a decimal point whatever the locale. A bad text is reported to the user
// ("String : <text> could not be converted into number!") and gives -99999.
double ParseNumberOrWarn(const QString& text);

// "True" / "False".
QString BoolText(bool value);
// True exactly for "True" (case matters).
bool TextIsTrue(const QString& text);
// True when every character is 0..9; an empty text counts as all digits.
bool IsAllDigits(const QString& text);
// Value rounded to a whole number (halves to even), padded on the left with "0" to at least
// three characters: 7 -> "007", 120 -> "120", -5 -> "0-5". Longer numbers are not cut.
QString ThreeDigitText(double value);
// Inverse of ThreeDigitText: drops up to two leading zeros ("005" -> 5, "000" -> 0,
// "0-5" -> -5). Throws NumberConversionError when the rest is not an integer.
int ParseThreeDigitText(const QString& text);

// ---- Text ----

// Removes every space, CR, LF and form feed (tabs stay).
QString StripBlanks(const QString& text);
// Replaces the first occurrence of `what` by `with`; unchanged without one.
QString ReplaceFirst(const QString& text, const QString& what, const QString& with);
// First or last n characters (all of them when n is larger, none when n <= 0).
QString LeftPart(const QString& text, int n);
QString RightPart(const QString& text, int n);
// Splits at every occurrence of the separator; a trailing empty part is not added
// ("a<b<" -> "a", "b"; "" -> nothing). An empty separator gives the whole text as one part.
QStringList SplitText(const QString& text, const QString& separator);
// Appends every CR-terminated line of the text to `lines`, then the rest after the last CR
// when it is not empty. A LF after a CR stays at the start of the next line.
void SplitLines(const QString& text, QStringList& lines);
// Order of user-visible sizes and names: digit runs compare as numbers ("2" < "10",
// "DN 100" < "DN 1000"), runs starting with "0" as text ("L 09" < "L 10"), spaces are skipped,
// other characters compare by the user's locale collation, case-sensitive.
// Negative, 0 or positive.
int NaturalCompare(const QString& a, const QString& b);
// NaturalCompare of the upper-case forms.
int NaturalCompareNoCase(const QString& a, const QString& b);
// Appends the text unless the list already holds it (exact match).
void AddUnique(QStringList& list, const QString& text);
// One CSV cell as RFC 4180 quotes it: a cell holding a comma, a quote or a
// line break is quoted, its quotes doubled; any other cell stays as it is.
QString CsvCell(const QString& text);
// The cells as one CSV line, ending in a line feed.
QString CsvLine(const QStringList& cells);

// ---- Program ----

// Folder of the running program with a trailing "/"; empty when it cannot be found.
QString ProgramFolder();
// Makes ProgramFolder return `folder` (a trailing "/" is added); an empty text restores the
// program's own folder. For tests and tools that run outside the program folder.
void SetProgramFolder(const QString& folder);
// Program version "major.minor"; release and build numbers as texts.
// The picture folder: ProgramFolder + "Images" (no trailing separator).
QString ImagesDir();
QString FileVersionText();
QString FileReleaseText();
QString FileBuildText();

} // namespace zs
