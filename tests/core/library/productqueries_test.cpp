/*
 * Tests the product queries that run over a tStringHash store. They cover the longest standard
 * length, the round-inlet and connection-variant checks, the sized-family diameter tables, the
 * combo lists offered for sizes, lengths, models and safety factors, and product listing and
 * lookup by text. Make builds a product from a small Sample, and Put or Add fill a store. A store
 * made with one bucket yields its products newest first, which several tests rely on to know which
 * product a query meets first. Each list test checks the texts, the selected index, whether the
 * list is enabled and, for some, the attached objects.
 */
#include "library/productqueries.h"

#include "testutil.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace zs {
namespace {

struct Sample
{
    // The defaults give a product of class VCircSilencer with id 100, no standard lengths and
    // empty model and variant texts.
    int id = 100;
    const char* className = "VCircSilencer";
    std::initializer_list<int> lengths = {};
    const char* model = "";
    const char* variant = "";
};

std::unique_ptr<VHashProduct> Make(const Sample& s)
{
    auto p = std::make_unique<VHashProduct>();
    p->ProductId = s.id;
    p->ClassName = QLatin1String(s.className);
    p->ModelName = QLatin1String(s.model);
    p->ConnectionVariant = QLatin1String(s.variant);
    int i = 0;
    // Lengths fill StandardLengths from the front; the later entries are left as they were.
    for (const int l : s.lengths)
        p->CalcData.StandardLengths[i++] = l;
    return p;
}

// Products are keyed by their id; a one-bucket store yields its two products
// newest first, so the order is known without looking at the hashes.
void Put(tStringHash& store, const Sample& s)
{
    store.Add(QString::number(s.id), Make(s));
}

// Names a parameterised case after its name field.
using test::CaseName;

struct MaxLengthCase
{
    const char* name;
    const char* className;
    int id;
    int expected;
};

class MaxStandardLengthTest : public ::testing::TestWithParam<MaxLengthCase>
{
protected:
    void SetUp() override
    {
        Put(store, {.id = 11, .className = "VRectSilencer", .lengths = {600, 3000, 900}});
        Put(store, {.id = 12, .className = "VRectSilencer", .lengths = {1200, 0, 1800}});
        // Confirms the newest-first order of the one-bucket store, which the expected values
        // depend on.
        ASSERT_EQ(store.Keys(), (QStringList{"12", "11"}));
    }
    tStringHash store{1};
};

TEST_P(MaxStandardLengthTest, FirstMatchingProductInStoreOrder)
{
    const MaxLengthCase& c = GetParam();
    EXPECT_EQ(MaxStandardLength(store, QLatin1String(c.className), c.id), c.expected)
        << c.className << " " << c.id;
}

// Product 12's lengths {1200, 0, 1800} give 1800, so the zero between them does not end the scan.
// 1500 comes back when no product matches the id or the class.
const MaxLengthCase MaxLengthCases[] = {
    {"ClassTakesTheFirstProduct", "VRectSilencer", 0, 1800}, // product 12 comes first
    {"IdWinsOverTheClass", "VRectSilencer", 11, 3000},       // an id of 1 or more wins over the class
    {"IdWinsOverAnotherClass", "VCircSilencer", 11, 3000},
    {"NegativeIdTakesTheClass", "VRectSilencer", -3, 1800},
    {"NoSuchClass", "VCircSilencer", 0, 1500},
    {"NoSuchId", "VRectSilencer", 99, 1500},
};
INSTANTIATE_TEST_SUITE_P(, MaxStandardLengthTest, ::testing::ValuesIn(MaxLengthCases), CaseName);

TEST(MaxStandardLength, ZeroWithoutLengthsAndTheDefaultWithoutProducts)
{
    tStringHash zeros;
    Put(zeros, {.id = 5, .className = "VCircSilencer"});
    // A matching product without lengths gives 0, while an empty store gives the default 1500.
    EXPECT_EQ(MaxStandardLength(zeros, QStringLiteral("VCircSilencer")), 0);
    EXPECT_EQ(MaxStandardLength(tStringHash(), QStringLiteral("VCircSilencer")), 1500);
}

TEST(ShortLengthCountTest, CountsNonZeroLengthsBelowTheLength)
{
    auto p = Make({.lengths = {600, 0, 1200, 900, 1500}});
    // Of {600, 0, 1200, 900, 1500}, only 600 and 900 are below 1200. A limit of 1201 adds 1200,
    // nothing is below 600, and the zero is never counted.
    EXPECT_EQ(ShortLengthCount(*p, 1200, false), 2);
    EXPECT_EQ(ShortLengthCount(*p, 1201, false), 3);
    EXPECT_EQ(ShortLengthCount(*p, 600, false), 0);
    // With the last argument true, the count is 0 even though four lengths lie below 5000.
    EXPECT_EQ(ShortLengthCount(*p, 5000, true), 0);
}

// Names a case after the product id it is about.
constexpr auto ProductName = [](const auto& info) { return "Product" + std::to_string(info.param.id); };

struct RoundInletCase
{
    int id;
};

using RoundInletTest = ::testing::TestWithParam<RoundInletCase>;

TEST_P(RoundInletTest, ItsProductsRemoveTheBaffleAllowance)
{
    const int id = GetParam().id;
    tStringHash store;
    Put(store, {.id = 1000});
    // Either of these ids anywhere in the store turns the round inlet on and the baffle allowance
    // down to 0.
    Put(store, {.id = id, .className = "VRectSilencer"});
    EXPECT_TRUE(RoundInletAvailable(store)) << id;
    EXPECT_EQ(BaffleAllowanceOf(store), 0) << id;
}

const RoundInletCase RoundInletCases[] = {{18166}, {18585}};
INSTANTIATE_TEST_SUITE_P(, RoundInletTest, ::testing::ValuesIn(RoundInletCases), ProductName);

TEST(RoundInlet, WithoutItsProductsTheBaffleAllowanceStays)
{
    tStringHash store;
    Put(store, {.id = 18167});
    EXPECT_FALSE(RoundInletAvailable(store));
    // Without those products, even with the neighbouring id 18167, the allowance stays at 4.
    EXPECT_EQ(BaffleAllowanceOf(store), 4);
}

struct AlwaysKnownCase
{
    const char* name;
    const char* text;
};

using ConnectionVariantAlwaysKnown = ::testing::TestWithParam<AlwaysKnownCase>;

TEST_P(ConnectionVariantAlwaysKnown, WithoutAnyProductOfIt)
{
    const char* text = GetParam().text;
    tStringHash none;
    Put(none, {.id = 1, .variant = "Transfer"});
    // An empty text and "rect" in any case count as known, even though no product carries them.
    EXPECT_TRUE(ConnectionVariantKnown(none, QLatin1String(text))) << text;
}

const AlwaysKnownCase AlwaysKnownCases[] = {
    {"Empty", ""}, {"LowerCaseRect", "rect"}, {"Rect", "Rect"}, {"UpperCaseRect", "RECT"}};
INSTANTIATE_TEST_SUITE_P(, ConnectionVariantAlwaysKnown, ::testing::ValuesIn(AlwaysKnownCases), CaseName);

TEST(ConnectionVariantTest, KnownTexts)
{
    tStringHash none;
    Put(none, {.id = 1, .variant = "Transfer"});
    tStringHash safe;
    Put(safe, {.id = 1, .variant = "Safe"});

    // Other texts count only when some product has exactly that variant, so case and trailing
    // spaces matter.
    EXPECT_FALSE(ConnectionVariantKnown(none, QStringLiteral("Safe")));
    EXPECT_TRUE(ConnectionVariantKnown(safe, QStringLiteral("Safe")));
    EXPECT_FALSE(ConnectionVariantKnown(safe, QStringLiteral("safe")));
    EXPECT_FALSE(ConnectionVariantKnown(safe, QStringLiteral("rect ")));
}

struct SizedDiameterCase
{
    int id;
    int diameter;
    bool fallback;
    bool expected;
};

using SizedDiameterTest = ::testing::TestWithParam<SizedDiameterCase>;

TEST_P(SizedDiameterTest, TablesOfTheSizedFamilies)
{
    const SizedDiameterCase& c = GetParam();
    EXPECT_EQ(ValidSizedDiameter(c.id, c.diameter, c.fallback), c.expected) << c.id << " " << c.diameter;
}

// Families 112481, 112529 and 112530 accept only the diameters in their own tables and ignore the
// fallback. Any other id returns the fallback unchanged.
const SizedDiameterCase SizedDiameterCases[] = {
    {112481, 160, false, true}, {112481, 630, false, true}, {112481, 125, true, false},
    {112529, 100, false, true}, {112530, 500, false, true}, {112530, 630, true, false},
    {18166, 123, true, true},   {18166, 160, false, false},
};
INSTANTIATE_TEST_SUITE_P(, SizedDiameterTest, ::testing::ValuesIn(SizedDiameterCases), [](const auto& info) {
    const SizedDiameterCase& c = info.param;
    return "Product" + std::to_string(c.id) + "_" + std::to_string(c.diameter) +
           (c.fallback ? "_Fallback" : "");
});

std::unique_ptr<VHashProduct> Measured(int id, std::array<std::int32_t, 2> connection, double length,
                                       double width = 0, double outer = 0)
{
    auto p = Make({.id = id});
    TMeasure m;
    // Only the first measure is read: the connections come from slots 0 and 1, and the length,
    // width and outer size from slot 1.
    m.ConnectionSizes[0] = connection[0];
    m.ConnectionSizes[1] = connection[1];
    m.Lengths[1] = length;
    m.Widths[1] = width;
    m.OuterSizes2[1] = outer;
    p->Measures.push_back(m);
    // A second measure is never read.
    p->Measures.push_back(TMeasure{.MeasureId = 9, .ConnectionSizes = {7, 7}});
    return p;
}

class CandidateListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        candidates.Add(QStringLiteral("a"), Measured(1, {0, 315}, 1200, 600, 315));
        candidates.Add(QStringLiteral("b"), Measured(2, {1000, 200}, 600.5, 600, 315));
        candidates.Add(QStringLiteral("c"), Measured(3, {200, 0}, 1200, 1000, 500));
        candidates.Add(QStringLiteral("d"), Make({.id = 4})); // no measure: left out
    }
    tStringHash candidates;
};

