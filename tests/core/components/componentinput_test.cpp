// The checks of a component's values by the keys of its element: signs, the
// few values some keys take, plausible ranges, the decimal separator, spectra
// and the air velocity in duct parts and tees.

#include "components/componentinput.h"

#include "components/dampers.h"
#include "components/ductparts.h"
#include "components/fan.h"
#include "components/tees.h"
#include "project/project.h"
#include "project/settings.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zs;
using test::CaseName;

namespace {

// Nothing for an empty message; otherwise a refusal with the message.
void ExpectRefusal(const std::optional<InputProblem>& problem, const char* message)
{
    // An empty message means the value must be taken; gtest evaluates the streamed text only when
    // the expectation fails, so problem holds a value whenever its Message is read here.
    if (!*message) {
        EXPECT_FALSE(problem) << problem->Message.toStdString();
        return;
    }
    // ASSERT_TRUE returns from this helper on failure, so the two checks below never read an empty
    // optional.
    ASSERT_TRUE(problem) << message;
    EXPECT_EQ(problem->Type, InputProblem::Kind::Refused);
    EXPECT_EQ(problem->Message.toStdString(), message);
}

// One row per checked value: name labels the generated test through CaseName, key is the element
// key that picks the rule, and text is the value as the user typed it.
struct ValueCase
{
    const char* name;
    const char* key;
    const char* text;
    // Empty when the value is taken.
    const char* message;
};

using ComponentValueTest = ::testing::TestWithParam<ValueCase>;

TEST_P(ComponentValueTest, RefusedWithKeyValueAndRange)
{
    const ValueCase& c = GetParam();
    // The key goes in as Latin-1 and the typed text as UTF-8, and the returned problem is compared
    // with the expected message.
    ExpectRefusal(ComponentValueProblem(QLatin1String(c.key), QString::fromUtf8(c.text)), c.message);
}

// The rows cover range bounds at both ends, sign checks for keys without a range, keys limited to
// a few values, and the separator refusal. Values far outside int, like 2147483648 or 1e+308, must
// still be refused rather than wrap around.
const ValueCase ValueCases[] = {
    {"TeeOpening", "dim2", "200", ""},
    {"TeeOpeningOfOneAndAHalfMillimetres", "dim2", "1.5", "\"dim2\": 1.5 is outside 10 to 10000 mm"},
    {"BoxWidthNextToNothing", "Width", "1e-300", "\"Width\": 1e-300 is outside 10 to 10000 mm"},
    {"DiameterBeyondInt", "d1", "2147483648", "\"d1\": 2147483648 is outside 10 to 10000 mm"},
    {"StraightOfLengthZero", "length1", "0", "\"length1\": 0 is outside 10 to 100000 mm"},
    {"HugeFlow", "flow", "1e+308", "\"flow\": 1e+308 is outside 0 to 100000 l/s"},
    {"HugeBranchFlow", "flow2", "100001", "\"flow2\": 100001 is outside 0 to 100000 l/s"},
    {"NoFlow", "flow", "0", ""},
    {"PressureDropOfAJetEngine", "pressure", "20000", "\"pressure\": 20000 is outside 0 to 10000 Pa"},
    {"SupersonicVelocity", "velocity", "400", "\"velocity\": 400 is outside 0 to 50 m/s"},
    {"HoodLossCoefficient", "ptal", "1e9", "\"ptal\": 1000000000 is outside 0 to 1000"},
    {"BranchAttenuationAboveAnySound", "attenuationBranch", "300",
     "\"attenuationBranch\": 300 is outside -50 to 200 dB"},
    {"Negative", "dim1", "-3", "\"dim1\": -3 must not be negative"},
    {"NegativeCountWithoutRange", "numofdevice", "-1", "\"numofdevice\": -1 must not be negative"},
    {"CountWithoutRange", "numofdevice", "3", ""},
    {"UnknownLining", "isoindex", "7", "\"isoindex\": 7 is not one of 0, 1, 2, 3"},
    {"TeePathBeyondInt", "imgindex", "2147483648", "\"imgindex\": 2147483648 is not one of 12, 13, 23"},
    {"TeePathHuge", "imgindex", "1e+308", "\"imgindex\": 1e+308 is not one of 12, 13, 23"},
    {"TeePathWithAFraction", "imgindex", "12.5", "\"imgindex\": 12.5 is not one of 12, 13, 23"},
    {"TeePath", "imgindex", "23", ""},
    {"DecimalComma", "flow", "1,5",
     "\"flow\": \"1,5\" is not a number; write a decimal number with \".\" and without thousands "
     "separators"},
    {"ThousandsComma", "dim1", "1,000",
     "\"dim1\": \"1,000\" is not a number; write a decimal number with \".\" and without thousands "
     "separators"},
    // Texts keep their commas; a text under a number's key is the reader's to refuse.
    {"LabelWithAComma", "label", "1,5", ""},
    {"TextForANumber", "d1", "wide", ""},
};
// The prefix is empty, so each instance is named only by CaseName.
INSTANTIATE_TEST_SUITE_P(, ComponentValueTest, ::testing::ValuesIn(ValueCases), CaseName);

TEST(ComponentSpectrumTest, LevelsAndAbsorptionCoefficients)
{
    // Eight bands; the messages below name the first one 63 Hz.
    const RealSpectrum levels{70, 72, 74, 72, 70, 68, 65, 60};
    EXPECT_FALSE(ComponentSpectrumProblem(QStringLiteral("lwbefore"), levels));
    RealSpectrum huge = levels;
    // Only the first band is pushed out of range, so the refusal reports that band and its value
    // in the same %g-like form as the value cases.
    huge[0] = 1e308;
    std::optional<InputProblem> problem = ComponentSpectrumProblem(QStringLiteral("lwbefore"), huge);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Message, QStringLiteral("\"lwbefore\": 1e+308 dB at 63 Hz is outside -50 to 200 dB"));

