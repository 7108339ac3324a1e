/*
 * Builds the about box with the program's title, icon, version, release and build texts, and sets
 * those texts again on every show before the box shrinks or grows to fit them.
 */
#include "shell/aboutbox.h"

#include "ui_aboutbox.h"

#include "acoustics/textutil.h"
#include "shell/appstate.h"
#include "widgets/captions.h"

#include <QIcon>

namespace zs {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TAboutBox>())
{
    ui_->setupUi(this);
    // When the resources hold no such picture the icon is null and the label keeps what the form
    // gave it.
    const QIcon icon = ProgramIcon(QStringLiteral("zentrasound"));
    if (!icon.isNull())
        ui_->ProgramIcon->setPixmap(icon.pixmap(96, 96));
    ShowTexts();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::showEvent(QShowEvent* event)
{
    // The texts are set again on each show, not only in the constructor.
    ShowTexts();
    QDialog::showEvent(event);
}

void TAboutBox::ShowTexts()
{
    setWindowTitle(ApplicationTitle());
    ui_->ProductName->setText(ApplicationTitle());
    SetCaptions(*this, {{"lblVersion", 16970}, {"InfoPanel", 4020}});
    ui_->VersionText->setText(FileVersionText());
    ui_->ReleaseText->setText(FileReleaseText());
    ui_->BuildText->setText(FileBuildText());
    adjustSize();
}

} // namespace zs
