/*
 * Reads UTF-8 XML into a flat tree, lets callers walk and edit it through XmlElement handles, and
 * writes it back. setContent converts the bytes to UTF-8, then Parser walks them once with an
 * explicit stack of open elements and throws ParseFailure on the first error, which setContent
 * turns into a line and column. Nodes and attributes live in vectors addressed by int32 indices,
 * -1 meaning none. Names and text are spans into the unchanged source bytes or into an append-only
 * pool that holds decoded and edited text. Only elements with one text each are kept; comments,
 * processing instructions and the document type are dropped.
 */
#include "xml/xmltree.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <set>

namespace zs {

// Text of the tree lives either in the parsed file's bytes or in a pool that
// decoded and newly set text is appended to; a span says which.
struct Span
{
    // Offset and flag share one 64-bit word; a span of length 0 is the empty text, and code tests
    // "no text" by length alone.
    std::uint64_t offset : 63 = 0;
    std::uint64_t pooled : 1 = 0;
    std::uint64_t length = 0;
};

// Nodes are never erased: removing a child only unlinks it, and Clear empties everything before a
// new parse.
struct XmlTree
{
    struct Node
    {
        // parent, firstChild, lastChild and next link each node into a singly linked list of
        // siblings; lastChild makes appending constant time.
        Span name;
        Span text;
        std::int32_t parent = -1;
        std::int32_t firstChild = -1;
        std::int32_t lastChild = -1;
        std::int32_t next = -1;
        // The element's attributes are kept together in `attributes`.
        std::int32_t firstAttribute = 0;
        std::int32_t attributeCount = 0;
    };
    struct Attribute
    {
        Span name;
        Span value;
    };

    // The parsed UTF-8 bytes that source spans point into; they must stay unchanged while the tree
    // is in use.
    QByteArray source;
    // Only ever appended to, so replaced text stays in it unused until Clear.
    std::string pool;
    std::vector<Node> nodes;
    std::vector<Attribute> attributes;
    std::int32_t root = -1;

    // A view of pooled text lasts only until the next Store, because appending to a std::string
    // may reallocate it.
    std::string_view View(Span s) const
    {
        if (s.pooled)
            return std::string_view(pool).substr(s.offset, s.length);
        return std::string_view(source.constData() + s.offset, s.length);
    }

    // Empty bytes give the empty span without touching the pool.
    Span Store(std::string_view bytes)
    {
        if (bytes.empty())
            return {};
        // The offset is the pool's size before the append.
        const Span span{pool.size(), true, bytes.size()};
        pool.append(bytes);
        return span;
    }

    // Growing the vector may move nodes, so callers refetch a node by index after this rather than
    // keep a reference.
    std::int32_t NewNode(Span name)
    {
        nodes.push_back(Node{});
        nodes.back().name = name;
        return static_cast<std::int32_t>(nodes.size() - 1);
    }

    // Appends the child as the last child; the child must not already have a parent, which
    // appendChild checks.
    void Attach(std::int32_t parent, std::int32_t child)
    {
        Node& p = nodes[static_cast<std::size_t>(parent)];
        nodes[static_cast<std::size_t>(child)].parent = parent;
        if (p.lastChild < 0)
            p.firstChild = child;
        else
            nodes[static_cast<std::size_t>(p.lastChild)].next = child;
        p.lastChild = child;
    }

    // The node's attribute at `index` (0 .. attributeCount - 1).
    const Attribute& AttributeOf(const Node& node, std::int32_t index) const
    {
        // No bounds check; the index must lie below attributeCount.
        return attributes[static_cast<std::size_t>(node.firstAttribute + index)];
    }

    // The index of the node's attribute named `name`; -1 when it has none.
    std::int32_t FindAttribute(const Node& node, std::string_view name) const
    {
        // Linear scan; returns the first attribute with that exact byte name.
        for (std::int32_t a = 0; a < node.attributeCount; ++a) {
            if (View(AttributeOf(node, a).name) == name)
                return a;
        }
        return -1;
    }

    // One element's attributes must stay contiguous. For example, A holds slots 0-1 and B slot 2;
    // adding to A copies slots 0-1 to 3-4, puts the new one at 5 and leaves the old slots unused.
    void AddAttribute(std::int32_t element, Span name, Span value)
    {
        Node& node = nodes[static_cast<std::size_t>(element)];
        const auto end = static_cast<std::int32_t>(attributes.size());
        if (node.attributeCount == 0) {
            node.firstAttribute = end;
        } else if (node.firstAttribute + node.attributeCount != end) {
            // Another element's attributes follow: move this one's to the end.
            attributes.reserve(attributes.size() + static_cast<std::size_t>(node.attributeCount) + 1);
            for (std::int32_t a = 0; a < node.attributeCount; ++a)
                attributes.push_back(AttributeOf(node, a));
            node.firstAttribute = end;
        }
        attributes.push_back(Attribute{name, value});
        ++node.attributeCount;
    }

