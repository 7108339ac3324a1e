/*
 * A modal window gathers the inputs for a silencer search: sound power before and required after,
 * flow, pressure, placement, silencer kind and dimensions. Most user edits write straight into the
 * current project, and each non-spontaneous showing fills the fields back from it. It does this
 * after Prefill has reset or taken the inputs, unless KeepInputs is set. SetUpKindButtons and
 * SetUpKind narrow the kind to what the silencer catalogue offers and show only that kind's
 * controls. OK reads the fields into a SelectionInput, which is validated, applied and searched;
 * the dialog closes on a result. fanRequested and placementChanged let a linked fan dialog feed
 * values back through TakeFanValues.
 */
#include "selection/seeklwfrm.h"

#include "ui_seeklwfrm.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "acoustics/textutil.h"
#include "components/basecomponent.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/projectdocument.h"
#include "selection/windowinputs.h"
#include "shell/appstate.h"
#include "shell/messagedialog.h"
#include "widgets/captions.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QDir>
#include <QImageReader>
#include <QIntValidator>
#include <QLocale>
#include <QShowEvent>
#include <QUrl>

#include <algorithm>
#include <array>

namespace zs {

namespace {

// Text ids passed to LanguageText for the title, the room-mode suffix and the no-candidate
// question.
constexpr int TextWindowTitle = 12780;
constexpr int TextRoomCalculation = 21440;
constexpr int TextNoCandidatePasses = 13160;

// The pressure-drop factors offered for rectangular silencers.
constexpr std::array<double, 13> PaFactors{1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9, 2.0, 3.0, 3.5};

// The minutes of fire resistance offered.
const QStringList FireMinutes{QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("45"),
                              QStringLiteral("60"), QStringLiteral("90")};

// A number as the user typed it; empty or other text is 0.
double NumberOf(const QString& text)
{
    // Text the user's locale cannot read is tried again in the C locale, so a point as the decimal
    // mark still reads.
    bool ok = false;
    double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : 0;
}

int WholeOf(const QString& text)
{
    // The number is rounded to a whole value with RoundHalfEven; empty or unreadable text gives 0.
    return RoundHalfEven(NumberOf(text));
}

QString NumberText(double value)
{
    // Up to 10 significant digits, and trailing zeros are dropped, so 12.50 shows as 12.5.
    return QString::number(value, 'g', 10);
}

// The command-line option names the core's refusals use, and the label of
// the control that holds that input in this window; longer names first.
struct OptionLabel
{
    const char* option;
    const char* label;
};
// Refusal texts are rewritten by plain substring replacement in this order. "--lwafter-bands" must
// therefore precede "--lwafter", and "--length2" must precede "--length"; otherwise the shorter
// name would replace the front of the longer one and leave "-bands" or "2" in the message.
constexpr std::array<OptionLabel, 11> OptionLabels{{
    {"--lwafter-bands", "LblLwAfter"},
    {"--lwbefore", "LblLwBefore"},
    {"--lwafter", "LblLwAfter"},
    {"--diameter", "LblConn"},
    {"--pressure", "LblPressure"},
    {"--pafactor", "LblPaFactor"},
    {"--length2", "LblL2"},
    {"--length", "LblL1"},
    {"--height", "LblHeight"},
    {"--width", "LblRectWidth"},
    {"--flow", "LblFlow"},
}};

struct PlacementButton
{
    const char* button;
    PlacementCode placement;
};
// These PlacementCode values become the button ids in placementButtons_, and Placement() casts the
// checked id back.
constexpr std::array<PlacementButton, 4> PlacementButtons{{
    {"BtnSupply", PlacementCode::Supply},
    {"BtnExhaust", PlacementCode::Exhaust},
    {"BtnIntake", PlacementCode::Intake},
    {"BtnOutTake", PlacementCode::Outtake},
}};

// Restores the cursor however the search ends.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

bool IsRectangular(SilencerKind kind)
{
    return kind == SilencerKind::Rect || kind == SilencerKind::RectBend;
}

} // namespace

TSeekLwFrm::TSeekLwFrm(ProjectDocument& document, QWidget* parent)
    : QDialog(parent), document_(document), ui_(std::make_unique<Ui::TSeekLwFrm>())
{
    ui_->setupUi(this);
    setModal(true);

    // Every before and after band field takes whole numbers from -99 to 999. textEdited fires only
    // for user typing, not for setText, so refilling the fields from the project does not write
    // back into it.
    const QString bands[] = {QStringLiteral("LwB"), QStringLiteral("LwA")};
    for (const QString& prefix : bands)
        for (int k = 0; k < BandCount; ++k) {
            QLineEdit& field = BandField(qPrintable(prefix), k);
            field.setValidator(new QIntValidator(-99, 999, &field));
            connect(&field, &QLineEdit::textEdited, this,
                    prefix == u"LwB" ? &TSeekLwFrm::LwBeforeEdited : &TSeekLwFrm::LwAfterBandEdited);
        }
    // Number fields as wide as their digits.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        if (field != ui_->EditSelectedFan && !qobject_cast<QComboBox*>(field->parentWidget()))
            field->setFixedWidth(fontMetrics().horizontalAdvance(QString(field->maxLength() + 1, u'8')) + 14);
    // The required total takes whole numbers from 0 to 9999.
    ui_->LwAfterSum->setValidator(new QIntValidator(0, 9999, ui_->LwAfterSum));
    // One validator is shared by flow and pressure: 0 to 9999999 with at most 3 decimals. Standard
    // notation refuses exponent input.
    auto* number = new QDoubleValidator(0, 9999999, 3, this);
    number->setNotation(QDoubleValidator::StandardNotation);
    ui_->EditFlow->setValidator(number);
    ui_->EditPressure->setValidator(number);
    // Height and width are whole millimetres from 0 to 99999.
    for (QLineEdit* size : {ui_->EditHeight, ui_->EditRectWidth})
        size->setValidator(new QIntValidator(0, 99999, size));
    // The length combos are editable, so the validator sits on their line edit and typed lengths
    // stay whole.
    for (QComboBox* length : {ui_->CmbL1, ui_->CmbL2})
        length->lineEdit()->setValidator(new QIntValidator(0, 99999, length));

    connect(ui_->LwAfterSum, &QLineEdit::textEdited, this, &TSeekLwFrm::LwAfterSumEdited);
    connect(ui_->ChkFreqBand, &QCheckBox::toggled, this, &TSeekLwFrm::FreqBandToggled);
    for (QLineEdit* size : {ui_->EditFlow, ui_->EditHeight, ui_->EditRectWidth})
        connect(size, &QLineEdit::textEdited, this, &TSeekLwFrm::SizeEdited);
    // activated fires only on a user pick, so FillDiameters refilling the combo does not run
    // SizeEdited.
    connect(ui_->cmbconn, &QComboBox::activated, this, &TSeekLwFrm::SizeEdited);
    // The pressure field goes through SetMaxPressureShown, which takes the value in the unit shown
    // beside the field.
    connect(ui_->EditPressure, &QLineEdit::textEdited, this,
            [this](const QString& text) { Project().SetMaxPressureShown(NumberOf(text)); });
    // currentTextChanged also fires while typing, so L1 and L2 follow each keystroke.
    // FillLengthList blocks it while refilling.
    connect(ui_->CmbL1, &QComboBox::currentTextChanged, this, &TSeekLwFrm::LengthChosen);
    connect(ui_->CmbL2, &QComboBox::currentTextChanged, this, &TSeekLwFrm::LengthChosen);
    connect(ui_->CmbPaFactor, &QComboBox::activated, this, &TSeekLwFrm::PaFactorChosen);
    connect(ui_->BtnPaFactorHelp, &QToolButton::clicked, this, [] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(ProgramFolder() + QStringLiteral("PressureRect.pdf")));
    });
    connect(ui_->ChkRoundinlet, &QCheckBox::toggled, this, &TSeekLwFrm::RoundInletToggled);
    // clicked, not toggled, so only user clicks redo the layout, not the setChecked calls in
    // SetUpKindButtons. showEvent calls SetUpKind itself.
    for (QRadioButton* kind : {ui_->RBtnCirc, ui_->RBtnRect, ui_->RBtnStra, ui_->RBtnDeg})
        connect(kind, &QRadioButton::clicked, this, &TSeekLwFrm::SetUpKind);

    // Shape and direction are two choices of one kind.
    auto* shape = new QButtonGroup(this);
    // The two groups keep circular and rectangular exclusive, and straight and bend, independently
    // of each other.
    shape->addButton(ui_->RBtnCirc);
    shape->addButton(ui_->RBtnRect);
    auto* direction = new QButtonGroup(this);
    direction->addButton(ui_->RBtnStra);
    direction->addButton(ui_->RBtnDeg);

    // Each placement button's id is its PlacementCode value.
    placementButtons_ = new QButtonGroup(this);
    for (const PlacementButton& b : PlacementButtons)
        placementButtons_->addButton(findChild<QToolButton*>(QLatin1String(b.button)),
                                     static_cast<int>(b.placement));
    connect(placementButtons_, &QButtonGroup::buttonClicked, this, &TSeekLwFrm::PlacementClicked);
    // The fan buttons only emit; the linked fan dialog does the rest.
    connect(ui_->BtnSupplyFan, &QToolButton::clicked, this,
            [this] { Q_EMIT fanRequested(SystemSide::Supply); });
    connect(ui_->BtnExhaustFan, &QToolButton::clicked, this,
            [this] { Q_EMIT fanRequested(SystemSide::Exhaust); });

    // Each entry carries its factor as item data. PaFactorChosen, ReadInput and SetUpKind's
    // findData use that data; the text shows one decimal.
    for (const double factor : PaFactors)
        ui_->CmbPaFactor->addItem(QString::number(factor, 'f', 1), factor);
    ui_->CmbFireOpt->addItems(FireMinutes);
    // A single cleaning option is offered.
    ui_->CmbCleanOpt->addItem(LanguageText(13130));
    ui_->RBtnEClass->setChecked(true);
    ui_->CBoxSafe->setChecked(true);
    // Safe connection and transfer exclude each other. Unchecking one does not check the other, so
    // both may be off.
    connect(ui_->CBoxSafe, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ui_->CBoxTransfer->setChecked(false);
    });
    connect(ui_->CBoxTransfer, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ui_->CBoxSafe->setChecked(false);
    });

    connect(ui_->BtnOK, &QPushButton::clicked, this, &TSeekLwFrm::OkClicked);
    // Clearing KeepInputs on Cancel makes the next showing run Prefill again.
    connect(ui_->BtnCancel, &QPushButton::clicked, this, [this] {
        Project().KeepInputs = false;
        reject();
    });
}

