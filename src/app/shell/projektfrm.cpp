/*
 * Runs the project data dialog over the document's current project, driven by a table that ties
 * each line edit to a project value and a remembered default. Each time the program shows the
 * dialog, every edit is refilled from the project or from the user's defaults. From then on, user
 * edits of live fields go into the project at once, and each real change is announced through the
 * document. OK copies every field, the date and the note into the project and remembers the
 * made-by values for new projects; Cancel only sets the settings-shown flag. TNoteEdit keeps the
 * note within its line limit by testing the text an edit would give before letting it through.
 */
#include "shell/projektfrm.h"

#include "ui_projektfrm.h"

#include "acoustics/languagetext.h"
#include "project/project.h"
#include "project/projectdata.h"
#include "project/projectdocument.h"
#include "project/settings.h"
#include "shell/appstate.h"
#include "shell/messagedialog.h"
#include "widgets/captions.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QShowEvent>
#include <QTextCursor>

#include <array>

namespace zs {

// A line edit of the dialog: the project value it shows and edits, and the
// setting that remembers it as the default for new projects.
struct ProjektField
{
    // Which box of the dialog a field sits in; accept remembers defaults only for the MadeBy
    // group, and only for projects not read from a file.
    enum class Group
    {
        Project,
        Customer,
        MadeBy
    };
    // Object name of the QLineEdit in the form, looked up by Edit; a control of that name must
    // exist there.
    const char* control;
    Group group;
    const char* setting;            // nullptr: no default in the settings
    // Every entry has a setting or a value, so Fill always finds a source for the field's text.
    QString& (*value)(VProject& p); // nullptr: no project value
    bool live;                      // edits take effect while typing, not only on OK
    bool marksShown;                // an edit sets the project's settings-shown flag
};

namespace {

using Group = ProjektField::Group;

// The project name must stay first, since ProjectNameField takes it by index. EditZipCode has no
// project value: it only carries its setting back and forth, and its row is hidden. The fields
// that are not live (construction number, zip code, sale e-mail) reach the project only on OK.
const std::array<ProjektField, 18> Fields{{
    {"EditProjectName", Group::Project, nullptr, [](VProject& p) -> QString& { return p.ProjectName; }, true,
     false},
    {"EditPlantNum", Group::Project, nullptr, [](VProject& p) -> QString& { return p.ConstructionNr; }, false,
     false},
    {"EditCustomer", Group::Customer, "CNAME", [](VProject& p) -> QString& { return p.Customer->name; }, true,
     true},
    {"EditDepartment", Group::Customer, "CDEPARTMENT",
     [](VProject& p) -> QString& { return p.Customer->department; }, true, true},
    {"EditAddress", Group::Customer, "CADDRESS", [](VProject& p) -> QString& { return p.Customer->address; },
     true, true},
    {"EditCity", Group::Customer, "CCITY", [](VProject& p) -> QString& { return p.Customer->city; }, true,
     true},
    {"EditAtt", Group::Customer, nullptr, [](VProject& p) -> QString& { return p.Customer->attention; }, true,
     false},
    {"EditPhone", Group::Customer, "CPHONE", [](VProject& p) -> QString& { return p.Customer->phone; }, true,
     true},
    {"EditFax", Group::Customer, "CFAX", [](VProject& p) -> QString& { return p.Customer->fax; }, true, true},
    {"EditEmail", Group::Customer, "CEMAIL", [](VProject& p) -> QString& { return p.Customer->email; }, true,
     true},
    {"EditMadeBy", Group::MadeBy, "NAME", [](VProject& p) -> QString& { return p.MadeBy; }, true, true},
    {"EditCompany", Group::MadeBy, "COMPANY", [](VProject& p) -> QString& { return p.Firm; }, true, true},
    {"EditStreet", Group::MadeBy, "ADDRESS1", [](VProject& p) -> QString& { return p.Street; }, true, true},
    {"EditZipCode", Group::MadeBy, "ADDRESSE2", nullptr, false, false},
    {"EditSaleCity", Group::MadeBy, "CITY", [](VProject& p) -> QString& { return p.City; }, true, true},
    {"EditPhoneSale", Group::MadeBy, "TELEPHONE", [](VProject& p) -> QString& { return p.Phone; }, true,
     true},
    {"EditFaxSale", Group::MadeBy, "FAX", [](VProject& p) -> QString& { return p.Fax; }, true, true},
    {"EditEmailSale", Group::MadeBy, "EMAIL", [](VProject& p) -> QString& { return p.Email; }, false, false},
}};

// FieldEdited compares a field's address with this one to update the window title.
const ProjektField& ProjectNameField = Fields[0];

// Only called for fields that have a setting; the value is read from the current user's settings
// under the program key.
QString Default(const ProjektField& field)
{
    return ReadSetting(SettingsRoot::CurrentUser, ZentrasoundKey(), QLatin1String(field.setting));
}

void WriteDefault(const ProjektField& field, const QString& text)
{
    WriteSetting(SettingsRoot::CurrentUser, ZentrasoundKey(), QLatin1String(field.setting), text);
}

} // namespace

// A Return or Enter that would exceed the note's lines is swallowed. Accepting the event keeps it
// from reaching the dialog, and the signal lets the dialog explain the refusal.
void TNoteEdit::keyPressEvent(QKeyEvent* event)
{
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (lineBreak && !Accepts(QStringLiteral("\n"))) {
        event->accept();
        Q_EMIT lineLimitReached();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Paste and drop both arrive here. Text that would exceed the limit is refused whole, so nothing
// is inserted; data without text goes to the base class unchecked.
void TNoteEdit::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText() && !Accepts(source->text())) {
        Q_EMIT lineLimitReached();
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

// Builds the note as the edit would leave it and lets NoteEditAllowed judge it. For example, with
// "abcd" and "bc" selected (1 to 3), a line break gives "a\nd". Without a selection both ends are
// the cursor position, so this is a plain insertion.
bool TNoteEdit::Accepts(const QString& text) const
{
    const QTextCursor cursor = textCursor();
    const QString before = toPlainText();
    const QString after = before.left(cursor.selectionStart()) + text + before.mid(cursor.selectionEnd());
    return NoteEditAllowed(before, after);
}

// The window hints ask for a title bar only, without the default system buttons.
TProjektFrm::TProjektFrm(ProjectDocument& document, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), document_(document),
      ui_(std::make_unique<Ui::TProjektFrm>())
{
    ui_->setupUi(this);
    // The zip code row is hidden, but its edit is still filled from its setting and written back
    // on OK.
    ui_->MadeByForm->setRowVisible(ui_->EditZipCode, false);

    // Room for a name or an address without scrolling, and for the note's lines.
    const int fieldWidth = fontMetrics().averageCharWidth() * 32;
    for (const ProjektField& field : Fields)
        Edit(field).setMinimumWidth(fieldWidth);
    const QMargins margins = ui_->EditNote->contentsMargins();
    // Exactly NoteMaxLines lines, plus the document margin on both sides, the contents margins and
    // the frame, so the allowed lines fit without scrolling.
    ui_->EditNote->setFixedHeight(ui_->EditNote->fontMetrics().lineSpacing() * NoteMaxLines +
                                  2 * int(ui_->EditNote->document()->documentMargin()) + margins.top() +
                                  margins.bottom() + 2 * ui_->EditNote->frameWidth());
    ui_->LblNote->setAlignment(Qt::AlignRight | Qt::AlignTop);

    for (const ProjektField& field : Fields) {
        if (!field.live)
            continue;
        // textEdited fires only for user edits, not for setText, so Fill never writes back into
        // the project. The lambda holds a reference into the static Fields array, which outlives
        // the dialog.
        connect(&Edit(field), &QLineEdit::textEdited, this,
                [this, &field](const QString& text) { FieldEdited(field, text); });
    }
    // textChanged also fires for setPlainText, which is why Fill blocks it.
    connect(ui_->EditNote, &QPlainTextEdit::textChanged, this, &TProjektFrm::NoteEdited);
    connect(ui_->EditNote, &TNoteEdit::lineLimitReached, this, &TProjektFrm::RefuseNoteLine);
    connect(ui_->CBoxOpenOnNewProject, &QCheckBox::clicked, this, &TProjektFrm::OpenOnNewProjectClicked);
    connect(ui_->BtnOK, &QPushButton::clicked, this, &TProjektFrm::accept);
    connect(ui_->BtnCancel, &QPushButton::clicked, this, &TProjektFrm::reject);
}

TProjektFrm::~TProjektFrm() = default;

VProject& TProjektFrm::Project()
{
    return document_.Project();
}

QLineEdit& TProjektFrm::Edit(const ProjektField& field)
{
    // The pointer is dereferenced without a check, so every control named in Fields must exist in
    // the form.
    return *findChild<QLineEdit*>(QLatin1String(field.control));
}

void TProjektFrm::showEvent(QShowEvent* event)
{
    // Only shows asked for by the program refill the dialog; a spontaneous show from the window
    // system keeps what the user typed.
    if (!event->spontaneous()) {
        SetCaptionsAndAccessibleNames();
        Fill();
        // Sized to the captions before the dialog centres itself.
        layout()->activate();
    }
    QDialog::showEvent(event);
}

void TProjektFrm::SetCaptionsAndAccessibleNames()
{
    // Object names are paired with language text numbers; the labels need their texts before the
    // accessible names below are taken from them.
    SetCaptions(*this, {{"GroupProject", 8550}, {"LblProjectName", 8620}, {"LblPlantNum", 1820},
                        {"LblDate", 2950},      {"LblNote", 7950},        {"GroupCustomer", 6440},
                        {"LblCustomer", 6440},  {"LblDepartment", 4440},  {"LblAddress", 1570},
                        {"LblCity", 2650},      {"LblAtt", 13220},        {"LblPhone", 10010},
                        {"LblFax", 4160},       {"LblEmail", 3720},       {"GroupMadeBy", 13200},
                        {"LblMadeBy", 10540},   {"LblCompany", 4440},     {"LblStreet", 1570},
                        {"LblZipCode", 13220},  {"LblSaleCity", 2650},    {"LblPhoneSale", 10010},
                        {"LblFaxSale", 4160},   {"LblEmailSale", 3720},   {"CBoxOpenOnNewProject", 21570},
                        {"BtnOK", 8130},        {"BtnCancel", 1830}});
    setWindowTitle(ApplicationTitle() + QLatin1Char(' ') + Project().ProgramVersion + QStringLiteral(" -  ") +
                   LanguageText(8550));
    // Every field is spoken as its label says.
    for (const QLabel* label : findChildren<QLabel*>())
        if (label->buddy())
            label->buddy()->setAccessibleName(QString(label->text()).remove(QLatin1Char('&')));
    // The tooltip uses the same text as the refusal message, so the limit is stated before it is
    // reached.
    ui_->EditNote->setToolTip(LanguageText(15330));
}

void TProjektFrm::Fill()
{
    VProject& project = Project();
    const bool fromFile = document_.ProjectFromFile();
    // The check box shows the program-wide flag, not a value of the project.
    ui_->CBoxOpenOnNewProject->setChecked(ShowSettinsOnProjectStart());
    // A project from a file shows its own customer and maker; a new one the
    // remembered defaults. Everything else comes from the project every time,
    // never from the project this dialog showed before.
    for (const ProjektField& field : Fields) {
        // Traced: for a project from a file, EditCustomer shows the project's customer name; for a
        // new project, its CNAME default. EditProjectName has no setting and always shows the
        // project. EditZipCode has no value and always shows its default.
        const bool fromSettings = field.setting && (!fromFile || !field.value);
        Edit(field).setText(fromSettings ? Default(field) : field.value(project));
    }
    {
        // Blocked so that filling the note does not run NoteEdited.
        const QSignalBlocker blocker(ui_->EditNote);
        ui_->EditNote->setPlainText(project.Note);
    }
    const QDate date = ParseProjectDate(project.ProjectDate);
    // A date that cannot be parsed shows as today; the project keeps its own text until OK writes
    // the shown date back.
    ui_->DateTime->setDate(date.isValid() ? date : QDate::currentDate());
}

// Runs only for live fields, each of which has a project value. The setting is written on every
// edit, while the project and the document are touched only when the text really differs.
void TProjektFrm::FieldEdited(const ProjektField& field, const QString& text)
{
    VProject& project = Project();
    if (field.setting)
        WriteDefault(field, text);
    QString& value = field.value(project);
    if (value != text) {
        value = text;
        if (field.marksShown)
            project.SettingsShown = true;
        // Announced on each keystroke, so windows showing project data follow the typing.
        document_.NotifyChanged(ProjectPart::Data());
    }
    // The title changes only when ProjectNameCaption returns a caption; otherwise it stays as it
    // was.
    if (&field == &ProjectNameField) {
        if (const auto caption = ProjectNameCaption(project.CalcMode, ApplicationTitle(), text))
            setWindowTitle(*caption);
    }
}

void TProjektFrm::NoteEdited()
{
    VProject& project = Project();
    const QString note = ui_->EditNote->toPlainText();
    // Only a real change to the note is stored and announced.
    if (note == project.Note)
        return;
    project.Note = note;
    document_.NotifyChanged(ProjectPart::Data());
}

void TProjektFrm::RefuseNoteLine()
{
    ShowMessageDialog(QString(), LanguageText(15330), MessageKind::Information, 0, DialogResult::OK,
                      {DialogResult::OK});
}

// clicked comes only from the user, not from setChecked in Fill. The flag is stored as "yes" or
// "no", and ReadShowSettinsOnProjectStart takes only "yes" as set.
void TProjektFrm::OpenOnNewProjectClicked(bool checked)
{
    SetShowSettinsOnProjectStart(checked);
    WriteSetting(SettingsRoot::CurrentUser, ZentrasoundKey(), QStringLiteral("ShowSettinsOnProjectStart"),
                 checked ? QStringLiteral("yes") : QStringLiteral("no"));
}

// Copies every field, changed or not, and always notifies once. Customer defaults are not written
// here; they come only from live edits in FieldEdited.
void TProjektFrm::accept()
{
    VProject& project = Project();
    for (const ProjektField& field : Fields) {
        const QString text = Edit(field).text();
        // The maker's defaults are remembered only for projects made here.
        if (field.group == Group::MadeBy && !document_.ProjectFromFile())
            WriteDefault(field, text);
        if (field.value)
            field.value(project) = text;
    }
    project.ProjectDate = ProjectDateText(ui_->DateTime->date());
    project.Note = ui_->EditNote->toPlainText();
    // Set even when nothing changed, so the project counts as having had its data shown.
    project.SettingsShown = true;
    document_.NotifyChanged(ProjectPart::Data());
    done(QDialog::Accepted);
}

// Nothing is reverted: live edits already in the project stay. The dialog reports Accepted, as OK
// does, and no notification is sent for the flag.
void TProjektFrm::reject()
{
    Project().SettingsShown = true;
    done(QDialog::Accepted);
}

} // namespace zs