    void Clear()
    {
        source.clear();
        pool.clear();
        nodes.clear();
        attributes.clear();
        root = -1;
    }
};

namespace {

// No bounds check; the index must name an existing node.
const XmlTree::Node& NodeOf(const XmlTree* tree, std::int32_t index)
{
    return tree->nodes[static_cast<std::size_t>(index)];
}

QString FromUtf8(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A name for a message; a very long one is cut short.
QString NameForMessage(std::string_view name)
{
    // A character takes at most 4 UTF-8 bytes, so 4 x 41 bytes hold the 41 characters needed to
    // tell whether the name is longer than 40. The cut steps back one unit rather than split a
    // surrogate pair, and a 100-letter ASCII name shows as its first 40 letters and "...".
    constexpr qsizetype Shown = 40;
    // Enough bytes for Shown characters and one more.
    QString head = FromUtf8(name.substr(0, 4 * (Shown + 1)));
    if (head.size() <= Shown)
        return head;
    head.truncate(head.at(Shown - 1).isHighSurrogate() ? Shown - 1 : Shown);
    return head + QStringLiteral("...");
}

// The name as UTF-8 bytes; plain ASCII Latin-1 text is used as it is.
std::string Utf8Name(QLatin1StringView name)
{
    // Latin-1 bytes of 0x80 and above are not valid UTF-8, so such names go through QString;
    // Latin-1 'é' (0xE9) becomes 0xC3 0xA9.
    const bool ascii =
        std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return std::string(name.data(), static_cast<std::size_t>(name.size()));
    return QString(name).toStdString();
}

// ---------------------------------------------------------------- reading

struct ParseFailure
{
    // Points into the parsed source, so setContent can count the line and column up to it.
    const char* at;
    QString message;
};

// Project documents nest about six levels; far deeper nesting is refused
// rather than followed.
constexpr std::size_t MaxDepth = 256;

bool IsSpace(char c)
{
    // The four white space characters of XML.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStart(unsigned char c)
{
    // Any byte of 0x80 or above may start a name; Name then requires it to begin a well-formed
    // UTF-8 sequence.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsXmlChar(std::uint32_t c)
{
    // The characters XML 1.0 allows: tab, line feed, carriage return and the ranges that leave out
    // the other controls, the surrogates, U+FFFE and U+FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Length of the well-formed UTF-8 sequence starting at p (a byte of 0x80 or
// more); 0 when it is not one.
int Utf8Length(const unsigned char* p, const unsigned char* end)
{
    const unsigned char c = p[0];
    int length = 0;
    std::uint32_t min = 0;
    std::uint32_t value = 0;
    // A lower bound of 0xC2 refuses overlong two-byte forms. For example, E2 82 AC builds 0x2,
    // then 0x82, then 0x20AC, which is at least 0x800, so it is one 3-byte character.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        value = c & 0x1Fu;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        value = c & 0x0Fu;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        value = c & 0x07u;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid.
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3Fu);
    }
    // min refuses overlong 3- and 4-byte forms, and IsXmlChar refuses surrogates and values above
    // U+10FFFF.
    if (value < min || !IsXmlChar(value))
        return 0;
    return length;
}

// The caller guarantees c is at most U+10FFFF, having checked it with IsXmlChar.
void AppendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Captures the source's bounds when constructed, so it must be built after tree.source is set and
// used while that stays unchanged. It adds nodes to the tree as it reads; a failure leaves a
// partial tree that setContent clears.
class Parser
{
public:
    explicit Parser(XmlTree& tree)
        : tree_(tree), begin_(tree.source.constData()), p_(begin_), end_(begin_ + tree.source.size())
    {
    }

    void Run()
    {
        Prolog();
        // Nothing after the prolog means there is no root element.
        if (p_ == end_)
            Fail(p_, QStringLiteral("the document has no root element"));
        if (*p_ != '<')
            Fail(p_, QStringLiteral("text outside the root element"));
        Elements();
        Epilog();
    }

    const char* Begin() const { return begin_; }

private:
    [[noreturn]] void Fail(const char* at, const QString& message) const { throw ParseFailure{at, message}; }

    bool StartsWith(const char* text) const
    {
        const std::size_t n = std::strlen(text);
        // Checks the remaining length first, so a prefix is never compared past the end.
        return static_cast<std::size_t>(end_ - p_) >= n && std::memcmp(p_, text, n) == 0;
    }

    bool SkipSpace()
    {
        const char* start = p_;
        while (p_ < end_ && IsSpace(*p_))
            ++p_;
        return p_ != start;
    }

    // Moves past `terminator`, which must follow before the end.
    void SkipPast(const char* terminator, const char* what)
    {
        const std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
        const std::size_t found = rest.find(terminator);
        if (found == std::string_view::npos)
            Fail(end_, QStringLiteral("unterminated %1").arg(QLatin1StringView(what)));
        // A missing terminator is reported at the end of the document.
        p_ += found + std::strlen(terminator);
    }

    // Comments, processing instructions and white space between markup.
    bool Misc()
    {
        // The XML declaration is skipped here like any processing instruction; toByteArray writes
        // its own.
        if (StartsWith("<!--")) {
            p_ += 4;
            SkipPast("-->", "comment");
            return true;
        }
        if (StartsWith("<?")) {
            p_ += 2;
            SkipPast("?>", "processing instruction");
            return true;
        }
        // Returns false when nothing was consumed, which ends the prolog and epilog loops.
        return SkipSpace();
    }

    void Prolog()
    {
        while (p_ < end_) {
            if (StartsWith("<!DOCTYPE")) {
                DocumentType();
                continue;
            }
            if (!Misc())
                break;
        }
    }

    // Skips to the '>' that closes the document type, ignoring any inside quotes or inside an
    // internal subset in brackets. For <!DOCTYPE a [<!ENTITY x "y">]>, the '>' after "y" is at
    // depth 1 and the last one ends it. Declarations inside are not applied.
    void DocumentType()
    {
        p_ += 9;
        char quote = 0;
        int depth = 0;
        for (; p_ < end_; ++p_) {
            const char c = *p_;
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++depth;
            } else if (c == ']') {
                --depth;
            } else if (c == '>' && depth <= 0) {
                ++p_;
                return;
            }
        }
        Fail(end_, QStringLiteral("unterminated document type"));
    }

    void Epilog()
    {
        while (p_ < end_) {
            if (Misc())
                continue;
            // A '<' followed by a name start after the root is read as a second root element;
            // anything else is reported as content.
            if (*p_ == '<' && p_ + 1 < end_ && IsNameStart(static_cast<unsigned char>(p_[1])))
                Fail(p_, QStringLiteral("more than one root element"));
            Fail(p_, QStringLiteral("content after the root element"));
        }
    }

    Span SourceSpan(const char* from, const char* to) const
    {
        // Offsets are taken from the start of the source, which View adds back.
        return Span{static_cast<std::uint64_t>(from - begin_), false, static_cast<std::uint64_t>(to - from)};
    }

    Span Name()
    {
        const char* start = p_;
        if (p_ == end_)
            Fail(p_, QStringLiteral("unexpected end of document"));
        if (!IsNameStart(static_cast<unsigned char>(*p_)))
            Fail(p_, QStringLiteral("a name was expected"));
        // ASCII name characters take one byte each, while a byte of 0x80 or above must start a
        // whole valid UTF-8 sequence, which is skipped in one step. Names always stay spans of the
        // source.
        while (p_ < end_ && IsNameChar(static_cast<unsigned char>(*p_))) {
            if (static_cast<unsigned char>(*p_) >= 0x80) {
                const int n = Utf8Length(reinterpret_cast<const unsigned char*>(p_),
                                         reinterpret_cast<const unsigned char*>(end_));
                if (n == 0)
                    Fail(p_, QStringLiteral("invalid UTF-8 in a name"));
                p_ += n;
            } else {
                ++p_;
            }
        }
        return SourceSpan(start, p_);
    }

    // Appends the character an entity reference at `at` ('&') stands for and
    // returns the position after its ';'.
    const char* Entity(const char* at, const char* to, std::string& out)
    {
        // The ';' must come within 12 bytes of the '&', which leaves room for "&#x10FFFF;";
        // otherwise the reference fails.
        const char* semicolon =
            static_cast<const char*>(std::memchr(at, ';', static_cast<std::size_t>(to - at)));
        if (!semicolon || semicolon - at > 12)
            Fail(at, QStringLiteral("an entity reference lacks its ';'"));
        const std::string_view name(at + 1, static_cast<std::size_t>(semicolon - at - 1));
        if (name == "lt")
            out.push_back('<');
        else if (name == "gt")
            out.push_back('>');
        else if (name == "amp")
            out.push_back('&');
        else if (name == "quot")
            out.push_back('"');
        else if (name == "apos")
            out.push_back('\'');
        else if (name.size() > 1 && name[0] == '#') {
            // Only a lowercase 'x' marks hexadecimal, so "&#X41;" fails on its 'X' digit.
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            std::uint32_t value = 0;
            if (digits.empty())
                Fail(at, QStringLiteral("invalid character reference"));
            for (const char c : digits) {
                int digit = -1;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                // Testing before each multiply keeps the value within 32 bits. "&#x110000;"
                // reaches 0x110000 and is then refused by IsXmlChar, while "&#65;" appends 'A'.
                if (digit < 0 || value > 0x10FFFF)
                    Fail(at, QStringLiteral("invalid character reference"));
                value = value * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
            }
            if (!IsXmlChar(value))
                Fail(at, QStringLiteral("a character reference names a character XML does not allow"));
            AppendUtf8(out, value);
        } else {
            Fail(at, QStringLiteral("undefined entity '%1'").arg(FromUtf8(name)));
        }
        return semicolon + 1;
    }

    // Character data: the file's bytes, or text decoded from them.
    struct Chars
    {
        // The text either views the source or views decoded_, which the next call to Text
        // overwrites.
        std::string_view text;
        bool decoded = false;
    };

    // The character data between `from` and `to`: the file's bytes when they
    // need no change, otherwise the decoded text, which the next call
    // replaces. References are expanded unless `raw` (a CDATA section); line
    // ends become "\n"; in attribute values white space characters become blanks.
    Chars Text(const char* from, const char* to, bool raw, bool attribute)
    {
        // The fast scan stops at the first byte that needs work: a '&' outside CDATA, any control
        // byte including '\r', and in attribute values also '\n' and '\t'. UTF-8 is validated
        // along the way.
        const char* q = from;
        for (; q < to; ++q) {
            const auto c = static_cast<unsigned char>(*q);
            if (c >= 0x20 && c < 0x80 && c != '&')
                continue;
            if (c == '\n' && !attribute)
                continue;
            if (c == '\t' && !attribute)
                continue;
            if (c >= 0x80) {
                const int n = Utf8Length(reinterpret_cast<const unsigned char*>(q),
                                         reinterpret_cast<const unsigned char*>(to));
                if (n == 0)
                    Fail(q, QStringLiteral("the text is not valid UTF-8"));
                // Steps to the sequence's last byte; the loop's increment moves past it.
                q += n - 1;
                continue;
            }
            if (c == '&' && raw)
                continue;
            break; // needs decoding (or is an error)
        }
        if (q == to)
            return {std::string_view(from, static_cast<std::size_t>(to - from))};

        // The buffer is reused, so each caller copies the result (Keep into the pool, AddText into
        // a join buffer) before the next call.
        std::string& out = decoded_;
        // The clean prefix found by the scan is copied unchanged.
        out.assign(from, q);
        while (q < to) {
            const auto c = static_cast<unsigned char>(*q);
            if (c == '&' && !raw) {
                q = Entity(q, to, out);
                continue;
            }
            // A CR LF pair and a lone CR both become one line feed, or one blank in an attribute
            // value, so "a\r\nb" reads as "a\nb".
            if (c == '\r') {
                out.push_back(attribute ? ' ' : '\n');
                ++q;
                if (q < to && *q == '\n')
                    ++q;
                continue;
            }
            if (c == '\n' || c == '\t') {
                out.push_back(attribute ? ' ' : static_cast<char>(c));
                ++q;
                continue;
            }
            // Other control characters fail even inside CDATA, since raw only affects '&'.
            if (c < 0x20)
                Fail(q, QStringLiteral("a control character XML does not allow"));
            if (c >= 0x80) {
                const int n = Utf8Length(reinterpret_cast<const unsigned char*>(q),
                                         reinterpret_cast<const unsigned char*>(to));
                if (n == 0)
                    Fail(q, QStringLiteral("the text is not valid UTF-8"));
                out.append(q, static_cast<std::size_t>(n));
                q += n;
                continue;
            }
            out.push_back(static_cast<char>(c));
            ++q;
        }
        return {out, true};
    }

    // A span for character data: the file's bytes stay where they are,
    // decoded text goes to the pool.
    Span Keep(Chars chars)
    {
        // Decoded text is copied into the pool because decoded_ will be overwritten.
        if (chars.decoded)
            return tree_.Store(chars.text);
        return SourceSpan(chars.text.data(), chars.text.data() + chars.text.size());
    }

    // Empty text counts as blank.
    static bool IsBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsSpace); }

