/*
 * Turns a Markdown source into an A4 PDF manual with a title page, contents pages and numbered
 * body pages. MakeManual first expands {{name}} placeholders from given values, generated band
 * tables and a command's help text. It then hides image references as tokens, lets QTextDocument
 * read the Markdown, inserts the images, and styles headings, tables and code blocks. KeepTogether
 * then moves headings and short tables to avoid bad page breaks. The contents are laid out twice
 * to learn their page count before the page numbers are known. Last, one QPainter on a QPdfWriter
 * paints every page with a running header and footer.
 */
#include "manual.h"

#include "render.h"

#include "acoustics/levels.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace zs::assetgen {

namespace {

// There is one label per octave band. Chart and BandHeader index this list by band, so it needs
// BandCount entries.
const QStringList BandNames{QStringLiteral("63"),  QStringLiteral("125"), QStringLiteral("250"),
                            QStringLiteral("500"), QStringLiteral("1k"),  QStringLiteral("2k"),
                            QStringLiteral("4k"),  QStringLiteral("8k")};

const QColor Ink(0x22, 0x2a, 0x33);
const QColor Muted(0x6b, 0x76, 0x82);
const QColor Rule(0xc4, 0xcc, 0xd4);
const QColor Accent(0x1f, 0x5f, 0x9e);
const QColor Shade(0xe9, 0xef, 0xf5);

// A file that cannot be opened throws AssetError with its name and the reason; the content is
// decoded as UTF-8.
QString ReadText(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AssetError(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

// --- Tables and charts from the program's own rating and weighting values ---

QString Number(double value)
{
    return QString::number(RoundHalfEven(value));
}

QString TableRow(const QStringList& cells)
{
    // {"a", "b"} becomes "| a | b |\n".
    return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
}

// The header plus the Markdown alignment row: the first column is left-aligned (":---") and every
// band column is right-aligned ("---:").
QString BandHeader(const QString& first)
{
    QStringList header{first};
    header += BandNames;
    QStringList rule(header.size(), QStringLiteral("---:"));
    rule.first() = QStringLiteral(":---");
    return TableRow(header) + TableRow(rule);
}

QString WeightingTable()
{
    QString table = BandHeader(QStringLiteral("Octave band (Hz)"));
    // One row each for A and C weighting, each band value printed with one decimal.
    for (const auto& [name, weights] : {std::pair{QStringLiteral("A weighting (dB)"), AWeighting},
                                        std::pair{QStringLiteral("C weighting (dB)"), CWeighting}}) {
        QStringList row{name};
        for (const double w : weights)
            row << QString::number(w, 'f', 1);
        table += TableRow(row);
    }
    return table;
}

// One row per rating from first to last inclusive. For example, 20, 70, 5 gives the 11 rows 20,
// 25, ... 70, each labelled with the unit text and the rating.
QString RatingTable(LevelUnit unit, int first, int last, int step)
{
    const QString name = LevelUnitText(unit);
    QString table = BandHeader(name);
    for (int rating = first; rating <= last; rating += step) {
        QStringList row{QStringLiteral("%1 %2").arg(name).arg(rating)};
        for (int band = 0; band < BandCount; ++band)
            row << Number(CurveLevel(band, rating, unit));
        table += TableRow(row);
    }
    return table;
}

struct Series
{
    QString label;
    RealSpectrum values;
    QColor colour;
};

// A line chart over the eight octave bands, drawn at three times its size.
QImage Chart(const std::vector<Series>& series, double low, double high, double step, const QString& axis)
{
    // The chart is drawn in 440 by 240 logical units scaled by 3 into a 1320 by 720 image, so it
    // stays sharp at the 440-unit width it gets on the page.
    constexpr double scale = 3;
    const QSizeF size(440, 240);
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    p.setFont(font);

    // The plot area leaves 48 units on the left for level labels, 56 on the right for series
    // labels, 12 at the top and 40 below for band labels and the axis title, giving 336 by 188.
    const QRectF plot(48, 12, size.width() - 48 - 56, size.height() - 12 - 40);
    // x centres each band in its own slot: 336 / 8 = 42, so band 0 sits at 48 + 21 = 69. y maps
    // low to the bottom and high to the top, linearly.
    const auto x = [&](int band) { return plot.left() + (band + 0.5) * plot.width() / BandCount; };
    const auto y = [&](double level) { return plot.bottom() - (level - low) / (high - low) * plot.height(); };

    p.setPen(QPen(Shade.darker(108), 0.8));
    // The 1e-9 slack keeps the top grid line at high even when summed steps fall just past it.
    for (double level = low; level <= high + 1e-9; level += step)
        p.drawLine(QPointF(plot.left(), y(level)), QPointF(plot.right(), y(level)));
    p.setPen(QPen(Muted, 1));
    p.drawRect(plot);
    for (double level = low; level <= high + 1e-9; level += step)
        p.drawText(QRectF(0, y(level) - 7, plot.left() - 6, 14), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(level));
    for (int band = 0; band < BandCount; ++band)
        p.drawText(QRectF(x(band) - 20, plot.bottom() + 4, 40, 14), Qt::AlignCenter, BandNames[band]);
    p.drawText(QRectF(plot.left(), plot.bottom() + 22, plot.width(), 14), Qt::AlignCenter,
               QStringLiteral("Octave band centre frequency (Hz)"));
    // The rotation is saved and restored, so only the vertical axis title is drawn turned.
    p.save();
    p.translate(12, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, -7, plot.height(), 14), Qt::AlignCenter, axis);
    p.restore();

    for (const Series& s : series) {
        QPainterPath path;
        for (int band = 0; band < BandCount; ++band) {
            const QPointF point(x(band), y(s.values[band]));
            // The first band starts the path and each later band joins it.
            band == 0 ? path.moveTo(point) : path.lineTo(point);
        }
        p.setPen(QPen(s.colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setBrush(s.colour);
        for (int band = 0; band < BandCount; ++band)
            p.drawEllipse(QPointF(x(band), y(s.values[band])), 1.8, 1.8);
        p.setPen(s.colour.darker(115));
        // Each series is labelled to the right of the plot, level with its last band's value.
        p.drawText(QRectF(plot.right() + 6, y(s.values[BandCount - 1]) - 7, 60, 14),
                   Qt::AlignLeft | Qt::AlignVCenter, s.label);
    }
    return image;
}

QImage RatingChart(LevelUnit unit, int first, int last, int step)
{
    std::vector<Series> series;
    for (int rating = first; rating <= last; rating += step) {
        RealSpectrum values{};
        for (int band = 0; band < BandCount; ++band)
            values[band] = CurveLevel(band, rating, unit);
        // share runs from 0 for the first rating to 1 for the last and shifts the colour between
        // them. max(1, ...) avoids a division by zero when first equals last. For 10 to 80, rating
        // 40 gives 30 / 70 ≈ 0.43.
        const double share = double(rating - first) / std::max(1, last - first);
        series.push_back({QStringLiteral("%1 %2").arg(LevelUnitText(unit)).arg(rating), values,
                          QColor::fromRgbF(0.12 + 0.25 * share, 0.37 - 0.1 * share, 0.62 - 0.25 * share)});
    }
    // The scale is fixed at 0 to 110 dB in steps of 10.
    return Chart(series, 0, 110, 10, QStringLiteral("Sound pressure level (dB)"));
}

QImage WeightingChart()
{
    return Chart({{QStringLiteral("A"), AWeighting, Accent},
                  {QStringLiteral("C"), CWeighting, QColor(0xd0, 0x6d, 0x1f)}},
                 -30, 5, 5, QStringLiteral("Weighting (dB)"));
}

// --- The source: values and generated blocks ---

QString CommandHelp(const QString& program)
{
    // The program is run with --help and given 20 s. A timeout or a nonzero exit throws; otherwise
    // the output is wrapped in a code fence.
    QProcess process;
    process.start(program, {QStringLiteral("--help")});
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        throw AssetError(QStringLiteral("%1 --help did not answer").arg(program));
    return QStringLiteral("```\n") + QString::fromUtf8(process.readAllStandardOutput()) +
           QStringLiteral("```\n");
}

QString Expand(QString text, const QHash<QString, QString>& values)
{
    // Names are lowercase letters, colons and hyphens between double braces, such as {{table:nr}}
    // or {{version}}.
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{([a-z:-]+)\\}\\}"));
    QString result;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        const QString name = match.captured(1);
        QString replacement;
        // The generated names are checked first, so a given value with the same name is never used
        // for them. An unknown name throws rather than leaving the braces in the text.
        if (name == QLatin1String("table:weighting"))
            replacement = WeightingTable();
        else if (name == QLatin1String("table:nr"))
            replacement = RatingTable(LevelUnit::NR, 20, 70, 5);
        else if (name == QLatin1String("table:nc"))
            replacement = RatingTable(LevelUnit::NC, 15, 65, 5);
        else if (name == QLatin1String("cli-help"))
            replacement = CommandHelp(values.value(QStringLiteral("cli")));
        else if (values.contains(name))
            replacement = values.value(name);
        else
            throw AssetError(QStringLiteral("the manual refers to an unknown value {{%1}}").arg(name));
        // The result is rebuilt by copying the text between matches; the tail after the last match
        // is added on return.
        result += text.mid(last, match.capturedStart() - last) + replacement;
        last = match.capturedEnd();
    }
    return result + text.mid(last);
}

// Images are written "![](kind:name)"; the Markdown reader drops images in
// table cells, so they travel as tokens and are put in after reading.
const QRegularExpression ImageReference(QStringLiteral("!\\[[^\\]]*\\]\\(([a-z]+:[^)]+)\\)"));
// InsertImages looks for this form of token after the Markdown has been read.
const QRegularExpression ImageToken(QStringLiteral("@@image\\[([^\\]]+)\\]@@"));

QString ImagesAsTokens(QString markdown)
{
    // "![alt](chart:nr)" becomes "@@image[chart:nr]@@"; the alt text is dropped.
    return markdown.replace(ImageReference, QStringLiteral("@@image[\\1]@@"));
}

// The image a reference such as "chart:nr", "icon:ActFileOpen" or
// "drawing:circ-straight-sketch" stands for, and its width on the page (in
// 1/96 inch).
std::pair<QImage, double> Resource(const QString& name, const QHash<QString, QString>& values)
{
    // The name is split at its first colon: "drawing:circ-straight-sketch" gives the kind
    // "drawing" and "circ-straight-sketch"; any later colons stay in the second part.
    const QString kind = name.section(QLatin1Char(':'), 0, 0);
    const QString what = name.section(QLatin1Char(':'), 1);
    if (kind == QLatin1String("chart")) {
        if (what == QLatin1String("weighting"))
            return {WeightingChart(), 440};
        if (what == QLatin1String("nr"))
            return {RatingChart(LevelUnit::NR, 10, 80, 10), 440};
        if (what == QLatin1String("nc"))
            return {RatingChart(LevelUnit::NC, 15, 65, 10), 440};
    } else if (kind == QLatin1String("icon")) {
        const QString file =
            QDir(values.value(QStringLiteral("icons"))).filePath(what + QStringLiteral(".svg"));
        return {RenderSvg(file, {96, 96}, Qt::transparent), 18};
    } else if (kind == QLatin1String("drawing")) {
        const QString file =
            QDir(values.value(QStringLiteral("drawings"))).filePath(what + QStringLiteral(".svg"));
        return {RenderSvg(file, {900, 600}), 270};
    }
    // Unknown chart names also fall through to this throw.
    throw AssetError(QStringLiteral("the manual shows an unknown image \"%1\"").arg(name));
}

// --- Look of the laid-out text ---

// Sets the format of every fragment of the block; the importer's size
// adjustment would win over a point size, so it goes.
void SetBlockText(const QTextBlock& block, const std::function<void(QTextCharFormat&)>& change)
{
    // The fragments are gathered before any format changes, so the walk does not run over
    // fragments that the changes alter.
    std::vector<QTextFragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        fragments.push_back(it.fragment());
    QTextCursor cursor(block);
    for (const QTextFragment& fragment : fragments) {
        // The selection covers exactly this fragment, so each one keeps its own format apart from
        // the change.
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        QTextCharFormat format = fragment.charFormat();
        format.clearProperty(QTextFormat::FontSizeAdjustment);
        change(format);
        cursor.setCharFormat(format);
    }
}

void StyleHeadings(QTextDocument& doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 0)
            continue;
        QTextBlockFormat format = block.blockFormat();
        // Level 1 gets margins of 16 above and 8 below, level 2 gets 12 and 4, and deeper levels
        // get 8 and 4. Text sizes below follow the same order: 17, 12.5 and 10.5 pt.
        format.setTopMargin(level == 1 ? 16 : level == 2 ? 12 : 8);
        format.setBottomMargin(level == 1 ? 8 : 4);
        QTextCursor(block).setBlockFormat(format);
        SetBlockText(block, [level](QTextCharFormat& text) {
            text.setForeground(level == 1 ? Accent : Ink);
            text.setFontWeight(QFont::Bold);
            text.setFontPointSize(level == 1 ? 17 : level == 2 ? 12.5 : 10.5);
        });
    }
}

