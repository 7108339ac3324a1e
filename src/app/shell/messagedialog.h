#pragma once

// The program's one message box. Every window's messages and the core's
// message sink go through ShowMessageDialog: its buttons carry the program's
// own captions and are laid out by the program's rule (one common width,
// centred, the dialog widened when they do not fit). Tests install a scripted
// answerer instead of the modal loop.

#include "acoustics/messagesink.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QPushButton;

namespace zs {

// The results a message box button can carry.
enum class DialogResult
{
    None,
    Yes,
    No,
    OK,
    Cancel,
    Abort,
    Retry,
    Ignore,
    All,
    NoToAll,
    YesToAll,
    Help
};

// What the box says about itself; it picks the icon.
enum class MessageKind
{
    Warning,
    Error,
    Information,
    Confirmation,
    Custom
};

// The caption of a button of this result: the first five from the language
// texts (13750, 13760, 510, 320, 13770), the others the program's own.
QString ButtonCaption(DialogResult result);
// Reads the first five captions from the language texts again.
void LoadButtonCaptions();

// The message box before it is shown.
class MessageDialog : public QDialog
{
public:
    MessageDialog(const QString& caption, const QString& text, MessageKind kind, DialogResult defaultResult,
                  const QList<DialogResult>& buttons, QWidget* parent = nullptr);

    const QString& Text() const { return text_; }
    MessageKind Kind() const { return kind_; }
    // The buttons in their order, each with its result.
    const std::vector<QPushButton*>& Buttons() const { return buttons_; }
    DialogResult ResultOf(const QPushButton* button) const;
    // Lays the buttons out by the program's rule; the dialog widens when they
    // do not fit. Called before the box is shown.
    void LayOutButtons();

private:
    QString text_;
    MessageKind kind_;
    QWidget* buttonRow_ = nullptr;
    std::vector<QPushButton*> buttons_;
    std::vector<DialogResult> results_;
};

// Answers message boxes instead of a user (tests): it sees each box laid out
// and returns the result of the button it presses.
using MessageAnswerer = std::function<DialogResult(MessageDialog&)>;
// Installs an answerer and returns the previous one; an empty one restores the modal loop.
MessageAnswerer SetMessageAnswerer(MessageAnswerer answerer);

// Shows the box modally and returns the result of the button pressed
// (Cancel when it is closed without one).
DialogResult ShowMessageDialog(const QString& caption, const QString& text, MessageKind kind, int helpContext,
                               DialogResult defaultResult, const QList<DialogResult>& buttons);

// An error box under the program's title with one OK button.
void ShowErrorMessage(const QString& text);

// Shows the core's messages in the message box (a warning with OK).
class MessageDialogSink : public MessageSink
{
public:
    void ShowMessage(const QString& text) override;
};

} // namespace zs
