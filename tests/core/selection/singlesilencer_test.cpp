// A single silencer chosen by hand: what a product needs of the inputs, the
// baffles, the sized family's gap, the connection diameter and the silencer
// computed from them.

#include "selection/singlesilencer.h"

#include "components/circsilencer.h"
#include "components/rectsilencer.h"
#include "selection/silencercalc.h"

#include "selectionfixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zs;
using namespace zs::test;

namespace {

// A measured circular silencer with connections of 250 and 315 mm.
VHashProduct TwoConnections()
{
    // Only the first measure's connection list is changed; its six slots hold 250 and 315 followed
    // by zeros for unused slots. DiameterTest relies on 250 coming first: with no diameter asked,
    // the silencer takes the 250 mm connection.
    VHashProduct p = Measured(20001, 315, 900);
    p.Measures.front().ConnectionSizes = {250, 315, 0, 0, 0, 0};
    return p;
}

VHashProduct SizedCircular()
{
    // The nonzero entries 600, 1200 and 900 set the sized family's standard lengths.
    // SizedFamilyFromItsTable expects 1200 when no length is given, the largest of the three.
    return SizedCirc(112529, {600, 1200, 900, 0, 0, 0, 0, 0, 0, 0});
}

// Size and baffles a straight rectangular product takes.
SingleSilencerInput Rectangular()
{
    // At the product's baffle thickness of 100 mm, the 4 baffles take 400 mm of the 1200 mm width
    // and leave 800 × 600 mm open for the air. The flow-speed test works from that area: 30000 l/s
    // over 0.48 m² is 62.5 m/s. No Thickness is set, so the thickness comes from the product.
    SingleSilencerInput in;
    in.Width = 1200;
    in.Height = 600;
    in.Baffles = 4;
    in.Flow = 2000;
    return in;
}

// Each case pairs a product factory with an edit of a blank input. It also gives the UI field the
// refusal must point at (empty when none) and the exact message.
struct RefusalCase
{
    const char* name;
    std::function<VHashProduct()> product;
    std::function<void(SingleSilencerInput&)> change;
    const char* field;
    const char* message;
};

// SearchFixture supplies the project that Compute writes into, so the test can check that a
// refusal leaves it untouched.
class RefusalTest : public SearchFixture, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(RefusalTest, ProductRefusesTheInputs)
{
    const RefusalCase& c = GetParam();
    const VHashProduct product = c.product();
    SingleSilencerInput input;
    c.change(input);
    // The input must pass on its own, so the refusal is due to the product alone and not to a
    // value out of range.
    ASSERT_FALSE(input.Validate());
    const std::optional<InputProblem> problem = input.Validate(product);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Type, InputProblem::Kind::Refused);
    EXPECT_EQ(problem->Field, QLatin1String(c.field));
    EXPECT_EQ(problem->Message, QString::fromUtf8(c.message)) << problem->Message.toStdString();

    // Computing refuses alike and leaves the project alone.
    project.AirFlow = 150;
    // AirFlow is preset to 150 and the input's flow is 900. If Compute copied the inputs into the
    // project before refusing, AirFlow would read 900 afterwards.
    input.Flow = 900;
    const SingleSilencer computed = input.Compute(product, project);
    EXPECT_FALSE(computed.Silencer);
    ASSERT_TRUE(computed.Problem);
    EXPECT_EQ(computed.Problem->Message, problem->Message);
    EXPECT_EQ(project.AirFlow, 150);
}

// These are factories rather than values, so each run gets a fresh product. Cases that need a
// modified product build their own in a lambda.
const auto Straight = [] { return RectProduct(32001); };
const auto Sized = [] { return SizedRect(111935); };
const auto BendProduct = [] { return Bend(32101); };