TSeekLwFrm::~TSeekLwFrm() = default;

VProject& TSeekLwFrm::Project()
{
    return document_.Project();
}

QLineEdit& TSeekLwFrm::BandField(const char* prefix, int band) const
{
    // The field's object name is the prefix followed by the band's label from BandLabel.
    auto* field = findChild<QLineEdit*>(QLatin1String(prefix) + BandLabel(band));
    Q_ASSERT(field);
    return *field;
}

PlacementCode TSeekLwFrm::Placement() const
{
    // checkedId is -1 while no placement is pressed, and -1 maps to None.
    const int id = placementButtons_->checkedId();
    return id < 0 ? PlacementCode::None : static_cast<PlacementCode>(id);
}

std::optional<SilencerKind> TSeekLwFrm::ChosenKind() const
{
    // No kind while neither shape is checked. Otherwise shape and direction combine: RBtnRect with
    // RBtnDeg gives RectBend, and with no direction checked the kind is straight.
    if (!ui_->RBtnCirc->isChecked() && !ui_->RBtnRect->isChecked())
        return std::nullopt;
    const bool circular = ui_->RBtnCirc->isChecked();
    const bool bend = ui_->RBtnDeg->isChecked();
    if (circular)
        return bend ? SilencerKind::CircBend : SilencerKind::Circ;
    return bend ? SilencerKind::RectBend : SilencerKind::Rect;
}