    // An element whose end tag is still to come. Text that comes in more than
    // one piece (around comments, processing instructions, CDATA sections or
    // children) is joined in the buffer of its depth and stored when the
    // element ends.
    struct Open
    {
        std::int32_t element;
        // True once the element's text is being built in joined_ at its depth instead of being
        // held as a span.
        bool joining = false;
    };

    XmlTree::Node& NodeAt(std::int32_t index) { return tree_.nodes[static_cast<std::size_t>(index)]; }

    // The text the open element at `depth` has so far.
    std::string_view TextSoFar(std::size_t depth)
    {
        const Open& open = open_[depth];
        return open.joining ? std::string_view(joined_[depth]) : tree_.View(NodeAt(open.element).text);
    }

    // Adds a piece of character data to the innermost open element. Elements
    // with children keep only their non-blank text.
    void AddText(Chars piece)
    {
        // The first undecoded piece becomes a source span without copying, while a later or
        // decoded piece moves everything into the join buffer. For example, in "<a>x<!--c-->y</a>"
        // the "x" is a span, then "xy" is joined and stored at the end tag.
        if (piece.text.empty())
            return;
        const std::size_t depth = open_.size() - 1;
        Open& open = open_[depth];
        XmlTree::Node& node = NodeAt(open.element);
        // Once the element has a child, blank pieces are dropped and non-blank ones are joined
        // into its single text.
        if (node.firstChild >= 0 && IsBlank(piece.text))
            return;
        std::string& joined = joined_[depth];
        if (!open.joining) {
            if (node.text.length == 0 && !piece.decoded) {
                node.text = Keep(piece);
                return;
            }
            joined.assign(tree_.View(node.text));
            node.text = {};
            open.joining = true;
        }
        joined.append(piece.text);
    }

