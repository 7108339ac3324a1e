#pragma once

// Captions from the language texts: a window lists which control shows which
// text, and one call sets them all when the window is shown.

#include <QString>

#include <initializer_list>

class QObject;
class QWidget;

namespace zs {

// One control of a window, found by its objectName, and the language text it shows.
struct Caption
{
    const char* control;
    int textId;
};

// Sets the text of every listed control below `window` (labels, buttons, check
// boxes, group boxes, actions, tab pages by their page's name). A control
// missing from the window is a programming error and asserts.
void SetCaptions(QWidget& window, std::initializer_list<Caption> captions);

// Sets the text of one control, whatever its kind.
void SetControlText(QObject& control, const QString& text);

} // namespace zs