void TSeekLwFrm::showEvent(QShowEvent* event)
{
    // Only showings the program asks for rebuild the window; spontaneous ones, such as the window
    // system restoring it, keep what the user typed.
    if (!event->spontaneous()) {
        // While filling_ is set, FreqBandToggled changes visibility only and does not write
        // ReqPerBand back.
        filling_ = true;
        SetCaptionsAndAccessibleNames();
        ui_->ChkRoundinlet->hide();
        // Reset here; SetUpKind then selects the project's factor for rectangular kinds.
        ui_->CmbPaFactor->setCurrentIndex(0);
        // With KeepInputs set, the inputs of the last run are shown as they are. The order
        // matters: Prefill sets the project, FillFromProject shows it, and SetUpKindButtons picks
        // the kind that SetUpKind lays out.
        if (!Project().KeepInputs)
            Prefill();
        FillFromProject();
        SetUpKindButtons();
        SetUpKind();
        filling_ = false;
        // The captions have their texts only now.
        layout()->activate();
        // The window only grows to fit the new captions and never shrinks below its current size.
        resize(size().expandedTo(sizeHint()));
        // The first before band gets focus, with its text selected so typing replaces it.
        ui_->LwB63->setFocus();
        ui_->LwB63->selectAll();
    }
    QDialog::showEvent(event);
}

void TSeekLwFrm::SetCaptionsAndAccessibleNames()
{
    // Object names are mapped to LanguageText ids, which become their captions.
    SetCaptions(*this, {{"GroupSoundPower", 26100}, {"LblBand", 26110},         {"LblTotal", 26120},
                        {"LblLwBefore", 12400},     {"LblLwAfter", 12440},      {"LblCurve", 26130},
                        {"ChkFreqBand", 26140},     {"GroupFlow", 26150},       {"LblFlow", 4510},
                        {"LblPressure", 26160},     {"LblFaceVelocity", 26170}, {"GroupPlacement", 26180},
                        {"BtnSupply", 4530},        {"BtnExhaust", 4540},       {"BtnIntake", 5600},
                        {"BtnOutTake", 26190},      {"BtnSupplyFan", 26200},    {"BtnExhaustFan", 26210},
                        {"LblSelectedFan", 11070},  {"GroupKind", 26220},       {"RBtnCirc", 26230},
                        {"RBtnRect", 26240},        {"RBtnStra", 26250},        {"RBtnDeg", 2680},
                        {"GroupDimensions", 26260}, {"LblConn", 26270},         {"LblRectWidth", 2560},
                        {"LblL1", 13050},           {"LblL2", 13060},           {"Chklength", 26280},
                        {"LblPaFactor", 17150},     {"ChkRoundinlet", 26290},   {"BtnOK", 510},
                        {"BtnCancel", 320}});
    QString title = ApplicationTitle() + QLatin1Char(' ') + FileVersionText() + QLatin1Char(' ') +
                    LanguageText(TextWindowTitle);
    // Room-mode calculations add the room text to the title.
    if (IsRoomMode(Project().CalcMode))
        title += QStringLiteral(" -  ") + LanguageText(TextRoomCalculation);
    setWindowTitle(title);
    ui_->LwAfterSum->setToolTip(LanguageText(26300));
    ui_->lblLwUnit->setText(Project().NoiseUnit());
    ui_->lblLwAfterUnit->setText(Project().NoiseUnit());
    ui_->lblUnitFlow->setText(Project().FlowUnit());
    ui_->lblUnitPressure->setText(Project().PressureUnit());
    ui_->lblUnitVelocity->setText(QStringLiteral("m/s"));

    // Every input is named by its label; band fields by row and band.
    for (int k = 0; k < BandCount; ++k) {
        const QString band = BandLabel(k) + QStringLiteral(" Hz");
        BandField("LwB", k).setAccessibleName(ui_->LblLwBefore->text() + QLatin1Char(' ') + band);
        BandField("LwA", k).setAccessibleName(ui_->LblLwAfter->text() + QLatin1Char(' ') + band);
        // The rating-curve fields are named Edit1 up to Edit<BandCount>, one per band.
        findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(k + 1))
            ->setAccessibleName(ui_->LblCurve->text() + QLatin1Char(' ') + band);
    }
    ui_->LwBeforeSum->setAccessibleName(ui_->LblLwBefore->text() + QLatin1Char(' ') + ui_->LblTotal->text());
    ui_->LwAfterSum->setAccessibleName(ui_->LblLwAfter->text() + QLatin1Char(' ') + ui_->LblTotal->text());
    const std::pair<QWidget*, QLabel*> labelled[] = {{ui_->EditFlow, ui_->LblFlow},
                                                     {ui_->EditPressure, ui_->LblPressure},
                                                     {ui_->EditFaceVelocity, ui_->LblFaceVelocity},
                                                     {ui_->cmbconn, ui_->LblConn},
                                                     {ui_->EditHeight, ui_->LblHeight},
                                                     {ui_->EditRectWidth, ui_->LblRectWidth},
                                                     {ui_->CmbL1, ui_->LblL1},
                                                     {ui_->CmbL2, ui_->LblL2},
                                                     {ui_->CmbPaFactor, ui_->LblPaFactor},
                                                     {ui_->EditSelectedFan, ui_->LblSelectedFan}};
    // The buddy lets the label's mnemonic focus the field, and the field is named for screen
    // readers after the label.
    for (const auto& [field, label] : labelled) {
        label->setBuddy(field);
        field->setAccessibleName(label->text());
    }
}