    const RealSpectrum lining{0.1, 0.2, 0.4, 0.8, 0.9, 0.9, 0.9, 0.8};
    EXPECT_FALSE(ComponentSpectrumProblem(QStringLiteral("alfa"), lining));
    // The sound levels are reused as absorption coefficients: 70 breaks the 0 to 1 range already
    // in the first band, and the message names that band.
    problem = ComponentSpectrumProblem(QStringLiteral("alfa"), levels);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Message, QStringLiteral("\"alfa\": 70 at 63 Hz is outside 0 to 1"));
}

// Members are built in declaration order: the temporary folder first, then the settings pointed at
// it, then the project made current. Destruction runs in reverse, so the project stops being
// current before it is destroyed and the settings are dropped before the folder goes.
class ComponentVelocityTest : public ::testing::Test
{
protected:
    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.root()};
    VProject project;
    ScopedCurrentProject current{project};
};

TEST_F(ComponentVelocityTest, AirInDuctPartsAndTeesWithinItsSpeedAndRatio)
{
    struct Case
    {
        // A factory rather than a built object, so each case gets a fresh component.
        std::function<std::unique_ptr<VBaseComponent>()> make;
        // Empty when the velocities are plausible.
        const char* message;
    };
    // Path 23: the air enters through opening 2 (flow1) and leaves through opening 3 (flow2).
    const auto tee = [](double dim2, double dim3, double flow1) {
        return [=] {
            auto t = std::make_unique<VTee>();
            // Only dim2, dim3 and flow1 vary; dim1 stays 315 mm and flow2 stays 150 l/s.
            t->imgindex = 23;
            t->dim1 = 315;
            t->dim2 = dim2;
            t->dim3 = dim3;
            t->flow1 = flow1;
            t->flow2 = 150;
            return std::unique_ptr<VBaseComponent>(std::move(t));
        };
    };
    const auto straight = [](int d1, double flow) {
        return [=] {
            auto s = std::make_unique<VCircStraight>();
            // Inlet and outlet share one diameter. For 1000 l/s through 100 mm: 1 / (π·0.05²) ≈
            // 127.3 m/s.
            s->d1 = s->d2 = d1;
            s->flow = flow;
            return std::unique_ptr<VBaseComponent>(std::move(s));
        };
    };
    // Worked tee numbers: 400 l/s through a 200 mm round opening is 0.4 / (π·0.1²) ≈ 12.7 m/s. At
    // 870 mm, 150 l/s leaves at about 0.25 m/s, and 12.7/0.25 is over 50. With flow1 at 0, no
    // refusal is expected even though the inlet speed is zero. A 10 mm inlet gives 0.4 /
    // (π·0.005²) ≈ 5093 m/s.
    const Case cases[] = {
        {tee(200, 315, 400), ""},
        {tee(10, 315, 400), "VTee: the air moves through its inlet at 5093.0 m/s, outside 0 to 50 m/s; check "
                            "its flows and sizes"},
        {tee(200, 315, 0), ""},
        // 12.7 m/s in, 0.26 and 0.25 m/s out.
        {tee(200, 860, 400), ""},
        {tee(200, 870, 400), "VTee: the air enters at 12.7 m/s and leaves at 0.25 m/s, one more than 50 "
                             "times the other; check its flows and sizes"},
        {tee(200, 10000, 400), "VTee: the air enters at 12.7 m/s and leaves at 0.0019 m/s, one more than 50 "
                               "times the other; check its flows and sizes"},
        {tee(10000, 315, 400), "VTee: the air enters at 0.0051 m/s and leaves at 1.9 m/s, one more than 50 "
                               "times the other; check its flows and sizes"},
        {straight(250, 200), ""},
        {straight(100, 1000), "VCircStraight: the air moves through its inlet at 127.3 m/s, outside 0 to 50 "
                              "m/s; check its flows and sizes"},
        {[] {
             auto damper = std::make_unique<VRectDamper>();
             // A 22 by 25 mm opening is about 550 mm². At 858 l/s that gives roughly 1560 m/s, far
             // above 50.
             damper->width = 22;
             damper->height = 25;
             damper->bladeoption = 2;
             damper->flow = 858;
             return std::unique_ptr<VBaseComponent>(std::move(damper));
         },
         "VRectDamper: the air moves through its inlet at 1564.8 m/s, outside 0 to 50 m/s; check its flows "
         "and "
         "sizes"},
        // Other components take no velocity from sizes of their own.
        {[] {
             auto generic = std::make_unique<VGeneric>();
             // 1e6 l/s is far outside the flow range of the value cases, yet no velocity refusal
             // is expected; that range is a separate check.
             generic->flow = 1e6;
             return std::unique_ptr<VBaseComponent>(std::move(generic));
         },
         ""},
    };
    // The component lives until the end of each statement, long enough for the check to read it.
    for (const Case& c : cases)
        ExpectRefusal(ComponentVelocityProblem(*c.make()), c.message);
}

} // namespace
