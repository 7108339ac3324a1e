/*
 * Lets the user keep a library of fans and pick one for the project. A tree built from FanStore
 * lists manufacturers and their products for the project's system. Choosing a product fills the
 * name, flow and spectrum fields and keeps a VFanObject in chosenFan_. Save writes the fields into
 * the store under an existing or a new key, rebuilds the tree and writes the library file, and
 * DeleteFan removes the selected product. OK needs a chosen fan and puts the field values in
 * result_. Each show started by the program resets the captions, fields and tree.
 */
#include "selection/fanfrm.h"

#include "ui_fanfrm.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "components/fan.h"
#include "library/libraryfile.h"
#include "library/stores.h"
#include "library/userproducts.h"
#include "project/project.h"
#include "project/projectdocument.h"
#include "shell/appstate.h"
#include "shell/messagedialog.h"
#include "widgets/captions.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLocale>
#include <QShowEvent>
#include <QUuid>

#include <cmath>

namespace zs {

namespace {

// Language texts of the dialog.
constexpr int CaptionText = 13390;
constexpr int RootText = 8390;
constexpr int NothingSelectedText = 13340;
constexpr int FillInText = 14470;
constexpr int FlowText = 4510;
constexpr int DeleteQuestionText = 21671;
constexpr int WriteFailedText = 21672;
constexpr int BandLimitText = 21673;
constexpr int NameLimitText = 21674;
constexpr int FlowLimitText = 21675;
constexpr int SpectraText = 21676;

// Tree levels, kept in each node.
constexpr int LevelRole = Qt::UserRole;
// Holds a product leaf's store key. The root and manufacturer nodes carry none.
constexpr int KeyRole = Qt::UserRole + 1;
// Stored under LevelRole. Level() gives -1 for a null item.
enum NodeLevel
{
    RootLevel = 0,
    ManufacturerLevel = 1,
    ProductLevel = 2
};

// Band fields accept whole numbers from 0 to 999. Flows accept 0 to 1e7 with one decimal.
constexpr int MaxBand = 999;
constexpr double MaxFlow = 1e7;

// The spectrum rows: field prefix, the band names of its fields and its header text.
struct SpectrumRow
{
    FanSpectrum kind;
    const char* prefix;
    std::array<const char*, BandCount> bands;
    const char* label;
    int text;
};
// The two spellings match the field names. The first two rows use "1k", as in "S1k", and the last
// two use "1K", as in "O1K". LowerBands also names the "LblBand" labels.
constexpr std::array<const char*, BandCount> LowerBands{"63", "125", "250", "500", "1k", "2k", "4k", "8k"};
constexpr std::array<const char*, BandCount> UpperBands{"63", "125", "250", "500", "1K", "2K", "4K", "8K"};
// bands_ is indexed by a row's kind minus one. label is the object name of the row's caption
// label.
constexpr std::array<SpectrumRow, 4> Rows{{
    {FanSpectrum::PressureSideRoom, "S", LowerBands, "LblSupply", 4530},
    {FanSpectrum::SuctionSideSurroundings, "I", LowerBands, "LblInlet", 5600},
    {FanSpectrum::PressureSideSurroundings, "O", UpperBands, "LblOutlet", 1610},
    {FanSpectrum::SuctionSideRoom, "E", UpperBands, "LblExhaust", 4540},
}};

int Level(const QTreeWidgetItem* item)
{
    return item ? item->data(0, LevelRole).toInt() : -1;
}

// Flows show at most one decimal.
QString FlowFieldText(double value)
{
    // Rounds to a tenth and drops the decimal when the result is whole. So 12.04 gives "12" and
    // 12.06 gives "12.1", with the locale's decimal sign.
    const double shown = std::round(value * 10) / 10;
    return QLocale().toString(shown, 'f', shown == std::floor(shown) ? 0 : 1);
}

double FieldNumber(const QLineEdit& field)
{
    // Text that does not parse in the current locale gives 0.
    return QLocale().toDouble(field.text());
}

void ShowNothingSelected()
{
    ShowMessageDialog(ApplicationTitle(), LanguageText(NothingSelectedText), MessageKind::Information, 0,
                      DialogResult::OK, {DialogResult::OK});
}

QString WithoutAccelerator(QString text)
{
    // Strips accelerator markers so accessible names do not contain "&".
    return text.remove(QLatin1Char('&'));
}

} // namespace

TFanFrm::TFanFrm(ProjectDocument& document, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      document_(document), ui_(std::make_unique<Ui::TFanFrm>())
{
    ui_->setupUi(this);

    // Each band field is at least four digits wide plus 12 pixels of padding, and at most two such
    // widths.
    const int digitWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000"));
    for (const SpectrumRow& row : Rows) {
        for (int band = 0; band < BandCount; ++band) {
            const auto k = static_cast<std::size_t>(band);
            // Each field is found by prefix plus band, such as "S63". The assert only checks in
            // debug builds.
            auto* field = findChild<QLineEdit*>(QLatin1String(row.prefix) + QLatin1String(row.bands[k]));
            Q_ASSERT(field);
            field->setValidator(new QIntValidator(0, MaxBand, field));
            field->setMinimumWidth(digitWidth + 12);
            field->setMaximumWidth(digitWidth * 2);
            bands_[static_cast<std::size_t>(row.kind) - 1][k] = field;
        }
    }
    for (QLineEdit* flow : {ui_->EditFanFlowIN, ui_->EditFanFlowOUT}) {
        auto* validator = new QDoubleValidator(0, MaxFlow, 1, flow);
        validator->setNotation(QDoubleValidator::StandardNotation);
        flow->setValidator(validator);
        flow->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000.0")) + 12);
    }
    const int nameWidth = fontMetrics().averageCharWidth() * 32;
    ui_->EditManufacturer->setMinimumWidth(nameWidth);
    ui_->EditProductName->setMinimumWidth(nameWidth);
    ui_->FanTree->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
    ui_->FanTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Runs after bands_ is filled, because the tab order is built from it.
    SetTabOrder();

    // Select blocks this signal and calls NodeChosen itself, so NodeChosen runs once per choice.
    connect(ui_->FanTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { NodeChosen(current); });
    connect(ui_->BtnSave, &QPushButton::clicked, this, &TFanFrm::Save);
    connect(ui_->BtnDeleteFan, &QPushButton::clicked, this, &TFanFrm::DeleteFan);
    connect(ui_->BtnOK, &QPushButton::clicked, this, &TFanFrm::accept);
    connect(ui_->BtnCancel, &QPushButton::clicked, this, &TFanFrm::reject);
}

TFanFrm::~TFanFrm() = default;

VProject& TFanFrm::Project()
{
    return document_.Project();
}

void TFanFrm::SetTabOrder()
{
    // The order is the tree, the two names, each spectrum row with flow in after the first row and
    // flow out after the third, then the buttons.
    std::vector<QWidget*> order{ui_->FanTree, ui_->EditManufacturer, ui_->EditProductName};
    for (std::size_t row = 0; row < bands_.size(); ++row) {
        order.insert(order.end(), bands_[row].begin(), bands_[row].end());
        // Each flow follows the first of the two spectra it belongs to.
        if (row == 0)
            order.push_back(ui_->EditFanFlowIN);
        if (row == 2)
            order.push_back(ui_->EditFanFlowOUT);
    }
    order.insert(order.end(), {ui_->BtnSave, ui_->BtnDeleteFan, ui_->BtnOK, ui_->BtnCancel});
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TFanFrm::showEvent(QShowEvent* event)
{
    // Only a show started by the program resets the dialog. A spontaneous show, such as one from
    // the window system, keeps the fields as they were.
    if (!event->spontaneous()) {
        SetCaptionsAndAccessibleNames();
        result_.reset();
        ClearFields();
        RebuildTree();
        // Selecting the root clears the fields through NodeChosen.
        Select(ui_->FanTree->topLevelItem(0));
        layout()->activate();
    }
    QDialog::showEvent(event);
}

void TFanFrm::SetCaptionsAndAccessibleNames()
{
    SetCaptions(*this, {{"LblManufacturer", 13620},
                        {"LblProductName", 13430},
                        {"LblSupply", 4530},
                        {"LblInlet", 5600},
                        {"LblOutlet", 1610},
                        {"LblExhaust", 4540},
                        {"BtnOK", 9780},
                        {"BtnCancel", 1590},
                        {"BtnDeleteFan", 9440},
                        {"BtnSave", 400},
                        {"GroupSpectra", SpectraText}});
    setWindowTitle(ApplicationTitle() + QLatin1Char(' ') + Project().ProjectName + QStringLiteral(" - ") +
                   LanguageText(CaptionText));
    const QString flowUnit = Project().FlowUnit();
    ui_->LblFlow->setText(LanguageText(FlowText) + QStringLiteral(", ") + flowUnit);
    ui_->LblHz->setText(QStringLiteral("Hz"));
    // Band labels are found by their LowerBands names, such as "LblBand1k".
    for (int band = 0; band < BandCount; ++band)
        findChild<QLabel*>(QStringLiteral("LblBand") +
                           QLatin1String(LowerBands[static_cast<std::size_t>(band)]))
            ->setText(BandLabel(band));

    ui_->EditManufacturer->setAccessibleName(WithoutAccelerator(ui_->LblManufacturer->text()));
    ui_->EditProductName->setAccessibleName(WithoutAccelerator(ui_->LblProductName->text()));
    for (QLineEdit* name : {ui_->EditManufacturer, ui_->EditProductName})
        name->setToolTip(LanguageText(NameLimitText));
    for (const SpectrumRow& row : Rows) {
        const QString rowName = WithoutAccelerator(findChild<QLabel*>(QLatin1String(row.label))->text());
        for (int band = 0; band < BandCount; ++band) {
            QLineEdit* field = bands_[static_cast<std::size_t>(row.kind) - 1][static_cast<std::size_t>(band)];
            field->setAccessibleName(rowName + QLatin1Char(' ') + BandLabel(band) + QStringLiteral(" Hz"));
            field->setToolTip(LanguageText(BandLimitText));
        }
    }
    // Flow in goes with the supply and intake spectra, flow out with the outlet and exhaust ones.
    const auto nameFlow = [&](QLineEdit& flow, const QLabel& first, const QLabel& second) {
        // The accessible name reads the flow text and unit, then the captions of the two spectra
        // the flow belongs to, separated by " / ".
        flow.setAccessibleName(QStringLiteral("%1 %2, %3 / %4")
                                   .arg(LanguageText(FlowText), flowUnit, first.text(), second.text()));
        // The flow limit text takes the unit as %1.
        flow.setToolTip(LanguageText(FlowLimitText).arg(flowUnit));
    };
    nameFlow(*ui_->EditFanFlowIN, *ui_->LblSupply, *ui_->LblInlet);
    nameFlow(*ui_->EditFanFlowOUT, *ui_->LblOutlet, *ui_->LblExhaust);
}

void TFanFrm::ClearFields()
{
    // Clearing chosenFan_ means OK reports that nothing is selected until a product is chosen
    // again.
    chosenFan_.reset();
    ShowValues(FanValues{});
}

void TFanFrm::RebuildTree()
{
    // Clearing and refilling the tree would otherwise fire currentItemChanged and run NodeChosen
    // on a half-built tree.
    const QSignalBlocker blocker(ui_->FanTree);
    ui_->FanTree->clear();
    auto* root = new QTreeWidgetItem(ui_->FanTree, {LanguageText(RootText)});
    root->setData(0, LevelRole, RootLevel);
    // Without a store the tree holds only the root.
    if (const tStringHash* store = FanStore()) {
        for (const UserProductGroup& group : UserProductTree(*store, CodeNumber(Project().System))) {
            auto* manufacturer = new QTreeWidgetItem(root, {group.Manufacturer});
            manufacturer->setData(0, LevelRole, ManufacturerLevel);
            for (const UserProductLeaf& leaf : group.Products) {
                auto* product = new QTreeWidgetItem(manufacturer, {leaf.Text});
                product->setData(0, LevelRole, ProductLevel);
                product->setData(0, KeyRole, leaf.Key);
            }
        }
    }
    ui_->FanTree->expandAll();
}

void TFanFrm::Select(QTreeWidgetItem* item)
{
    {
        // With signals blocked, NodeChosen runs exactly once below. It runs even when the item is
        // already current and no signal would fire.
        const QSignalBlocker blocker(ui_->FanTree);
        ui_->FanTree->setCurrentItem(item);
    }
    if (item)
        ui_->FanTree->scrollToItem(item);
    // A null item simply leaves all fields cleared.
    NodeChosen(item);
}

QTreeWidgetItem* TFanFrm::SelectedNode() const
{
    const QList<QTreeWidgetItem*> selected = ui_->FanTree->selectedItems();
    // Single selection means this is the one selected node, if there is one.
    return selected.isEmpty() ? nullptr : selected.first();
}

QTreeWidgetItem* TFanFrm::LeafOf(const QString& key) const
{
    for (QTreeWidgetItemIterator it(ui_->FanTree); *it; ++it)
        if (Level(*it) == ProductLevel && (*it)->data(0, KeyRole).toString() == key)
            return *it;
    return nullptr;
}

QTreeWidgetItem* TFanFrm::LeafNamed(const QString& manufacturer, const QString& productName) const
{
    // The first leaf whose product name and manufacturer text both match is returned. Leaves
    // always have a manufacturer parent.
    for (QTreeWidgetItemIterator it(ui_->FanTree); *it; ++it)
        if (Level(*it) == ProductLevel && (*it)->text(0) == productName &&
            (*it)->parent()->text(0) == manufacturer)
            return *it;
    return nullptr;
}

void TFanFrm::NodeChosen(QTreeWidgetItem* item)
{
    // Every choice starts from empty fields. A manufacturer fills only its name, and a product
    // whose key the store lacks leaves everything empty.
    chosenFan_.reset();
    ui_->EditManufacturer->clear();
    ui_->EditProductName->clear();
    ui_->EditFanFlowIN->setText(FlowFieldText(0));
    ui_->EditFanFlowOUT->setText(FlowFieldText(0));
    if (Level(item) == ManufacturerLevel)
        ui_->EditManufacturer->setText(item->text(0));
    if (Level(item) != ProductLevel || !FanStore())
        return;
    const VHashProduct* product = FanStore()->FindProduct(item->data(0, KeyRole).toString());
    if (!product)
        return;
    auto fan = std::make_unique<VFanObject>();
    fan->airdirection = CodeNumber(Project().System);
    fan->SetProduct(*product);
    ShowValues(FanValuesOf(*fan));
    // chosenFan_ is set only once the product was found and shown.
    chosenFan_ = std::move(fan);
}

void TFanFrm::ShowValues(const FanValues& values)
{
    ui_->EditManufacturer->setText(values.Manufacturer);
    ui_->EditProductName->setText(values.ProductName);
    ui_->EditFanFlowIN->setText(FlowFieldText(values.FlowIn));
    ui_->EditFanFlowOUT->setText(FlowFieldText(values.FlowOut));
    for (std::size_t row = 0; row < bands_.size(); ++row)
        for (std::size_t band = 0; band < BandCount; ++band)
            bands_[row][band]->setText(QString::number(values.Spectra[row][band]));
}

FanValues TFanFrm::FieldValues() const
{
    FanValues values;
    values.Manufacturer = ui_->EditManufacturer->text();
    values.ProductName = ui_->EditProductName->text();
    values.FlowIn = FieldNumber(*ui_->EditFanFlowIN);
    values.FlowOut = FieldNumber(*ui_->EditFanFlowOUT);
    for (std::size_t row = 0; row < bands_.size(); ++row)
        for (std::size_t band = 0; band < BandCount; ++band)
            values.Spectra[row][band] = bands_[row][band]->text().toInt();
    return values;
}

void TFanFrm::accept()
{
    if (!chosenFan_) {
        ShowNothingSelected();
        return;
    }
    FanValues values = FieldValues();
    // The returned values come from the fields, but the product name comes from the chosen fan, so
    // editing the name field does not change it.
    values.ProductName = chosenFan_->productname;
    result_ = std::move(values);
    QDialog::accept();
}

void TFanFrm::Save()
{
    const FanValues values = FieldValues();
    // Both names are required. Focus moves to the first empty one.
    for (QLineEdit* name : {ui_->EditManufacturer, ui_->EditProductName}) {
        if (name->text().isEmpty()) {
            ShowMessageDialog(ApplicationTitle(), LanguageText(FillInText), MessageKind::Warning, 0,
                              DialogResult::OK, {DialogResult::OK});
            name->setFocus();
            return;
        }
    }
    const QTreeWidgetItem* selected = SelectedNode();
    // With nothing selected, or no store, Save does nothing and shows no message.
    if (!selected || !FanStore())
        return;
    // The selected fan is updated when its name stays; a fan the manufacturer
    // already shows under this name is updated too, so no fan hides another.
    QString key;
    // If product "A" is selected and renamed "B", and the manufacturer already lists "B", then B's
    // key is used. If no product has that name, the fan gets a new UUID key.
    if (Level(selected) == ProductLevel && selected->text(0) == values.ProductName)
        key = selected->data(0, KeyRole).toString();
    else if (const QTreeWidgetItem* same = LeafNamed(values.Manufacturer, values.ProductName))
        key = same->data(0, KeyRole).toString();
    else
        key = QUuid::createUuid().toString();
    FanStore()->Add(key, std::make_unique<VHashProduct>(FanProduct(values, key, Project().FlowFactor())));
    // The tree is rebuilt and the saved fan selected by key, so the fields show it and chosenFan_
    // holds it.
    RebuildTree();
    Select(LeafOf(key));
    // The file is written last. If writing fails, a message is shown but the store keeps the
    // change.
    WriteFanLibrary();
}

void TFanFrm::DeleteFan()
{
    QTreeWidgetItem* selected = SelectedNode();
    if (!selected) {
        ShowNothingSelected();
        return;
    }
    // A selected root or manufacturer makes DeleteFan do nothing, without a message.
    if (Level(selected) != ProductLevel || !FanStore())
        return;
    // The question takes the product name as %1 and its manufacturer as %2.
    const QString question =
        LanguageText(DeleteQuestionText).arg(selected->text(0), selected->parent()->text(0));
    // No is the default answer.
    if (ShowMessageDialog(ApplicationTitle(), question, MessageKind::Confirmation, 0, DialogResult::No,
                          {DialogResult::Yes, DialogResult::No}) != DialogResult::Yes)
        return;
    FanStore()->RemoveProduct(selected->data(0, KeyRole).toString());
    // The manufacturer stays in the tree until it is built again.
    QTreeWidgetItem* manufacturer = selected->parent();
    {
        const QSignalBlocker blocker(ui_->FanTree);
        // The parent pointer is saved first. Deleting with signals blocked keeps
        // currentItemChanged from firing mid-delete, and Select then fills in the manufacturer's
        // name.
        delete selected;
    }
    Select(manufacturer);
    WriteFanLibrary();
}

void TFanFrm::WriteFanLibrary()
{
    try {
        // Only a LibraryError is caught and shown.
        SaveFanStore();
    } catch (const LibraryError& e) {
        ShowMessageDialog(ApplicationTitle(),
                          LanguageText(WriteFailedText) + QStringLiteral("\n\n") + e.text(),
                          MessageKind::Error, 0, DialogResult::OK, {DialogResult::OK});
    }
}

} // namespace zs