TEST_F(CandidateListTest, DistinctTextsInNaturalOrder)
{
    const ComboList sizes = ConnectionSizeList(candidates, QStringLiteral("315"));
    // Zero connections are dropped and duplicates merge. The texts sort as numbers, so 1000 comes
    // after 315.
    EXPECT_EQ(sizes.Texts, (QStringList{"200", "315", "1000"}));
    EXPECT_EQ(sizes.Count(), 3);
    EXPECT_EQ(sizes.SelectedText(), QStringLiteral("315"));
    EXPECT_TRUE(sizes.Enabled);
    EXPECT_TRUE(sizes.Objects.empty());

    const ComboList lengths = LengthList(candidates, QStringLiteral("999"));
    // 600.5 keeps its fraction. Because "999" is not in the list, the first entry is selected.
    EXPECT_EQ(lengths.Texts, (QStringList{"600.5", "1200"}));
    EXPECT_EQ(lengths.ItemIndex, 0);

    const ComboList rectCirc = RectCircSizeList(candidates, QStringLiteral("1000 x 500"));
    // The width and outer size from slot 1 make the text. Products a and b both give "600 x 315",
    // which merges into one entry.
    EXPECT_EQ(rectCirc.Texts, (QStringList{"600 x 315", "1000 x 500"}));
    EXPECT_EQ(rectCirc.ItemIndex, 1);
}