void TSeekLwFrm::Prefill()
{
    VProject& project = Project();
    // Room mode has its own prefill with fixed placement and no per-band choice.
    if (IsRoomMode(project.CalcMode)) {
        PrefillRoom();
        return;
    }
    ui_->ChkFreqBand->show();
    // All placements are enabled again, since an earlier room-mode showing may have disabled some.
    for (const PlacementButton& b : PlacementButtons)
        placementButtons_->button(static_cast<int>(b.placement))->setEnabled(true);
    // An existing silencer supplies its own inputs; otherwise the sound and flow inputs start
    // empty.
    if (project.EditExisting) {
        TakeExistingSilencerInputs(project);
    } else {
        project.FanName.clear();
        project.LwBefore = {};
        // This is taken after LwBefore is cleared, so it is the weighted level of the cleared
        // spectrum.
        project.SumLwBefore = project.WeightedLwBefore();
        project.TotalLwAfterReq = 0;
        project.AirFlow = 0;
        project.MaxPressure = 0;
    }
    // Supply is stored as the starting placement in both branches.
    StorePlacement(project, PlacementCode::Supply, SelectionWindow::SoundPower);
}

void TSeekLwFrm::PrefillRoom()
{
    VProject& project = Project();
    ui_->ChkFreqBand->setChecked(false);
    ui_->ChkFreqBand->hide();
    // Room mode always works from a single required total.
    project.ReqPerBand = false;
    // found tells whether the chain position was found; PositionIndex is used as a chain index
    // only when it is.
    const bool found = TakeChainPositionInputs(project);
    project.FanName.clear();
    const VBaseList* chain = project.CurrentChain();
    if (found && chain) {
        VBaseComponent& component = *chain->At(project.PositionIndex);
        project.FanName = component.ProductName();
        // The component's class sets the stored kind only when it maps to a silencer kind.
        if (const auto kind = SilencerKindOfClass(component.classtype))
            project.SilencerKind = SilencerKindKey(*kind);
    } else if (project.System == SystemSide::Supply && project.PositionIndex < 0) {
        project.SilencerKind = SilencerKindKey(SilencerKind::Circ);
    }
    // Exactly the chain's own placement can be chosen.
    const PlacementCode placement = RoomPlacement(project.CalcMode, project.System);
    StorePlacement(project, placement, SelectionWindow::SoundPower);
    // Only the button for the chain's placement stays enabled.
    for (const PlacementButton& b : PlacementButtons)
        placementButtons_->button(static_cast<int>(b.placement))->setEnabled(b.placement == placement);
}

void TSeekLwFrm::FillFromProject()
{
    const VProject& project = Project();
    ui_->EditSelectedFan->setText(project.FanName);
    for (int k = 0; k < BandCount; ++k) {
        BandField("LwB", k).setText(QString::number(project.LwBeforeAt(k)));
        BandField("LwA", k).setText(QString::number(project.LwAfterReqAt(k)));
    }
    // The before total is recomputed from the bands rather than taken from SumLwBefore.
    ui_->LwBeforeSum->setText(QString::number(RoundHalfEven(project.WeightedLwBefore())));
    ui_->LwAfterSum->setText(QString::number(project.TotalLwAfterReq));
    const bool room = IsRoomMode(project.CalcMode);
    // Room mode always unchecks per-band requirements.
    ui_->ChkFreqBand->setChecked(!room && project.ReqPerBand);
    // setChecked emits toggled only on a change, so the handler is called directly to set field
    // visibility either way. filling_ keeps it from writing back.
    FreqBandToggled(ui_->ChkFreqBand->isChecked());
    ShowRatingCurve();
    ui_->EditFlow->setText(NumberText(project.FlowShown()));
    ui_->EditPressure->setText(NumberText(project.MaxPressureShown()));
    // None, or a code with no button, finds nothing and leaves the pressed button unchanged.
    if (QAbstractButton* pressed = placementButtons_->button(static_cast<int>(project.Placement)))
        pressed->setChecked(true);
    ShowPlacement(project.Placement);
    // These can only disable: ShowPlacement has just enabled them for the placement, and room mode
    // turns both off.
    ui_->BtnSupplyFan->setEnabled(!room && ui_->BtnSupplyFan->isEnabled());
    ui_->BtnExhaustFan->setEnabled(!room && ui_->BtnExhaustFan->isEnabled());
}