// gtest takes each case's name as its test name, so the names must stay letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    Checks, RefusalTest,
    ::testing::Values(
        RefusalCase{"RectangularWithDiameter", Straight,
                    [](SingleSilencerInput& in) {
                        in = Rectangular();
                        // A diameter on a rectangular product is refused at the diameter field,
                        // even with a full rectangular size present.
                        in.Diameter = 315;
                    },
                    "d_ind",
                    "--diameter is for circular silencers; product \"32001:0:0:0:0:0\" is a VRectSilencer"},
        RefusalCase{
            "RectangularWithoutHeight", Straight,
            [](SingleSilencerInput& in) {
                in = Rectangular();
                // Width alone is not enough: a rectangular product needs both dimensions, and the
                // problem points at the height field.
                in.Height.reset();
            },
            "EditRectHeight",
            "product \"32001:0:0:0:0:0\" is a VRectSilencer; give its size with --width W and --height H "
            "(mm)"},
        RefusalCase{
            "BendWithOneLeg", BendProduct,
            [](SingleSilencerInput& in) {
                in = Rectangular();
                // A bend takes two legs; giving only the first is refused at the second-leg field.
                in.Length = 500;
            },
            "CmbLenL2",
            "product \"32101:0:0:0:0:0\" is a bend; give both legs with --length L1 and --length2 L2"},
        RefusalCase{"StraightWithSecondLeg", Straight,
                    [](SingleSilencerInput& in) {
                        in = Rectangular();
                        // The converse of the bend case: a second leg on a straight product is
                        // refused at the same field.
                        in.Length2 = 500;
                    },
                    "CmbLenL2",
                    "--length2 is the second leg of a bend; product \"32001:0:0:0:0:0\" is a VRectSilencer"},
        RefusalCase{
            "ProductBafflesLeaveNoGap", Straight,
            [](SingleSilencerInput& in) {
                in = Rectangular();
                // 4 baffles × 100 mm = 400 mm, which equals the width, so no gap remains.
                // Validate() alone passes because the thickness comes only from the product;
                // ValueTest refuses the same thing without a product once --thickness is given.
                in.Width = 400;
            },
            "CmBaffleInfo",
            "4 baffles of 100 mm take 400 mm of the width of 400 mm and leave no air gap; --baffles × "
            "--thickness must stay below --width"},
        RefusalCase{"GapOutsideTheSizedFamily", Straight,
                    [](SingleSilencerInput& in) {
                        in = Rectangular();
                        // A fixed gap is accepted only for the two sized-family products named in
                        // the message.
                        in.Gap = 100;
                    },
                    "", "--gap is for the sized family (products 111935 and 111936), not for product 32001"},
        RefusalCase{
            "SizedGapWithoutTotal", Sized,
            [](SingleSilencerInput& in) {
                in = Rectangular();
                // A required-attenuation spectrum does not supply the total requirement the sized
                // gap is sized to outside mode 4.
                in.RequiredAttenuation = WholeSpectrum{};
            },
            "",
            "product 111935 sizes its gap to the total requirement: give --requirement TOTAL or a fixed "
            "--gap S"},
        RefusalCase{"SizedGapInModeFourWithoutAttenuation", Sized,
                    [](SingleSilencerInput& in) {
                        in = Rectangular();
                        // In mode 4 the total requirement set on the next line does not help; the
                        // sized gap needs the attenuation spectrum instead.
                        in.Mode = CalculationMode::Attenuation;
                        in.Requirement = 50;
                    },
                    "",
                    "product 111935 sizes its gap to the required attenuation in mode 4: give --reqatt "
                    "a,b,c,d,e,f,g,h or a fixed --gap S"},
        RefusalCase{
            "UnknownArrangement", Straight,
            [](SingleSilencerInput& in) {
                in = Rectangular();
                // With no baffle count, the arrangement code is the only source of baffles. "Z 99"
                // is absent from the codes offered at width 300, and the message lists the ones
                // that are.
                in.Baffles.reset();
                in.Arrangement = QStringLiteral("Z 99");
                in.Width = 300;
            },
            "CmbRectType",
            "product \"32001:0:0:0:0:0\" offers no arrangement \"Z 99\" for width 300; it offers \"A 04\", "
            "\"A 05\", \"A 06\", \"A 07\", \"A 08\""},
        RefusalCase{"NoArrangementForTheWidth", Straight,
                    [](SingleSilencerInput& in) {
                        in = Rectangular();
                        // At width 20 no code at all is offered, so the message carries no list.
                        // The width still lies within the plausible range, since Validate()
                        // passes.
                        in.Baffles.reset();
                        in.Arrangement = QStringLiteral("A 01");
                        in.Width = 20;
                    },
                    "CmbRectType", "product \"32001:0:0:0:0:0\" offers no arrangement for width 20"},
        RefusalCase{"NoBaffleThickness",
                    [] {
                        // A product thickness of zero with no --thickness in the input leaves
                        // nothing to compute the baffles from.
                        VHashProduct p = RectProduct(32001);
                        p.BaffleThickness = 0;
                        return p;
                    },
                    [](SingleSilencerInput& in) { in = Rectangular(); }, "CmBaffleInfo",
                    "product \"32001:0:0:0:0:0\" has no baffle thickness; give --thickness T"},
        RefusalCase{"NoBaffles", Straight,
                    [](SingleSilencerInput& in) {
                        in = Rectangular();
                        // Neither a count nor a code is given, so the refusal names both ways to
                        // give the baffles.
                        in.Baffles.reset();
                    },
                    "CmbRectType",
                    "give the baffles of product \"32001:0:0:0:0:0\" with --arrangement CODE (see "
                    "'zentrasound-cli arrangements') or --baffles N [--thickness T]"},
        RefusalCase{"NotASilencer",
                    [] {
                        // An empty class name makes the product no silencer at all, whatever its
                        // measures.
                        VHashProduct p = Measured(20001, 315, 900);
                        p.ClassName.clear();
                        return p;
                    },
                    [](SingleSilencerInput&) {}, "CmbSilencer",
                    "product \"20001:0:0:0:0:0\" is a product without class, not a silencer"},
        RefusalCase{"CircularWithRoundInlet", TwoConnections,
                    [](SingleSilencerInput& in) { in.RoundInlet = true; }, "",
                    "the size, baffle, gap and requirement options are for rectangular silencers; product "
                    "\"20001:0:0:0:0:0\" is a VCircSilencer"},
        RefusalCase{
            "SizedCircularWithoutDiameter", SizedCircular, [](SingleSilencerInput&) {}, "d_ind",
            "product 112529 is built in several diameters; choose one with --diameter (100, 125, 160, 200, "
            "250, 315, 400, 500)"},
        RefusalCase{
            "SizedCircularOutsideItsTable", SizedCircular, [](SingleSilencerInput& in) { in.Diameter = 630; },
            "d_ind",
            "product 112529 is not built in diameter 630; it is built in 100, 125, 160, 200, 250, 315, 400, "
            "500"},
        RefusalCase{"MeasuredWithoutMeasurement",
                    [] {
                        // With its measures cleared, the product has no data for the silencer to
                        // be computed from.
                        VHashProduct p = Measured(20001, 315, 900);
                        p.Measures.clear();
                        return p;
                    },
                    [](SingleSilencerInput&) {}, "CmbSilencer",
                    "No measure data found on product ZM20001 315-900"},
        RefusalCase{"MeasuredWithoutThatConnection", TwoConnections,
                    [](SingleSilencerInput& in) { in.Diameter = 400; }, "d_ind",
                    "product \"20001:0:0:0:0:0\" has no connection of diameter 400 (it has 250 and 315)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both checks run without a product. The mixes are Incomplete, not Refused: a code together with a
// thickness points at the arrangement field, and a thickness needs a baffle count beside it.
TEST(SingleSilencerInputTest, BafflesAsCodeOrAsCountAndThickness)
{
    SingleSilencerInput both;
    both.Arrangement = QStringLiteral("A 01");
    both.Thickness = 100;
    std::optional<InputProblem> problem = both.Validate();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Type, InputProblem::Kind::Incomplete);
    EXPECT_EQ(problem->Field, QStringLiteral("CmbRectType"));

    SingleSilencerInput thicknessAlone;
    thicknessAlone.Thickness = 100;
    problem = thicknessAlone.Validate();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Type, InputProblem::Kind::Incomplete);
    EXPECT_EQ(problem->Message, QStringLiteral("--thickness needs --baffles"));
}