TEST_F(CandidateListTest, ListsOfOneOrNoEntryAreDisabled)
{
    tStringHash one;
    one.Add(QStringLiteral("a"), Measured(1, {250, 0}, 900));
    one.Add(QStringLiteral("b"), Measured(2, {250, 0}, 900));
    const ComboList single = ConnectionSizeList(one, QString());
    EXPECT_EQ(single.Texts, QStringList{"250"});
    // A single entry is selected but disabled.
    EXPECT_EQ(single.ItemIndex, 0);
    EXPECT_FALSE(single.Enabled);

    const ComboList empty = LengthList(tStringHash(), QStringLiteral("900"));
    EXPECT_TRUE(empty.Texts.isEmpty());
    // No entries give index -1 and an empty selected text.
    EXPECT_EQ(empty.ItemIndex, -1);
    EXPECT_FALSE(empty.Enabled);
    EXPECT_TRUE(empty.SelectedText().isEmpty());
}

struct SizedFamilyCase
{
    int id;
    QStringList diameters;
};

using SizedFamilyListTest = ::testing::TestWithParam<SizedFamilyCase>;

TEST_P(SizedFamilyListTest, FixedDiametersAndLengths)
{
    const SizedFamilyCase& c = GetParam();
    tStringHash candidates;
    // A sized family ignores its measure: 999 and 777 appear nowhere, and the fixed tables are
    // offered instead.
    candidates.Add(QStringLiteral("sized"), Measured(c.id, {999, 0}, 777));
    const ComboList d = ConnectionSizeList(candidates, QStringLiteral("250"));
    EXPECT_EQ(d.Texts, c.diameters) << c.id;
    EXPECT_EQ(d.SelectedText(), QStringLiteral("250"));
    const ComboList l = LengthList(candidates, QString());
    EXPECT_EQ(l.Texts, (QStringList{"1000", "3000", "6000", "9000", "12000", "15000", "18000", "20000"}));
}

