#pragma once

// The units dialog: the flow unit and the level unit of the current project,
// remembered in the settings for new projects, with a chart of the chosen
// level unit's weighting or rating curves.

#include "acoustics/levels.h"

#include <QDialog>

#include <memory>

class QButtonGroup;

namespace Ui {
class TuOptions;
}

namespace zs {

class ProjectDocument;

class TuOptions : public QDialog
{
    Q_OBJECT

public:
    // Reads the document's current project each time it is shown.
    explicit TuOptions(ProjectDocument& document, QWidget* parent = nullptr);
    ~TuOptions() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetTexts();
    void FillCharts();
    // The chosen level unit goes into the project at once; its panel is shown.
    void LevelUnitChosen(int id, bool checked);
    void ShowPanel(LevelUnit unit);
    // OK: both units into the project and the settings.
    void Confirm();

    ProjectDocument& document_;
    std::unique_ptr<Ui::TuOptions> ui_;
    QButtonGroup* flowButtons_;
    QButtonGroup* levelButtons_;
};

} // namespace zs
