/*
 * Builds and runs the program's message box. Button captions come from a static table; its first
 * five entries are filled from the language texts on first use. The constructor builds the icon,
 * the message and a row of hand-placed buttons, and each button closes the dialog with its
 * result's integer value. LayOutButtons then gives all buttons one width and centres them,
 * widening the dialog when they do not fit. ShowMessageDialog builds and lays out the box, then
 * hands it to the installed answerer or runs it modally.
 */
#include "shell/messagedialog.h"

#include "shell/appstate.h"

#include "acoustics/languagetext.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace zs {

namespace {

// Pairs a result with the caption its button shows; ButtonCaption searches the table in order and
// takes the first entry with that result.
struct CaptionEntry
{
    DialogResult result;
    QString caption;
};

// The caption table; the first five entries come from the language texts.
std::array<CaptionEntry, 11>& Captions()
{
    // A function-local static, built on the first call; the order of entries matters, since
    // LoadButtonCaptions fills entries 0 to 4 by index.
    static std::array<CaptionEntry, 11> table{{
        {DialogResult::Yes, QString()},
        {DialogResult::No, QString()},
        {DialogResult::OK, QString()},
        {DialogResult::Cancel, QString()},
        {DialogResult::Abort, QString()},
        {DialogResult::Retry, QStringLiteral("&Retry")},
        {DialogResult::Ignore, QStringLiteral("&Ignore")},
        {DialogResult::All, QStringLiteral("&All")},
        {DialogResult::NoToAll, QStringLiteral("N&o to All")},
        {DialogResult::YesToAll, QStringLiteral("Yes to &All")},
        {DialogResult::Help, QStringLiteral("&Help")},
    }};
    return table;
}

// While this is false, ButtonCaption loads the texts on demand, so the first box shown fills them.
bool captionsLoaded = false;

// The space between buttons as the box creates them, px.
constexpr int ButtonGap = 8;
// What a caption needs beside its text, px.
constexpr int CaptionPadding = 16;
// Where the first button starts when the dialog had to widen, px.
constexpr int WidenedLeft = 8;

// The installed answerer lives in a function-local static; an empty std::function means boxes run
// their own modal loop.
MessageAnswerer& Answerer()
{
    static MessageAnswerer answerer;
    return answerer;
}

// Custom yields SP_CustomBase, which the constructor takes to mean that no icon label is created.
QStyle::StandardPixmap IconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MessageKind::Error:
        return QStyle::SP_MessageBoxCritical;
    case MessageKind::Information:
        return QStyle::SP_MessageBoxInformation;
    case MessageKind::Confirmation:
        return QStyle::SP_MessageBoxQuestion;
    case MessageKind::Custom:
        break;
    }
    return QStyle::SP_CustomBase;
}

} // namespace

void LoadButtonCaptions()
{
    // The ids follow the table's order, so ids[i] fills Captions()[i]: Yes, No, OK, Cancel and
    // Abort.
    const std::array<int, 5> ids{13750, 13760, 510, 320, 13770};
    for (std::size_t i = 0; i < ids.size(); ++i)
        Captions()[i].caption = LanguageText(ids[i]);
    captionsLoaded = true;
}

QString ButtonCaption(DialogResult result)
{
    if (!captionsLoaded)
        LoadButtonCaptions();
    for (const CaptionEntry& entry : Captions())
        if (entry.result == result)
            return entry.caption;
    // Every button carries a result of the table.
    Q_ASSERT_X(false, "ButtonCaption",
               qPrintable(QStringLiteral("ModalResultToBtn: unknown modalresult %1").arg(int(result))));
    // Reached only for a result absent from the table, such as None; where the assertion is
    // compiled out, the button gets an empty caption.
    return QString();
}