const SizedFamilyCase SizedFamilyCases[] = {
    {112481, {"160", "200", "250", "315", "400", "500", "630"}},
    {112529, {"100", "125", "160", "200", "250", "315", "400", "500"}},
    {112530, {"100", "125", "160", "200", "250", "315", "400", "500"}},
};
INSTANTIATE_TEST_SUITE_P(, SizedFamilyListTest, ::testing::ValuesIn(SizedFamilyCases), ProductName);

TEST(ModelListTest, CaseInsensitiveOrderWithClassCodes)
{
    tStringHash candidates;
    candidates.Add(QStringLiteral("1"), Make({.id = 1, .className = "VRectBendSilencer", .model = "beta"}));
    candidates.Add(QStringLiteral("2"), Make({.id = 2, .className = "VCircBendSilencer", .model = "Alpha"}));
    candidates.Add(QStringLiteral("3"), Make({.id = 3, .className = "VRectBendSilencer", .model = "beta"}));
    candidates.Add(QStringLiteral("4"),
                   Make({.id = 4, .className = "VRectLowBuildSilencer", .model = "Gamma"}));

    const ComboList models = ModelList(candidates, QStringLiteral("Gamma"));
    // Models sort ignoring case, and the two "beta" products merge into one entry. Each object
    // carries the model with its class code: 1025 for VCircBendSilencer, 1079 for
    // VRectBendSilencer and 1081 for VRectLowBuildSilencer.
    EXPECT_EQ(models.Texts, (QStringList{"Alpha", "beta", "Gamma"}));
    EXPECT_EQ(models.Objects,
              (std::vector<VComboObject>{{"Alpha", 1025, 0}, {"beta", 1079, 0}, {"Gamma", 1081, 0}}));
    EXPECT_EQ(models.ItemIndex, 2);
    EXPECT_TRUE(models.Enabled);

    tStringHash one;
    one.Add(QStringLiteral("1"), Make({.id = 1, .className = "VRectSilencer", .model = "Solo"}));
    const ComboList single = ModelList(one, QStringLiteral("gone"));
    // A text that is not in the list selects the first entry. Unlike the size lists, a one-entry
    // model list stays enabled.
    EXPECT_EQ(single.ItemIndex, 0);
    EXPECT_TRUE(single.Enabled);
}

struct ClassCodeCase
{
    const char* className;
    int code;
};

using SilencerClassCodeTest = ::testing::TestWithParam<ClassCodeCase>;

TEST_P(SilencerClassCodeTest, OfTheClass)
{
    const ClassCodeCase& c = GetParam();
    EXPECT_EQ(SilencerClassCode(QLatin1String(c.className)), c.code) << c.className;
}

// A class without a code, here VDamper, gives 0.
const ClassCodeCase ClassCodeCases[] = {
    {"VRectCircSilencer", 1026},   {"VCircSilencer", 1027}, {"VRectSilencer", 1078},
    {"VRectOffsetSilencer", 1080}, {"VDamper", 0},
};
INSTANTIATE_TEST_SUITE_P(, SilencerClassCodeTest, ::testing::ValuesIn(ClassCodeCases),
                         [](const auto& info) { return std::string(info.param.className); });

