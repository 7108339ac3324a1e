// Which products a room panel takes for its component.

#include "room/panelproducts.h"

#include "components/basecomponent.h"
#include "library/product.h"
#include "project/projectfile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zs {
namespace {

// One table row: the component class name given to CreateComponent, the class name put on the
// product, and the refusal text expected back; an empty refusal means the product is expected to
// be taken.
struct ProductCase
{
    const char* component;
    const char* product;
    const char* refusal; // empty: taken
};

// Lets gtest print a failing case as "component / product" instead of dumping the struct's bytes.
void PrintTo(const ProductCase& c, std::ostream* out)
{
    *out << c.component << " / " << c.product;
}

class PanelProducts : public ::testing::TestWithParam<ProductCase>
{
};

// Each case builds the component from its class name and an empty XML element, and gives the
// product nothing but a class name, so only the class decides. "k" is the product key that every
// refusal quotes.
TEST_P(PanelProducts, ClassesTakeOnlyTheProductsTheyModel)
{
    const ProductCase& c = GetParam();
    const auto component = CreateComponent(QLatin1String(c.component), XmlElement());
    // Stops the case if the name yields no component, so the dereference below never sees null.
    ASSERT_TRUE(component);
    VHashProduct product;
    product.ClassName = QLatin1String(c.product);
    EXPECT_EQ(PanelProductRefusal(*component, product, QStringLiteral("k")), QLatin1String(c.refusal));
}

// The refusals take three forms: "not supported" for a class outside the damper's list, "is a X,
// not a Y" for a catalogue device of another class, and "a product without class" for an empty
// class name. Each case is named component_product, for example VCircDamper_VIrisDamper, and the
// empty product gives VCircDiffusorCirc_.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelProducts,
    ::testing::Values(
        // The damper's listed classes.
        ProductCase{"VCircDamper", "VCircBalancingDamper", ""},
        ProductCase{"VCircDamper", "VCircShutoffDamper", ""},
        ProductCase{"VCircDamper", "VIrisDamper", "product \"k\": VIrisDamper not supported"},
        // Catalogue devices: the names read as their own class.
        ProductCase{"VCircDiffusorCirc", "VCircDiffusorCirc", ""},
        ProductCase{"VCircDiffusorCirc", "VLowImpulsCirc",
                    "product \"k\" is a VLowImpulsCirc, not a VCircDiffusorCirc"},
        ProductCase{"VCircDiffusorCirc", "",
                    "product \"k\" is a product without class, not a VCircDiffusorCirc"},
        ProductCase{"VRectDiffusorCircBox", "VGrillCircBoxTop", ""},
        ProductCase{"VCircRoofTop", "VCircJetRoofTop", ""},
        ProductCase{"VCircRoofTop", "VGenericHood", "product \"k\" is a VGenericHood, not a VCircRoofTop"},
        // Optional products of any class, and classes without products.
        ProductCase{"VGenericHood", "VCircRoofTop", ""}, ProductCase{"VFanObject", "VAnything", ""},
        ProductCase{"VCircStraight", "VCircDamper", ""}),
    [](const auto& info) { return std::string(info.param.component) + "_" + info.param.product; });

} // namespace
} // namespace zs
