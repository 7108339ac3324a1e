#pragma once

// Rules of the project's descriptive data: the date text, the note's line
// limit, and the caption that names the project in its calculation mode.

#include "project/codes.h"

#include <QDate>
#include <QString>

#include <optional>

namespace zs {

// The project date as text: the user's short date format.
QString ProjectDateText(const QDate& date);

// The date a project date text names, read in the user's short date format;
// invalid when it does not parse. A two-digit year is taken in the century
// that puts it less than 80 years before `today` and at most 20 after it.
QDate ParseProjectDate(const QString& text, const QDate& today = QDate::currentDate());

// A note holds at most this many lines.
inline constexpr int NoteMaxLines = 4;

// The lines of a note (an empty note has one).
int NoteLineCount(const QString& note);

// Whether an edit that turns the note `before` into `after` is allowed: it may
// not take the note beyond NoteMaxLines lines, nor add a line to a note that
// already has more.
bool NoteEditAllowed(const QString& before, const QString& after);

// The caption of a window that names the project: the application title, the
// text of the calculation mode and the project name in brackets. Modes without
// such a caption give none.
std::optional<QString> ProjectNameCaption(CalculationMode mode, const QString& applicationTitle,
                                          const QString& projectName);

} // namespace zs