TEST(SafetyFactorListTest, SelectsByValue)
{
    const ComboList factors = SafetyFactorList(1.5);
    EXPECT_EQ(factors.Texts, (QStringList{"1.0", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8",
                                          "1.9", "2.0", "3.0", "3.5"}));
    ASSERT_EQ(factors.Objects.size(), 13u);
    EXPECT_EQ(factors.Objects[12].Value, 3.5);
    EXPECT_EQ(factors.ItemIndex, 5);
    // 1.0 + 0.1 + 0.1 is slightly above 1.2 in binary yet still selects 1.2, so values are matched
    // with some tolerance. 2.5 is absent and falls back to index 0.
    EXPECT_EQ(SafetyFactorList(1.0 + 0.1 + 0.1).ItemIndex, 2); // not exactly 1.2 in binary
    EXPECT_EQ(SafetyFactorList(3.5).ItemIndex, 12);
    EXPECT_EQ(SafetyFactorList(2.5).ItemIndex, 0);
}

// A named product: a measured one with its connections, or the sized family 112481.
std::unique_ptr<VHashProduct> Named(int id, const char* name, const char* model,
                                    std::array<std::int32_t, 2> connection = {0, 0},
                                    const char* className = "VCircSilencer")
{
    // Family 112481 gets no measure, so its diameters come from the family table. Every other id
    // gets one measure 900 long.
    auto p = id == 112481 ? Make({.id = id}) : Measured(id, connection, 900, 0, 0);
    p->ClassName = QLatin1String(className);
    p->ProductName = QLatin1String(name);
    p->ModelName = QLatin1String(model);
    return p;
}

TEST(ConnectionDiametersTest, MeasureConnectionsOrTheFamilyTable)
{
    // Connections come back sorted and without duplicates. A zero connection is dropped, and a
    // product with no measure has none.
    EXPECT_EQ(ConnectionDiameters(*Named(1, "", "", {280, 250})), (QList<int>{250, 280}));
    EXPECT_EQ(ConnectionDiameters(*Named(1, "", "", {0, 315})), (QList<int>{315}));
    EXPECT_EQ(ConnectionDiameters(*Named(1, "", "", {315, 315})), (QList<int>{315}));
    EXPECT_EQ(ConnectionDiameters(*Named(112481, "", "")), (QList<int>{160, 200, 250, 315, 400, 500, 630}));
    EXPECT_TRUE(ConnectionDiameters(*Make({.id = 2})).isEmpty());
}

class ProductListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store.Add(QStringLiteral("k1"), Named(1, "ZRD 315-900", "ZRD", {315, 0}));
        store.Add(QStringLiteral("k2"), Named(2, "zrd 250-600", "ZRD", {250, 280}));
        store.Add(QStringLiteral("k3"), Named(112481, "TW", "ZLD"));
        store.Add(QStringLiteral("k4"), Named(4, "ZBA 1200", "ZBA", {0, 0}, "VRectSilencer"));
        store.Add(QStringLiteral("k5a"), Named(5, "Twin", "TW", {315, 0}));
        store.Add(QStringLiteral("k5b"), Named(5, "Twin", "TW", {400, 0}));
    }

    static QStringList Keys(const std::vector<ListedProduct>& listed)
    {
        QStringList keys;
        for (const ListedProduct& p : listed)
            keys.append(p.Key);
        return keys;
    }

    // The keys in store order that are among `keys`.
    QStringList InStoreOrder(const QStringList& keys) const
    {
        QStringList ordered;
        for (const QString& key : store.Keys())
            if (keys.contains(key))
                ordered.append(key);
        return ordered;
    }

    // The one-bucket store keeps products newest first, which the expected orders below are built
    // from.
    tStringHash store{1};
};

TEST_F(ProductListTest, FiltersKeepStoreOrder)
{
    EXPECT_EQ(Keys(ListProducts(store, {}, std::nullopt, ProductOrder::Store)), store.Keys());
    EXPECT_EQ(Keys(ListProducts(store, {QStringLiteral("VRectSilencer")}, std::nullopt, ProductOrder::Store)),
              QStringList{QStringLiteral("k4")});
    // The second connection and the family's table count.
    EXPECT_EQ(Keys(ListProducts(store, {}, 280, ProductOrder::Store)), QStringList{QStringLiteral("k2")});
    // 315 matches k1 and k5a by their first connection and k3 through the table of family 112481;
    // k5b has 400 instead.
    EXPECT_EQ(Keys(ListProducts(store, {QStringLiteral("VCircSilencer")}, 315, ProductOrder::Store)),
              InStoreOrder({QStringLiteral("k1"), QStringLiteral("k3"), QStringLiteral("k5a")}));
    // k4 is the only VRectSilencer and has no connection at all, so it fails the diameter filter.
    EXPECT_TRUE(ListProducts(store, {QStringLiteral("VRectSilencer")}, 315, ProductOrder::Store).empty());
}

