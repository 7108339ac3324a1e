/*
 * Sets the visible text of controls from language texts. SetCaptions finds each listed control by
 * objectName below a window and passes the text for its id to SetControlText, which picks the
 * setter that fits the control's kind.
 */
#include "widgets/captions.h"

#include "acoustics/languagetext.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

namespace zs {

void SetControlText(QObject& control, const QString& text)
{
    // The order of the casts matters: labels, buttons and line edits are widgets too, so the
    // generic QWidget branch must come last.
    if (auto* label = qobject_cast<QLabel*>(&control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(&control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(&control))
        group->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(&control))
        action->setText(text);
    else if (auto* menu = qobject_cast<QMenu*>(&control))
        menu->setTitle(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(&control))
        edit->setPlaceholderText(text);
    else if (auto* page = qobject_cast<QWidget*>(&control)) {
        // A tab page takes its caption on its tab.
        for (QWidget* w = page->parentWidget(); w; w = w->parentWidget()) {
            // Only the nearest QTabWidget ancestor is used; if the page is not one of its tabs,
            // nothing is set and the window title is left alone.
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                const int index = tabs->indexOf(page);
                if (index >= 0)
                    tabs->setTabText(index, text);
                return;
            }
        }
        page->setWindowTitle(text);
    }
}

void SetCaptions(QWidget& window, std::initializer_list<Caption> captions)
{
    for (const Caption& caption : captions) {
        QObject* control = window.findChild<QObject*>(QString::fromLatin1(caption.control));
        Q_ASSERT_X(control, "SetCaptions", caption.control);
        if (control)
            SetControlText(*control, LanguageText(caption.textId));
    }
}

} // namespace zs
