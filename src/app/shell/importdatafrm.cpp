/*
 * Lets the user pick a data file and hands it to ImportDataFile, then reports either success or
 * the error with the number of records added in a wrapping status label. Each show clears the
 * chosen file and disables Import until Browse or SetFileName supplies a path. The start folder of
 * Browse moves to the folder of the last file chosen there. The memo is sized to its text once in
 * the constructor, while the status label's minimum height is refitted on every text change and,
 * through the event filter, on every resize of the label.
 */
#include "shell/importdatafrm.h"

#include "ui_importdatafrm.h"

#include "acoustics/textutil.h"
#include "library/dataimport.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zs {

TImportDataFrm::TImportDataFrm(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TImportDataFrm>()), startFolder_(ProgramFolder())
{
    ui_->setupUi(this);
    // The status bar's one panel; a text too long for one line wraps, and the
    // status bar grows to show it whole.
    statusPanel_ = new QLabel(ui_->StatusBar);
    statusPanel_->setObjectName(QStringLiteral("StatusPanel"));
    statusPanel_->setWordWrap(true);
    statusPanel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An ignored horizontal policy lets the label take the width the bar gives it instead of
    // widening the dialog to its longest text; that is what makes the text wrap.
    statusPanel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The dialog watches the label's resizes, because a new width changes the height the wrapped
    // text needs.
    statusPanel_->installEventFilter(this);
    // Stretch 1 lets the panel fill the whole width of the status bar.
    ui_->StatusBar->addWidget(statusPanel_, 1);
    FitMemoToItsLines();

    connect(ui_->BtnBrowse, &QPushButton::clicked, this, &TImportDataFrm::Browse);
    connect(ui_->BtnImport, &QPushButton::clicked, this, &TImportDataFrm::Import);
    connect(ui_->BtnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TImportDataFrm::~TImportDataFrm() = default;

// The memo shows its four lines whole, without wrapping or scrolling.
void TImportDataFrm::FitMemoToItsLines()
{
    QPlainTextEdit& memo = *ui_->MemoInfo;
    // Polishing first applies the style and font, so the metrics read below match what is drawn.
    memo.ensurePolished();
    memo.setLineWrapMode(QPlainTextEdit::NoWrap);
    memo.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics metrics = memo.fontMetrics();
    const QStringList lines = memo.toPlainText().split(u'\n');
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // Both sides count: the document margin rounded up plus the frame width, doubled; a margin of
    // 4.0 and a frame of 1 give 2 * (4 + 1) = 10 pixels.
    const int margins =
        2 * (static_cast<int>(std::ceil(memo.document()->documentMargin())) + memo.frameWidth());
    // One average character more than the widest line plus margins keeps that line clear of the
    // edge.
    memo.setMinimumWidth(width + margins + metrics.averageCharWidth());
    // Height is lines times line spacing plus margins plus half a line; four lines at 16 px with
    // 10 px of margins give 64 + 10 + 8 = 82.
    memo.setFixedHeight(static_cast<int>(lines.size()) * metrics.lineSpacing() + margins +
                        metrics.lineSpacing() / 2);
}

void TImportDataFrm::SetStartFolder(const QString& folder)
{
    startFolder_ = folder;
}

void TImportDataFrm::SetFileName(const QString& fileName)
{
    fileName_ = fileName;
    // Only the shown text uses native separators; fileName_ keeps the path as given.
    ui_->EditFileName->setText(QDir::toNativeSeparators(fileName));
    ui_->BtnImport->setEnabled(true);
}

void TImportDataFrm::showEvent(QShowEvent* event)
{
    // Each opening starts without a file, so Import stays disabled until a file is chosen in this
    // opening.
    fileName_.clear();
    ui_->EditFileName->clear();
    ui_->BtnImport->setEnabled(false);
    ShowStatus(QString());
    QDialog::showEvent(event);
}

void TImportDataFrm::Browse()
{
    // A cancelled file dialog returns an empty text and leaves the current choice unchanged.
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), startFolder_,
                                                        QStringLiteral("Zentrasound data files (*.ini)"));
    if (chosen.isEmpty())
        return;
    // The next Browse starts in the folder of this file.
    startFolder_ = QFileInfo(chosen).absolutePath();
    SetFileName(chosen);
}

void TImportDataFrm::Import()
{
    if (fileName_.isEmpty())
        return;
    const DataImportResult result = ImportDataFile(fileName_);
    // The result decides the status text; on failure both the count of added records and the error
    // text are shown.
    if (result.Succeeded())
        ShowStatus(QStringLiteral("Import Ready...."));
    else
        ShowStatus(
            QStringLiteral("Import failed (records added: %1): %2").arg(result.Added).arg(result.Error));
}

void TImportDataFrm::ShowStatus(const QString& text)
{
    statusPanel_->setText(text);
    FitStatusHeight();
}

void TImportDataFrm::FitStatusHeight()
{
    // heightForWidth gives the height the wrapped text needs at the label's current width, and -1
    // when the label has no such height, hence the clamp at zero.
    statusPanel_->setMinimumHeight(std::max(0, statusPanel_->heightForWidth(statusPanel_->width())));
}

bool TImportDataFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the status panel refit it; every event still goes on to the base class
    // filter.
    if (watched == statusPanel_ && event->type() == QEvent::Resize)
        FitStatusHeight();
    return QDialog::eventFilter(watched, event);
}

} // namespace zs
