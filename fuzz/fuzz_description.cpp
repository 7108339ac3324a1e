// Description rendering: whatever a library file holds as a product description, the page
// carries only the tags the renderer builds, properly nested lists and escaped text; the
// plain text form never carries a "<".

#include "library/codepage.h"
#include "reports/description.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// Reports the position as an offset into the whole page, not the body, prints the page to stderr
// and aborts, so the fuzzer records the input as a crash.
[[noreturn]] void Fail(const char* why, const QString& html, qsizetype at)
{
    std::fprintf(stderr, "%s at %lld in:\n%s\n", why, static_cast<long long>(at), qPrintable(html));
    std::abort();
}

void CheckPage(const QString& html)
{
    static const QString empty = zs::DescriptionToHtml(QString());
    // The frame is taken once from rendering an empty description. The head runs up to and
    // including "<body>", which is 6 characters, so every page must begin with the same prolog as
    // the empty one.
    static const QString head = empty.left(empty.indexOf(u"<body>") + 6);
    static const QString tail = QStringLiteral("</body></html>");
    if (!html.startsWith(head) || !html.endsWith(tail))
        Fail("page frame changed", html, 0);

    enum Kind
    {
        Other,
        OpenList,
        CloseList,
        OpenItem,
        CloseItem
    };
    struct Tag
    {
        QStringView text;
        Kind kind;
    };
    // The only tags the renderer may emit. Any "<" that does not begin one of them is a foreign
    // tag. No entry is a prefix of another, so at most one entry matches at a position.
    static constexpr std::array<Tag, 8> tags{{{u"<p class=\"normal\">", Other},
                                              {u"<p class=\"thick\">", Other},
                                              {u"</p>", Other},
                                              {u"<br>", Other},
                                              {u"<ul class=\"disc\">", OpenList},
                                              {u"</ul>", CloseList},
                                              {u"<li>", OpenItem},
                                              {u"</li>", CloseItem}}};
    static constexpr std::array<QStringView, 6> references{u"&amp;",  u"&lt;",  u"&gt;",
                                                           u"&quot;", u"&#39;", u"&nbsp;"};

    // Only the text between head and tail is scanned. Two flags track whether a list or an item is
    // open.
    const QStringView body = QStringView(html).sliced(head.size(), html.size() - head.size() - tail.size());
    bool inList = false;
    bool inItem = false;
    // The scan skips a recognised tag or reference whole and moves one character at a time through
    // plain text, so every loose character is checked.
    for (qsizetype at = 0; at < body.size();) {
        const QStringView rest = body.sliced(at);
        if (rest.front() == u'<') {
            const Tag* found = nullptr;
            for (const Tag& tag : tags) {
                if (rest.startsWith(tag.text))
                    found = &tag;
            }
            if (found == nullptr)
                Fail("foreign tag", html, head.size() + at);
            // Lists never nest. Items are only allowed inside an open list and never inside
            // another item. Paragraphs and "<br>" are only allowed outside lists. For example,
            // "<ul class="disc"><li>a</li></ul>" passes, while a "<li>" before any "<ul" fails.
            switch (found->kind) {
            case OpenList:
                if (inList)
                    Fail("nested list", html, head.size() + at);
                inList = true;
                break;
            case CloseList:
                if (!inList || inItem)
                    Fail("list closed out of order", html, head.size() + at);
                inList = false;
                break;
            case OpenItem:
                if (!inList || inItem)
                    Fail("item outside a list", html, head.size() + at);
                inItem = true;
                break;
            case CloseItem:
                if (!inItem)
                    Fail("item closed twice", html, head.size() + at);
                inItem = false;
                break;
            case Other:
                if (inList)
                    Fail("paragraph inside a list", html, head.size() + at);
                break;
            }
            at += found->text.size();
        } else if (rest.front() == u'>' || rest.front() == u'"' || rest.front() == u'\'') {
            Fail("markup character in text", html, head.size() + at);
        } else if (rest.front() == u'&') {
            const QStringView* found = nullptr;
            for (const QStringView& reference : references) {
                if (rest.startsWith(reference))
                    found = &reference;
            }
            if (found == nullptr)
                Fail("bare ampersand", html, head.size() + at);
            at += found->size();
        } else {
            ++at;
        }
    }
    // Both flags must be clear at the end. The failure is reported at the page end.
    if (inList || inItem)
        Fail("list left open", html, html.size());
}

} // namespace

// The raw bytes are decoded as ANSI text, then both the HTML and the plain-text rendering of that
// text are checked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString description =
        zs::DecodeAnsi(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    CheckPage(zs::DescriptionToHtml(description));
    const QString text = zs::DescriptionToPlainText(description);
    if (text.contains(u'<'))
        Fail("less-than in plain text", text, text.indexOf(u'<'));
    return 0;
}
