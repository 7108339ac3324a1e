#pragma once

#include <QString>

#include <span>

namespace zs {

class VBaseList;

// Product descriptions: a small tagged markup read from the library files, shown as an HTML
// page in the selection and room windows and printed as plain text in the reports.
//
// Markup: "<Paragraph Format="Text|Text2|TabText|Bullet|Header">" ... "</Paragraph>";
// "<Crossref>" right after a paragraph start drops that paragraph; "<Break/>" and "<Tab/>"
// break lines in tab-text paragraphs; any other tag is dropped and the text after it kept.

// The description as an HTML page: heading (language text 2340), then the paragraphs.
// A description is outside input: text never becomes markup. Every character of the text
// is escaped ("<", ">", "&", quotes); only the tags this function builds reach the page.
// A "<" that is not followed by a letter or "/" and closed by ">" before the next "<" is
// text, not a tag. The character references &amp; &lt; &gt; &quot; &apos; &nbsp; and
// numeric ones show as their character, as a browser would show them.
QString DescriptionToHtml(const QString& description);

// The description as one line of text for the reports: the text after each tag that ends
// in "\">" or contains "/>", each followed by one blank, with "&gt;" read as ">".
QString DescriptionToPlainText(const QString& description);

// Price of a candidate relative to the cheapest one in `list` (the lowest Price() above 0,
// 1000000 when none is lower). With `price` above 0 it is that price relative to the cheaper
// of itself and the list's cheapest; otherwise the price of the component at `index`
// relative to the list's cheapest. 0 without a list or when `index` holds no component.
double RelativePrice(const VBaseList* list, int index, int price);
// The same with the list's cheapest price known (a whole list is priced in one pass).
double RelativeToCheapest(int cheapest, int price);
// The lowest price above 0 among `prices`; 1000000 when none is lower.
int CheapestPrice(std::span<const int> prices);

} // namespace zs
