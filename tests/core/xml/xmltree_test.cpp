/*
 * Exercises the XML tree reader and writer. It parses bytes into elements, text and attributes,
 * and rejects malformed input with a message and a line and column counted from 1. It checks the
 * limits on depth, size and name length, and that text split by markup joins back into one value.
 * It reads encodings by declaration or byte order mark, and writes documents that read back byte
 * for byte. Several tests reuse one document across parses, which relies on a failed parse leaving
 * it without a root element.
 */
#include "xml/xmltree.h"

#include "project/project.h"
#include "project/projectfile.h"
#include "project/settings.h"

#include "testutil.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zs {
namespace {

// Holds the outcome of one parse so the message, line and column can be checked together.
struct ParseResult
{
    bool ok = false;
    QString message;
    int line = 0;
    int column = 0;
};

// setContent reports the message, line and column only through these pointers, and its return
// value says whether parsing succeeded.
ParseResult Parse(XmlDocument& document, const QByteArray& bytes)
{
    ParseResult r;
    r.ok = document.setContent(bytes, &r.message, &r.line, &r.column);
    return r;
}

TEST(XmlTree, ReadsElementsTextAndAttributes)
{
    XmlDocument document;
    // The declaration, DOCTYPE, a comment and a trailing processing instruction must all be
    // skipped around the single root element.
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE zentrasound>\n"
        "<!-- a project -->\n"
        "<zentrasound>\n"
        "  <version>1.9</version>\n"
        "  <nrbefore Unit='NR' b = \"x &amp; y\">35</nrbefore>\n"
        "  <name>A &lt;b&gt; &quot;c&quot; &apos;d&apos; &#65;&#x42; \xc3\xa9\xe2\x82\xac</name>\n"
        "  <note><![CDATA[<raw> & ]]>tail<!-- dropped -->end</note>\n"
        "  <empty/><blank>  </blank>\n"
        "  <lines>one\r\ntwo\rthree&#13;</lines>\n"
        "</zentrasound>\n"
        "<?trailing instruction?>\n";
    const ParseResult r = Parse(document, xml);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const XmlElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("zentrasound"));
    EXPECT_EQ(root.text(), QString()); // white space between children is not text
    EXPECT_EQ(root.firstChildElement().text(), QStringLiteral("1.9"));

    const XmlElement nr = root.firstChildElement("nrbefore");
    EXPECT_EQ(nr.text(), QStringLiteral("35"));
    // Attributes keep document order. Single quotes and blanks around '=' are accepted.
    ASSERT_EQ(nr.attributeCount(), 2);
    EXPECT_EQ(nr.attributeName(0), QStringLiteral("Unit"));
    EXPECT_EQ(nr.attributeValue(0), QStringLiteral("NR"));
    EXPECT_EQ(nr.attribute(QStringLiteral("b")), QStringLiteral("x & y"));
    // The second argument comes back when the attribute is absent.
    EXPECT_EQ(nr.attribute(QStringLiteral("missing"), QStringLiteral("none")), QStringLiteral("none"));

    // Predefined entities and both decimal and hexadecimal character references are decoded, and
    // multi-byte UTF-8 is read as text.
    EXPECT_EQ(root.firstChildElement("name").text(),
              QString::fromUtf8("A <b> \"c\" 'd' AB \xc3\xa9\xe2\x82\xac"));
    // CDATA content is taken raw and comments inside text are dropped, with the pieces on both
    // sides joined into one value.
    EXPECT_EQ(root.firstChildElement("note").text(), QStringLiteral("<raw> & tailend"));
    EXPECT_FALSE(root.firstChildElement("empty").hasChildNodes());
    EXPECT_EQ(root.firstChildElement("blank").text(), QStringLiteral("  ")); // a value of blanks is kept
    // Line ends in the input, CR LF and lone CR, both read as LF, while a CR given as a character
    // reference survives.
    EXPECT_EQ(root.firstChildElement("lines").text(), QStringLiteral("one\ntwo\nthree\r"));