// A heading never ends a page: when the text after it starts on the next
// page, the heading moves there too. A table shorter than most of a page is
// never split either.
void KeepTogether(QTextDocument& doc, double pageHeight)
{
    QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    // Maps a layout y to a 0-based page; with a page height of 1000, y 2500 is page 2.
    const auto pageOf = [&](double y) { return int(y / pageHeight); };
    const auto splitTable = [&]() -> QTextTable* {
        for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
            auto* table = qobject_cast<QTextTable*>(frame);
            const QRectF rect = layout.frameBoundingRect(frame);
            // Picks a direct child table of the root frame that is under 70% of a page, runs
            // across a page boundary and is not already forced to a new page. The 0.01 keeps a
            // table that ends exactly on a boundary from counting.
            if (table && rect.height() < pageHeight * 0.7 &&
                pageOf(rect.top()) != pageOf(rect.bottom() - 0.01) &&
                table->format().pageBreakPolicy() != QTextFormat::PageBreak_AlwaysBefore)
                return table;
        }
        return nullptr;
    };
    const auto lonelyHeading = [&]() -> std::optional<QTextBlock> {
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            const QTextBlock next = block.next();
            if (block.blockFormat().headingLevel() == 0 || !next.isValid() ||
                block.blockFormat().pageBreakPolicy() == QTextFormat::PageBreak_AlwaysBefore)
                continue;
            // A heading is lonely when the first line of the next block ends on a later page than
            // the one where the heading starts. A heading already forced to a new page is skipped.
            const double firstLine = next.layout()->lineCount() > 0 ? next.layout()->lineAt(0).height() : 0;
            if (pageOf(layout.blockBoundingRect(block).top()) !=
                pageOf(layout.blockBoundingRect(next).top() + firstLine - 0.01))
                return block;
        }
        return std::nullopt;
    };
    // Each pass fixes at most one table or one heading and then lays everything out again; the
    // loop returns once neither search finds anything.
    for (;;) {
        // A changed format leaves the tables where they were: lay out
        // everything again.
        doc.markContentsDirty(0, doc.characterCount());
        // Asking for the page count forces a full layout, so the bounding rectangles read next are
        // current.
        doc.pageCount();
        if (QTextTable* table = splitTable()) {
            QTextTableFormat format = table->format();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            table->setFormat(format);
        } else if (const std::optional<QTextBlock> heading = lonelyHeading()) {
            QTextBlockFormat format = heading->blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(*heading).setBlockFormat(format);
            // A table moved to the next page now follows its heading there.
            if (QTextTable* table = QTextCursor(heading->next()).currentTable()) {
                QTextTableFormat tableFormat = table->format();
                tableFormat.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
                table->setFormat(tableFormat);
            }
        } else {
            return;
        }
    }
}