// There is no product factory here, because these values are refused by Validate() before any
// product is consulted.
struct ValueCase
{
    const char* name;
    std::function<void(SingleSilencerInput&)> change;
    const char* field;
    const char* message;
};

using ValueTest = ::testing::TestWithParam<ValueCase>;

// Values outside their plausible range are refused whatever the product, and
// Compute refuses them alike.
TEST_P(ValueTest, RefusedBeforeAnyProduct)
{
    const ValueCase& c = GetParam();
    SingleSilencerInput input = Rectangular();
    c.change(input);
    const std::optional<InputProblem> problem = input.Validate();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Type, InputProblem::Kind::Refused);
    EXPECT_EQ(problem->Field, QLatin1String(c.field));
    EXPECT_EQ(problem->Message.toStdString(), c.message);

    // A local project stands in for a fixture. AirFlow is preset to 150 so that Compute copying
    // the input's 2000 l/s would show.
    VProject project;
    ScopedCurrentProject current(project);
    project.AirFlow = 150;
    const SingleSilencer computed = input.Compute(RectProduct(32001), project);
    EXPECT_FALSE(computed.Silencer);
    ASSERT_TRUE(computed.Problem);
    EXPECT_EQ(computed.Problem->Message, problem->Message);
    EXPECT_EQ(project.AirFlow, 150);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ValueTest,
    ::testing::Values(
        ValueCase{
            "BafflesFillTheWidth",
            [](SingleSilencerInput& in) {
                // 10 × 100 mm = 1000 mm equals the width. The baffles must stay strictly below the
                // width, so equality is refused.
                in.Width = 1000;
                in.Baffles = 10;
                in.Thickness = 100;
            },
            "CmBaffleInfo",
            "10 baffles of 100 mm take 1000 mm of the width of 1000 mm and leave no air gap; --baffles × "
            "--thickness must stay below --width"},
        ValueCase{"BafflesWiderThanTheSilencer",
                  [](SingleSilencerInput& in) {
                      // 1000 baffles is the highest count allowed (TooManyBaffles refuses 1001),
                      // so the width check is the one that fails. The message prints the full
                      // product, 1000 × 10000 = 10000000 mm.
                      in.Width = 100;
                      in.Baffles = 1000;
                      in.Thickness = 10000;
                  },
                  "CmBaffleInfo",
                  "1000 baffles of 10000 mm take 10000000 mm of the width of 100 mm and leave no air gap; "
                  "--baffles × --thickness must stay below --width"},
        ValueCase{"FlowOfAHugeNumber", [](SingleSilencerInput& in) { in.Flow = 1e308; }, "Q",
                  "--flow: 1e+308 is outside 0 to 100000 l/s"},
        ValueCase{"LengthZero", [](SingleSilencerInput& in) { in.Length = 0; }, "CmbLenL1",
                  "--length: 0 is outside 10 to 100000 mm"},
        ValueCase{"NegativeSecondLeg", [](SingleSilencerInput& in) { in.Length2 = -500; }, "CmbLenL2",
                  "--length2: -500 is outside 10 to 100000 mm"},
        ValueCase{"NegativeHeight", [](SingleSilencerInput& in) { in.Height = -1; }, "EditRectHeight",
                  "--height: -1 is outside 10 to 10000 mm"},
        ValueCase{"CircularLengthField",
                  [](SingleSilencerInput& in) {
                      in = SingleSilencerInput();
                      // With only a diameter set, the input counts as circular, so the same
                      // out-of-range length points at the circular length field instead of
                      // CmbLenL1.
                      in.Diameter = 315;
                      in.Length = -1;
                  },
                  "CmbLength", "--length: -1 is outside 10 to 100000 mm"},
        ValueCase{"DiameterBeyondAnyDuct",
                  [](SingleSilencerInput& in) {
                      in = SingleSilencerInput();
                      // 10001 is one above the 10000 mm upper limit.
                      in.Diameter = 10001;
                  },
                  "d_ind", "--diameter: 10001 is outside 10 to 10000 mm"},
        ValueCase{"LoudLwBefore", [](SingleSilencerInput& in) { in.LwBefore[0] = 2147483647; }, "Lw63",
                  "--lwbefore: 2147483647 dB at 63 Hz is outside -50 to 200 dB"},
        ValueCase{"TooManyBaffles", [](SingleSilencerInput& in) { in.Baffles = 1001; }, "CmBaffleInfo",
                  "--baffles: 1001 is outside 1 to 1000"},
        ValueCase{"ZeroPaFactor", [](SingleSilencerInput& in) { in.PaFactor = 0; }, "CmbPaFactor",
                  "--pafactor must be above 0"},
        ValueCase{"HugePaFactor", [](SingleSilencerInput& in) { in.PaFactor = 101; }, "CmbPaFactor",
                  "--pafactor: 101 is outside 0 to 100"},
        ValueCase{"GapOfOneMillimetre", [](SingleSilencerInput& in) { in.Gap = 1; }, "",
                  "--gap: 1 is outside 10 to 10000 mm"},
        ValueCase{"RequirementAboveAnySound", [](SingleSilencerInput& in) { in.Requirement = 201; }, "",
                  "--requirement: 201 is outside 0 to 200 dB"},
        ValueCase{
            "RequiredAttenuationBelowHearing",
            [](SingleSilencerInput& in) { in.RequiredAttenuation = WholeSpectrum{0, 0, 0, 0, 0, 0, 0, -51}; },
            "", "--reqatt: -51 dB at 8000 Hz is outside -50 to 200 dB"}),
    [](const auto& info) { return std::string(info.param.name); });

