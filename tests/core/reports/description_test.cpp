/*
 * Checks how a product description's paragraph markup becomes an HTML page and plain text, and how
 * a price is weighed against the cheapest in a component list. The page is a fixed style head, a
 * heading taken from language text 2340 and an opening paragraph. The fixture writes that text to
 * a language file of its own before each test, and Body strips this frame so that each table case
 * compares only what its paragraphs turn into. Each Case table is instantiated as a separate suite
 * of one parameterised test.
 */
#include "reports/description.h"

#include "acoustics/languagetext.h"
#include "components/basecomponent.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zs;

namespace {

// The style block every page starts with; a change to the page's styles must be copied here.
const QString Head = QStringLiteral("<html><head><style type=\"text/css\">"
                                    "body {font-family: trebuchet ms;color: #000000;font-weight: normal;"
                                    "font-size: 8pt; }"
                                    "table {font-family: trebuchet ms;color: #000000;font-weight: normal;"
                                    "font-size: 8pt; }"
                                    "p.normal {font-weight: normal}"
                                    "p.thick {font-weight: bold}"
                                    "ul.disc {list-style-type: disc}"
                                    "p.normalunderline {font-weight: normal; text-decoration: underline}"
                                    "p.italic {font-style: italic}"
                                    "</style></head><body>");

// Language text 2340 from a file of the test's own.
struct DescriptionHtml : ::testing::Test
{
    test::TempFolder folder;

    void SetUp() override { UseHeading("2340\tDescription\n"); }
    void TearDown() override { LoadLanguageTexts(QString()); }

    // Writes one tab-separated number and text line as the language file and loads it, failing the
    // test if loading fails.
    void UseHeading(const QByteArray& line)
    {
        folder.write("kelvalang.txt", line);
        ASSERT_TRUE(LoadLanguageTexts(folder.path("kelvalang.txt")));
    }