void StyleTable(QTextTable& table)
{
    QTextTableFormat format = table.format();
    format.setBorder(0.6);
    format.setBorderBrush(Rule);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(3.5);
    format.setCellSpacing(0);
    format.setTopMargin(4);
    format.setBottomMargin(8);
    // One header row, which Qt repeats at the top of each page the table spans.
    format.setHeaderRowCount(1);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    table.setFormat(format);
    for (int column = 0; column < table.columns(); ++column) {
        QTextTableCell cell = table.cellAt(0, column);
        // The header follows its column's alignment.
        if (table.rows() > 1) {
            QTextBlockFormat align = cell.firstCursorPosition().blockFormat();
            align.setAlignment(table.cellAt(1, column).firstCursorPosition().blockFormat().alignment());
            cell.firstCursorPosition().setBlockFormat(align);
        }
        // The header is shaded, and then all of its text is made bold by merging the format over
        // the whole cell.
        QTextCharFormat header = cell.format();
        header.setBackground(Shade);
        cell.setFormat(header);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(bold);
    }
}

void StyleFrames(QTextFrame& frame)
{
    // The recursion reaches tables nested inside other frames, including tables inside tables.
    for (QTextFrame* child : frame.childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            StyleTable(*table);
        StyleFrames(*child);
    }
}