using SingleSilencerTest = SearchFixture;

TEST_F(SingleSilencerTest, AirMustPassTheConnectionOrTheBafflesAtAtMostFiftyMetresASecond)
{
    // 2500 l/s through 250 mm, 30000 l/s between four 100 mm baffles across 1200 × 600 mm.
    SingleSilencerInput circular;
    circular.Diameter = 250;
    circular.Flow = 2500;
    SingleSilencerInput rectangular = Rectangular();
    rectangular.Flow = 30000;
    const std::pair<SingleSilencerInput, VHashProduct> refused[] = {{circular, TwoConnections()},
                                                                    {rectangular, RectProduct(32001)}};
    const char* messages[] = {
        "--flow: 2500 l/s moves the air through the 250 mm connection at 50.9 m/s, outside 0 to 50 m/s",
        "--flow: 30000 l/s moves the air through the 800 × 600 mm left open between the baffles at 62.5 m/s, "
        "outside 0 to 50 m/s"};
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        const auto& [input, product] = refused[i];
        // The speed check needs the product's connection or baffle thickness, so without a product
        // both inputs pass.
        ASSERT_FALSE(input.Validate());
        const std::optional<InputProblem> problem = input.Validate(product);
        ASSERT_TRUE(problem) << messages[i];
        EXPECT_EQ(problem->Field, QStringLiteral("Q"));
        EXPECT_EQ(problem->Message.toStdString(), messages[i]);
        // The preset AirFlow shows that a speed refusal also stops Compute before the project is
        // written.
        project.AirFlow = 150;
        EXPECT_FALSE(input.Compute(product, project).Silencer);
        EXPECT_EQ(project.AirFlow, 150);
    }
    // 2400 l/s through π × 0.125² ≈ 0.0491 m² gives about 48.9 m/s. 24000 l/s over 0.48 m² gives
    // exactly 50.0 m/s. Both pass, so the 50 m/s limit includes its end.
    circular.Flow = 2400;
    rectangular.Flow = 24000;
    EXPECT_FALSE(circular.Validate(TwoConnections()));
    EXPECT_FALSE(rectangular.Validate(RectProduct(32001)));
}

