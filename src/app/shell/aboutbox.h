#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAboutBox;
}

namespace zs {

// The about box: the program, its version, release and build.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowTexts();

    std::unique_ptr<Ui::TAboutBox> ui_;
};

} // namespace zs