void InsertImages(QTextDocument& doc, const QHash<QString, QString>& values)
{
    // Each search starts from the previous match. After the token is replaced by the image, the
    // cursor sits past it, so the next token is found.
    for (QTextCursor found = doc.find(ImageToken); !found.isNull(); found = doc.find(ImageToken, found)) {
        const QString name = ImageToken.match(found.selectedText()).captured(1);
        const auto [picture, width] = Resource(name, values);
        // The picture is registered under the reference name as a URL, and the image format's name
        // refers to that resource.
        doc.addResource(QTextDocument::ImageResource, QUrl(name), picture);
        QTextImageFormat image;
        image.setName(name);
        image.setWidth(width);
        // The height keeps the aspect ratio; a 900 by 600 drawing shown 270 wide is 180 high.
        image.setHeight(width * picture.height() / picture.width());
        image.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        found.removeSelectedText();
        found.insertImage(image);
    }
}

void StyleBlocks(QTextDocument& doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        // Code blocks are recognised by the fence property or by non-breakable lines; they get a
        // shaded background and a small monospace font, with no vertical margins.
        if (format.hasProperty(QTextFormat::BlockCodeFence) || format.nonBreakableLines()) {
            format.setBackground(QColor(0xf3, 0xf5, 0xf7));
            format.setLeftMargin(6);
            format.setTopMargin(0);
            format.setBottomMargin(0);
            QTextCursor(block).setBlockFormat(format);
            SetBlockText(block, [](QTextCharFormat& code) {
                code.setFontFamilies({QStringLiteral("DejaVu Sans Mono")});
                code.setFontPointSize(7.6);
            });
            continue;
        }
        // A paragraph holding nothing but images is centred.
        const QString text = block.text().remove(QChar::ObjectReplacementCharacter).trimmed();
        if (text.isEmpty() && block.text().contains(QChar::ObjectReplacementCharacter) && !block.textList() &&
            !QTextCursor(block).currentTable()) {
            format.setAlignment(Qt::AlignHCenter);
            QTextCursor(block).setBlockFormat(format);
        }
    }
}