    void StartTag()
    {
        // The node is created and attached before its attributes are read. A self-closing element
        // returns without being pushed, so it never becomes open.
        const char* tag = p_;
        ++p_; // '<'
        const Span name = Name();
        const std::int32_t element = tree_.NewNode(name);
        if (open_.empty()) {
            tree_.root = element;
        } else {
            // White space before the first child is not text.
            const std::int32_t parent = open_.back().element;
            // Blank text before the first child is dropped, so "<a>\n  <b/>" leaves a with no
            // text; resetting joining makes the next piece start the buffer afresh.
            if (NodeAt(parent).firstChild < 0 && IsBlank(TextSoFar(open_.size() - 1))) {
                NodeAt(parent).text = {};
                open_.back().joining = false;
            }
            tree_.Attach(parent, element);
        }
        for (;;) {
            const bool spaced = SkipSpace();
            if (p_ == end_)
                Fail(p_, QStringLiteral("unexpected end of document"));
            if (*p_ == '/') {
                if (p_ + 1 >= end_ || p_[1] != '>')
                    Fail(p_, QStringLiteral("'>' expected after '/'"));
                p_ += 2;
                return;
            }
            if (*p_ == '>') {
                ++p_;
                // Depth is checked only when an element opens, and the error points at its '<'.
                if (open_.size() >= MaxDepth)
                    Fail(tag, QStringLiteral("elements are nested too deeply"));
                open_.push_back(Open{element});
                // Join buffers are added per depth and never removed, so they are reused by later
                // elements at the same depth.
                if (joined_.size() < open_.size())
                    joined_.emplace_back();
                return;
            }
            // Attributes must be separated by white space, so "<a x='1'y='2'>" fails.
            if (!spaced)
                Fail(p_, QStringLiteral("white space expected between attributes"));
            const char* at = p_;
            const Span attributeName = Name();
            SkipSpace();
            if (p_ == end_ || *p_ != '=')
                Fail(p_, QStringLiteral("'=' expected after an attribute name"));
            ++p_;
            SkipSpace();
            if (p_ == end_ || (*p_ != '"' && *p_ != '\''))
                Fail(p_, QStringLiteral("a quoted attribute value was expected"));
            const char quote = *p_++;
            // The value ends at the first matching quote, so the other quote character may appear
            // inside it.
            const char* close =
                static_cast<const char*>(std::memchr(p_, quote, static_cast<std::size_t>(end_ - p_)));
            if (!close)
                Fail(end_, QStringLiteral("unexpected end of document"));
            if (std::memchr(p_, '<', static_cast<std::size_t>(close - p_)))
                Fail(p_, QStringLiteral("'<' in an attribute value"));
            // The value is decoded with attribute rules before the duplicate check.
            const Span value = Keep(Text(p_, close, false, true));
            p_ = close + 1;
            if (Repeats(NodeAt(element), tree_.View(attributeName)))
                Fail(at, QStringLiteral("attribute '%1' given twice")
                             .arg(NameForMessage(tree_.View(attributeName))));
            tree_.AddAttribute(element, attributeName, value);
        }
    }

