#pragma once

// The data import dialog: converts the fan and generic sound source files of
// the older program generation into the user's own product stores.

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;

namespace Ui {
class TImportDataFrm;
}

namespace zs {

class TImportDataFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TImportDataFrm(QWidget* parent = nullptr);
    ~TImportDataFrm() override;

    // The folder the file dialog of Browse starts in; the program folder until set.
    void SetStartFolder(const QString& folder);
    // Takes a chosen file as Browse does: shows its name and enables the import.
    void SetFileName(const QString& fileName);

protected:
    // Disables the import and clears the file name and the status text.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Browse();
    void Import();
    void FitMemoToItsLines();
    void ShowStatus(const QString& text);
    void FitStatusHeight();

    std::unique_ptr<Ui::TImportDataFrm> ui_;
    QLabel* statusPanel_ = nullptr;
    QString startFolder_;
    QString fileName_;
};

} // namespace zs