MessageDialog::MessageDialog(const QString& caption, const QString& text, MessageKind kind,
                             DialogResult defaultResult, const QList<DialogResult>& buttons, QWidget* parent)
    : QDialog(parent), text_(text), kind_(kind)
{
    setObjectName(QStringLiteral("MessageDialog"));
    // An empty caption falls back to the application's name.
    setWindowTitle(caption.isEmpty() ? QApplication::applicationName() : caption);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 8);
    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(16, 16, 16, 8);
    row->setSpacing(16);
    const QStyle::StandardPixmap icon = IconOf(kind);
    if (icon != QStyle::SP_CustomBase) {
        auto* iconLabel = new QLabel(content);
        iconLabel->setObjectName(QStringLiteral("Image"));
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(size, size));
        iconLabel->setAlignment(Qt::AlignTop);
        row->addWidget(iconLabel);
    }
    auto* message = new QLabel(text, content);
    message->setObjectName(QStringLiteral("Message"));
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A longer text reads in lines of about forty characters, not in a narrow column.
    const QFontMetrics metrics = message->fontMetrics();
    // Takes the smaller of the text's one-line width and forty average characters: with a 7 px
    // average, a 120 px text keeps 120 px, while a 900 px text starts at 280 px and wraps.
    message->setMinimumWidth(std::min(metrics.horizontalAdvance(text), metrics.averageCharWidth() * 40));
    row->addWidget(message, 1);
    outer->addWidget(content);

    // The buttons are placed by LayOutButtons, not by a layout.
    buttonRow_ = new QWidget(this);
    // x advances by each button's width plus ButtonGap; LayOutButtons later reads this spacing
    // back from the positions.
    int x = 0;
    int height = 0;
    for (const DialogResult result : buttons) {
        auto* button = new QPushButton(ButtonCaption(result), buttonRow_);
        button->setObjectName(QStringLiteral("Button%1").arg(int(result)));
        button->resize(button->sizeHint());
        button->move(x, 0);
        x += button->width() + ButtonGap;
        height = std::max(height, button->height());
        // Only a button whose result equals defaultResult is made default and takes the focus.
        if (result == defaultResult) {
            button->setDefault(true);
            button->setFocus();
        }
        // done() ends exec() with the result's integer value, which ShowMessageDialog casts back
        // to DialogResult.
        connect(button, &QPushButton::clicked, this, [this, result] { done(int(result)); });
        buttons_.push_back(button);
        results_.push_back(result);
    }
    buttonRow_->setFixedHeight(height);
    outer->addWidget(buttonRow_);
    setProperty("helpContext", 0);
}

DialogResult MessageDialog::ResultOf(const QPushButton* button) const
{
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i] == button)
            return results_[i];
    // A button that this dialog did not create yields None.
    return DialogResult::None;
}

void MessageDialog::LayOutButtons()
{
    // adjustSize comes first, so that width() reflects the content before the buttons are measured
    // against it.
    adjustSize();
    if (buttons_.empty())
        return;
    const int n = static_cast<int>(buttons_.size());
    int w = buttons_.front()->width();
    for (QPushButton* button : buttons_)
        w = std::max(w, button->fontMetrics().horizontalAdvance(button->text()) + CaptionPadding);
    // Recovers the spacing the constructor used, ButtonGap, from the first two positions; a single
    // button needs no gap.
    const int gap = n >= 2 ? buttons_[1]->x() - buttons_[0]->x() - buttons_[0]->width() : 0;
    for (QPushButton* button : buttons_)
        button->resize(w, button->height());
    const int total = n * w + (n - 1) * gap;
    // Example: three 80 px buttons with an 8 px gap total 256 px. In a 300 px dialog, left is 22.
    // In a 200 px dialog, left is -28, so the width becomes 200 + 56 + 16 = 272 and the buttons
    // start at 8, ending at 264.
    int left = (width() - total) / 2;
    if (left < 0) {
        setFixedWidth(width() - 2 * left + CaptionPadding);
        left = WidenedLeft;
    } else {
        setFixedWidth(width());
    }
    // The row takes the final dialog width, so the centred buttons are not clipped.
    buttonRow_->setFixedWidth(width());
    for (QPushButton* button : buttons_) {
        button->move(left, 0);
        left += w + gap;
    }
}

MessageAnswerer SetMessageAnswerer(MessageAnswerer answerer)
{
    // std::exchange swaps in the new answerer and hands back the old one, so a test can restore it
    // afterwards.
    return std::exchange(Answerer(), std::move(answerer));
}

DialogResult ShowMessageDialog(const QString& caption, const QString& text, MessageKind kind, int helpContext,
                               DialogResult defaultResult, const QList<DialogResult>& buttons)
{
    MessageDialog dialog(caption, text, kind, defaultResult, buttons, QApplication::activeWindow());
    dialog.setProperty("helpContext", helpContext);
    // Layout happens before the answerer sees the box, so an answerer sees the same geometry a
    // user would.
    dialog.LayOutButtons();
    if (Answerer())
        return Answerer()(dialog);
    const int result = dialog.exec();
    // Closing the box without a button rejects it with 0, which maps to Cancel.
    return result == QDialog::Rejected ? DialogResult::Cancel : static_cast<DialogResult>(result);
}

void MessageDialogSink::ShowMessage(const QString& text)
{
    ShowMessageDialog(QString(), text, MessageKind::Warning, 0, DialogResult::OK, {DialogResult::OK});
}

void ShowErrorMessage(const QString& text)
{
    ShowMessageDialog(ApplicationTitle(), text, MessageKind::Error, 0, DialogResult::OK, {DialogResult::OK});
}

} // namespace zs