    // Whether the element being read already has an attribute named `name`.
    // Past a few attributes their names are kept in a sorted set, which no
    // choice of names can slow down.
    bool Repeats(const XmlTree::Node& node, std::string_view name)
    {
        // Below 8 attributes a linear scan suffices. At exactly 8 the set is rebuilt from this
        // element's names, which also discards any earlier element's names. Each later name is
        // inserted, and a failed insert means a repeat. The set's views point into the source,
        // because parsed names are always source spans.
        constexpr std::int32_t Few = 8;
        if (node.attributeCount < Few)
            return tree_.FindAttribute(node, name) >= 0;
        if (node.attributeCount == Few) {
            attributeNames_.clear();
            for (std::int32_t a = 0; a < Few; ++a)
                attributeNames_.insert(tree_.View(tree_.AttributeOf(node, a).name));
        }
        return !attributeNames_.insert(name).second;
    }

    void EndTag()
    {
        // The closing name is compared byte for byte with the innermost open element's name.
        const char* at = p_;
        p_ += 2; // "</"
        const Span name = Name();
        SkipSpace();
        if (p_ == end_)
            Fail(p_, QStringLiteral("unexpected end of document"));
        if (*p_ != '>')
            Fail(p_, QStringLiteral("'>' expected to end a closing tag"));
        ++p_;
        const std::size_t depth = open_.size() - 1;
        XmlTree::Node& node = NodeAt(open_[depth].element);
        if (tree_.View(node.name) != tree_.View(name)) {
            Fail(at, QStringLiteral("closing tag '%1' does not match '%2'")
                         .arg(NameForMessage(tree_.View(name)), NameForMessage(tree_.View(node.name))));
        }
        // Blank text beside children is dropped and joined text is copied to the pool; otherwise
        // the span AddText set stays.
        const std::string_view text = TextSoFar(depth);
        if (node.firstChild >= 0 && IsBlank(text))
            node.text = {};
        else if (open_[depth].joining)
            node.text = tree_.Store(text);
        open_.pop_back();
    }

    void Elements()
    {
        // Loops until the root's end tag empties the stack; Epilog then checks the rest.
        StartTag();
        while (!open_.empty()) {
            if (p_ == end_)
                Fail(p_, QStringLiteral("unexpected end of document (element '%1' is not closed)")
                             .arg(NameForMessage(tree_.View(NodeAt(open_.back().element).name))));
            if (*p_ != '<') {
                // A text run ends at the next '<'. A run that reaches the end of the document is
                // reported by the next iteration as an unclosed element.
                const char* lt =
                    static_cast<const char*>(std::memchr(p_, '<', static_cast<std::size_t>(end_ - p_)));
                const char* stop = lt ? lt : end_;
                AddText(Text(p_, stop, false, false));
                p_ = stop;
                continue;
            }
            if (p_ + 1 < end_ && p_[1] == '/') {
                EndTag();
            } else if (StartsWith("<![CDATA[")) {
                p_ += 9;
                const char* start = p_;
                SkipPast("]]>", "CDATA section");
                // SkipPast has moved past "]]>", so the section's content ends 3 bytes before p_.
                AddText(Text(start, p_ - 3, true, false));
            } else if (StartsWith("<!--") || StartsWith("<?")) {
                // Comments and processing instructions inside elements are dropped; text on both
                // sides of them is joined.
                Misc();
            } else if (StartsWith("<!")) {
                // A document type or any other "<!" markup inside an element is refused.
                Fail(p_, QStringLiteral("unexpected markup"));
            } else {
                StartTag();
            }
        }
    }