void TSeekLwFrm::SetUpKindButtons()
{
    VProject& project = Project();
    const SilencerAvailability& offered = Availability();
    const bool circular = offered.CircStraight.Present || offered.CircBend.Present;
    const bool rectangular = offered.RectStraight.Present || offered.RectBend.Present;
    // A missing or unknown kind key starts from Circ.
    SilencerKind kind = SilencerKindFromKey(project.SilencerKind).value_or(SilencerKind::Circ);
    // A kind the catalogue does not hold gives way to one it does.
    const auto present = [&](SilencerKind k) {
        switch (k) {
        case SilencerKind::Circ:
            return offered.CircStraight.Present;
        case SilencerKind::CircBend:
            return offered.CircBend.Present;
        case SilencerKind::Rect:
            return offered.RectStraight.Present;
        case SilencerKind::RectBend:
            return offered.RectBend.Present;
        }
        return false;
    };
    // A kind the catalogue lacks gives way to the first present one in the order Circ, CircBend,
    // Rect, RectBend; with none present it stays as it was.
    if (!present(kind))
        for (const SilencerKind k :
             {SilencerKind::Circ, SilencerKind::CircBend, SilencerKind::Rect, SilencerKind::RectBend})
            if (present(k)) {
                kind = k;
                break;
            }
    // Shape buttons the catalogue cannot serve are hidden.
    ui_->RBtnCirc->setVisible(circular);
    ui_->RBtnRect->setVisible(rectangular);
    const bool round = !IsRectangular(kind);
    (round ? ui_->RBtnCirc : ui_->RBtnRect)->setChecked(true);
    const bool bend = kind == SilencerKind::CircBend || kind == SilencerKind::RectBend;
    (bend ? ui_->RBtnDeg : ui_->RBtnStra)->setChecked(true);
    if (!offered.RectBend.Present && !round)
        ui_->RBtnStra->setChecked(true);
    // A shape button has been checked just above, so ChosenKind has a value here.
    project.SilencerKind = SilencerKindKey(*ChosenKind());
}

void TSeekLwFrm::SetUpKind()
{
    VProject& project = Project();
    const SilencerAvailability& offered = Availability();
    // The direction buttons follow the checked shape. For example, circular with only bends
    // offered hides RBtnStra and checks RBtnDeg.
    const bool round = ui_->RBtnCirc->isChecked();
    const bool straightOffered = round ? offered.CircStraight.Present : offered.RectStraight.Present;
    const bool bendOffered = round ? offered.CircBend.Present : offered.RectBend.Present;
    ui_->RBtnStra->setVisible(straightOffered);
    ui_->RBtnDeg->setVisible(bendOffered);
    if (!bendOffered)
        ui_->RBtnStra->setChecked(true);
    else if (!straightOffered)
        ui_->RBtnDeg->setChecked(true);
    // The stored kind always follows the buttons after they are adjusted.
    const SilencerKind kind = *ChosenKind();
    project.SilencerKind = SilencerKindKey(kind);

    // Circular kinds show the connection diameter. Only RectBend shows the width and L2, and Rect
    // hides the height and face velocity. Rectangular kinds show the pressure factor and the
    // exact-length box, and CircBend hides L1.
    const bool rectangular = IsRectangular(kind);
    const bool bend = kind == SilencerKind::RectBend;
    ui_->LblConn->setVisible(!rectangular);
    ui_->cmbconn->setVisible(!rectangular);
    ui_->LblRectWidth->setVisible(bend);
    ui_->EditRectWidth->setVisible(bend);
    ui_->LblHeight->setVisible(kind != SilencerKind::Rect);
    ui_->EditHeight->setVisible(kind != SilencerKind::Rect);
    const bool faceVelocity = kind != SilencerKind::Rect;
    ui_->LblFaceVelocity->setVisible(faceVelocity);
    ui_->EditFaceVelocity->setVisible(faceVelocity);
    ui_->lblUnitVelocity->setVisible(faceVelocity);
    ui_->LblPaFactor->setVisible(rectangular);
    ui_->CmbPaFactor->setVisible(rectangular);
    ui_->BtnPaFactorHelp->setVisible(rectangular);
    ui_->Chklength->setVisible(rectangular);
    ui_->LblL1->setVisible(kind != SilencerKind::CircBend);
    ui_->CmbL1->setVisible(kind != SilencerKind::CircBend);
    ui_->LblL2->setVisible(bend);
    ui_->CmbL2->setVisible(bend);
    // The round inlet is shown only for a rectangular bend when the project offers one, and it is
    // checked whenever it is shown.
    const bool roundInlet = bend && project.RoundInletOffered;
    ui_->ChkRoundinlet->setVisible(roundInlet);
    {
        // The blocker keeps RoundInletToggled from running; its coefficient is set below, and the
        // picture is chosen later in this method.
        const QSignalBlocker block(ui_->ChkRoundinlet);
        ui_->ChkRoundinlet->setChecked(roundInlet);
    }
    project.InletCoefficient = InletCoefficient(roundInlet);

    // Circular kinds have no pressure factor, so 1.0 is stored. The height field then shows
    // CircOuterLimit under its own caption.
    if (!rectangular) {
        ui_->CmbPaFactor->setCurrentIndex(0);
        project.PaFactor = 1.0;
        ui_->Chklength->setChecked(false);
        ui_->LblHeight->setText(LanguageText(7540));
        ui_->EditHeight->setText(QString::number(project.CircOuterLimit));
        // Only the straight circular kind has a length list, since CircBend hides L1.
        if (kind == SilencerKind::Circ)
            FillLengthList(*ui_->CmbL1, CircSilencerLengths(), project.CircLength);
        FillDiameters(kind);
        ShowPicture(kind == SilencerKind::Circ ? QStringLiteral("CStraight.bmp")
                                               : QStringLiteral("CBend.bmp"));
    } else {
        // findData gives -1 when the project's factor is not offered, and -1 falls back to the
        // first entry, 1.0.
        const int factor = ui_->CmbPaFactor->findData(project.PaFactor);
        ui_->CmbPaFactor->setCurrentIndex(std::max(factor, 0));
        if (kind == SilencerKind::Rect) {
            FillLengthList(*ui_->CmbL1, RectSilencerLengths(), project.RectLength);
            // A straight rectangular silencer has no second length, so L2 reads as 0.
            ui_->CmbL2->setEditText(QStringLiteral("0"));
            ShowPicture(QStringLiteral("RStraight.bmp"));
        } else {
            ui_->LblHeight->setText(LanguageText(5250));
            ui_->EditRectWidth->setText(QString::number(project.RectWidth));
            ui_->EditHeight->setText(QString::number(project.RectHeight));
            FillLengthList(*ui_->CmbL1, RectBendSilencerLengths(), project.RectBendL1);
            FillLengthList(*ui_->CmbL2, RectBendSilencerLengths(), project.RectBendL2);
            ShowPicture(roundInlet ? QStringLiteral("mGHBr.bmp") : QStringLiteral("RBend.bmp"));
        }
    }
    // Lengths and sizes are read back from the refilled controls, so the project matches what is
    // shown.
    LengthChosen();
    SizeEdited();
}

