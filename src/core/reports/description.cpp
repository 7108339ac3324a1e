#include "reports/description.h"

#include "acoustics/languagetext.h"
#include "acoustics/textutil.h"
#include "components/basecomponent.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <vector>

namespace zs {

namespace {

const QString CatalogueReference = QStringLiteral("se Vizovadadiv 2004-2005.");

// Both forms point "see page ..." references at the printed catalogue.
QString WithCatalogueReference(const QString& text)
{
    return ReplaceFirst(ReplaceFirst(text, QStringLiteral("se sidan *."), CatalogueReference),
                        QStringLiteral("se sidan ."), CatalogueReference);
}

// ---- Escaping ----

void AppendEscaped(QString& out, char32_t c)
{
    switch (c) {
    case U'<':
        out += u"&lt;";
        break;
    case U'>':
        out += u"&gt;";
        break;
    case U'&':
        out += u"&amp;";
        break;
    case U'"':
        out += u"&quot;";
        break;
    case U'\'':
        out += u"&#39;";
        break;
    default:
        if (c > 0xFFFF) {
            const char32_t unit = c;
            out += QString::fromUcs4(&unit, 1);
        } else {
            out += QChar(static_cast<char16_t>(c));
        }
    }
}

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A character reference at the start of `text` ("&gt;", "&#62;", "&#x3E;"): its length and
// character, or 0 when `text` does not start with one this page understands.
qsizetype ReadReference(QStringView text, char32_t& character)
{
    struct Named
    {
        QStringView name;
        char32_t character;
    };
    static constexpr std::array<Named, 6> names{{{u"&amp;", U'&'},
                                                 {u"&lt;", U'<'},
                                                 {u"&gt;", U'>'},
                                                 {u"&quot;", U'"'},
                                                 {u"&apos;", U'\''},
                                                 {u"&nbsp;", U'\u00A0'}}};
    for (const Named& named : names) {
        if (text.startsWith(named.name, Qt::CaseInsensitive)) {
            character = named.character;
            return named.name.size();
        }
    }
    if (!text.startsWith(u"&#"))
        return 0;
    qsizetype at = 2;
    const bool hex = at < text.size() && (text[at] == u'x' || text[at] == u'X');
    if (hex)
        ++at;
    const qsizetype digitsFrom = at;
    const qsizetype maxDigits = hex ? 6 : 7;
    char32_t value = 0;
    while (at < text.size() && at - digitsFrom < maxDigits &&
           (hex ? IsHexDigit(text[at]) : text[at].isDigit() && text[at].unicode() < 0x80)) {
        const char16_t d = text[at].unicode();
        const char32_t digit = d <= u'9' ? d - u'0' : (d | 0x20) - u'a' + 10;
        value = value * (hex ? 16 : 10) + digit;
        ++at;
    }
    if (at == digitsFrom || at >= text.size() || text[at] != u';')
        return 0;
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    character = value;
    return at + 1;
}

// Appends text as page text: character references become their character, then every
// character that could start or end markup is escaped.
void AppendText(QString& out, QStringView text)
{
    for (qsizetype at = 0; at < text.size();) {
        if (text[at] == u'&') {
            char32_t character = 0;
            if (const qsizetype length = ReadReference(text.mid(at), character)) {
                AppendEscaped(out, character);
                at += length;
                continue;
            }
        }
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            out += text.mid(at, 2);
            at += 2;
            continue;
        }
        AppendEscaped(out, text[at].unicode());
        ++at;
    }
}

// ---- Markup ----

enum class Format
{
    None,
    Text,
    Text2,
    TabText,
    Bullet,
    Header
};

struct ParagraphTag
{
    QStringView tag;
    Format format;
};

constexpr std::array<ParagraphTag, 5> ParagraphTags{{{u"Paragraph Format=\"Text\">", Format::Text},
                                                     {u"Paragraph Format=\"Text2\">", Format::Text2},
                                                     {u"Paragraph Format=\"TabText\">", Format::TabText},
                                                     {u"Paragraph Format=\"Bullet\">", Format::Bullet},
                                                     {u"Paragraph Format=\"Header\">", Format::Header}}};

// A tag and the text up to the next tag; `piece` is what follows the tag's "<".
struct Piece
{
    QStringView piece;

    // The tag without its angle brackets; empty for the text before the first tag.
    QStringView Tag() const
    {
        const qsizetype end = piece.indexOf(u'>');
        return end < 0 ? QStringView() : piece.first(end);
    }
    // The text after the tag.
    QStringView Text() const { return piece.sliced(piece.indexOf(u'>') + 1); }

