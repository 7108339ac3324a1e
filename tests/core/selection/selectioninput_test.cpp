// The inputs of the selection windows: their checks, what Apply writes into
// the project (defaults, placement, requirement, room chain) and the search
// each window runs.

#include "selection/selectioninput.h"

#include "acoustics/levels.h"
#include "components/rectsilencer.h"

#include "selectionfixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zs;
using namespace zs::test;

namespace {

// Eight bands of 70 dB. It serves as the level before the silencer, as a per-band requirement and
// as an attenuation, so a case can change one thing against an otherwise flat spectrum.
constexpr WholeSpectrum Flat70{70, 70, 70, 70, 70, 70, 70, 70};

// An input the window takes as it is.
SelectionInput Complete(SelectionWindow window, SilencerKind kind)
{
    // Starts from a default input with only the window and kind set. The branches below add just
    // what that pair needs, so each validation row can remove or spoil one value and expect
    // exactly one problem.
    SelectionInput input;
    input.Window = window;
    input.Kind = kind;
    // Circular kinds need the 315 mm connection. Rectangular kinds get a 600 x 600 mm duct only
    // for a request, because the other windows accept a rectangular input without a size (see
    // RectangularSizeHasDefaultsOutsideARequest).
    if (kind == SilencerKind::Circ || kind == SilencerKind::CircBend)
        input.Diameter = 315;
    else if (window == SelectionWindow::Request)
        input.Width = input.Height = 600;
    // Only the sound power window needs a requirement to be complete. 50 dB total lies inside the
    // 0 to 200 dB range.
    if (window == SelectionWindow::SoundPower)
        input.LwAfterTotal = 50;
    // 100 l/s through the 315 mm connection, about 0.0779 m², is roughly 1.3 m/s, far below the 50
    // m/s limit that Apply checks.
    input.Flow = 100;
    return input;
}

// One row of the validation table. Complete builds the starting input from window and kind, change
// spoils it, and the remaining fields say which problem Validate must report first.
struct ValidateCase
{
    const char* name;
    SelectionWindow window;
    SilencerKind kind;
    std::function<void(SelectionInput&)> change;
    // Nothing expected when empty.
    const char* field;
    // Read only when field is set. Rows that expect no problem fill type with Refused and message
    // with an empty string just to complete the aggregate.
    InputProblem::Kind type;
    const char* message;
};

class ValidateTest : public ::testing::TestWithParam<ValidateCase>
{
};

// Short aliases keep each table row on a few lines; they hold the same enum values.
const auto Incomplete = InputProblem::Kind::Incomplete;
const auto Refused = InputProblem::Kind::Refused;
const auto SoundPower = SelectionWindow::SoundPower;
const auto Attenuation = SelectionWindow::Attenuation;
const auto Request = SelectionWindow::Request;
const auto Circ = SilencerKind::Circ;
const auto CircBend = SilencerKind::CircBend;
const auto Rect = SilencerKind::Rect;
const auto RectBend = SilencerKind::RectBend;

// Fields are the controls a problem points at. The same rule names a different control per window,
// for example CmbL1 for sound power and EditL1 for a request. Unit problems carry an empty field,
// which differs from null: those rows still expect a problem.
const ValidateCase ValidateCases[] = {
    {"RectangularRequestWithItsSize", Request, RectBend, [](SelectionInput&) {}, nullptr, Refused, ""},
    {"RectangularSizeHasDefaultsOutsideARequest", Attenuation, Rect, [](SelectionInput&) {}, nullptr, Refused,
     ""},
    {"TotalAndPerBandRequirement", SoundPower, Circ, [](SelectionInput& in) { in.LwAfterBands = Flat70; },
     "LwAfterSum", Incomplete, "either as --lwafter TOTAL or as --lwafter-bands"},
    {"RequestPerBandAndAttenuation", Request, Circ,
     [](SelectionInput& in) {
         in.LwAfterBands = Flat70;
         in.RequiredAttenuation = Flat70;
     },
     "LwA63", Incomplete, "either as --lwafter-bands a,...,h or as --reqatt"},
    {"SoundPowerWithoutRequirement", SoundPower, Circ, [](SelectionInput& in) { in.LwAfterTotal.reset(); },
     "LwAfterSum", Incomplete, "select lw needs the requirement"},
    {"ChainPositionTakesTheRoomsRequirement", SoundPower, Circ,
     [](SelectionInput& in) {
         in.LwAfterTotal.reset();
         in.ChainPosition = 0;
     },
     nullptr, Refused, ""},
    // No flow: a search at 0 l/s finds nothing worth having; a room chain supplies it.
    {"SoundPowerWithoutFlow", SoundPower, Circ, [](SelectionInput& in) { in.Flow.reset(); }, "EditFlow",
     Incomplete, "select lw needs the flow: --flow Q (or --project FILE --position N"},
    {"AttenuationWithoutFlow", Attenuation, Rect, [](SelectionInput& in) { in.Flow.reset(); }, "EditFlow",
     Incomplete, "select att needs the flow: --flow Q"},
    {"RequestWithoutFlow", Request, CircBend, [](SelectionInput& in) { in.Flow.reset(); }, "EditFlow",
     Incomplete, "select request needs the flow: --flow Q"},
    {"ChainPositionSuppliesTheFlow", SoundPower, Circ,
     [](SelectionInput& in) {
         in.Flow.reset();
         in.ChainPosition = 1;
     },
     nullptr, Refused, ""},
    {"ExplicitFlowOfZero", SoundPower, Circ, [](SelectionInput& in) { in.Flow = 0; }, nullptr, Refused, ""},
    // A value out of range is told before the missing flow.
    {"RangeBeforeMissingFlow", SoundPower, Circ,
     [](SelectionInput& in) {
         in.Flow.reset();
         in.LwAfterTotal = -5;
     },
     "LwAfterSum", Refused, "--lwafter: -5 is outside 0 to 200 dB"},
    {"CircularWithWidth", Attenuation, Circ, [](SelectionInput& in) { in.Width = 600; }, "EditRectWidth",
     Incomplete, "--width and --height are for the rectangular kinds"},
    {"CircularWithHeight", Attenuation, CircBend, [](SelectionInput& in) { in.Height = 600; }, "EditHeight",
     Incomplete, "--width and --height are for the rectangular kinds"},
    {"SizedBySoundPowerWithHeight", SoundPower, Rect, [](SelectionInput& in) { in.Height = 600; },
     "EditHeight", Incomplete, "have no effect on 'select lw --kind Rect'"},
    {"BendBySoundPowerTakesItsSize", SoundPower, RectBend, [](SelectionInput& in) { in.Width = 600; },
     nullptr, Refused, ""},
    {"RectangularWithDiameter", SoundPower, Rect, [](SelectionInput& in) { in.Diameter = 315; }, "cmbconn",
     Incomplete, "--diameter is for the circular kinds"},
    {"CircularWithoutDiameter", Request, Circ, [](SelectionInput& in) { in.Diameter.reset(); }, "cmbconn",
     Incomplete, "need the connection diameter"},
    {"RectangularRequestWithoutHeight", Request, Rect, [](SelectionInput& in) { in.Height.reset(); },
     "EditHeight", Incomplete, "a rectangular request needs the duct size"},
    {"RectangularRequestWithoutWidth", Request, RectBend, [](SelectionInput& in) { in.Width.reset(); },
     "EditRectWidth", Incomplete, "a rectangular request needs the duct size"},
    {"CircularBendWithLength", SoundPower, CircBend, [](SelectionInput& in) { in.Length = 900; }, "CmbL1",
     Incomplete, "circular bends have no length"},
    {"RequestNamesItsLengthField", Request, CircBend, [](SelectionInput& in) { in.Length = 900; }, "EditL1",
     Incomplete, "circular bends have no length"},
    {"StraightWithSecondLeg", SoundPower, Rect, [](SelectionInput& in) { in.Length2 = 500; }, "CmbL2",
     Incomplete, "--length2 is the second leg"},
    {"ExactLengthWithoutLength", Attenuation, Circ, [](SelectionInput& in) { in.ExactLength = true; },
     "Chklength", Incomplete, "--exact-length needs --length"},
    {"CircularWithPaFactor", SoundPower, Circ, [](SelectionInput& in) { in.PaFactor = 1.2; }, "CmbPaFactor",
     Incomplete, "are for the rectangular kinds"},
    {"CircularWithRoundInlet", SoundPower, Circ, [](SelectionInput& in) { in.RoundInlet = true; },
     "ChkRoundinlet", Incomplete, "are for the rectangular kinds"},
    {"PaFactorZero", SoundPower, Rect, [](SelectionInput& in) { in.PaFactor = 0; }, "CmbPaFactor", Refused,
     "--pafactor must be above 0"},
    {"UnknownFlowUnit", SoundPower, Circ, [](SelectionInput& in) { in.FlowUnit = QStringLiteral("gpm"); }, "",
     Refused, "--flow-unit takes l/s, m3/h or cfm, not \"gpm\""},
    {"UnknownLevelUnit", SoundPower, Circ, [](SelectionInput& in) { in.NoiseUnit = QStringLiteral("dB"); },
     "", Refused, "--unit takes dB(A), dB(C), NR or NC, not \"dB\""},
    // Values outside their plausible range.
    {"DiameterOfOneMillimetre", SoundPower, Circ, [](SelectionInput& in) { in.Diameter = 1; }, "cmbconn",
     Refused, "--diameter: 1 is outside 10 to 10000 mm"},
    {"WidthZero", Attenuation, Rect, [](SelectionInput& in) { in.Width = 0; }, "EditRectWidth", Refused,
     "--width: 0 is outside 10 to 10000 mm"},
    {"NegativeHeight", Request, Rect, [](SelectionInput& in) { in.Height = -600; }, "EditHeight", Refused,
     "--height: -600 is outside 10 to 10000 mm"},
    {"LengthZero", SoundPower, Circ, [](SelectionInput& in) { in.Length = 0; }, "CmbL1", Refused,
     "--length: 0 is outside 10 to 100000 mm"},
    {"RequestSecondLegTooLong", Request, RectBend, [](SelectionInput& in) { in.Length2 = 100001; }, "EditL2",
     Refused, "--length2: 100001 is outside 10 to 100000 mm"},
    {"LwBeforeAboveAnySound", SoundPower, Circ,
     [](SelectionInput& in) { in.LwBefore = WholeSpectrum{70, 70, 70, 70, 70, 70, 70, 201}; }, "LwB8k",
     Refused, "--lwbefore: 201 dB at 8000 Hz is outside -50 to 200 dB"},
    {"NegativeTotalRequirement", SoundPower, Circ, [](SelectionInput& in) { in.LwAfterTotal = -5; },
     "LwAfterSum", Refused, "--lwafter: -5 is outside 0 to 200 dB"},
    {"RequirementPerBandBelowHearing", Request, Circ,
     [](SelectionInput& in) { in.LwAfterBands = WholeSpectrum{-51, 70, 70, 70, 70, 70, 70, 70}; }, "LwA63",
     Refused, "--lwafter-bands: -51 dB at 63 Hz is outside -50 to 200 dB"},
    {"RequiredAttenuationOverflowing", Attenuation, Circ,
     [](SelectionInput& in) {
         // 2147483647 is the largest 32-bit int. The message must quote it as given at its own
         // band.
         in.RequiredAttenuation = WholeSpectrum{5, 10, 2147483647, 20, 25, 20, 15, 10};
     },
     "Att250", Refused, "--reqatt: 2147483647 dB at 250 Hz is outside -50 to 200 dB"},
    {"FlowNoiseLimitTooHigh", Attenuation, Circ,
     [](SelectionInput& in) { in.MaxNoise = WholeSpectrum{50, 50, 50, 50, 50, 50, 500, 50}; }, "N4k", Refused,
     "--maxnoise: 500 dB at 4000 Hz is outside -50 to 200 dB"},
    {"PaFactorHuge", SoundPower, Rect, [](SelectionInput& in) { in.PaFactor = 1e9; }, "CmbPaFactor", Refused,
     "--pafactor: 1000000000 is outside 0 to 100"},
    {"SizesAtTheirBounds", Request, RectBend,
     [](SelectionInput& in) {
         // The bounds are inclusive: 10 and 10000 mm for the duct, 10 and 100000 mm for the legs,
         // and -50 and 200 dB for a requirement band all pass, while the rows above show one step
         // outside being refused.
         in.Width = 10;
         in.Height = 10000;
         in.Length = 10;
         in.Length2 = 100000;
         in.LwAfterBands = WholeSpectrum{-50, 200, 0, 0, 0, 0, 0, 0};
     },
     nullptr, Refused, ""},
};

// Validate returns only the first problem. Each row therefore checks the field, the type and that
// the message contains its fragment; the full text is not compared.
TEST_P(ValidateTest, FirstProblem)
{
    const ValidateCase& c = GetParam();
    SelectionInput input = Complete(c.window, c.kind);
    c.change(input);
    const std::optional<InputProblem> problem = input.Validate();
    if (!c.field) {
        // gtest evaluates the streamed message only when the expectation fails, that is, when a
        // problem exists, so the dereference only runs then.
        EXPECT_FALSE(problem) << problem->Message.toStdString();
        return;
    }
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Field, QLatin1String(c.field));
    EXPECT_EQ(problem->Type, c.type);
    EXPECT_TRUE(problem->Message.contains(QLatin1String(c.message))) << problem->Message.toStdString();
}

