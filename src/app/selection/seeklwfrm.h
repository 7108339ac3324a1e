#pragma once

// The search by sound power: the user states the sound power before the
// silencer, the requirement after it, the flow, the pressure limit and the
// kind and size of silencer. OK writes the inputs into the project and runs
// the catalogue search; the dialog accepts when the project's accepted list
// (or, when the user asks for them, the rejected candidates) is ready for the
// results window.

#include "acoustics/spectrum.h"
#include "project/codes.h"
#include "selection/selectioninput.h"

#include <QDialog>

#include <memory>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLineEdit;

namespace Ui {
class TSeekLwFrm;
}

namespace zs {

class ProjectDocument;
class VProject;

class TSeekLwFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TSeekLwFrm(ProjectDocument& document, QWidget* parent = nullptr);
    ~TSeekLwFrm() override;

    // A fan was chosen for the current placement: its name, flow (in the
    // project's flow unit) and sound power per band become the fan name, the
    // flow and Lw before; the project is marked changed.
    void TakeFanValues(const QString& fanName, double flow, const WholeSpectrum& lw);

    // The placement whose button is pressed; none when no button is.
    PlacementCode Placement() const;

Q_SIGNALS:
    // A fan button was pressed: the fan dialog should open for this side.
    void fanRequested(SystemSide side);
    // The user chose another placement (the fan values of a chosen fan
    // follow it).
    void placementChanged(PlacementCode placement);

protected:
    void showEvent(QShowEvent* event) override;

private:
    VProject& Project();
    std::optional<SilencerKind> ChosenKind() const;
    QLineEdit& BandField(const char* prefix, int band) const;

    void SetCaptionsAndAccessibleNames();
    void Prefill();
    void PrefillRoom();
    void FillFromProject();
    void SetUpKindButtons();
    void SetUpKind();
    void ShowPicture(const QString& name);
    void FillLengthList(QComboBox& combo, const QStringList& lengths, int selected);
    void FillDiameters(SilencerKind kind);

    void LwBeforeEdited();
    void LwAfterBandEdited();
    void LwAfterSumEdited();
    void ShowRatingCurve();
    void FreqBandToggled(bool perBand);
    void SizeEdited();
    void ShowFaceVelocity();
    void LengthChosen();
    void PaFactorChosen();
    void RoundInletToggled(bool round);
    void PlacementClicked(QAbstractButton* button);
    void ShowPlacement(PlacementCode placement);
    void OkClicked();

    SelectionInput ReadInput() const;
    void Refuse(const InputProblem& problem);
    void FocusField(const QString& field);

    ProjectDocument& document_;
    std::unique_ptr<Ui::TSeekLwFrm> ui_;
    QButtonGroup* placementButtons_ = nullptr;
    // While the window fills itself, change handlers leave the project alone.
    bool filling_ = false;
};

} // namespace zs