// --- Pages ---

struct Heading
{
    int level;
    QString text;
    int page; // 0-based page of the body
};

void DrawFooter(QPainter& p, const QRectF& page, double mm, const QString& left, const QString& right)
{
    p.save();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(7.5);
    p.setFont(font);
    p.setPen(QPen(Rule, 0.3 * mm));
    const double y = page.bottom() + 6 * mm;
    p.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
    p.setPen(Muted);
    const QRectF line(page.left(), y + 1.5 * mm, page.width(), 5 * mm);
    p.drawText(line, Qt::AlignLeft | Qt::AlignTop, left);
    p.drawText(line, Qt::AlignRight | Qt::AlignTop, right);
    p.restore();
}

void DrawHeader(QPainter& p, const QRectF& page, double mm, const QString& text)
{
    if (text.isEmpty())
        return;
    p.save();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(7.5);
    p.setFont(font);
    p.setPen(Muted);
    // The header text fills a 5 mm band that ends 4 mm above the body; an empty chapter name draws
    // nothing.
    p.drawText(QRectF(page.left(), page.top() - 9 * mm, page.width(), 5 * mm),
               Qt::AlignRight | Qt::AlignBottom, text);
    p.restore();
}

void DrawTitlePage(QPainter& p, const QRectF& page, double mm, const QHash<QString, QString>& values)
{
    p.save();
    const auto text = [&](double size, bool bold, const QColor& colour, const QRectF& where,
                          const QString& what) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(size);
        font.setBold(bold);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(where, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, what);
    };
    // A band across the top with the program's icon and name.
    p.fillRect(QRectF(0, 0, p.device()->width(), 105 * mm), Accent);
    const QImage logo =
        RenderSvg(QDir(values.value(QStringLiteral("icons"))).filePath(QStringLiteral("zentrasound.svg")),
                  {600, 600}, Qt::transparent);
    p.drawImage(QRectF(page.left(), 45 * mm, 40 * mm, 40 * mm), logo);
    const double x = page.left() + 48 * mm;
    text(34, true, Qt::white, QRectF(x, 48 * mm, page.right() - x, 18 * mm), QStringLiteral("Zentrasound"));
    text(16, false, QColor(0xcf, 0xe0, 0xf2), QRectF(x, 66 * mm, page.right() - x, 12 * mm),
         QStringLiteral("User manual"));

    text(11, false, Ink, QRectF(page.left(), 120 * mm, page.width(), 8 * mm),
         QStringLiteral("Duct silencer selection and room sound levels for HVAC design engineers"));
    text(11, false, Muted, QRectF(page.left(), 129 * mm, page.width(), 8 * mm),
         QStringLiteral("Version %1").arg(values.value(QStringLiteral("version"))));

    p.setPen(QPen(Rule, 0.4 * mm));
    p.drawLine(QPointF(page.left(), page.bottom() - 8 * mm), QPointF(page.right(), page.bottom() - 8 * mm));
    text(8.5, false, Muted, QRectF(page.left(), page.bottom() - 6 * mm, page.width(), 6 * mm),
         QStringLiteral("Vornal"));
    p.restore();
}