void TSeekLwFrm::ShowPicture(const QString& name)
{
    // A missing or unreadable image gives a null image and clears the picture.
    QImageReader reader(QDir(ImagesDir()).filePath(name));
    const QImage image = reader.read();
    // Every picture fits the same frame.
    const QSize frame(300, 200);
    ui_->PreImg->setMinimumSize(frame);
    // The image is scaled into 300×200 keeping its proportions; for example, a 600×300 image
    // becomes 300×150.
    ui_->PreImg->setPixmap(image.isNull() ? QPixmap()
                                          : QPixmap::fromImage(image.scaled(frame, Qt::KeepAspectRatio,
                                                                            Qt::SmoothTransformation)));
}

void TSeekLwFrm::FillLengthList(QComboBox& combo, const QStringList& lengths, int selected)
{
    // The list is sorted with NaturalCompareNoCase rather than plain string order.
    QStringList sorted = lengths;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return NaturalCompareNoCase(a, b) < 0; });
    // The blocker keeps the clear, fill and text steps from each running LengthChosen; callers
    // read the lengths afterwards.
    const QSignalBlocker block(&combo);
    combo.clear();
    combo.addItems(sorted);
    // The selected length is shown as edit text even when the list does not hold it.
    combo.setEditText(QString::number(selected));
}

void TSeekLwFrm::FillDiameters(SilencerKind kind)
{
    VProject& project = Project();
    // The shown diameter survives a kind change when the new list holds it; an empty combo falls
    // back to the project's ConnectionDim.
    const QString previous = ui_->cmbconn->currentText().isEmpty() ? QString::number(project.ConnectionDim)
                                                                   : ui_->cmbconn->currentText();
    QStringList diameters;
    // Without a silencer store the list stays empty.
    if (const tStringHash* store = SilencerStore())
        for (const int d : OfferedDiameters(*store, kind))
            diameters.append(QString::number(d));
    ui_->cmbconn->clear();
    ui_->cmbconn->addItems(diameters);
    // indexOf gives -1 when the previous diameter is not offered, so the first one is taken; an
    // empty list leaves the combo empty.
    ui_->cmbconn->setCurrentIndex(std::max(static_cast<int>(diameters.indexOf(previous)), 0));
    // With one or no diameter there is nothing to choose, so the combo is disabled.
    ui_->cmbconn->setEnabled(diameters.size() >= 2);
    project.ConnectionSizeCount = static_cast<int>(diameters.size());
}

void TSeekLwFrm::LwBeforeEdited()
{
    VProject& project = Project();
    // Every band is reread, not just the edited one; empty fields count as 0.
    for (int k = 0; k < BandCount; ++k)
        project.SetLwBeforeAt(k, WholeOf(BandField("LwB", k).text()));
    project.SumLwBefore = RoundHalfEven(project.WeightedLwBefore());
    ui_->LwBeforeSum->setText(QString::number(project.SumLwBefore));
    // With per-band requirements, the after bands are derived from the before bands and shown.
    // They are then read back so the after total follows.
    if (project.ReqPerBand) {
        project.DeriveLwAfter();
        for (int k = 0; k < BandCount; ++k)
            BandField("LwA", k).setText(QString::number(project.LwAfterReqAt(k)));
        LwAfterBandEdited();
    }
}

void TSeekLwFrm::LwAfterBandEdited()
{
    VProject& project = Project();
    for (int k = 0; k < BandCount; ++k)
        project.SetLwAfterReqAt(k, WholeOf(BandField("LwA", k).text()));
    // SumLwAfterReq keeps the unrounded weighted sum; TotalLwAfterReq is its rounded value, which
    // is shown.
    project.SumLwAfterReq = project.WeightedLwAfterReq();
    project.TotalLwAfterReq = RoundHalfEven(project.SumLwAfterReq);
    ui_->LwAfterSum->setText(QString::number(project.TotalLwAfterReq));
}

void TSeekLwFrm::LwAfterSumEdited()
{
    VProject& project = Project();
    project.TotalLwAfterReq = WholeOf(ui_->LwAfterSum->text());
    // Only NR and NC totals map to bands through a rating curve; other units keep just the total.
    if (project.Unit() != LevelUnit::NR && project.Unit() != LevelUnit::NC)
        return;
    ShowRatingCurve();
    for (int k = 0; k < BandCount; ++k) {
        // Each band gets that curve's level for the typed total, rounded with RoundHalfEven.
        const int level = RoundHalfEven(CurveLevel(k, project.TotalLwAfterReq, project.Unit()));
        BandField("LwA", k).setText(QString::number(level));
        project.SetLwAfterReqAt(k, level);
    }
}

void TSeekLwFrm::ShowRatingCurve()
{
    const VProject& project = Project();
    // The curve row is visible only for NR and NC; for other units its fields are emptied.
    const bool rating = project.Unit() == LevelUnit::NR || project.Unit() == LevelUnit::NC;
    ui_->LblCurve->setVisible(rating);
    for (int k = 0; k < BandCount; ++k) {
        QLineEdit* curve = findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(k + 1));
        curve->setVisible(rating);
        curve->setText(
            rating ? QString::number(RoundHalfEven(CurveLevel(k, project.TotalLwAfterReq, project.Unit())))
                   : QString());
    }
}

