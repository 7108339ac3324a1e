#pragma once

// The project data dialog: the project's name, construction number, date and
// note, its customer and the person who made it. The customer and made-by
// values are also remembered in the settings as defaults for new projects.

#include <QDialog>
#include <QPlainTextEdit>

#include <memory>

class QLineEdit;

namespace Ui {
class TProjektFrm;
}

namespace zs {

class ProjectDocument;
class VProject;
struct ProjektField;

// The note field: refuses a line break or a paste that would give the note
// more lines than it may hold.
class TNoteEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

Q_SIGNALS:
    // An edit was refused because of the line limit.
    void lineLimitReached();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Whether replacing the selection with `text` keeps the note within its lines.
    bool Accepts(const QString& text) const;
};

class TProjektFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TProjektFrm(ProjectDocument& document, QWidget* parent = nullptr);
    ~TProjektFrm() override;

    // OK: stores every field into the project. Cancel keeps what was already
    // edited. Both close the dialog as accepted.
    void accept() override;
    void reject() override;

protected:
    // Fills the dialog from the current project each time it is shown.
    void showEvent(QShowEvent* event) override;

private:
    VProject& Project();
    QLineEdit& Edit(const ProjektField& field);
    void SetCaptionsAndAccessibleNames();
    void Fill();
    void FieldEdited(const ProjektField& field, const QString& text);
    void NoteEdited();
    void RefuseNoteLine();
    void OpenOnNewProjectClicked(bool checked);

    ProjectDocument& document_;
    std::unique_ptr<Ui::TProjektFrm> ui_;
};

} // namespace zs