    XmlTree& tree_;
    const char* begin_;
    const char* p_;
    const char* end_;
    std::vector<Open> open_;
    std::vector<std::string> joined_;
    std::string decoded_;
    std::set<std::string_view> attributeNames_;
};

// The encoding a leading XML declaration names; empty when there is none.
QByteArray DeclaredEncoding(const QByteArray& bytes)
{
    // Only a document that starts exactly with "<?xml" is examined. The first "encoding" before
    // "?>" is used, so encoding='ISO-8859-1' gives ISO-8859-1.
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return {};
    const QByteArray declaration = bytes.left(end);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    at = declaration.indexOf('=', at);
    if (at < 0)
        return {};
    ++at;
    while (at < declaration.size() && IsSpace(declaration[at]))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const char quote = declaration[at];
    const qsizetype close = declaration.indexOf(quote, at + 1);
    if (close < 0)
        return {};
    return declaration.mid(at + 1, close - at - 1).trimmed();
}

// The document as UTF-8 without a byte-order mark. Throws a message when its
// encoding is unknown or the bytes do not fit it.
QByteArray AsUtf8(const QByteArray& bytes)
{
    // A UTF-8 byte-order mark is stripped with no further check; the parser validates the bytes
    // later.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.mid(3);
    const char* encoding = nullptr;
    QByteArray declared;
    // A UTF-16 byte-order mark decides the encoding whatever the declaration says.
    if (bytes.startsWith("\xFF\xFE")) {
        encoding = "UTF-16LE";
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = "UTF-16BE";
    } else {
        declared = DeclaredEncoding(bytes);
        const QByteArray lower = declared.toLower();
        // With no declared encoding, or a UTF-8 or US-ASCII one, the bytes are returned unchanged.
        if (declared.isEmpty() || lower == "utf-8" || lower == "utf8" || lower == "us-ascii")
            return bytes;
        encoding = declared.constData();
    }
    QStringDecoder decoder(encoding);
    if (!decoder.isValid())
        throw QStringLiteral("unsupported encoding '%1'").arg(QString::fromLatin1(encoding));
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw QStringLiteral("the text does not match its encoding '%1'").arg(QString::fromLatin1(encoding));
    QByteArray utf8 = text.toUtf8();
    // A byte-order mark at the start of the converted text is removed so the parser never sees it.
    if (utf8.startsWith("\xEF\xBB\xBF"))
        utf8.remove(0, 3);
    return utf8;
}

// The number of characters (UTF-16 units) the UTF-8 bytes read as, converted
// a part at a time. A part never ends before a continuation byte or a 0xEF
// (which would start the next part as a byte-order mark), so the parts read
// as the whole does.
qsizetype CharactersIn(const char* from, const char* to)
{
    // Converts in parts of 64 KiB. Each cut moves forward over continuation bytes and 0xEF, so no
    // character is split. The count is in UTF-16 units, so "é=" up to '=' counts 1.
    constexpr std::ptrdiff_t Part = 1 << 16;
    qsizetype count = 0;
    while (from < to) {
        const char* cut = from + std::min(Part, to - from);
        while (cut < to && ((static_cast<unsigned char>(*cut) & 0xC0) == 0x80 ||
                            static_cast<unsigned char>(*cut) == 0xEF))
            ++cut;
        count += QString::fromUtf8(from, static_cast<qsizetype>(cut - from)).size();
        from = cut;
    }
    return count;
}

// ---------------------------------------------------------------- writing

void AppendEscaped(QByteArray& out, std::string_view text, bool attribute)
{
    // Special bytes are control characters, '&', '<', '>' and, in attribute values, '"'. Single
    // quotes need no escape because values are written in double quotes.
    const auto special = [attribute](unsigned char c) {
        return c < 0x20 || c == '&' || c == '<' || c == '>' || (attribute && c == '"');
    };
    // When nothing is special, the text is copied in one step.
    if (std::none_of(text.begin(), text.end(),
                     [&](char c) { return special(static_cast<unsigned char>(c)); })) {
        out.append(text.data(), static_cast<qsizetype>(text.size()));
        return;
    }
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!special(c)) {
            out.append(ch);
            continue;
        }
        switch (c) {
        case '&':
            out.append("&amp;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        case '"':
            out.append("&quot;");
            break;
        // A carriage return is always written as a reference, because a raw one would read back as
        // a line feed.
        case '\r':
            out.append("&#13;");
            break;
        case '\n':
            // Raw line feeds and tabs in a value would read back as blanks, so values write them
            // as references; text keeps them raw.
            out.append(attribute ? "&#10;" : "\n");
            break;
        case '\t':
            out.append(attribute ? "&#9;" : "\t");
            break;
        default:
            // Other control characters are left out of the output.
            break; // other control characters cannot be written in XML 1.0
        }
    }
}

// An indent above 0 puts indent x depth spaces before each element, and 0 puts no spaces but still
// line breaks. -1 writes everything on one line. Attributes come out in stored order.
void WriteNode(const XmlTree& tree, std::int32_t index, int indent, int depth, QByteArray& out)
{
    const XmlTree::Node& node = NodeOf(&tree, index);
    if (indent > 0)
        out.append(qsizetype(indent) * depth, ' ');
    const std::string_view name = tree.View(node.name);
    out.append('<');
    out.append(name.data(), static_cast<qsizetype>(name.size()));
    for (std::int32_t a = 0; a < node.attributeCount; ++a) {
        const XmlTree::Attribute& attribute = tree.AttributeOf(node, a);
        const std::string_view attributeName = tree.View(attribute.name);
        out.append(' ');
        out.append(attributeName.data(), static_cast<qsizetype>(attributeName.size()));
        out.append("=\"");
        AppendEscaped(out, tree.View(attribute.value), true);
        out.append('"');
    }
    // An element with neither children nor text is written as "<name/>".
    if (node.firstChild < 0 && node.text.length == 0) {
        out.append("/>");
    } else {
        out.append('>');
        AppendEscaped(out, tree.View(node.text), false);
        if (node.firstChild >= 0) {
            // Text beside children is kept exactly by writing the children
            // on the same line (project files never have such elements).
            const int childIndent = node.text.length > 0 ? -1 : indent;
            if (childIndent >= 0)
                out.append('\n');
            for (std::int32_t c = node.firstChild; c >= 0; c = NodeOf(&tree, c).next)
                WriteNode(tree, c, childIndent, depth + 1, out);
            // The closing tag is indented only when there is indentation and the children were on
            // their own lines.
            if (childIndent > 0)
                out.append(qsizetype(indent) * depth, ' ');
        }
        out.append("</");
        out.append(name.data(), static_cast<qsizetype>(name.size()));
        out.append('>');
    }
    // Each element ends its line unless it is written inline.
    if (indent >= 0)
        out.append('\n');
}

} // namespace