    // Navigation by name and position.
    EXPECT_EQ(root.firstChildElement("version").nextSiblingElement("blank").tagName(),
              QStringLiteral("blank"));
    // A named search past the last match gives a null element.
    EXPECT_TRUE(root.firstChildElement("version").nextSiblingElement("version").isNull());
    EXPECT_EQ(root.lastChildElement().tagName(), QStringLiteral("lines"));
    // Elements compare equal when they refer to the same node.
    EXPECT_EQ(root.lastChildElement().parentElement(), root);
    EXPECT_TRUE(root.firstChildElement("nothing").isNull());
    // A default-constructed element is null, and navigating or reading from it gives null or empty
    // results.
    EXPECT_TRUE(XmlElement().firstChildElement().isNull());
    EXPECT_EQ(XmlElement().text(), QString());
}

// Names a parameterised case after its name field.
using test::CaseName;

// One rejected input and where its error must be reported. The message only has to be contained in
// the reported text.
struct MalformedCase
{
    const char* name;
    const char* xml;
    int line;
    int column;
    const char* message;
};

using XmlTreeMalformed = ::testing::TestWithParam<MalformedCase>;

TEST_P(XmlTreeMalformed, IsRejectedWithThePlace)
{
    const MalformedCase& c = GetParam();
    XmlDocument document;
    const ParseResult r = Parse(document, QByteArray(c.xml));
    EXPECT_FALSE(r.ok) << c.xml;
    EXPECT_TRUE(r.message.contains(QLatin1StringView(c.message))) << c.xml << ": " << r.message.toStdString();
    EXPECT_EQ(r.line, c.line) << c.xml;
    EXPECT_EQ(r.column, c.column) << c.xml;
    // A failed parse leaves no root element behind.
    EXPECT_TRUE(document.documentElement().isNull()) << c.xml;
}

// Columns point at the offending place. Column 7 in "<a><b></a>" is the '<' of the wrong closing
// tag, and 11 after "<a><b>1</b" is one past the last character. In the DOCTYPE case, 35 is the
// '&' after the 31-character declaration and "<a>". In InvalidUtf8Byte the bad byte is at column
// 5, because the valid two-byte sequence before it counts as one column.
const MalformedCase MalformedCases[] = {
    {"Empty", "", 1, 1, "no root element"},
    {"TextOnly", "just text", 1, 1, "text outside the root element"},
    {"MismatchedClosingTag", "<a><b></a>", 1, 7, "closing tag 'a' does not match 'b'"},
    {"UnclosedElement", "<a>\n  <b>1</b>\n", 3, 1, "element 'a' is not closed"},
    {"EndInsideATag", "<a><b>1</b", 1, 11, "unexpected end of document"},
    {"AttributeTwice", "<a x=\"1\" x=\"2\"/>", 1, 10, "attribute 'x' given twice"},
    {"UnquotedAttribute", "<a x=1/>", 1, 6, "quoted attribute value"},
    {"LessThanInAttribute", "<a x=\"<\"/>", 1, 7, "'<' in an attribute value"},
    {"UndefinedEntity", "<a>&nbsp;</a>", 1, 4, "undefined entity 'nbsp'"},
    {"EntityWithoutSemicolon", "<a>&amp</a>", 1, 4, "lacks its ';'"},
    {"NullCharacterReference", "<a>&#0;</a>", 1, 4, "does not allow"},
    {"SurrogateCharacterReference", "<a>&#xD800;</a>", 1, 4, "does not allow"},
    {"CharacterReferenceBeyondUnicode", "<a>&#x110000;</a>", 1, 4, "does not allow"},
    {"EmptyCharacterReference", "<a>&#x;</a>", 1, 4, "invalid character reference"},
    {"ControlCharacter", "<a>\x01</a>", 1, 4, "control character"},
    {"InvalidUtf8Byte", "<a>\xc3\xa9\xff</a>", 1, 5, "not valid UTF-8"},
    {"OverlongUtf8", "<a>\xc0\xaf</a>", 1, 4, "not valid UTF-8"}, // overlong form of '/'
    {"TwoRootElements", "<a/><b/>", 1, 5, "more than one root element"},
    {"TextAfterTheRoot", "<a/>tail", 1, 5, "content after the root element"},
    {"UnterminatedComment", "<a><!-- open</a>", 1, 17, "unterminated comment"},
    {"UnterminatedCdata", "<a><![CDATA[x</a>", 1, 18, "unterminated CDATA section"},
    {"DeclarationInContent", "<a><!ELEMENT a></a>", 1, 4, "unexpected markup"},
    {"NameStartsWithADigit", "<1a/>", 1, 2, "a name was expected"},
    {"NoBlankBetweenAttributes", "<a b=\"1\"c=\"2\"/>", 1, 9, "white space expected"},
    {"InternalEntitiesAreNotExpanded", "<!DOCTYPE a [<!ENTITY x \"xx\">]><a>&x;</a>", 1, 35,
     "undefined entity 'x'"},
    {"UnsupportedEncoding", "<?xml version=\"1.0\" encoding=\"no-such-code\"?><a/>", 1, 1,
     "unsupported encoding 'no-such-code'"},
};
INSTANTIATE_TEST_SUITE_P(, XmlTreeMalformed, ::testing::ValuesIn(MalformedCases), CaseName);

