/*
 * Implements the close protocol shared by the working windows. QueryCloseProject asks about a
 * changed project, saves it through the host on Yes, and resets the document once the work may be
 * given up. TWorkingWindow::CloseQuery runs that query and remembers a yes in agreed_, so
 * closeEvent asks only when no earlier query agreed, then emits closed(). TPlaceholderWindow is a
 * working window that shows nothing but a centred plain-text description of what its calculation
 * mode will hold.
 */
#include "shell/workingwindow.h"

#include "acoustics/languagetext.h"
#include "project/projectdocument.h"
#include "shell/appstate.h"
#include "shell/messagedialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace zs {

bool QueryCloseProject(ProjectDocument& document, WorkingWindowHost& host)
{
    // An unchanged project closes without a question and is not reset, because NewProject is not
    // reached on this path.
    if (!document.IsChanged())
        return true;
    // Any answer other than Yes or No, including Cancel or a dismissed dialog, keeps the work by
    // returning false below.
    const DialogResult answer =
        ShowMessageDialog(ApplicationTitle(), LanguageText(13350), MessageKind::Confirmation, 0,
                          DialogResult::OK, {DialogResult::Yes, DialogResult::No, DialogResult::Cancel});
    if (answer == DialogResult::Yes) {
        // Only a project that was actually written lets the reset go ahead; a cancelled save-as or
        // a failed write stops here.
        if (!host.SaveProject(false))
            return false; // the save was cancelled or failed: nothing is lost
    } else if (answer != DialogResult::No) {
        return false;
    }
    // Reached after Yes with a completed save, or after No, so the changed project is replaced by
    // a fresh one before the window may close.
    document.NewProject();
    return true;
}

TWorkingWindow::TWorkingWindow(ProjectDocument& document, WorkingWindowHost& host, CalculationMode mode,
                               QWidget* parent)
    : QWidget(parent), document_(document), host_(host), mode_(mode)
{
}

bool TWorkingWindow::CloseQuery()
{
    // The answer is stored so a later closeEvent does not ask again; a refusal stores false, so
    // the next close attempt asks once more.
    agreed_ = QueryCloseProject(document_, host_);
    return agreed_;
}

void TWorkingWindow::closeEvent(QCloseEvent* event)
{
    // When the main window already called CloseQuery and it agreed, the question is skipped;
    // otherwise a refusal ignores the event and the window stays open.
    if (!agreed_ && !CloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // closed() is emitted only for accepted closes, after the project has been given up.
    Q_EMIT closed();
}

namespace {

QString PlaceholderText(CalculationMode mode)
{
    // Room and Surroundings share one text; any other mode yields an empty string, so the label
    // shows nothing.
    switch (mode) {
    case CalculationMode::SoundPower:
        return QStringLiteral(
            "Selection by sound power\n\nThe silencers selected for this project will be listed here, "
            "with the search by sound power, its results and the details of each silencer.");
    case CalculationMode::QuickList:
        return QStringLiteral(
            "Quick selection\n\nThe silencers chosen by quick selection will be listed here, "
            "with the quick-selection input and the details of each silencer.");
    case CalculationMode::Attenuation:
        return QStringLiteral(
            "Selection by attenuation\n\nThe silencers selected for this project will be listed here, "
            "with the search by attenuation, its results and the details of each silencer.");
    case CalculationMode::Room:
    case CalculationMode::Surroundings:
        return QStringLiteral(
            "Room calculation\n\nThe supply and exhaust paths of the room, the room itself and the sound "
            "pressure level against the requirement will be shown here.");
    default:
        return QString();
    }
}

} // namespace

TPlaceholderWindow::TPlaceholderWindow(ProjectDocument& document, WorkingWindowHost& host,
                                       CalculationMode mode, QWidget* parent)
    : TWorkingWindow(document, host, mode, parent)
{
    setObjectName(QStringLiteral("PlaceholderWindow"));
    auto* text = new QLabel(PlaceholderText(mode), this);
    text->setObjectName(QStringLiteral("PlaceholderText"));
    text->setAlignment(Qt::AlignCenter);
    text->setTextFormat(Qt::PlainText);
    QFont font = text->font();
    // Scales the inherited size by 1.2; for example, a 10 pt font becomes 12 pt.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    text->setFont(font);
    text->setStyleSheet(QStringLiteral("color: palette(dark);"));
    text->setWordWrap(true);
    text->setMargin(24);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
}

} // namespace zs