// ---------------------------------------------------------------- XmlElement

QString XmlElement::tagName() const
{
    // A handle without a tree is null, and every accessor then returns an empty result.
    return tree_ ? FromUtf8(tree_->View(NodeOf(tree_, index_).name)) : QString();
}

std::string_view XmlElement::textView() const
{
    // The view lasts only until the pool grows (setText, setAttribute, createElement) or the
    // document is read again.
    return tree_ ? tree_->View(NodeOf(tree_, index_).text) : std::string_view();
}

QString XmlElement::text() const
{
    return FromUtf8(textView());
}

XmlElement XmlElement::At(std::int32_t index) const
{
    // Turns the -1 of an absent link into a null element.
    return index >= 0 ? XmlElement(tree_, index) : XmlElement();
}

XmlElement XmlElement::Named(std::int32_t from, std::string_view name) const
{
    // Walks siblings from `from` and returns the first exact byte match; a `from` of -1 yields a
    // null element. Callers check tree_ first.
    for (std::int32_t c = from; c >= 0; c = NodeOf(tree_, c).next) {
        if (tree_->View(NodeOf(tree_, c).name) == name)
            return XmlElement(tree_, c);
    }
    return {};
}

XmlElement XmlElement::firstChildElement() const
{
    return tree_ ? At(NodeOf(tree_, index_).firstChild) : XmlElement();
}

XmlElement XmlElement::firstChildElement(std::string_view name) const
{
    return tree_ ? Named(NodeOf(tree_, index_).firstChild, name) : XmlElement();
}

XmlElement XmlElement::firstChildElement(QLatin1StringView name) const
{
    // Latin-1 names are converted to UTF-8 so they compare with the stored bytes; the temporary
    // string lives until the call returns.
    return firstChildElement(std::string_view(Utf8Name(name)));
}

XmlElement XmlElement::firstChildElement(const QString& name) const
{
    return firstChildElement(std::string_view(name.toStdString()));
}

XmlElement XmlElement::lastChildElement() const
{
    return tree_ ? At(NodeOf(tree_, index_).lastChild) : XmlElement();
}

XmlElement XmlElement::nextSiblingElement() const
{
    return tree_ ? At(NodeOf(tree_, index_).next) : XmlElement();
}

XmlElement XmlElement::nextSiblingElement(std::string_view name) const
{
    return tree_ ? Named(NodeOf(tree_, index_).next, name) : XmlElement();
}

XmlElement XmlElement::nextSiblingElement(QLatin1StringView name) const
{
    return nextSiblingElement(std::string_view(Utf8Name(name)));
}

XmlElement XmlElement::nextSiblingElement(const QString& name) const
{
    return nextSiblingElement(std::string_view(name.toStdString()));
}

XmlElement XmlElement::parentElement() const
{
    return tree_ ? At(NodeOf(tree_, index_).parent) : XmlElement();
}

bool XmlElement::hasChildNodes() const
{
    if (!tree_)
        return false;
    const XmlTree::Node& node = NodeOf(tree_, index_);
    // Text counts as a child node, so an element holding only text has child nodes.
    return node.firstChild >= 0 || node.text.length > 0;
}

bool XmlElement::hasAttributes() const
{
    return attributeCount() > 0;
}

int XmlElement::attributeCount() const
{
    return tree_ ? NodeOf(tree_, index_).attributeCount : 0;
}

namespace {

const XmlTree::Attribute* AttributeAt(const XmlTree* tree, std::int32_t element, int index)
{
    // Returns null for a null handle or an index outside 0 .. attributeCount - 1.
    if (!tree || index < 0 || index >= NodeOf(tree, element).attributeCount)
        return nullptr;
    return &tree->AttributeOf(NodeOf(tree, element), index);
}

} // namespace

QString XmlElement::attributeName(int index) const
{
    const XmlTree::Attribute* a = AttributeAt(tree_, index_, index);
    return a ? FromUtf8(tree_->View(a->name)) : QString();
}

QString XmlElement::attributeValue(int index) const
{
    const XmlTree::Attribute* a = AttributeAt(tree_, index_, index);
    return a ? FromUtf8(tree_->View(a->value)) : QString();
}

QString XmlElement::attribute(const QString& name, const QString& defaultValue) const
{
    if (!tree_)
        return defaultValue;
    const XmlTree::Node& node = NodeOf(tree_, index_);
    // Names compare as UTF-8 bytes; the first match wins.
    const std::int32_t a = tree_->FindAttribute(node, name.toStdString());
    return a >= 0 ? FromUtf8(tree_->View(tree_->AttributeOf(node, a).value)) : defaultValue;
}

void XmlElement::appendChild(const XmlElement& child)
{
    // Only a detached element of the same tree that is not the root can be appended.
    if (!tree_ || child.tree_ != tree_ || NodeOf(tree_, child.index_).parent >= 0 ||
        child.index_ == tree_->root)
        return;
    // Walking up from this element refuses appending it to itself or into its own subtree. For
    // example, after b.appendChild(a), a.appendChild(b) finds b above a.
    for (std::int32_t a = index_; a >= 0; a = NodeOf(tree_, a).parent) {
        if (a == child.index_)
            return; // would make a cycle
    }
    tree_->Attach(index_, child.index_);
}