TEST(XmlTree, NestingFarBeyondAnyProjectDocumentIsRefused)
{
    // Both depths must fail at the same place, so the reader stops at the first level over the
    // limit.
    for (const int depth : {300, 100000}) {
        XmlDocument deep;
        const ParseResult r =
            Parse(deep, QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth));
        EXPECT_FALSE(r.ok) << depth;
        EXPECT_EQ(r.message, QStringLiteral("elements are nested too deeply")) << depth;
        // 769 is 256 × 3 + 1, the start of the 257th "<a>", so 256 levels are accepted.
        EXPECT_EQ(r.column, 769) << depth;
    }
}

TEST(XmlTree, DocumentsAboveTheSizeLimitAreRefused)
{
    // The tags take 7 bytes, so this document is exactly MaxSize bytes long and must still load,
    // its text being all the x's.
    QByteArray bytes = "<a>" + QByteArray(XmlDocument::MaxSize - 7, 'x') + "</a>";
    XmlDocument document;
    EXPECT_TRUE(document.setContent(bytes));
    EXPECT_EQ(document.documentElement().textView().size(), std::size_t(XmlDocument::MaxSize - 7));
    // One more byte puts it over the limit, and the refused parse also clears the document loaded
    // before.
    bytes.insert(3, 'x');
    const ParseResult r = Parse(document, bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("the document is larger than 64 MB"));
    EXPECT_TRUE(document.documentElement().isNull());
}

TEST(XmlTree, LongNamesAreCutShortInMessages)
{
    const QByteArray name(100000, 'n');
    // A name in a message is cut to its first 40 characters followed by "...".
    const QByteArray shown = QByteArray(40, 'n') + "...";
    const struct
    {
        QByteArray xml;
        QByteArray message;
    } cases[] = {
        {"<" + name + "></b>", "closing tag 'b' does not match '" + shown + "'"},
        {"<a " + name + "='1' " + name + "='2'/>", "attribute '" + shown + "' given twice"},
        {"<" + name + ">", "unexpected end of document (element '" + shown + "' is not closed)"},
    };
    for (const auto& c : cases) {
        XmlDocument document;
        const ParseResult r = Parse(document, c.xml);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message.toStdString(), c.message.toStdString());
    }
}

TEST(XmlTree, ColumnsOnLongLinesCountCharacters)
{
    // Inside a line U+FEFF is an ordinary character and must count as one column.
    const QString bom(QChar(0xFEFF));
    const struct
    {
        QString xml;
        int column;
    } cases[] = {
        // Two- and four-byte characters across 64 KB of the line.
        {"<a>" + QString::fromUtf8("\xc3\xa9").repeated(30000) +
             QString::fromUtf8("\xf0\x9f\x98\x80").repeated(20000) + "&bad;</a>",
         3 + 30000 + 2 * 20000 + 1},
        // A U+FEFF 64 KB into the line counts as a character.
        {"<a><!--" + QString(65536 - 7, 'x') + bom + "-->&bad;</a>", 65536 + 1 + 3 + 1},
        {"<a>" + QString(65533, 'x') + bom + bom + "&bad;</a>", 3 + 65533 + 2 + 1},
    };
    for (const auto& c : cases) {
        XmlDocument document;
        const ParseResult r = Parse(document, c.xml.toUtf8());
        EXPECT_EQ(r.message, QStringLiteral("undefined entity 'bad'"));
        EXPECT_EQ(r.line, 1);
        // Columns count UTF-16 units from 1. In the first case "<a>" takes 3, each two-byte
        // character 1 and each four-byte character 2, so the '&' sits at 3 + 30000 + 40000 + 1. In
        // the second, "<a><!--" and the x's end at 65536 and the BOM is 65537.
        EXPECT_EQ(r.column, c.column);
    }
}