// Page numbers are each heading's 0-based body page plus firstBodyPage. Level 1 rows are bold and
// spaced apart; other rows are indented.
QString ContentsHtml(const std::vector<Heading>& headings, int firstBodyPage)
{
    QString html =
        QStringLiteral("<h1 style=\"color:%1\">Contents</h1><table width=\"100%\" cellspacing=\"0\" "
                       "cellpadding=\"2\">")
            .arg(Accent.name());
    for (const Heading& h : headings) {
        const QString style = h.level == 1 ? QStringLiteral("font-weight:bold; padding-top:6px")
                                           : QStringLiteral("padding-left:18px");
        html += QStringLiteral("<tr><td style=\"%1\">%2</td><td align=\"right\" style=\"%1\">%3</td></tr>")
                    .arg(style, h.text.toHtmlEscaped())
                    .arg(h.page + firstBodyPage);
    }
    return html + QStringLiteral("</table>");
}

} // namespace

int MakeManual(const ManualJob& job)
{
    // The placeholders are expanded before the writer is made, so an unknown name or a failed help
    // call throws first.
    const QString markdown = Expand(ReadText(job.source), job.values);

    QPdfWriter writer(job.output);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QStringLiteral("Zentrasound – User manual"));
    writer.setCreator(QStringLiteral("Zentrasound"));
    // mm is one millimetre in device pixels: 300 / 25.4 ≈ 11.8.
    const double mm = writer.resolution() / 25.4;
    // 22 mm margins on every side leave a body of 166 by 253 mm on A4.
    const QRectF body(22 * mm, 22 * mm, writer.width() - 44 * mm, writer.height() - 44 * mm);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9.5);

    QTextDocument doc;
    // Laying out against the PDF writer makes text widths match the printed page.
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setDefaultFont(font);
    doc.setMarkdown(ImagesAsTokens(markdown), QTextDocument::MarkdownDialectGitHub);
    doc.setDocumentMargin(0);
    StyleHeadings(doc);
    StyleFrames(*doc.rootFrame());
    InsertImages(doc, job.values);
    StyleBlocks(doc);
    // The page size is set only after all styling and images, so KeepTogether measures the final
    // layout.
    doc.setPageSize(body.size());
    KeepTogether(doc, body.height());

    const int bodyPages = doc.pageCount();
    std::vector<Heading> headings;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        // Only levels 1 and 2 go into the contents and the chapter list.
        if (level == 0 || level > 2)
            continue;
        const QRectF rect = doc.documentLayout()->blockBoundingRect(block);
        // A heading's page is its top divided by the body height, clamped to 0 to bodyPages - 1.
        headings.push_back(
            {level, block.text(), std::clamp(int(rect.top() / body.height()), 0, bodyPages - 1)});
    }
    // The running header names the first chapter that starts on the page, or
    // the one still running.
    std::vector<QString> chapterOfPage(bodyPages);
    // Chapters are walked from last to first. Each claims its own start page and the following
    // pages not yet claimed, so the earliest chapter starting on a page names it. With chapters at
    // pages 0, 3 and 3 of six, the pages read A A A B C C.
    for (auto h = headings.rbegin(); h != headings.rend(); ++h)
        if (h->level == 1)
            for (int page = h->page; page < bodyPages && (page == h->page || chapterOfPage[page].isEmpty());
                 ++page)
                chapterOfPage[page] = h->text;

    QTextDocument contents;
    contents.documentLayout()->setPaintDevice(&writer);
    contents.setDefaultFont(font);
    contents.setDocumentMargin(0);
    // The first layout, with offset 0, only counts the contents pages. That count fixes the first
    // body page, and the HTML is then rebuilt with the real numbers.
    contents.setHtml(ContentsHtml(headings, 0));
    contents.setPageSize(body.size());
    const int contentsPages = contents.pageCount();
    // One contents page makes the body start at page 3.
    const int firstBodyPage = 2 + contentsPages; // after the title page, 1-based
    contents.setHtml(ContentsHtml(headings, firstBodyPage));
    contents.setPageSize(body.size());
    const int pageCount = 1 + contentsPages + bodyPages;

    const QString footer =
        QStringLiteral("Zentrasound %1 – User manual").arg(job.values.value(QStringLiteral("version")));
    const auto pageText = [&](int number) {
        return QStringLiteral("Page %1 of %2").arg(number).arg(pageCount);
    };
    const auto drawPages = [&](QPainter& p, QTextDocument& document, int pages, int firstNumber,
                               const std::vector<QString>* chapters) {
        for (int i = 0; i < pages; ++i) {
            // Each page begins with newPage, so the title page keeps the writer's first page.
            writer.newPage();
            p.save();
            // Page i shows one body-high slice of the document: shifting up by i body heights and
            // clipping to y from i·h to (i + 1)·h leaves just that slice in the body rectangle.
            p.translate(body.left(), body.top() - i * body.height());
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, i * body.height(), body.width(), body.height());
            // Text without its own colour is drawn in Ink.
            context.palette.setColor(QPalette::Text, Ink);
            p.setClipRect(context.clip);
            document.documentLayout()->draw(&p, context);
            p.restore();
            DrawHeader(p, body, mm, chapters ? (*chapters)[i] : QString());
            DrawFooter(p, body, mm, footer, pageText(firstNumber + i));
        }
    };

    QPainter painter(&writer);
    // A painter that could not start throws before anything is drawn.
    if (!painter.isActive())
        throw AssetError(QStringLiteral("%1: cannot write the PDF").arg(job.output));
    DrawTitlePage(painter, body, mm, job.values);
    drawPages(painter, contents, contentsPages, 2, nullptr);
    drawPages(painter, doc, bodyPages, firstBodyPage, &chapterOfPage);
    painter.end();
    // The total counts the title page, the contents pages and the body pages.
    return pageCount;
}

} // namespace zs::assetgen
