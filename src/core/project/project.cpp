/*
 * Builds a project's defaults from user settings, machine settings and, when present, the silencer
 * store. It selects the chain for a mode and side, recomputes a chain from a position, and trims
 * lists to a room marker. The order inside the constructor matters: MarketCode must be read before
 * the noise unit, whose default depends on it. The destructor clears the current-project pointer
 * only when it points at this project.
 */
#include "project/project.h"

#include "acoustics/textutil.h"
#include "library/hashtable.h"
#include "library/productnumbers.h"
#include "library/productqueries.h"
#include "library/stores.h"
#include "project/projectdata.h"
#include "project/settings.h"

#include <QDate>

namespace zs {

namespace {

QString UserValue(const QString& name)
{
    return ReadSetting(SettingsRoot::CurrentUser, ZentrasoundKey(), name);
}

// A stored unit name, or the default when it is absent or empty.
QString UnitSetting(const QString& name, const QString& fallback)
{
    const QString value = ReadSetting(SettingsRoot::CurrentUser, UnitsKey(), name);
    // An empty stored value counts as absent, so an empty unit can never be set from the settings.
    return value.isEmpty() ? fallback : value;
}

} // namespace

VCustomer::VCustomer()
    : name(UserValue(QStringLiteral("CNAME"))), department(UserValue(QStringLiteral("CDEPARTMENT"))),
      address(UserValue(QStringLiteral("CADDRESS"))), city(UserValue(QStringLiteral("CCITY"))),
      phone(UserValue(QStringLiteral("CPHONE"))), fax(UserValue(QStringLiteral("CFAX"))),
      email(UserValue(QStringLiteral("CEMAIL")))
{
}

VProject::VProject()
{
    Customer = std::make_unique<VCustomer>();
    Room = std::make_unique<VLocal>(false);
    Surroundings = std::make_unique<VLocal>(true);
    SilencerKind = QStringLiteral("Circ");
    ProgramVersion = FileVersionText();
    Changed = false;
    ProjectDate = ProjectDateText(QDate::currentDate());
    System = SystemSide::Supply;
    SystemTypeEx = CodeNumber(PlacementNumber::Supply);
    PositionIndex = -1;
    PaFactor = 1.0;

    // The market falls back to "DK" when the machine setting is missing or empty.
    MarketCode = ReadSetting(SettingsRoot::LocalMachine, InstallationKey(), QStringLiteral("Language"));
    if (MarketCode.isEmpty())
        MarketCode = QStringLiteral("DK");
    SetFlowUnit(UnitSetting(QStringLiteral("Flow"), QStringLiteral("l/s")));
    SetVelocityUnit(UnitSetting(QStringLiteral("Velocity"), QStringLiteral("m/s")));
    SetPressureUnit(UnitSetting(QStringLiteral("Pressure"), QStringLiteral("Pa")));
    SetMeasureUnit(UnitSetting(QStringLiteral("measure"), QStringLiteral("mm")));
    // With no stored "Lw", market "US" gives "NC" and every other market gives "dB(A)".
    SetNoiseUnit(UnitSetting(QStringLiteral("Lw"), MarketCode == QLatin1String("US")
                                                       ? QStringLiteral("NC")
                                                       : QStringLiteral("dB(A)")));

    CalcMode = CalculationMode::None;
    EditExisting = ReplaceAtPosition = KeepInputs = false;
    ReqPerBand = false;
    MadeBy = UserValue(QStringLiteral("NAME"));
    Firm = UserValue(QStringLiteral("COMPANY"));
    Fax = UserValue(QStringLiteral("FAX"));
    Phone = UserValue(QStringLiteral("TELEPHONE"));
    Email = UserValue(QStringLiteral("EMAIL"));
    Street = UserValue(QStringLiteral("ADDRESS1"));
    City = UserValue(QStringLiteral("CITY"));
    InletCoefficient = 0.25;

    // Without a silencer store, these values keep their initial values and ExtendLengthLists is
    // not called.
    if (const tStringHash* store = SilencerStore()) {
        RectLength = MaxStandardLength(*store, QStringLiteral("VRectSilencer"));
        CircLength = MaxStandardLength(*store, QString(), SizedCircLargeProductId);
        RoundInletOffered = RoundInletAvailable(*store);
        BaffleAllowance = BaffleAllowanceOf(*store);
        ExtendLengthLists();
    }
}

VProject::~VProject()
{
    // Destroying a project that is not current leaves the pointer alone.
    if (CurrentProject() == this)
        SetCurrentProject(nullptr);
}

bool VProject::RoomCommandVisible() const
{
    static const QStringList markets{"SE", "NO", "DK", "FI", "UK",  "DE", "ITA",
                                     "BE", "HU", "RO", "CZ", "POL", "FR"};
    // The market code must match one of these entries exactly, including case.
    return markets.contains(MarketCode);
}

VBaseList* VProject::ChainOf(CalculationMode mode, SystemSide system)
{
    const bool supply = system == SystemSide::Supply;
    const bool exhaust = system == SystemSide::Exhaust;
    // SystemSide::None gives nullptr in either room mode.
    if (mode == CalculationMode::Room)
        return supply ? &SupplyChain : exhaust ? &ExhaustChain : nullptr;
    if (mode == CalculationMode::Surroundings)
        return supply ? &OutletChain : exhaust ? &InletChain : nullptr;
    return nullptr;
}

VBaseList* VProject::CurrentChain()
{
    return ChainOf(CalcMode, System);
}

void VProject::RecalculateChainFrom(int position)
{
    VBaseList* chain = CurrentChain();
    if (!chain)
        return;
    // Negative positions are clamped to 0, and component 0 is passed -1. For example, position 3
    // in a 5-item chain recomputes items 3 and then 4, so item 4 takes its input after item 3 has
    // taken its own.
    for (int i = std::max(position, 0); i < chain->Count(); ++i)
        chain->At(i)->TakeInputAt(i - 1);
}

void VProject::TrimToRoom(VBaseList& list)
{
    // A list without a room marker is left as it is rather than emptied.
    bool hasMarker = false;
    for (const auto& c : list)
        hasMarker = hasMarker || c->classtype == QLatin1String("VDummyLocal");
    // For example, [A, B, marker, C] becomes [marker, C]. Without the marker check, the loop would
    // empty a list such as [A, B].
    while (hasMarker && list.Count() > 0 && list.At(0)->classtype != QLatin1String("VDummyLocal"))
        list.Delete(0);
}

} // namespace zs