TEST(XmlTree, ManyAttributesAreReadAndADuplicateIsFound)
{
    QByteArray xml = "<a";
    // Attributes a0 to a149999, each with its own number as value.
    for (int i = 0; i < 150000; ++i)
        xml += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    XmlDocument document;
    ASSERT_TRUE(document.setContent(xml + "/>"));
    const XmlElement root = document.documentElement();
    ASSERT_EQ(root.attributeCount(), 150000);
    // The indices cover both ends and the change from one to two digits, so a reordering would
    // show.
    for (const int i : {0, 8, 9, 74999, 149999}) {
        EXPECT_EQ(root.attributeName(i), QStringLiteral("a%1").arg(i));
        EXPECT_EQ(root.attributeValue(i), QString::number(i));
    }
    EXPECT_EQ(root.attribute(QStringLiteral("a120000")), QStringLiteral("120000"));

    const ParseResult r = Parse(document, xml + " a7=\"x\"/>");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("attribute 'a7' given twice"));
    // The duplicate is reported at its name: the blank before it is column xml.size() + 1.
    EXPECT_EQ(r.column, xml.size() + 2);
}

// Text of `count` pieces of 100 characters, each marked with its number so that
// a piece out of place shows. `piece` puts markup around or after one piece.
struct SplitText
{
    // The markup as parsed.
    QByteArray xml;
    // The text the element must read as once the markup is removed.
    QByteArray text;
};

// Piece i is its number padded to 100 characters with the letter chosen by i modulo 26, so piece 3
// is "3" followed by 99 'd's.
SplitText SplitInto(int count, QByteArray (*piece)(const QByteArray&))
{
    SplitText split;
    for (int i = 0; i < count; ++i) {
        const QByteArray text = QByteArray::number(i).leftJustified(100, char('a' + i % 26));
        split.text += text;
        split.xml += piece(text);
    }
    return split;
}

struct SplitCase
{
    const char* name;
    // Wraps one piece of text in markup, or adds markup after it.
    QByteArray (*piece)(const QByteArray& text);
    bool ampersand = false; // each piece reads with a leading '&'
};

// Each case separates the pieces with a different kind of markup that the reader must skip or
// decode while joining text.
const SplitCase SplitCases[] = {
    {"Comments", [](const QByteArray& t) { return t + "<!-- c -->"; }},
    {"ProcessingInstructions", [](const QByteArray& t) { return t + "<?p?>"; }},
    {"CdataSections", [](const QByteArray& t) { return "<![CDATA[" + t + "]]>"; }},
    {"DecodedPieces", [](const QByteArray& t) { return "&amp;" + t + "<!---->"; }, true},
    {"ChildElements", [](const QByteArray& t) { return t + "<b c='&amp;'/>"; }},
};

using XmlTreeSplitText = ::testing::TestWithParam<SplitCase>;

TEST_P(XmlTreeSplitText, ManyPiecesJoinExactly)
{
    const SplitCase& c = GetParam();
    const SplitText split = SplitInto(10000, c.piece);
    // For DecodedPieces each piece reads as '&' plus its text, which is exactly the markup
    // SplitInto builds from "&" + t.
    const QByteArray expected =
        c.ampersand ? SplitInto(10000, [](const QByteArray& t) { return "&" + t; }).xml : split.text;
    XmlDocument document;
    const ParseResult r = Parse(document, "<a>" + split.xml + "</a>");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The whole text, about a million characters, is compared as bytes through textView, so a
    // single misplaced piece fails.
    EXPECT_TRUE(document.documentElement().textView() ==
                std::string_view(expected.constData(), expected.size()));
}

INSTANTIATE_TEST_SUITE_P(, XmlTreeSplitText, ::testing::ValuesIn(SplitCases), CaseName);