void TSeekLwFrm::FreqBandToggled(bool perBand)
{
    // Visibility and enabling follow the box even while filling; only changes outside filling
    // reach the project.
    for (int k = 0; k < BandCount; ++k)
        BandField("LwA", k).setVisible(perBand);
    ui_->LwAfterSum->setEnabled(!perBand);
    if (filling_)
        return;
    Project().ReqPerBand = perBand;
    // Switching to per band makes the after bands drive the total.
    if (perBand)
        LwAfterBandEdited();
}

void TSeekLwFrm::SizeEdited()
{
    VProject& project = Project();
    // SetFlowShown takes the flow in the unit shown beside the field.
    project.SetFlowShown(NumberOf(ui_->EditFlow->text()));
    project.ConnectionDim = WholeOf(ui_->cmbconn->currentText());
    project.Height = WholeOf(ui_->EditHeight->text());
    // The width is read only while a rectangular shape is checked.
    if (ui_->RBtnRect->isChecked())
        project.Width = WholeOf(ui_->EditRectWidth->text());
    ShowFaceVelocity();
}

void TSeekLwFrm::ShowFaceVelocity()
{
    // FaceVelocity works from the project, so SizeEdited stores the sizes before calling this.
    ui_->EditFaceVelocity->setText(QString::number(FaceVelocity(Project()), 'f', 1));
}

void TSeekLwFrm::LengthChosen()
{
    VProject& project = Project();
    project.L1 = WholeOf(ui_->CmbL1->currentText());
    project.L2 = WholeOf(ui_->CmbL2->currentText());
    // An L1 of 0 is read as no length limit, so the exact-length box is unchecked and disabled.
    const bool limited = project.L1 != 0;
    if (!limited)
        ui_->Chklength->setChecked(false);
    ui_->Chklength->setEnabled(limited);
}

void TSeekLwFrm::PaFactorChosen()
{
    // The factor comes from the item data filled from PaFactors.
    Project().PaFactor = ui_->CmbPaFactor->currentData().toDouble();
}

void TSeekLwFrm::RoundInletToggled(bool round)
{
    Project().InletCoefficient = InletCoefficient(round);
    // RectBend uses the mGHB pictures and every other kind the mGHA ones; the r suffix marks the
    // round inlet.
    const bool bend = ChosenKind() == SilencerKind::RectBend;
    ShowPicture(bend ? (round ? QStringLiteral("mGHBr.bmp") : QStringLiteral("mGHB.bmp"))
                     : (round ? QStringLiteral("mGHAr.bmp") : QStringLiteral("mGHA.bmp")));
}

void TSeekLwFrm::PlacementClicked(QAbstractButton* button)
{
    // The button's id is the PlacementCode it was added with.
    const auto placement = static_cast<PlacementCode>(placementButtons_->id(button));
    StorePlacement(Project(), placement, SelectionWindow::SoundPower);
    ShowPlacement(placement);
    // The signal fires after the placement is stored, so a linked fan dialog reads the new
    // placement.
    Q_EMIT placementChanged(placement);
}

void TSeekLwFrm::ShowPlacement(PlacementCode placement)
{
    // The pressed button's caption is bold.
    for (QAbstractButton* button : placementButtons_->buttons()) {
        QFont font = button->font();
        font.setBold(button->isChecked());
        button->setFont(font);
    }
    if (IsRoomMode(Project().CalcMode)) {
        ui_->BtnSupplyFan->setEnabled(false);
        ui_->BtnExhaustFan->setEnabled(false);
        return;
    }
    // Supply and intake enable the supply-fan button; exhaust and outtake enable the exhaust-fan
    // button; None disables both.
    const bool supplySide = placement == PlacementCode::Supply || placement == PlacementCode::Intake;
    ui_->BtnSupplyFan->setEnabled(supplySide);
    ui_->BtnExhaustFan->setEnabled(!supplySide && placement != PlacementCode::None);
}

void TSeekLwFrm::TakeFanValues(const QString& fanName, double flow, const WholeSpectrum& lw)
{
    // The fields are filled as if typed. SizeEdited and LwBeforeEdited then store them, which
    // derives the after bands too when requirements are per band.
    ui_->EditSelectedFan->setText(fanName);
    Project().FanName = fanName;
    for (int k = 0; k < BandCount; ++k)
        BandField("LwB", k).setText(QString::number(lw.at(static_cast<std::size_t>(k))));
    ui_->EditFlow->setText(NumberText(flow));
    SizeEdited();
    LwBeforeEdited();
    document_.SetChanged(true);
}

