#pragma once

#include "components/basecomponent.h"
#include "project/current.h"
#include "project/projectstate.h"
#include "room/local.h"

#include <QString>

#include <memory>

namespace zs {

// The customer of a project.
class VCustomer
{
public:
    // Reads the customer defaults from the settings.
    VCustomer();

    QString name;
    QString department;
    QString address;
    QString city;
    QString attention;
    QString phone;
    QString fax;
    QString email;
};

// The one document of the program: descriptive data, units, the requirement
// spectra and inputs of the current selection, the component lists, the two
// rooms, and the defaults and window states the selection windows share.
class VProject : public VProjectState
{
public:
    // Builds every default, reading the unit, market and made-by settings.
    VProject();
    ~VProject();
    VProject(const VProject&) = delete;
    VProject& operator=(const VProject&) = delete;

    // Descriptive data.
    QString ProjectName;
    QString ProjectDate;
    QString ConstructionNr;
    QString MadeBy;
    QString Firm;
    QString Fax;
    QString Phone;
    QString Email;
    QString Note;
    QString Street;
    QString City;
    QString MarketCode;
    QString ProgramVersion;
    QString FileName;
    QString ReportText1;
    QString ReportText2;
    std::unique_ptr<VCustomer> Customer;

    // The main window's room command is offered in these markets.
    bool RoomCommandVisible() const;

    // Window and file state.
    bool SettingsShown = false;
    bool Changed = false;

    // Remembered defaults of the selection windows.
    int RectWidth = 900;
    int RectHeight = 800;
    int RectLength = 1500;
    int RectBendL1 = 150;
    int RectBendL2 = 150;
    int CircOuterLimit = 0;
    int CircLength = 1500;

    // Window state shared by the selection windows.
    bool EditExisting = false;
    bool ReplaceAtPosition = false;
    bool KeepInputs = false;
    int LastAddedIndex = -1;
    int ReportChoice = 0;
    bool DetailPrint = false;
    bool RoomWindowOption = true;

    // Drawing-program exchange values.
    QString GeometryText;
    QString FileNameText;
    QString DialogKind = QStringLiteral("SEEK");
    QString AnswerText;
    bool NewCaller = false;
    int CallerMajor = -1;
    int CallerMinor = -1;
    int CallerBuild = -1;

    // Component lists.
    VBaseList SilencerList;
    VBaseList SupplyChain;
    VBaseList ExhaustChain;
    VBaseList InletChain;
    VBaseList OutletChain;
    VBaseList Accepted;
    VBaseList Rejected;

    // The room (mode 2) and the surroundings (mode 5).
    std::unique_ptr<VLocal> Room;
    std::unique_ptr<VLocal> Surroundings;

    // The chain of the current mode and system: supply/exhaust in mode 2,
    // outlet/inlet in mode 5; none in any other mode.
    VBaseList* CurrentChain();
    VBaseList* ChainOf(CalculationMode mode, SystemSide system);

    // Every component from `position` on takes its input from the one before it.
    void RecalculateChainFrom(int position);

    // Removes components from the front until a room marker is first.
    static void TrimToRoom(VBaseList& list);
};


} // namespace zs