void XmlElement::removeChild(const XmlElement& child)
{
    if (!tree_ || child.tree_ != tree_ || child.isNull() || NodeOf(tree_, child.index_).parent != index_)
        return;
    XmlTree::Node& parent = tree_->nodes[static_cast<std::size_t>(index_)];
    std::int32_t previous = -1;
    // Finds the previous sibling by walking the list; the child is known to be in it since its
    // parent is this element.
    for (std::int32_t c = parent.firstChild; c != child.index_; c = NodeOf(tree_, c).next)
        previous = c;
    XmlTree::Node& node = tree_->nodes[static_cast<std::size_t>(child.index_)];
    if (previous < 0)
        parent.firstChild = node.next;
    else
        tree_->nodes[static_cast<std::size_t>(previous)].next = node.next;
    // Removing the last child moves lastChild back to its previous sibling, or to -1 when it was
    // the only one.
    if (parent.lastChild == child.index_)
        parent.lastChild = previous;
    // The unlinked node stays in the tree detached, so it can be appended again.
    node.next = -1;
    node.parent = -1;
}

void XmlElement::setAttribute(const QString& name, const QString& value)
{
    if (!tree_)
        return;
    const std::string nameBytes = name.toStdString();
    // A new value always goes to the pool. An existing name keeps its place and gets the new
    // value; a new name is appended.
    const Span valueSpan = tree_->Store(value.toStdString());
    XmlTree::Node& node = tree_->nodes[static_cast<std::size_t>(index_)];
    const std::int32_t existing = tree_->FindAttribute(node, nameBytes);
    if (existing >= 0) {
        tree_->attributes[static_cast<std::size_t>(node.firstAttribute + existing)].value = valueSpan;
        return;
    }
    tree_->AddAttribute(index_, tree_->Store(nameBytes), valueSpan);
}

void XmlElement::setText(const QString& text)
{
    if (!tree_)
        return;
    const QByteArray bytes = text.toUtf8();
    // The old text's bytes stay in the pool unused; an empty text stores nothing.
    tree_->nodes[static_cast<std::size_t>(index_)].text =
        tree_->Store(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// ---------------------------------------------------------------- XmlDocument

XmlDocument::XmlDocument() : tree_(std::make_unique<XmlTree>()) {}
// Defined here, where XmlTree is complete, as std::unique_ptr needs the complete type to delete
// it.
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::setContent(const QByteArray& bytes, QString* errorMessage, int* errorLine, int* errorColumn)
{
    // Clearing first means a failed read leaves an empty document, and report clears again
    // whatever the parser had built.
    tree_->Clear();
    const auto report = [&](const QString& message, int line, int column) {
        tree_->Clear();
        if (errorMessage)
            *errorMessage = message;
        if (errorLine)
            *errorLine = line;
        if (errorColumn)
            *errorColumn = column;
        return false;
    };
    if (bytes.size() > MaxSize)
        return report(QStringLiteral("the document is larger than %1 MB").arg(MaxSize >> 20), 0, 0);
    try {
        tree_->source = AsUtf8(bytes);
    } catch (const QString& message) {
        return report(message, 1, 1);
    }
    // About one element per 24 bytes in a project document.
    tree_->nodes.reserve(
        std::min<std::size_t>(static_cast<std::size_t>(tree_->source.size()) / 24, 1u << 20));
    // Built only after source holds the converted bytes, since the parser keeps pointers into
    // them.
    Parser parser(*tree_);
    try {
        parser.Run();
    } catch (const ParseFailure& failure) {
        // Line and column (in characters) of the place reading stopped.
        const char* begin = parser.Begin();
        // Only '\n' starts a new line in the count.
        int line = 1;
        const char* lineStart = begin;
        for (const char* q = begin; q < failure.at; ++q) {
            if (*q == '\n') {
                ++line;
                lineStart = q + 1;
            }
        }
        // The column is 1-based and counted in UTF-16 units from the line's start.
        const int column = static_cast<int>(CharactersIn(lineStart, failure.at)) + 1;
        return report(failure.message, line, column);
    }
    return true;
}

XmlElement XmlDocument::createElement(std::string_view name)
{
    // The name is copied to the pool. The element stays detached until it is appended to an
    // element or made the root.
    return XmlElement(tree_.get(), tree_->NewNode(tree_->Store(name)));
}

XmlElement XmlDocument::createElement(const QString& name)
{
    return createElement(std::string_view(name.toStdString()));
}

void XmlDocument::appendChild(const XmlElement& root)
{
    // Only a detached element of this document becomes the root; a previous root stays in the tree
    // detached.
    if (root.tree_ == tree_.get() && NodeOf(root.tree_, root.index_).parent < 0)
        tree_->root = root.index_;
}

XmlElement XmlDocument::documentElement() const
{
    return tree_->root >= 0 ? XmlElement(tree_.get(), tree_->root) : XmlElement();
}

QByteArray XmlDocument::toByteArray(int indent) const
{
    QByteArray out;
    // The reserve is an estimate only; the output grows as needed.
    out.reserve(static_cast<qsizetype>(tree_->pool.size() + tree_->nodes.size() * 24 + 64));
    // An indent of -1 writes no declaration and no line breaks at all.
    if (indent >= 0)
        out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    if (tree_->root >= 0)
        WriteNode(*tree_, tree_->root, indent, 0, out);
    return out;
}

} // namespace zs