SelectionInput TSeekLwFrm::ReadInput() const
{
    // Everything is read from the fields except the calculation mode and chain position, which
    // come from the project.
    const VProject& project = document_.Project();
    SelectionInput input;
    input.Window = SelectionWindow::SoundPower;
    input.Kind = ChosenKind().value_or(SilencerKind::Circ);
    WholeSpectrum before{};
    WholeSpectrum after{};
    for (int k = 0; k < BandCount; ++k) {
        before.at(static_cast<std::size_t>(k)) = WholeOf(BandField("LwB", k).text());
        after.at(static_cast<std::size_t>(k)) = WholeOf(BandField("LwA", k).text());
    }
    input.LwBefore = before;
    // Per-band requirements send the after bands; otherwise only the typed total is sent.
    if (ui_->ChkFreqBand->isChecked())
        input.LwAfterBands = after;
    else
        input.LwAfterTotal = WholeOf(ui_->LwAfterSum->text());
    input.Flow = NumberOf(ui_->EditFlow->text());
    input.MaxPressure = NumberOf(ui_->EditPressure->text());
    // A length of 0 means no length, so nothing is passed.
    const auto length = [](const QComboBox& combo) -> std::optional<int> {
        const int mm = WholeOf(combo.currentText());
        return mm != 0 ? std::optional<int>(mm) : std::nullopt;
    };
    // Each kind passes only its own dimensions. For example, CircBend has no length, while the
    // rectangular kinds pass L1 even when it is 0.
    switch (input.Kind) {
    case SilencerKind::Circ:
        input.Diameter = WholeOf(ui_->cmbconn->currentText());
        input.Length = length(*ui_->CmbL1);
        break;
    case SilencerKind::CircBend:
        input.Diameter = WholeOf(ui_->cmbconn->currentText());
        break;
    case SilencerKind::Rect:
        input.Length = WholeOf(ui_->CmbL1->currentText());
        input.PaFactor = ui_->CmbPaFactor->currentData().toDouble();
        break;
    case SilencerKind::RectBend:
        input.Width = WholeOf(ui_->EditRectWidth->text());
        input.Height = WholeOf(ui_->EditHeight->text());
        input.Length = WholeOf(ui_->CmbL1->currentText());
        input.Length2 = WholeOf(ui_->CmbL2->currentText());
        input.PaFactor = ui_->CmbPaFactor->currentData().toDouble();
        // A hidden round-inlet box counts as unchecked.
        input.RoundInlet = ui_->ChkRoundinlet->isVisible() && ui_->ChkRoundinlet->isChecked();
        break;
    }
    // An exact length needs both a length and the checked box.
    input.ExactLength = input.Length.has_value() && ui_->Chklength->isChecked();
    // With no placement pressed, the input's placement stays unset.
    if (Placement() != PlacementCode::None)
        input.Placement = Placement();
    // The chain position is sent only in room mode.
    if (IsRoomMode(project.CalcMode))
        input.ChainPosition = project.PositionIndex;
    input.Cleanable = ui_->CBoxClean->isChecked();
    input.CleanOption = ui_->CmbCleanOpt->currentText();
    return input;
}

void TSeekLwFrm::Refuse(const InputProblem& problem)
{
    // The language text is used when the problem has a text id and text; otherwise the core's
    // message is. Option names in it are replaced by this window's captions; for example, "--flow"
    // becomes LblFlow's text.
    QString text = problem.TextId != 0 && !problem.Text.isEmpty() ? problem.Text : problem.Message;
    for (const OptionLabel& o : OptionLabels)
        if (const auto* label = findChild<QLabel*>(QLatin1String(o.label)))
            text.replace(QLatin1String(o.option), label->text());
    ShowMessageDialog(windowTitle(), text, MessageKind::Warning, 0, DialogResult::OK, {DialogResult::OK});
    // problem.Field is a control's object name; an empty one moves no focus.
    FocusField(problem.Field);
}

void TSeekLwFrm::FocusField(const QString& field)
{
    if (field.isEmpty())
        return;
    if (auto* control = findChild<QWidget*>(field)) {
        control->setFocus();
        // Selecting all lets the user retype the refused value directly.
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
    }
}

void TSeekLwFrm::OkClicked()
{
    VProject& project = Project();
    // A search needs a placement, so OK without one only warns.
    if (Placement() == PlacementCode::None) {
        ShowMessageDialog(windowTitle(), LanguageText(15290), MessageKind::Warning, 0, DialogResult::OK,
                          {DialogResult::OK});
        return;
    }
    const SelectionInput input = ReadInput();
    const tStringHash* store = SilencerStore();
    // Validation runs first, then the catalogue check when a store exists, then Apply writes the
    // inputs into the project. The first problem found stops the rest.
    std::optional<InputProblem> problem = input.Validate();
    if (!problem && store)
        problem = input.CatalogueProblem(*store);
    if (!problem)
        problem = input.Apply(project);
    if (problem) {
        Refuse(*problem);
        return;
    }
    // What the search inputs do not carry.
    project.FanName = ui_->EditSelectedFan->text();
    const bool fire = ui_->CBoxFire->isChecked();
    // The fire class is E or EI only when fire resistance is checked; otherwise the class and
    // minutes are empty.
    project.FireClass =
        fire ? (ui_->RBtnEClass->isChecked() ? QStringLiteral("E") : QStringLiteral("EI")) : QString();
    project.FireMinutes = fire ? ui_->CmbFireOpt->currentText() : QString();
    project.Cleanable = ui_->CBoxClean->isChecked();
    project.SafeConnection = ui_->CBoxSafe->isChecked();
    // Without a silencer store, the inputs stay applied but no search runs and the window stays
    // open.
    if (!store)
        return;

    SearchReport report;
    {
        // The wait cursor covers only the search and is restored however it returns.
        const WaitCursor wait;
        report = input.Search(project, *store);
    }
    // The data change is announced whether or not the search started.
    document_.NotifyChanged(ProjectPart::Data());
    if (!report.Started) {
        // The search has shown its refusal.
        if (report.Corrected >= 0)
            if (auto* edit = findChild<QLineEdit*>(report.Focus))
                edit->setText(QString::number(report.Corrected));
        FocusField(report.Focus);
        return;
    }
    // At least one accepted candidate: the rejected list is cleared and the window closes.
    if (report.Accepted > 0) {
        project.Rejected.Clear();
        accept();
        return;
    }
    // With no candidate passing, the user decides. Yes clears Accepted and closes; No clears
    // Rejected and keeps the window open.
    const DialogResult answer =
        ShowMessageDialog(windowTitle(), LanguageText(TextNoCandidatePasses), MessageKind::Confirmation, 0,
                          DialogResult::Yes, {DialogResult::Yes, DialogResult::No});
    if (answer == DialogResult::Yes) {
        project.Accepted.Clear();
        accept();
    } else {
        project.Rejected.Clear();
    }
}

} // namespace zs