TEST_F(ProductListTest, ByNameIgnoringCaseOrByKey)
{
    const QStringList twins = InStoreOrder({QStringLiteral("k5a"), QStringLiteral("k5b")});
    // Names sort ignoring case: "TW" comes before "Twin" as its prefix, and "zrd 250-600" before
    // "ZRD 315-900". The two Twins keep store order.
    EXPECT_EQ(Keys(ListProducts(store, {}, std::nullopt, ProductOrder::Name)),
              (QStringList{"k3"} + twins + QStringList{"k4", "k2", "k1"}));
    // Key order is the plain text order of the keys, whatever the store order.
    EXPECT_EQ(Keys(ListProducts(store, {}, std::nullopt, ProductOrder::Key)),
              (QStringList{"k1", "k2", "k3", "k4", "k5a", "k5b"}));
}

struct LookupCase
{
    const char* name;
    const char* text;
    // The product's name when one is found, else a part of the problem.
    const char* found;
    const char* problem;
};

class ProductLookupTest : public ProductListTest, public ::testing::WithParamInterface<LookupCase>
{
};

TEST_P(ProductLookupTest, KeyNumberProductNameOrModelName)
{
    const LookupCase& c = GetParam();
    // The cases show that keys and product names match ignoring case, a unique number finds its
    // product, and a product name wins over a model name ("tw"). A text that names several
    // products gives a Problem and no product.
    const ProductLookup lookup = FindProductByText(store, QLatin1String(c.text));
    if (c.found) {
        ASSERT_TRUE(lookup.Product) << lookup.Problem.toStdString();
        EXPECT_EQ(lookup.Product->ProductName, QLatin1String(c.found));
        EXPECT_TRUE(lookup.Problem.isEmpty());
        return;
    }
    EXPECT_FALSE(lookup.Product);
    EXPECT_TRUE(lookup.Problem.contains(QLatin1String(c.problem))) << lookup.Problem.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ProductLookupTest,
    ::testing::Values(LookupCase{"KeyIgnoringCase", "K1", "ZRD 315-900", nullptr},
                      LookupCase{"UniqueNumber", "2", "zrd 250-600", nullptr},
                      LookupCase{"NumberOfTwo", "5", nullptr, "product number 5 is not unique"},
                      LookupCase{"ProductNameIgnoringCase", "Zrd 315-900", "ZRD 315-900", nullptr},
                      // "TW" is also the model of the twins.
                      LookupCase{"ProductNameBeforeModel", "tw", "TW", nullptr},
                      LookupCase{"UniqueModelName", "zba", "ZBA 1200", nullptr},
                      LookupCase{"ModelOfTwo", "ZRD", nullptr,
                                 "\"ZRD\" names 2 products; give a key or a product name: k"},
                      LookupCase{"ProductNameOfTwo", "twin", nullptr, "\"twin\" names 2 products"},
                      LookupCase{"Unknown", "ZRD 999", nullptr, "unknown product \"ZRD 999\""}),
    CaseName);

TEST(ProductLookup, AmbiguousNameListsTenProducts)
{
    tStringHash store;
    for (int id = 1; id <= 12; ++id)
        store.Add(QString::number(id), Named(id, "Same", "M"));
    const QString problem = FindProductByText(store, QStringLiteral("same")).Problem;
    EXPECT_TRUE(problem.startsWith(QStringLiteral("\"same\" names 12 products"))) << problem.toStdString();
    // With twelve matches, only ten names are quoted and the other two are summed up at the end.
    EXPECT_EQ(problem.count(QStringLiteral("\"Same\"")), 10) << problem.toStdString();
    EXPECT_TRUE(problem.endsWith(QStringLiteral(", and 2 more"))) << problem.toStdString();
}

} // namespace
} // namespace zs