    Format ParagraphFormat() const
    {
        for (const ParagraphTag& tag : ParagraphTags) {
            if (piece.startsWith(tag.tag))
                return tag.format;
        }
        return Format::None;
    }
    QStringView ParagraphText() const
    {
        for (const ParagraphTag& tag : ParagraphTags) {
            if (piece.startsWith(tag.tag))
                return piece.mid(tag.tag.size());
        }
        return piece;
    }
    bool IsParagraphEnd() const { return Tag() == u"/Paragraph"; }
    bool IsBulletStart() const { return ParagraphFormat() == Format::Bullet; }
};

// Splits the description into tags, each with the text that follows it. A "<" starts a tag
// when a letter or "/" follows it and a ">" closes it before the next "<"; any other "<" is
// part of the text. The first piece is the text before the first tag and has no tag.
std::vector<Piece> SplitIntoTags(QStringView description)
{
    std::vector<Piece> pieces;
    qsizetype start = 0;
    qsizetype at = description.indexOf(u'<');
    while (at >= 0) {
        const qsizetype next = description.indexOf(u'<', at + 1);
        const qsizetype end = next < 0 ? description.size() : next;
        const QStringView inside = description.mid(at + 1, end - at - 1);
        const bool tag = !inside.isEmpty() && (inside.front().isLetter() || inside.front() == u'/') &&
                         inside.contains(u'>');
        if (tag) {
            pieces.push_back({description.mid(start, at - start)});
            start = at + 1;
        }
        at = next;
    }
    pieces.push_back({description.mid(start)});
    return pieces;
}

const QString StyleBlock =
    QStringLiteral("<style type=\"text/css\">"
                   "body {"
                   "font-family: trebuchet ms;"
                   "color: #000000;"
                   "font-weight: normal;"
                   "font-size: 8pt; }"
                   "table {"
                   "font-family: trebuchet ms;"
                   "color: #000000;"
                   "font-weight: normal;"
                   "font-size: 8pt; }"
                   "p.normal {font-weight: normal}"
                   "p.thick {font-weight: bold}"
                   "ul.disc {list-style-type: disc}"
                   "p.normalunderline {font-weight: normal; text-decoration: underline}"
                   "p.italic {font-style: italic}");

// The paragraphs of the description as page markup.
QString ParagraphsToHtml(const std::vector<Piece>& pieces)
{
    const auto count = static_cast<qsizetype>(pieces.size());
    auto bulletStartAt = [&](qsizetype k) { return k < count && pieces[k].IsBulletStart(); };

    QString html;
    bool listOpen = false;
    // Piece 0 is text before any tag; text outside paragraphs, closing and inline tags
    // produce nothing by themselves.
    for (qsizetype k = 1; k < count; ++k) {
        const Format format = pieces[k].ParagraphFormat();
        if (format == Format::None)
            continue;
        if (listOpen && format != Format::Bullet) {
            html += u"</ul>";
            listOpen = false;
        }

        // A paragraph that opens with a cross reference is left out. A bullet list
        // running through it stays open only when another bullet follows.
        if (k + 1 < count && pieces[k + 1].piece.trimmed() == u"Crossref>") {
            if (listOpen && !bulletStartAt(k + 2)) {
                html += u"</ul>";
                listOpen = false;
            }
            continue;
        }

        // The paragraph's own pieces: up to its end tag, or up to the next paragraph when
        // the end tag is missing.
        qsizetype end = k + 1;
        while (end < count && !pieces[end].IsParagraphEnd() && pieces[end].ParagraphFormat() == Format::None)
            ++end;

        QString text;
        AppendText(text, pieces[k].ParagraphText());
        for (qsizetype m = k + 1; m < end; ++m) {
            if (format == Format::TabText) {
                const QStringView tag = pieces[m].Tag();
                if (tag == u"Break/")
                    text += u"<br>";
                else if (tag == u"Tab/")
                    text += u"&nbsp;";
            }
            AppendText(text, pieces[m].Text());
        }

        switch (format) {
        case Format::Text:
        case Format::Text2:
            html += WithCatalogueReference(QStringLiteral("<p class=\"normal\">") + text);
            html += u"</p>";
            break;
        case Format::TabText:
            // Left open like the page's own paragraphs; the next block closes it.
            html += QStringLiteral("<p class=\"normal\">") + text;
            break;
        case Format::Bullet:
            html += listOpen ? QStringLiteral("<li>") : QStringLiteral("<ul class=\"disc\"><li>");
            html += text + QStringLiteral("</li>");
            listOpen = bulletStartAt(k + 2);
            if (!listOpen)
                html += u"</ul>";
            break;
        case Format::Header:
            html += QStringLiteral("<p class=\"thick\">") + text + QStringLiteral("</p>");
            break;
        case Format::None:
            break;
        }
        k = end - 1;
    }
    if (listOpen)
        html += u"</ul>";
    return html;
}

} // namespace

QString DescriptionToHtml(const QString& description)
{
    QString heading;
    AppendText(heading, LanguageText(2340));
    return QStringLiteral("<html><head>") + StyleBlock +
           QStringLiteral("</style></head><body><p class=\"thick\">") + heading +
           QStringLiteral("<br><p class=\"normal\">") + ParagraphsToHtml(SplitIntoTags(description)) +
           QStringLiteral("</body></html>");
}

QString DescriptionToPlainText(const QString& description)
{
    QString text;
    for (const QString& piece : SplitText(description, QStringLiteral("<"))) {
        qsizetype at = piece.indexOf(u"\">");
        if (at < 0)
            at = piece.indexOf(u"/>");
        if (at < 0)
            continue;
        text += piece.mid(at + 2).replace(QStringLiteral("&gt;"), QStringLiteral(">"), Qt::CaseInsensitive);
        text += u' ';
    }
    return WithCatalogueReference(text);
}

int CheapestPrice(std::span<const int> prices)
{
    int cheapest = 1000000;
    for (const int p : prices)
        if (p > 0 && p < cheapest)
            cheapest = p;
    return cheapest;
}

double RelativeToCheapest(int cheapest, int price)
{
    return price > 0 ? static_cast<double>(price) / std::min(price, cheapest)
                     : static_cast<double>(price) / cheapest;
}

double RelativePrice(const VBaseList* list, int index, int price)
{
    if (list == nullptr)
        return 0;
    std::vector<int> prices;
    for (int k = 0; k < list->Count(); ++k)
        if (VBaseComponent* component = list->At(k))
            prices.push_back(component->Price());
    const int cheapest = CheapestPrice(prices);
    if (price > 0)
        return RelativeToCheapest(cheapest, price);
    VBaseComponent* component = list->At(index);
    return component == nullptr ? 0 : RelativeToCheapest(cheapest, component->Price());
}

} // namespace zs