TEST(XmlTree, AProjectNameInManyPiecesLoadsExactly)
{
    const test::TempFolder folder;
    const ScopedSettingsFolder settings(folder.root());
    VProject project;
    project.ProjectName = QStringLiteral("NAME");
    const QString path = folder.path(QStringLiteral("split.zs4"));
    // Writes a real project file, so the edit below works on what the writer produced.
    WriteProjectFile(project, path);
    const SplitText split = SplitInto(10000, [](const QByteArray& t) { return t + "<?p?>"; });
    QByteArray bytes = folder.read(QStringLiteral("split.zs4"));
    const QByteArray element = "<projectname>NAME</projectname>";
    // The writer must put the name in this exact form, or the replacement below would change
    // nothing.
    ASSERT_TRUE(bytes.contains(element));
    // The name becomes 10000 pieces separated by processing instructions.
    bytes.replace(element, "<projectname>" + split.xml + "</projectname>");
    folder.write(QStringLiteral("split.zs4"), bytes);

    XmlDocument document;
    ASSERT_TRUE(document.setContent(bytes));
    const XmlElement data = document.documentElement().firstChildElement("project").firstChildElement("data");
    EXPECT_TRUE(data.firstChildElement("projectname").text() == QString::fromLatin1(split.text));
    // The full project loader must join the pieces the same way as the plain tree does.
    EXPECT_TRUE(LoadProjectFile(path)->ProjectName == QString::fromLatin1(split.text));
}

TEST(XmlTree, TextInPiecesKeepsTheRulesForBlanks)
{
    const struct
    {
        const char* xml;
        const char* text;
    } cases[] = {
        {"<a> <!----> </a>", "  "},                   // a value of blanks is kept
        {"<a> <!----> <b/></a>", ""},                 // blanks before children are not text
        {"<a>&#32;<![CDATA[ ]]><b/></a>", ""},        // decoded blanks neither
        {"<a>x<!---->y<b/> <?p?> z<b/></a>", "xy z"}, // blanks beside children are dropped
    };
    for (const auto& c : cases) {
        XmlDocument document;
        ASSERT_TRUE(document.setContent(c.xml)) << c.xml;
        EXPECT_EQ(document.documentElement().text().toStdString(), c.text) << c.xml;
    }
}

struct EncodedCase
{
    const char* name;
    QByteArray bytes;
};