TEST_F(SingleSilencerTest, BafflesTakeTheArrangementTheProductOffers)
{
    const VHashProduct product = RectProduct(32001);
    // These are the codes the product offers at the 1200 mm width of Rectangular(). At least two
    // are needed, because the second is the one chosen by code.
    const VCodeList offered = ArrangementsOf(product, 1200);
    ASSERT_GE(offered.size(), 2u);
    const VCodeObj& byCode = offered[1];
    // This finds an arrangement at the product's own 100 mm thickness, so a bare count at that
    // thickness can be matched back to its code.
    const auto ofProductThickness =
        std::find_if(offered.begin(), offered.end(), [](const VCodeObj& a) { return a.thickness == 100; });
    ASSERT_NE(ofProductThickness, offered.end());

    const struct
    {
        const char* name;
        std::function<void(SingleSilencerInput&)> baffles;
        QString code;
        int count;
        int thickness;
    } cases[] = {
        {"by code",
         [&](SingleSilencerInput& in) {
             // The count from Rectangular() is cleared so that only the code decides the baffles.
             in.Baffles.reset();
             in.Arrangement = byCode.name;
         },
         byCode.name, byCode.count, byCode.thickness},
        {"by count at the product's thickness",
         [&](SingleSilencerInput& in) { in.Baffles = ofProductThickness->count; }, ofProductThickness->name,
         ofProductThickness->count, 100},
        {"by count and a thickness of one's own",
         [](SingleSilencerInput& in) {
             // A thickness not offered by the product gives a silencer with the count and
             // thickness but an empty code.
             in.Baffles = 3;
             in.Thickness = 123;
         },
         QString(), 3, 123},
    };
    for (const auto& c : cases) {
        SingleSilencerInput in = Rectangular();
        c.baffles(in);
        const SingleSilencer computed = in.Compute(product, project);
        // gtest evaluates the streamed message only on failure, so Problem is dereferenced only
        // when no silencer came back.
        ASSERT_TRUE(computed.Silencer) << c.name << computed.Problem->Message.toStdString();
        // A reference dynamic_cast throws std::bad_cast if the result is not rectangular, which
        // fails the test.
        const auto& s = dynamic_cast<const VBaseRectSilencer&>(*computed.Silencer);
        EXPECT_EQ(s.bnum1, c.count) << c.name;
        EXPECT_EQ(s.bwid1, c.thickness) << c.name;
        EXPECT_EQ(s.code, c.code) << c.name;
    }
}