    // What the description adds after the page's heading and opening paragraph.
    static QString Body(const QString& description)
    {
        const QString prefix =
            Head + QStringLiteral("<p class=\"thick\">Description<br><p class=\"normal\">");
        const QString suffix = QStringLiteral("</body></html>");
        const QString html = DescriptionToHtml(description);
        // A page without the expected frame is returned whole behind a marker, so the comparison
        // fails and shows the full HTML.
        if (!html.startsWith(prefix) || !html.endsWith(suffix))
            return QStringLiteral("unexpected page: ") + html;
        // Keeps only what lies between prefix and suffix; an empty description gives an empty
        // body.
        return html.mid(prefix.size(), html.size() - prefix.size() - suffix.size());
    }
};

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// A description and the body it turns into; each table below is instantiated under its own name.
struct Case
{
    const char* name;
    QString description;
    QString body;
};

struct DescriptionBody : DescriptionHtml, ::testing::WithParamInterface<Case>
{
};

// Names a parameterised case after its name field.
using test::CaseName;

TEST_F(DescriptionHtml, EmptyDescriptionGivesHeadingAndEmptyParagraph)
{
    EXPECT_EQ(DescriptionToHtml(QString()),
              Head + QStringLiteral("<p class=\"thick\">Description<br><p class=\"normal\"></body></html>"));
}

// Characters in the language text are escaped like description text, so the heading's markup shows
// as text.
TEST_F(DescriptionHtml, HeadingTextIsEscaped)
{
    UseHeading("2340\tNotes </style><b>& more\n");
    EXPECT_TRUE(DescriptionToHtml(QString()).contains(
        QStringLiteral("<p class=\"thick\">Notes &lt;/style&gt;&lt;b&gt;&amp; more<br>")));
}

TEST_P(DescriptionBody, IsTheExpectedHtml)
{
    const Case& c = GetParam();
    EXPECT_EQ(Body(c.description), c.body);
}

// Text and Text2 give normal paragraphs and Header a thick one. Inline tags vanish but keep their
// text. Text outside paragraphs and paragraphs of an unknown format are dropped. A missing end tag
// is closed at the next paragraph or at the end. A TabText paragraph turns Tab into a no-break
// space and Break into a line break, and it is not closed.
std::vector<Case> ParagraphKindsCases()
{
    return {
        {"Text", S(R"(<Paragraph Format="Text">Circular silencer</Paragraph>)"),
         S(R"(<p class="normal">Circular silencer</p>)")},
        {"SecondTextStyle", S(R"(<Paragraph Format="Text2">Galvanised casing</Paragraph>)"),
         S(R"(<p class="normal">Galvanised casing</p>)")},
        {"Header", S(R"(<Paragraph Format="Header">Technical data</Paragraph>)"),
         S(R"(<p class="thick">Technical data</p>)")},
        {"InlineTagsKeepTheirText",
         S(R"(<Paragraph Format="Text">Casing <Font Style="Bold">galvanised</Font> steel</Paragraph>)"),
         S(R"(<p class="normal">Casing galvanised steel</p>)")},
        {"TabTextIsLeftOpen",
         S(R"(<Paragraph Format="TabText">L<Tab/>500 mm<Break/>D<Tab/><Font>200</Font> mm</Paragraph>)"),
         S(R"(<p class="normal">L&nbsp;500 mm<br>D&nbsp;200 mm)")},
        {"TextOutsideParagraphsAndUnknownFormats",
         S(R"(Loose<Paragraph Format="Fancy">x</Paragraph><Paragraph Format="Text">A</Paragraph>tail)"),
         S(R"(<p class="normal">A</p>)")},
        {"LineBreaksBetweenParagraphs",
         S("<Paragraph Format=\"Text\">A</Paragraph>\r\n<Paragraph Format=\"Header\">B</Paragraph>\r\n"),
         S(R"(<p class="normal">A</p><p class="thick">B</p>)")},
        {"MissingEndTagEndsAtTheNextParagraph",
         S(R"(<Paragraph Format="Text">A<Paragraph Format="Text">B</Paragraph>)"),
         S(R"(<p class="normal">A</p><p class="normal">B</p>)")},
        {"MissingEndTagAtTheEnd", S(R"(<Paragraph Format="Header">A<Font>B)"),
         S(R"(<p class="thick">AB</p>)")},
    };
}
INSTANTIATE_TEST_SUITE_P(ParagraphKinds, DescriptionBody, ::testing::ValuesIn(ParagraphKindsCases()),
                         CaseName);

// Bullet paragraphs in a row share one disc list, which closes before the next paragraph of
// another format.
std::vector<Case> BulletParagraphsFormListsCases()
{
    const QString a = S(R"(<Paragraph Format="Bullet">A</Paragraph>)");
    const QString b = S(R"(<Paragraph Format="Bullet">B</Paragraph>)");
    const QString text = S(R"(<Paragraph Format="Text">T</Paragraph>)");
    return {
        {"One", a, S(R"(<ul class="disc"><li>A</li></ul>)")},
        {"TwoInARow", a + b, S(R"(<ul class="disc"><li>A</li><li>B</li></ul>)")},
        {"ThreeInARow", a + b + a, S(R"(<ul class="disc"><li>A</li><li>B</li><li>A</li></ul>)")},
        {"TheParagraphAfterAListIsKept", text + a + b + text,
         S(R"(<p class="normal">T</p><ul class="disc"><li>A</li><li>B</li></ul><p class="normal">T</p>)")},
        // A bullet continues the list only when its paragraph start is the second piece
        // after the previous one.
        {"AnItemWithInlineTagsEndsItsList",
         S(R"(<Paragraph Format="Bullet">A <Font>x</Font></Paragraph>)") + b,
         S(R"(<ul class="disc"><li>A x</li></ul><ul class="disc"><li>B</li></ul>)")},
    };
}
INSTANTIATE_TEST_SUITE_P(BulletParagraphsFormLists, DescriptionBody,
                         ::testing::ValuesIn(BulletParagraphsFormListsCases()), CaseName);

// A paragraph whose content starts with a Crossref tag is left out whole, even with blanks before
// the tag. A following paragraph still counts, and a bullet left out this way splits its
// neighbours into two lists. A Crossref later in the text only loses its tags.
std::vector<Case> ParagraphOpeningWithCrossReferenceIsLeftOutCases()
{
    const QString crossref = S(R"(<Crossref><Link Page="4">see page 4</Link></Crossref></Paragraph>)");
    const QString a = S(R"(<Paragraph Format="Bullet">A</Paragraph>)");
    const QString b = S(R"(<Paragraph Format="Bullet">B</Paragraph>)");
    return {
        {"Text",
         S(R"(<Paragraph Format="Text">)") + crossref + S(R"(<Paragraph Format="Text">Kept</Paragraph>)"),
         S(R"(<p class="normal">Kept</p>)")},
        {"SecondTextStyle", S(R"(<Paragraph Format="Text2">Lost)") + crossref, QString()},
        {"HeaderBlanksAroundTheTag", S(R"(<Paragraph Format="Header"> <Crossref> </Paragraph>)"), QString()},
        {"TabText", S(R"(<Paragraph Format="TabText">)") + crossref, QString()},
        {"LoneBullet", S(R"(<Paragraph Format="Bullet">)") + crossref, QString()},
        {"BulletBetweenBullets", a + S(R"(<Paragraph Format="Bullet"><Crossref></Paragraph>)") + b,
         S(R"(<ul class="disc"><li>A</li></ul><ul class="disc"><li>B</li></ul>)")},
        {"CrossReferenceLaterInTheParagraph",
         S(R"(<Paragraph Format="Text">See <Crossref>page 4</Crossref></Paragraph>)"),
         S(R"(<p class="normal">See page 4</p>)")},
    };
}
INSTANTIATE_TEST_SUITE_P(ParagraphOpeningWithCrossReferenceIsLeftOut, DescriptionBody,
                         ::testing::ValuesIn(ParagraphOpeningWithCrossReferenceIsLeftOutCases()), CaseName);

// In Text and Text2 paragraphs, the words se sidan followed by an asterisk or by nothing and then
// a full stop become a fixed catalogue title. Only the first such place in a paragraph is
// replaced, even when it runs across an inline tag. Headers keep the words.
std::vector<Case> CatalogueReferenceInTextParagraphsCases()
{
    return {
        {"PagePlaceholder", S(R"(<Paragraph Format="Text">Sizes, se sidan *.</Paragraph>)"),
         S(R"(<p class="normal">Sizes, se Vizovadadiv 2004-2005.</p>)")},
        {"PageLeftOut", S(R"(<Paragraph Format="Text2">Sizes, se sidan .</Paragraph>)"),
         S(R"(<p class="normal">Sizes, se Vizovadadiv 2004-2005.</p>)")},
        {"AcrossAnInlineTagOncePerParagraph",
         S(R"(<Paragraph Format="Text">se <Font>sidan *.</Font> se sidan *.</Paragraph>)"
           R"(<Paragraph Format="Text">se sidan .</Paragraph>)"),
         S(R"(<p class="normal">se Vizovadadiv 2004-2005. se sidan *.</p>)"
           R"(<p class="normal">se Vizovadadiv 2004-2005.</p>)")},
        {"NotInHeaders", S(R"(<Paragraph Format="Header">se sidan *.</Paragraph>)"),
         S(R"(<p class="thick">se sidan *.</p>)")},
    };
}
INSTANTIATE_TEST_SUITE_P(CatalogueReferenceInTextParagraphs, DescriptionBody,
                         ::testing::ValuesIn(CatalogueReferenceInTextParagraphsCases()), CaseName);

// Unknown tags are dropped with their attributes, and only the text around them stays. A Paragraph
// tag with an extra attribute is not recognised, so its content is lost. Ampersands, angle
// brackets, quotes and apostrophes are escaped. References such as &lt;, &GT; and valid numeric
// ones are decoded and escaped again. An unknown name, zero, a surrogate, a code point past the
// Unicode range or an empty reference stays literal. &nbsp; gives U+00A0, and Break and Tab
// outside TabText vanish.
std::vector<Case> TextNeverBecomesMarkupCases()
{
    return {
        {"Script", S(R"(<Paragraph Format="Text"><script>alert(1)</script></Paragraph>)"),
         S(R"(<p class="normal">alert(1)</p>)")},
        {"ImgOnerror", S(R"x(<Paragraph Format="Text"><img src=x onerror="alert(1)">photo</Paragraph>)x"),
         S(R"(<p class="normal">photo</p>)")},
        {"ClosingThePagesParagraph", S(R"(<Paragraph Format="Text"></p><p onclick="x">A</Paragraph>)"),
         S(R"(<p class="normal">A</p>)")},
        {"AttributesOnAParagraphTag", S(R"(<Paragraph Format="Text" onclick="x">A</Paragraph>)"), QString()},
        {"SpecialCharacters", S(R"(<Paragraph Format="Text">a > b & "c" 'd'</Paragraph>)"),
         S(R"(<p class="normal">a &gt; b &amp; &quot;c&quot; &#39;d&#39;</p>)")},
        {"LessThanThatStartsNoTag", S(R"(<Paragraph Format="Header">Δp <= 50 Pa, <3 dB, a < b</Paragraph>)"),
         S(R"(<p class="thick">Δp &lt;= 50 Pa, &lt;3 dB, a &lt; b</p>)")},
        {"LessThanWithoutItsClosing", S(R"(<Paragraph Format="Text">x <b y <Font>z</Paragraph>)"),
         S(R"(<p class="normal">x &lt;b y z</p>)")},
        {"CharacterReferencesStayText",
         S(R"(<Paragraph Format="Text">&lt;script&gt; &#60;img&#x3e; &amp;lt;b&amp;gt; &GT;</Paragraph>)"),
         S(R"(<p class="normal">&lt;script&gt; &lt;img&gt; &amp;lt;b&amp;gt; &gt;</p>)")},
        {"OtherAmpersands",
         S(R"(<Paragraph Format="Text">R&D &copy; &#0; &#xD800; &#x110000; &#12345678; &#;</Paragraph>)"),
         S(R"(<p class="normal">R&amp;D &amp;copy; &amp;#0; &amp;#xD800; &amp;#x110000; &amp;#12345678; &amp;#;</p>)")},
        {"NoBreakSpaceAndACharacterBeyondTheBasicPlane",
         S(R"(<Paragraph Format="Text">500&nbsp;mm &#x1F600; 😀</Paragraph>)"),
         S("<p class=\"normal\">500\u00a0mm \U0001F600 \U0001F600</p>")},
        {"TabTagsInOtherParagraphs", S(R"(<Paragraph Format="Text">a<Break/>b<Tab/>c</Paragraph>)"),
         S(R"(<p class="normal">abc</p>)")},
    };
}
INSTANTIATE_TEST_SUITE_P(TextNeverBecomesMarkup, DescriptionBody,
                         ::testing::ValuesIn(TextNeverBecomesMarkupCases()), CaseName);

// Markup cut off by the end of the description is kept as escaped text, with these exceptions. An
// unfinished Paragraph tag gives nothing. A Crossref opening a paragraph drops it. A Bullet start
// with nothing after it still gives an empty list item.
std::vector<Case> UnterminatedMarkupAtTheEndCases()
{
    return {
        {"LoneLessThan", S(R"(<Paragraph Format="Text">Hello <)"), S(R"(<p class="normal">Hello &lt;</p>)")},
        {"TagName", S(R"(<Paragraph Format="Text">Hello <b)"), S(R"(<p class="normal">Hello &lt;b</p>)")},
        {"BreakInTabText", S(R"(<Paragraph Format="TabText">a<Break/)"),
         S(R"(<p class="normal">a&lt;Break/)")},
        {"ParagraphTag", S(R"(<Paragraph Format="Text)"), QString()},
        {"BulletTag", S(R"(<Paragraph Format="Bullet">)"), S(R"(<ul class="disc"><li></li></ul>)")},
        {"CharacterReference", S(R"(<Paragraph Format="Text">a &#x3)"),
         S(R"(<p class="normal">a &amp;#x3</p>)")},
        {"Ampersand", S(R"(<Paragraph Format="Text">a &)"), S(R"(<p class="normal">a &amp;</p>)")},
        {"CrossReference", S(R"(<Paragraph Format="Text"><Crossref>)"), QString()},
    };
}
INSTANTIATE_TEST_SUITE_P(UnterminatedMarkupAtTheEnd, DescriptionBody,
                         ::testing::ValuesIn(UnterminatedMarkupAtTheEndCases()), CaseName);

struct PlainCase
{
    const char* name;
    QString description;
    QString text;
};

using DescriptionPlainText = ::testing::TestWithParam<PlainCase>;

// No page frame is added, and each piece of text taken is followed by one space, which is where
// the trailing and doubled blanks in the expected strings come from.
TEST_P(DescriptionPlainText, TextAfterQuotedOrSelfClosingTags)
{
    const PlainCase& c = GetParam();
    EXPECT_EQ(DescriptionToPlainText(c.description), c.text) << c.description.toStdString();
}

// A description without tags gives nothing. &gt; and &GT; turn into >, while &lt; is left as it
// is. In the repeated case only the first two catalogue references are replaced. A reference in an
// unclosed paragraph is still replaced, and text before an unterminated tag is taken.
std::vector<PlainCase> PlainCases()
{
    return {
        {"Empty", QString(), QString()},
        {"NoMarkup", S("No markup at all"), QString()},
        {"TextAndBulletParagraphs",
         S(R"(<Paragraph Format="Text">Circular silencer</Paragraph><Paragraph Format="Bullet">Steel</Paragraph>)"),
         S("Circular silencer Steel ")},
        {"TabTextParagraph", S(R"(<Paragraph Format="TabText">L<Tab/>500<Break/>D</Paragraph>)"),
         S("L 500 D ")},
        // Text after a plain tag is not taken.
        {"TextAfterAPlainTag", S(R"(<Paragraph Format="Text">A <b>B</b> C</Paragraph>)"), S("A  ")},
        {"GreaterThanReferences", S(R"(<Font Size="8">x > y, a &gt; b &GT; c &lt; d</Font>)"),
         S("x > y, a > b > c &lt; d ")},
        {"RepeatedCatalogueReferences",
         S(R"(<Paragraph Format="Text">se sidan *. och se sidan . och se sidan .</Paragraph>)"),
         S("se Vizovadadiv 2004-2005. och se Vizovadadiv 2004-2005. och se sidan . ")},
        {"CatalogueReferenceInAnOpenParagraph",
         S(R"(<Paragraph Format="Text">A</Paragraph><Paragraph Format="Text">se sidan *.)"),
         S("A se Vizovadadiv 2004-2005. ")},
        {"UnterminatedTag", S(R"(<Paragraph Format="Text">unterminated <b)"), S("unterminated  ")},
    };
}
// The empty prefix names these tests after their cases alone.
INSTANTIATE_TEST_SUITE_P(, DescriptionPlainText, ::testing::ValuesIn(PlainCases()), CaseName);

// Its price is the value it is built with, and its velocity and calculation do nothing, so only
// price matters to RelativePrice.
class Priced : public VBaseComponent
{
public:
    explicit Priced(int value) { price = value; }
    double Velocity() override { return 0; }
    void Calculate() override {}
};

// A component whose price operation works its price out instead of returning the field.
class Computed : public Priced
{
public:
    using Priced::Priced;
    int Price() override { return 2 * price; }
};

// Appends one Priced per value, in order, so a component's index is its position in the braces.
void Fill(VBaseList& list, std::initializer_list<int> prices)
{
    for (int p : prices)
        list.Append(std::make_unique<Priced>(p));
}

} // namespace

// The expectations show the rule. A positive price passed in is used as it is; otherwise the
// component's own price is used. The divisor is the smallest positive one among the list's prices
// and a positive price passed in. So 750 over 250 gives 3, and 100, the smallest itself, gives 1.
TEST(RelativePrice, AgainstTheCheapestPositivePrice)
{
    VBaseList list;
    Fill(list, {0, 500, 250, -10, 2000000});
    EXPECT_DOUBLE_EQ(RelativePrice(&list, 0, 750), 3.0);
    EXPECT_DOUBLE_EQ(RelativePrice(&list, 0, 100), 1.0); // cheaper than every candidate
    EXPECT_DOUBLE_EQ(RelativePrice(&list, 1, 0), 2.0);
    // A negative price passed in falls back like zero: component 2's 250 over 250 gives 1.
    EXPECT_DOUBLE_EQ(RelativePrice(&list, 2, -5), 1.0);
    EXPECT_DOUBLE_EQ(RelativePrice(&list, 0, 0), 0.0);
    // The component's own negative price stays in the numerator: -10 over 250.
    EXPECT_DOUBLE_EQ(RelativePrice(&list, 3, 0), -10.0 / 250);
    EXPECT_DOUBLE_EQ(RelativePrice(&list, 4, 0), 8000.0);
}

// A price above one million never becomes the divisor: 3000000 and 2500000 are divided by one
// million, and 400 with an empty list divides by itself.
TEST(RelativePrice, WithoutACheaperPriceDividesByOneMillion)
{
    VBaseList list;
    Fill(list, {0, 3000000});
    EXPECT_DOUBLE_EQ(RelativePrice(&list, 1, 0), 3.0);
    EXPECT_DOUBLE_EQ(RelativePrice(&list, 0, 2500000), 2.5);
    VBaseList empty;
    EXPECT_DOUBLE_EQ(RelativePrice(&empty, 0, 400), 1.0);
}

// Both numerator and divisor come from Price(), not the field: 300 over the doubled 200 gives 1.5,
// and the doubled component over itself gives 1.
TEST(RelativePrice, UsesThePriceOperation)
{
    VBaseList list;
    list.Append(std::make_unique<Computed>(100)); // prices itself at 200
    list.Append(std::make_unique<Priced>(300));
    EXPECT_DOUBLE_EQ(RelativePrice(&list, 1, 0), 1.5);
    EXPECT_DOUBLE_EQ(RelativePrice(&list, 0, 0), 1.0);
}

// With no list the result is 0 even when a price is given, and an index past either end with no
// price given also gives 0.
TEST(RelativePrice, NoListOrNoComponentGivesZero)
{
    VBaseList list;
    Fill(list, {100});
    EXPECT_DOUBLE_EQ(RelativePrice(nullptr, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(RelativePrice(nullptr, 0, 500), 0.0);
    EXPECT_DOUBLE_EQ(RelativePrice(&list, 1, 0), 0.0);
    EXPECT_DOUBLE_EQ(RelativePrice(&list, -1, 0), 0.0);
}