// Cases are named by their name field, so a failure reads as Checks/ValidateTest.FirstProblem/
// followed by that name.
INSTANTIATE_TEST_SUITE_P(Checks, ValidateTest, ::testing::ValuesIn(ValidateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Fixture for tests that go beyond Validate. It builds on SearchFixture, whose project, store and
// messages the later tests use directly.
class SelectionInputTest : public SearchFixture
{
protected:
    // Applies the input to a new project of its window and keeps it current.
    VProject& Applied(const SelectionInput& input)
    {
        // The old scope ends before applied is reassigned, so it never outlives the project it was
        // built on.
        appliedCurrent.reset();
        applied = NewSelectionProject(input.Window);
        appliedCurrent.emplace(*applied);
        // Both expectations mean every input passed here must be complete and in range. Tests that
        // want a refusal call Apply on the fixture's project instead.
        EXPECT_FALSE(input.Validate());
        EXPECT_FALSE(input.Apply(*applied));
        return *applied;
    }

    // Holds the project of the last Applied call. A later call replaces it, so a reference
    // returned earlier must not be used after that.
    std::unique_ptr<VProject> applied;
    // Declared after applied, so at teardown it is destroyed first, while its project still
    // exists.
    std::optional<ScopedCurrentProject> appliedCurrent;
};

struct PlacementCase
{
    SelectionWindow window;
    SilencerKind kind;
    std::optional<PlacementCode> placement;
    CalculationMode mode;
    const char* kindKey;
    PlacementCode stored;
    SystemSide system;
};

class PlacementTest : public SelectionInputTest, public ::testing::WithParamInterface<PlacementCase>
{
};

// Each row applies a complete input and compares four project fields; within a window only kind
// and placement vary.
TEST_P(PlacementTest, ModeKindKeyPlacementAndSystem)
{
    const PlacementCase& c = GetParam();
    SelectionInput input = Complete(c.window, c.kind);
    // A null placement leaves the window's default, which is Supply in both windows where a row
    // tries it.
    input.Placement = c.placement;
    const VProject& p = Applied(input);
    EXPECT_EQ(p.CalcMode, c.mode);
    EXPECT_EQ(p.SilencerKind, QLatin1String(c.kindKey));
    EXPECT_EQ(p.Placement, c.stored);
    EXPECT_EQ(p.System, c.system);
}

// In every row the stored placement is the one given, or Supply when none is given. The kind key
// is the enum name except in the request window, which stores R, CB and C. In the sound power
// window an exhaust placement gives the exhaust side and outtake gives supply. In a request,
// outtake and intake both give exhaust. An exhaust placement in the attenuation window stays on
// supply.
INSTANTIATE_TEST_SUITE_P(
    Windows, PlacementTest,
    ::testing::Values(PlacementCase{SoundPower, Circ, std::nullopt, CalculationMode::SoundPower, "Circ",
                                    PlacementCode::Supply, SystemSide::Supply},
                      PlacementCase{SoundPower, RectBend, PlacementCode::Exhaust, CalculationMode::SoundPower,
                                    "RectBend", PlacementCode::Exhaust, SystemSide::Exhaust},
                      PlacementCase{SoundPower, Circ, PlacementCode::Outtake, CalculationMode::SoundPower,
                                    "Circ", PlacementCode::Outtake, SystemSide::Supply},
                      PlacementCase{Attenuation, CircBend, PlacementCode::Exhaust,
                                    CalculationMode::Attenuation, "CircBend", PlacementCode::Exhaust,
                                    SystemSide::Supply},
                      PlacementCase{Request, Rect, std::nullopt, CalculationMode::DraftixRequest, "R",
                                    PlacementCode::Supply, SystemSide::Supply},
                      PlacementCase{Request, CircBend, PlacementCode::Outtake,
                                    CalculationMode::DraftixRequest, "CB", PlacementCode::Outtake,
                                    SystemSide::Exhaust},
                      PlacementCase{Request, Circ, PlacementCode::Intake, CalculationMode::DraftixRequest,
                                    "C", PlacementCode::Intake, SystemSide::Exhaust}));

// Expected project fields after applying an attenuation input. A diameter above 0 marks a circular
// case, for which width, height and inlet are not checked.
struct SizeCase
{
    const char* name;
    SilencerKind kind;
    std::function<void(SelectionInput&)> change;
    int l1;
    int l2;
    int width;
    int height;
    int diameter;
    double paFactor;
    double inlet;
};

class SizeTest : public SelectionInputTest, public ::testing::WithParamInterface<SizeCase>
{
};

// All rows use the attenuation window, where a rectangular kind may come without size and the new
// project's remembered size stays.
TEST_P(SizeTest, SizeLengthsAndRectangularOptions)
{
    const SizeCase& c = GetParam();
    SelectionInput input = Complete(SelectionWindow::Attenuation, c.kind);
    c.change(input);
    const VProject& p = Applied(input);
    EXPECT_EQ(p.L1, c.l1);
    EXPECT_EQ(p.L2, c.l2);
    EXPECT_EQ(p.PaFactor, c.paFactor);
    // Circular cases stop here, because rectangular width, height and inlet mean nothing for them.
    if (c.diameter > 0) {
        EXPECT_EQ(p.ConnectionDim, c.diameter);
        return;
    }
    EXPECT_EQ(p.Width, c.width);
    EXPECT_EQ(p.Height, c.height);
    EXPECT_EQ(p.InletCoefficient, c.inlet);
}

// Without limits, a straight rectangular silencer gets L1 3000 and L2 0, and a bend gets 2000 on
// both legs; given lengths are stored as they are. The inlet coefficient is 0.85, or 0.25 with
// RoundInlet. A circular silencer keeps L1 at 0 unless a length is given, and all rows keep a
// PaFactor of 1.0 unless one is given.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SizeTest,
    ::testing::Values(
        // A new project remembers 900 x 800 mm.
        SizeCase{"StraightWithoutLimits", Rect, [](SelectionInput&) {}, 3000, 0, 900, 800, 0, 1.0, 0.85},
        SizeCase{"BendWithoutLimits", RectBend, [](SelectionInput&) {}, 2000, 2000, 900, 800, 0, 1.0, 0.85},
        SizeCase{"BendAsGiven", RectBend,
                 [](SelectionInput& in) {
                     in.Width = 600;
                     in.Height = 400;
                     in.Length = 1000;
                     in.Length2 = 500;
                     in.PaFactor = 1.5;
                     in.RoundInlet = true;
                 },
                 1000, 500, 600, 400, 0, 1.5, 0.25},
        SizeCase{"CircularWithoutLimit", Circ, [](SelectionInput&) {}, 0, 0, 0, 0, 315, 1.0, 0},
        SizeCase{"CircularWithLimit", Circ, [](SelectionInput& in) { in.Length = 900; }, 900, 0, 0, 0, 315,
                 1.0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// perBand, lwAfterReq and total are the three project fields the Lw after requirement is written
// into.
struct RequirementCase
{
    const char* name;
    SelectionWindow window;
    const char* unit;
    std::function<void(SelectionInput&)> change;
    bool perBand;
    WholeSpectrum lwAfterReq;
    int total;
};

class RequirementTest : public SelectionInputTest, public ::testing::WithParamInterface<RequirementCase>
{
};

// The NR 40 curve in whole dB.
WholeSpectrum Nr40()
{
    WholeSpectrum levels{};
    // Rounds each band of the curve at rating 40 half to even, so RatingTotalFillsItsCurve
    // compares whole numbers exactly with what Apply stores.
    for (int k = 0; k < BandCount; ++k)
        levels[static_cast<std::size_t>(k)] = RoundHalfEven(CurveLevel(k, 40, LevelUnit::NR));
    return levels;
}

TEST_P(RequirementTest, LwAfterRequirement)
{
    const RequirementCase& c = GetParam();
    SelectionInput input = Complete(c.window, SilencerKind::Circ);
    input.NoiseUnit = QLatin1String(c.unit);
    // Lw before is set in every row. The request row with a required attenuation derives its band
    // requirement from it.
    input.LwBefore = Flat70;
    c.change(input);
    const VProject& p = Applied(input);
    EXPECT_EQ(p.ReqPerBand, c.perBand);
    EXPECT_EQ(p.LwAfterReq, c.lwAfterReq);
    EXPECT_EQ(p.TotalLwAfterReq, c.total);
}

// A dB(A) total leaves the bands at zero, while an NR total fills them with the NR 40 curve.
// Per-band values stay in the unit they were entered in, and the total is rated from them. In the
// request window the total stays 0.
INSTANTIATE_TEST_SUITE_P(
    Forms, RequirementTest,
    ::testing::Values(RequirementCase{"TotalInDecibels", SoundPower, "dB(A)",
                                      [](SelectionInput& in) { in.LwAfterTotal = 40; }, false,
                                      WholeSpectrum{}, 40},
                      RequirementCase{"RatingTotalFillsItsCurve", SoundPower, "NR",
                                      [](SelectionInput& in) { in.LwAfterTotal = 40; }, false, Nr40(), 40},
                      RequirementCase{"PerBandIsKeptInRatingUnits", SoundPower, "NR",
                                      [](SelectionInput& in) {
                                          in.LwAfterTotal.reset();
                                          in.LwAfterBands = WholeSpectrum{60, 55, 50, 45, 40, 40, 40, 40};
                                      },
                                      // The 8 kHz band rates highest: (40 + 8) / 1.03.
                                      true, WholeSpectrum{60, 55, 50, 45, 40, 40, 40, 40}, 47},
                      RequirementCase{"RequestPerBand", Request, "dB(A)",
                                      [](SelectionInput& in) {
                                          in.LwAfterBands = WholeSpectrum{60, 55, 50, 45, 40, 40, 40, 40};
                                      },
                                      true, WholeSpectrum{60, 55, 50, 45, 40, 40, 40, 40}, 0},
                      RequirementCase{"RequestFromTheRequiredAttenuation", Request, "dB(A)",
                                      [](SelectionInput& in) {
                                          // The band requirement is Lw before minus the required
                                          // attenuation: 70 - 0 = 70 at 63 Hz, down to 70 - 35 =
                                          // 35 at 8 kHz.
                                          in.RequiredAttenuation =
                                              WholeSpectrum{0, 5, 10, 15, 20, 25, 30, 35};
                                      },
                                      true, WholeSpectrum{70, 65, 60, 55, 50, 45, 40, 35}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionInputTest, AttenuationWindowAllowsAnyFlowNoiseUnlessLimited)
{
    SelectionInput input = Complete(SelectionWindow::Attenuation, SilencerKind::Circ);
    input.RequiredAttenuation = WholeSpectrum{5, 10, 15, 20, 25, 20, 15, 10};
    // Without a flow-noise limit, every band of the generation requirement is 99. The attenuation
    // requirement is copied unchanged.
    EXPECT_EQ(Applied(input).GenerationReq, (WholeSpectrum{99, 99, 99, 99, 99, 99, 99, 99}));
    EXPECT_EQ(applied->AttenuationReq, *input.RequiredAttenuation);

    // Reuses the same input. Applied builds a fresh project, so the second check sees nothing left
    // over from the first.
    input.MaxNoise = WholeSpectrum{50, 50, 50, 50, 40, 40, 40, 40};
    EXPECT_EQ(Applied(input).GenerationReq, *input.MaxNoise);
}

TEST_F(SelectionInputTest, UnitsFlowAndPressureInTheShownUnits)
{
    SelectionInput input = Complete(SelectionWindow::SoundPower, SilencerKind::Circ);
    input.FlowUnit = QStringLiteral("cfm");
    input.PressureUnit = QStringLiteral("In WG");
    input.Flow = 1000;
    input.MaxPressure = 2;
    const VProject& p = Applied(input);
    // The expected values fit 0.472 l/s per cfm (1000 cfm gives 472 l/s) and 249 Pa per inch of
    // water (2 gives 498 Pa). A noise unit left unset reads back as dB(A).
    EXPECT_NEAR(p.AirFlow, 472, 1e-9);
    EXPECT_NEAR(p.MaxPressure, 498, 1e-9);
    EXPECT_EQ(p.NoiseUnit(), QStringLiteral("dB(A)"));
}

TEST_F(SelectionInputTest, FlowAndPressureRangesInTheUnitsTheyAreEnteredIn)
{
    struct Case
    {
        const char* flowUnit;
        double flow;
        double pressure;
        const char* field;
        const char* message;
    };
    // Ranges are quoted in the unit entered: 100000 l/s is 211864 cfm at 0.472 l/s per cfm. For
    // speed, 3920 l/s over the 0.0779 m² of a 315 mm connection is 50.3 m/s, and 14100 m³/h is
    // 3916.7 l/s, again 50.3 m/s.
    const Case cases[] = {
        {"l/s", 1e308, 100, "EditFlow", "--flow: 1e+308 is outside 0 to 100000 l/s"},
        {"l/s", -1, 100, "EditFlow", "--flow: -1 is outside 0 to 100000 l/s"},
        {"cfm", 300000, 100, "EditFlow", "--flow: 300000 is outside 0 to 211864 cfm"},
        {"l/s", 500, 1e300, "EditPressure", "--pressure: 1e+300 is outside 0 to 10000 Pa"},
        // The 315 mm connection takes at most 3896 l/s (50 m/s), 14016 m³/h.
        {"l/s", 3920, 100, "EditFlow",
         "--flow: 3920 l/s moves the air through the 315 mm connection at 50.3 m/s, outside 0 to 50 m/s"},
        {"m3/h", 14100, 100, "EditFlow",
         "--flow: 14100 m3/h moves the air through the 315 mm connection at 50.3 m/s, outside 0 to 50 m/s"},
    };
    for (const Case& c : cases) {
        SelectionInput input = Complete(SelectionWindow::SoundPower, SilencerKind::Circ);
        input.FlowUnit = QLatin1String(c.flowUnit);
        input.PressureUnit = QStringLiteral("Pa");
        input.Flow = c.flow;
        input.MaxPressure = c.pressure;
        // Validate accepts all these inputs. The flow, pressure and speed ranges are checked by
        // Apply, which converts the units.
        ASSERT_FALSE(input.Validate());
        // Reset before each Apply on the shared fixture project, so the last expectation can tell
        // whether a refused Apply wrote anything.
        project.AirFlow = 150;
        const std::optional<InputProblem> problem = input.Apply(project);
        ASSERT_TRUE(problem) << c.message;
        EXPECT_EQ(problem->Field, QLatin1String(c.field));
        EXPECT_EQ(problem->Message, QLatin1String(c.message));
        EXPECT_EQ(project.AirFlow, 150) << "a refused input leaves the project alone";
    }
}

// A room project with a fan and a duct before the room on the supply side and
// only the room marker on the exhaust side.
class RoomChainTest : public SelectionInputTest
{
protected:
    // Builds a room project on the fixture's project. The file name is set because the
    // NotARoomProject refusal quotes it.
    void SetUp() override
    {
        SelectionInputTest::SetUp();
        project.CalcMode = CalculationMode::Room;
        project.FileName = QStringLiteral("room.zs4");
        // The supply chain holds three components and the exhaust chain one, as the refusal
        // messages below quote.
        AppendFanDuctAndRoom(project.SupplyChain);
        project.ExhaustChain.Append(std::make_unique<VDummyLocal>());
        // The input has no window, flow or requirement of its own; chain position 0 supplies the
        // flow and the Lw before.
        input.Kind = SilencerKind::Circ;
        input.Diameter = 315;
        input.ChainPosition = 0;
    }

    SelectionInput input;
};

TEST_F(RoomChainTest, InputsComeFromTheChainPosition)
{
    // Zeroed first, so the levels and the 150 l/s found afterwards can only have come from the
    // chain at position 0.
    project.LwBefore.fill(0);
    project.AirFlow = 0;
    ASSERT_FALSE(input.Validate());
    ASSERT_FALSE(input.Apply(project));
    EXPECT_EQ(project.PositionIndex, 0);
    EXPECT_EQ(project.Placement, PlacementCode::Supply);
    EXPECT_EQ(project.LwBefore, (WholeSpectrum{66, 68, 70, 71, 69, 66, 62, 58}));
    EXPECT_EQ(project.AirFlow, 150);
    EXPECT_FALSE(project.ReqPerBand);

    // A flow and Lw before of one's own win over the chain's.
    input.Flow = 200;
    // Apply runs again on the same project, and the input's own values replace what the first call
    // took from the chain.
    input.LwBefore = Flat70;
    ASSERT_FALSE(input.Apply(project));
    EXPECT_EQ(project.LwBefore, Flat70);
    EXPECT_EQ(project.AirFlow, 200);
}

TEST_F(RoomChainTest, SurroundingsStartOnTheOuttake)
{
    project.CalcMode = CalculationMode::Surroundings;
    // Gives the outlet chain a component so that position 0 exists there. With no placement given,
    // Apply then starts on the outtake, on the supply side.
    project.OutletChain.Append(std::make_unique<VDummyLocal>());
    ASSERT_FALSE(input.Apply(project));
    EXPECT_EQ(project.Placement, PlacementCode::Outtake);
    EXPECT_EQ(project.System, SystemSide::Supply);
}

// An empty field means the message points at no control.
struct RoomRefusal
{
    const char* name;
    CalculationMode mode;
    std::optional<PlacementCode> placement;
    int position;
    const char* field;
    const char* message;
};

class RoomRefusalTest : public RoomChainTest, public ::testing::WithParamInterface<RoomRefusal>
{
};

TEST_P(RoomRefusalTest, ProjectIsLeftAsItWas)
{
    const RoomRefusal& c = GetParam();
    project.CalcMode = c.mode;
    input.Placement = c.placement;
    input.ChainPosition = c.position;
    // A flow of 999 would replace the project's flow if Apply wrote anything before refusing. The
    // checks below expect the flow, placement and position the project already had.
    input.Flow = 999;
    const std::optional<InputProblem> problem = input.Apply(project);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Type, InputProblem::Kind::Refused);
    EXPECT_EQ(problem->Field, QLatin1String(c.field));
    EXPECT_EQ(problem->Message, QLatin1String(c.message));
    EXPECT_EQ(project.AirFlow, 150);
    EXPECT_EQ(project.Placement, PlacementCode::Supply);
    EXPECT_EQ(project.PositionIndex, -1);
}

// Positions count from 0, so position 3 is past the three-component supply chain and position 1 is
// past the one-component exhaust chain. A room chain takes only supply or exhaust, and a
// surroundings chain only outtake or intake.
INSTANTIATE_TEST_SUITE_P(
    Checks, RoomRefusalTest,
    ::testing::Values(
        RoomRefusal{
            "NotARoomProject", CalculationMode::SoundPower, std::nullopt, 0, "",
            "room.zs4 is not a room project (calculation mode 0); --project takes the project of a room "
            "or of the surroundings"},
        RoomRefusal{"RoomTakesNoIntake", CalculationMode::Room, PlacementCode::Intake, 0, "BtnIntake",
                    "a room chain takes --placement supply or exhaust"},
        RoomRefusal{"SurroundingsTakeNoSupply", CalculationMode::Surroundings, PlacementCode::Supply, 0,
                    "BtnSupply", "a surroundings chain takes --placement outtake or intake"},
        RoomRefusal{"BeyondTheSupplyChain", CalculationMode::Room, std::nullopt, 3, "",
                    "--position 3 is not in the chain (3 components)"},
        RoomRefusal{"ExhaustChainIsShorter", CalculationMode::Room, PlacementCode::Exhaust, 1, "",
                    "--position 1 is not in the chain (1 components)"}),
    [](const auto& info) { return std::string(info.param.name); });

// textId, focus and corrected are compared with the MessageId, Focus and Corrected fields of the
// report the window's search returns.
struct SearchCase
{
    SelectionWindow window;
    int textId;
    const char* focus;
    int corrected;
};

class WindowSearchTest : public SelectionInputTest, public ::testing::WithParamInterface<SearchCase>
{
};

// A rectangular straight silencer 150 mm wide (sized freely by sound power)
// and 400 mm long: each window's search refuses it by its own first rule.
TEST_P(WindowSearchTest, EachWindowRunsItsSearch)
{
    const SearchCase& c = GetParam();
    SelectionInput input = Complete(c.window, SilencerKind::Rect);
    // The sound power window leaves the width to the search, so only the other windows get the 150
    // x 600 mm duct. This overwrites Complete's 600 mm request width.
    if (c.window != SoundPower) {
        input.Width = 150;
        input.Height = 600;
    }
    input.Length = 400;
    input.Flow = 1000;
    input.MaxPressure = 100;
    VProject& p = Applied(input);
    // A search that did not start stopped at its first rule. Sound power and request report the
    // same message id but focus different length controls, and only the request reports a
    // corrected value of 500.
    const SearchReport report = input.Search(p, store);
    EXPECT_FALSE(report.Started);
    EXPECT_EQ(report.MessageId, c.textId);
    EXPECT_EQ(report.Focus, QLatin1String(c.focus));
    EXPECT_EQ(report.Corrected, c.corrected);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowSearchTest,
                         ::testing::Values(SearchCase{SoundPower, 14780, "CmbL1", -1},
                                           SearchCase{Attenuation, 14760, "EditRectWidth", -1},
                                           SearchCase{Request, 14780, "EditL1", 500}));

TEST_F(SelectionInputTest, RequestSearchesTheNextLargerDiameterAndSaysSo)
{
    Add(Measured(20001, 315, 900));
    Add(Measured(20002, 400, 900));
    SelectionInput input = Complete(SelectionWindow::Request, SilencerKind::Circ);
    // The catalogue offers 315 and 400 mm, so 355 mm is searched as 400 mm. The project's
    // connection becomes 400, and the message names both sizes.
    input.Diameter = 355;
    input.Flow = 150;
    input.LwBefore = Flat70;
    input.RequestedSet = QStringLiteral("Safe");
    VProject& p = Applied(input);
    ASSERT_TRUE(input.Search(p, store).Started);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("355 mm T21590 (400 mm)")});
    EXPECT_EQ(p.ConnectionDim, 400);
    // Exactly one silencer comes out, counting accepted and rejected together.
    ASSERT_EQ(p.Accepted.Count() + p.Rejected.Count(), 1);
}

TEST_F(SelectionInputTest, CleanableBendsTakeTheChosenCleaningOption)
{
    Add(Bend());
    SelectionInput input = Complete(SelectionWindow::Request, SilencerKind::RectBend);
    input.Length = 500;
    input.Length2 = 300;
    input.Flow = 500;
    input.MaxPressure = 100;
    input.LwBefore = Flat70;
    input.Cleanable = true;
    // Two runs on one input. Without a chosen option every bend carries T, and with Xtra every
    // bend carries X. Applied builds a new project for each run.
    for (const auto& [chosen, expected] : {std::pair{QString(), QStringLiteral("T")},
                                           std::pair{QStringLiteral("Xtra"), QStringLiteral("X")}}) {
        input.CleanOption = chosen;
        VProject& p = Applied(input);
        ASSERT_TRUE(input.Search(p, store).Started);
        // Takes the rejected list when it has any silencer, otherwise the accepted list, so the
        // check holds whichever way the search judged the bend.
        const std::vector<VBaseSilencer*> all = Silencers(p.Rejected.Count() ? p.Rejected : p.Accepted);
        ASSERT_FALSE(all.empty());
        // dynamic_cast to a reference throws std::bad_cast if a silencer is not a
        // VRectBendSilencer, which fails the test.
        for (VBaseSilencer* s : all)
            EXPECT_EQ(dynamic_cast<VRectBendSilencer&>(*s).cleanoption, expected);
    }
}

} // namespace

namespace {

// A null message means CatalogueProblem must find nothing; otherwise the problem's message must
// contain the fragment and its type must match.
struct CatalogueCase
{
    const char* name;
    SelectionWindow window;
    SilencerKind kind;
    int diameter;
    const char* set;
    // Nothing expected when empty.
    const char* message;
    InputProblem::Kind type;
};

// A measured silencer in 315 mm (set "Safe"), one with connections of 250 and
// 280 mm (set "Transfer"), the sized family 112530 (100 to 500 mm, "Transfer")
// and a circular bend of 630 mm.
class CatalogueTest : public SelectionInputTest, public ::testing::WithParamInterface<CatalogueCase>
{
protected:
    void SetUp() override
    {
        SelectionInputTest::SetUp();
        Add(Measured(20001, 315, 900));
        VHashProduct twoConnections = Measured(20002, 250, 900, 20, 100, QStringLiteral("Transfer"));
        // The 280 mm size is set after construction, as the second connection of the first
        // measurement. SecondConnection expects it to be offered.
        twoConnections.Measures[0].ConnectionSizes[1] = 280;
        Add(twoConnections);
        Add(SizedCirc(112530, {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0}, QStringLiteral("Transfer")));
        // The only circular bend in the store, so bend messages list 630 mm alone.
        Add(Measured(20003, 630, 0, 20, 100, QStringLiteral("Safe"), QStringLiteral("VCircBendSilencer")));
    }
};

TEST_P(CatalogueTest, WhatTheCatalogueCannotGiveIsRefusedWithWhatThereIs)
{
    const CatalogueCase& c = GetParam();
    SelectionInput input = Complete(c.window, c.kind);
    input.Diameter = c.diameter;
    input.RequestedSet = QLatin1String(c.set);
    // Unlike Validate, this check reads the store and answers what the catalogue can offer for the
    // input.
    const std::optional<InputProblem> problem = input.CatalogueProblem(store);
    if (!c.message) {
        EXPECT_FALSE(problem) << problem->Message.toStdString();
        return;
    }
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Type, c.type);
    EXPECT_TRUE(problem->Message.contains(QLatin1String(c.message))) << problem->Message.toStdString();
}

// Straight circular diameters are pooled from the measured products and the sized family, which
// gives the list in DiameterNotOffered; 125 mm exists only in the sized family. A straight request
// accepts 355, but a bend request refuses it. An unknown set lists the known sets, and a missing
// set is Incomplete. A rectangular kind is not checked, even with diameter 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CatalogueTest,
    ::testing::Values(
        CatalogueCase{"DiameterNotOffered", SoundPower, Circ, 355, "",
                      "--diameter 355: no Circ silencer of the catalogue has this connection; they have 100, "
                      "125, 160, 200, 250, 280, 315, 400, 500 mm",
                      Refused},
        CatalogueCase{"SecondConnection", Attenuation, Circ, 280, "", nullptr, Refused},
        CatalogueCase{"SizedFamilyDiameter", SoundPower, Circ, 125, "", nullptr, Refused},
        CatalogueCase{"BendDiameterNotOffered", SoundPower, CircBend, 315, "", "they have 630 mm", Refused},
        // The drawing program's straight request takes the next larger diameter instead.
        CatalogueCase{"StraightRequestIsSubstituted", Request, Circ, 355, "Safe", nullptr, Refused},
        CatalogueCase{"BendRequestNotOffered", Request, CircBend, 355, "Safe",
                      "--diameter 355: no CB silencer", Refused},
        CatalogueCase{"UnknownSet", Request, Circ, 315, "ZRG",
                      "--set \"ZRG\": no C silencer of the catalogue is in this product set; the sets are "
                      "\"Safe\", \"Transfer\"",
                      Refused},
        CatalogueCase{"SetLeftOut", Request, Circ, 315, "", "select request --kind C needs --set",
                      Incomplete},
        CatalogueCase{"SetOfTheBend", Request, CircBend, 630, "Safe", nullptr, Refused},
        CatalogueCase{"RectangularIsNotChecked", SoundPower, Rect, 0, "", nullptr, Refused}),
    CaseName);

TEST_F(SelectionInputTest, CatalogueWithoutTheKindSaysSo)
{
    Add(Measured(20001, 315, 900));
    // The store holds only a straight circular product, so the problem names the missing kind
    // rather than a diameter.
    SelectionInput input = Complete(SelectionWindow::SoundPower, SilencerKind::CircBend);
    const std::optional<InputProblem> problem = input.CatalogueProblem(store);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Message, QStringLiteral("--kind CircBend: the catalogue has no such silencer"));
}

} // namespace