TEST_F(SingleSilencerTest, SizedFamilyGapIsFixedOrSizedToTheRequirement)
{
    const VHashProduct product = SizedRect(111935);
    SingleSilencerInput in = Rectangular();
    // A sound power before the silencer is needed for the gap to be sized to a total requirement
    // after it.
    in.LwBefore = {80, 82, 80, 78, 75, 72, 68, 62};
    in.Gap = 120;
    // A fixed gap is used as given, without sizing.
    EXPECT_EQ(in.Compute(product, project).Gap, 120);

    // A stricter requirement leaves less room between the baffles.
    in.Gap.reset();
    // With the gap cleared, the requirement drives the sizing. A total of 80 must leave a wider
    // gap than 75.
    in.Requirement = 80;
    const int loose = in.Compute(product, project).Gap;
    // Compute copies the requirement into the project, as it does the other inputs.
    EXPECT_EQ(project.TotalLwAfterReq, 80);
    in.Requirement = 75;
    const int strict = in.Compute(product, project).Gap;
    EXPECT_GT(loose, strict);
    EXPECT_GT(strict, 0);

    // In mode 4 the gap is sized to the required attenuation.
    in.Requirement.reset();
    in.Mode = CalculationMode::Attenuation;
    in.RequiredAttenuation = WholeSpectrum{5, 10, 15, 20, 25, 20, 15, 10};
    EXPECT_GT(in.Compute(product, project).Gap, 0);
    EXPECT_EQ(project.AttenuationReq, *in.RequiredAttenuation);
}

