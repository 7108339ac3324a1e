#pragma once

// The fan dialog: picks one of the user's saved fans, or takes a new one and
// saves it to the fan library, and hands the fan's spectra and flows to the
// selection windows.

#include "selection/fanvalues.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class QLineEdit;
class QTreeWidgetItem;

namespace Ui {
class TFanFrm;
}

namespace zs {

class ProjectDocument;
class VFanObject;
class VProject;

class TFanFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TFanFrm(ProjectDocument& document, QWidget* parent = nullptr);
    ~TFanFrm() override;

    // After OK: the chosen fan's names with the flows (in the project's flow
    // unit) and spectra as the fields show them. Nothing when the dialog was
    // cancelled or has not been closed with OK since it was last shown.
    const std::optional<FanValues>& ChosenFan() const { return result_; }

    // Closes only when a fan is chosen; otherwise says that nothing is selected.
    void accept() override;

protected:
    // Starts each showing from the current project with empty fields.
    void showEvent(QShowEvent* event) override;

private:
    VProject& Project();
    void SetCaptionsAndAccessibleNames();
    void SetTabOrder();
    void ClearFields();
    void RebuildTree();
    void Select(QTreeWidgetItem* item);
    QTreeWidgetItem* SelectedNode() const;
    QTreeWidgetItem* LeafOf(const QString& key) const;
    QTreeWidgetItem* LeafNamed(const QString& manufacturer, const QString& productName) const;
    void NodeChosen(QTreeWidgetItem* item);
    void ShowValues(const FanValues& values);
    FanValues FieldValues() const;
    void Save();
    void DeleteFan();
    // Writes the fan library; a failure is shown to the user.
    void WriteFanLibrary();

    ProjectDocument& document_;
    std::unique_ptr<Ui::TFanFrm> ui_;
    // The band fields in FanSpectrum order, 63 Hz first.
    std::array<std::array<QLineEdit*, BandCount>, 4> bands_{};
    std::unique_ptr<VFanObject> chosenFan_;
    std::optional<FanValues> result_;
};

} // namespace zs