// The same document in other encodings than plain UTF-8.
std::vector<EncodedCase> EncodedCases()
{
    // The text the root element must read as in every encoding.
    const QString text = QString::fromUtf8("<a>M\xc3\xbcller \xe2\x82\xac</a>");
    // Little-endian UTF-16 with a leading byte order mark.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    // The Windows-1252 case carries single bytes for the characters outside ASCII and relies on
    // its declaration to decode them.
    return {
        {"Windows1252Declaration", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>M\xfcller \x80</a>"},
        {"Utf16WithByteOrderMark", utf16.encode(text)},
        {"Utf8WithByteOrderMark", "\xEF\xBB\xBF" + text.toUtf8()},
    };
}

using XmlTreeEncoding = ::testing::TestWithParam<EncodedCase>;

// Each decoded form must yield the same text as the UTF-8 original.
TEST_P(XmlTreeEncoding, IsReadByItsDeclarationOrByteOrderMark)
{
    XmlDocument document;
    const ParseResult r = Parse(document, GetParam().bytes);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(document.documentElement().text(), QString::fromUtf8("M\xc3\xbcller \xe2\x82\xac"));
}

INSTANTIATE_TEST_SUITE_P(, XmlTreeEncoding, ::testing::ValuesIn(EncodedCases()), CaseName);

TEST(XmlTree, WrittenDocumentsReadBackUnchanged)
{
    XmlDocument document;
    XmlElement root = document.createElement("zentrasound");
    document.appendChild(root);
    XmlElement note = document.createElement(QStringLiteral("note"));
    const QString awkward = QString::fromUtf8("a < b & c > d \"q\" 's'\nline\r\ttab \xc3\xa9");
    note.setText(awkward);
    note.setAttribute(QStringLiteral("Unit"), awkward);
    note.setAttribute(QStringLiteral("Unit"), QStringLiteral("dB(A)")); // replaces
    note.setAttribute(QStringLiteral("other"), awkward);
    root.appendChild(note);
    XmlElement list = document.createElement("list");
    root.appendChild(list);
    list.appendChild(document.createElement("item"));
    XmlElement gone = document.createElement("gone");
    list.appendChild(gone);
    list.removeChild(gone);
    gone.appendChild(root); // the document element and ancestors are never attached below
    // A list may not go under its own child. This and the line above must both be refused, as the
    // expected output shows.
    list.firstChildElement().appendChild(list);
    // gone was removed, and root was not attached under it.
    EXPECT_TRUE(gone.firstChildElement().isNull());
    // Attributes set in turns on two elements stay with their element, in order.
    XmlElement first = document.createElement("first");
    XmlElement second = document.createElement("second");
    first.setAttribute(QStringLiteral("a"), QStringLiteral("1"));
    second.setAttribute(QStringLiteral("b"), QStringLiteral("2"));
    first.setAttribute(QStringLiteral("c"), QStringLiteral("3"));
    second.setAttribute(QStringLiteral("b"), QStringLiteral("4"));
    // Setting an existing name replaces its value in place, so a stays before c.
    first.setAttribute(QStringLiteral("a"), QStringLiteral("5"));
    list.appendChild(first);
    list.appendChild(second);
    EXPECT_EQ(first.attributeName(1), QStringLiteral("c"));
    EXPECT_EQ(second.attributeCount(), 1);
    XmlElement blanks = document.createElement("blanks");
    blanks.setText(QStringLiteral("  "));
    root.appendChild(blanks);

    const QByteArray written = document.toByteArray();
    // Output has a declaration, two spaces of indent per level and empty elements as <x/>. Text
    // escapes <, & and >, keeps quotes, LF and tab, but writes CR as &#13;. Attribute values also
    // escape double quotes and write LF, CR and tab as references, so both come back unchanged on
    // reading, as checked below.
    EXPECT_EQ(
        written,
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<zentrasound>\n"
                   "  <note Unit=\"dB(A)\" other=\"a &lt; b &amp; c &gt; d &quot;q&quot; 's'&#10;line&#13;"
                   "&#9;tab \xc3\xa9\">a &lt; b &amp; c &gt; d \"q\" 's'\nline&#13;\ttab \xc3\xa9</note>\n"
                   "  <list>\n"
                   "    <item/>\n"
                   "    <first a=\"5\" c=\"3\"/>\n"
                   "    <second b=\"4\"/>\n"
                   "  </list>\n"
                   "  <blanks>  </blanks>\n"
                   "</zentrasound>\n"));

    XmlDocument reread;
    ASSERT_TRUE(reread.setContent(written));
    const XmlElement readNote = reread.documentElement().firstChildElement("note");
    EXPECT_EQ(readNote.text(), awkward);
    EXPECT_EQ(readNote.attribute(QStringLiteral("other")), awkward);
    EXPECT_EQ(reread.documentElement().firstChildElement("blanks").text(), QStringLiteral("  "));
    // Writing the re-read document gives the same bytes again.
    EXPECT_EQ(reread.toByteArray(), written);

    // An element with text beside children keeps both exactly.
    XmlDocument mixed;
    ASSERT_TRUE(mixed.setContent("<a>x<b><c>1</c></b>y</a>"));
    // text() joins the text pieces beside the children, while writing keeps each piece in its
    // place.
    EXPECT_EQ(mixed.documentElement().text(), QStringLiteral("xy"));
    XmlDocument again;
    ASSERT_TRUE(again.setContent(mixed.toByteArray()));
    EXPECT_EQ(again.toByteArray(), mixed.toByteArray());
}

TEST(XmlTree, AMovedDocumentKeepsItsElements)
{
    XmlDocument first;
    ASSERT_TRUE(first.setContent("<a><b>1</b></a>"));
    const XmlElement b = first.documentElement().firstChildElement();
    // The handle b stays valid after its document is moved.
    XmlDocument second = std::move(first);
    EXPECT_EQ(b.text(), QStringLiteral("1"));
    EXPECT_EQ(second.documentElement().firstChildElement(), b);
}

} // namespace
} // namespace zs