TEST_F(SingleSilencerTest, RectangularInputsGoIntoTheProject)
{
    SingleSilencerInput in = Rectangular();
    // This case expects mode Surroundings on the exhaust side to be stored as placement Intake.
    in.Mode = CalculationMode::Surroundings;
    in.System = SystemSide::Exhaust;
    ASSERT_TRUE(in.Compute(RectProduct(32001), project).Silencer);
    EXPECT_EQ(project.Placement, PlacementCode::Intake);
    // Without RoundInlet the inlet coefficient is 0.85 and the pa factor defaults to 1.0.
    EXPECT_EQ(project.InletCoefficient, 0.85);
    EXPECT_EQ(project.PaFactor, 1.0);
    EXPECT_EQ(project.AirFlow, 2000);

    // A second Compute on the same project overwrites both values: the round inlet gives 0.25, and
    // the factor reaches both the project and the silencer.
    in.RoundInlet = true;
    in.PaFactor = 1.3;
    const SingleSilencer computed = in.Compute(RectProduct(32001), project);
    EXPECT_EQ(project.InletCoefficient, 0.25);
    EXPECT_EQ(project.PaFactor, 1.3);
    EXPECT_EQ(dynamic_cast<const VBaseRectSilencer&>(*computed.Silencer).pafactor, 1.3);
}

// A diameter of nullopt leaves the choice of connection to the product. Inner and length are the
// connection and length the silencer must come out with.
struct DiameterCase
{
    const char* name;
    std::function<VHashProduct()> product;
    std::optional<int> diameter;
    int inner;
    int length;
};

class DiameterTest : public SearchFixture, public ::testing::WithParamInterface<DiameterCase>
{
};

TEST_P(DiameterTest, ConnectionTheSilencerIsComputedFor)
{
    const DiameterCase& c = GetParam();
    SingleSilencerInput in;
    in.Diameter = c.diameter;
    // 150 l/s keeps even the 200 mm connection near 4.8 m/s, far below the 50 m/s limit.
    in.Flow = 150;
    const SingleSilencer computed = in.Compute(c.product(), project);
    ASSERT_TRUE(computed.Silencer) << computed.Problem->Message.toStdString();
    const auto& s = dynamic_cast<const VBaseCircSilencer&>(*computed.Silencer);
    EXPECT_EQ(s.InnerDIM, c.inner);
    // The chosen connection is also written into the project's connection diameter.
    EXPECT_EQ(project.ConnectionDim, c.inner);
    EXPECT_EQ(s.length1, c.length);
    EXPECT_GT(computed.Pressure, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Products, DiameterTest,
    ::testing::Values(DiameterCase{"MeasuredTakesItsFirstConnection", TwoConnections, std::nullopt, 250, 900},
                      DiameterCase{"MeasuredTakesItsSecondWhenAsked", TwoConnections, 315, 315, 900},
                      DiameterCase{"MeasuredWithoutFirstConnection",
                                   [] {
                                       VHashProduct p = Measured(20001, 315, 900);
                                       // The first slot is zero, so it is skipped and the 200 mm
                                       // connection in the second slot is taken.
                                       p.Measures.front().ConnectionSizes = {0, 200, 0, 0, 0, 0};
                                       return p;
                                   },
                                   std::nullopt, 200, 900},
                      // The largest standard length without one given.
                      DiameterCase{"SizedFamilyFromItsTable", SizedCircular, 250, 250, 1200}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
