#pragma once

#include <QString>

namespace zs {

// User-interface texts by number, from the data folder's "kelvalang.txt"
// (UTF-8, one "id<TAB>text" per line; "\n", "\t" and "\\" in a text stand for a
// line break, a tab and a backslash). A missing file or id gives the empty
// text; a text is cut after 255 characters.
QString LanguageText(int id);

// Reads the texts from this file instead of the program's own (an empty name
// goes back to the program's file on the next lookup). Returns false when the
// file cannot be read; every text is empty then.
bool LoadLanguageTexts(const QString& fileName);

} // namespace zs
