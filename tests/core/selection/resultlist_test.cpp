// The rows of the results windows: which list, the values and the order.

#include "selection/resultlist.h"

#include "components/circsilencer.h"
#include "components/rectsilencer.h"

#include "selectionfixture.h"

#include <gtest/gtest.h>

using namespace zs;
using namespace zs::test;

namespace {

// Fixture whose candidates take list positions 0 to 4 in Fill's order, so the expected index
// vectors below can be read against Fill.
class ResultListTest : public SearchFixture
{
protected:
    // Two circular candidates at 200 and 100, two straight rectangular ones
    // 600 and 900 mm wide and a bend 600 mm wide (the rectangular ones cost 1
    // without a product record).
    static void Fill(VBaseList& list)
    {
        // Positions: 0 is circular A at 200, 1 rectangular 600 × 300, 2 circular B at 100, 3
        // rectangular 900 × 600, and 4 the bend 600 × 500.
        list.Append(Circular(QStringLiteral("A"), 200));
        list.Append(Rectangular(std::make_unique<VRectSilencer>(), 600, 300));
        list.Append(Circular(QStringLiteral("B"), 100));
        list.Append(Rectangular(std::make_unique<VRectSilencer>(), 900, 600));
        auto bend = std::make_unique<VRectBendSilencer>();
        bend->Length2 = 300;
        list.Append(Rectangular(std::move(bend), 600, 500));
    }

    static std::unique_ptr<VBaseComponent> Circular(const QString& name, int price)
    {
        auto s = std::make_unique<VCircSilencer>();
        s->productname = name;
        s->SetPrice(price);
        s->lwbefore.fill(70);
        s->attenuation.fill(20);
        // 498 Pa sits one above the 497 limit used in the marks test. Each band is 70 before with
        // 20 attenuation, so 50 after.
        s->pressure = 498;
        return s;
    }

    static std::unique_ptr<VBaseComponent> Rectangular(std::unique_ptr<VBaseRectSilencer> s, int width,
                                                       int height)
    {
        s->width = width;
        s->height = height;
        s->length1 = 500;
        return s;
    }

    static std::vector<int> Indexes(const std::vector<ResultRow>& rows)
    {
        std::vector<int> indexes;
        for (const ResultRow& r : rows)
            indexes.push_back(r.Index);
        return indexes;
    }
};

TEST_F(ResultListTest, WidestFirstThenTheListOrder)
{
    Fill(project.Accepted);
    Fill(project.Rejected);
    project.Rejected.Append(Circular(QStringLiteral("C"), 0));
    for (const SelectionWindow window : {SelectionWindow::SoundPower, SelectionWindow::Request}) {
        // Rows go widest first, then in list order: 3 (900), 1 and 4 (600), then the circular ones
        // without a width, 0 and 2. The second call shows the rejected list, where the extra C at
        // position 5 comes last.
        EXPECT_EQ(Indexes(ResultRows(project, window, false)), (std::vector<int>{3, 1, 4, 0, 2}));
        EXPECT_EQ(Indexes(ResultRows(project, window, true)), (std::vector<int>{3, 1, 4, 0, 2, 5}));
    }
}

TEST_F(ResultListTest, AttenuationWindowByRelativePrice)
{
    Fill(project.Accepted);
    Fill(project.Rejected);
    const SelectionWindow window = SelectionWindow::Attenuation;
    // Accepted rows run from the highest relative price down: 200, 100, then the three at 1 in
    // list order. The rejected rows run the other way.
    EXPECT_EQ(Indexes(ResultRows(project, window, false)), (std::vector<int>{0, 2, 1, 3, 4}));
    EXPECT_EQ(Indexes(ResultRows(project, window, true)), (std::vector<int>{1, 3, 4, 2, 0}));
    const std::vector<ResultRow> rows = ResultRows(project, window, false);
    EXPECT_DOUBLE_EQ(rows[0].RelativePrice, 200);
    EXPECT_DOUBLE_EQ(rows[1].RelativePrice, 100);
    EXPECT_DOUBLE_EQ(rows[2].RelativePrice, 1);
}

TEST_F(ResultListTest, RowValues)
{
    // The pressure is shown in the project's unit, so 498 Pa appears as 2 in WG.
    project.SetPressureUnit(QStringLiteral("In WG"));
    Fill(project.Accepted);
    project.Accepted.Append(Circular(QStringLiteral("Free"), 0));

    const std::vector<ResultRow> rows = ResultRows(project, SelectionWindow::SoundPower, false);
    ASSERT_EQ(rows.size(), 6u);
    // In the sound power order the bend, position 4, is the third row, after 3 and 1.
    const ResultRow& bend = rows[2];
    EXPECT_EQ(bend.Index, 4);
    EXPECT_EQ(bend.Width, 600);
    EXPECT_EQ(bend.Height, 500);
    EXPECT_EQ(bend.Length1, 500);
    EXPECT_EQ(bend.Length2, 300);
    EXPECT_TRUE(bend.PriceShown);
    const ResultRow& circular = rows[3];
    EXPECT_EQ(circular.ProductName, QStringLiteral("A"));
    EXPECT_FALSE(circular.Width);
    EXPECT_FALSE(circular.Length2);
    EXPECT_EQ(circular.Price, 200);
    EXPECT_DOUBLE_EQ(circular.Pressure, 2); // 498 Pa
    for (const double level : circular.Bands)
        EXPECT_NEAR(level, 50, 1e-6);
    // The sixth row is the Free candidate added at price 0, which shows no price.
    EXPECT_FALSE(rows[5].PriceShown); // no price

    // The attenuation window shows the attenuation per band.
    for (const ResultRow& r : ResultRows(project, SelectionWindow::Attenuation, false))
        if (r.ProductName == QLatin1String("A")) {
            for (const double level : r.Bands)
                EXPECT_DOUBLE_EQ(level, 20);
        }
}

} // namespace

namespace {

// Rows with every sort key set; ties in price (1, 3), pressure (0, 1), Lw
// after (0, 2), attenuation (1, 3), length (1, 3) and name (1, 3 ignoring case).
std::vector<ResultRow> SortRows()
{
    // Builds a row with every field a sort key reads; Length2 is empty for straight silencers.
    const auto row = [](int index, const char* name, int length1, std::optional<int> length2, double price,
                        bool priced, double pressure, double after, double attenuation) {
        ResultRow r;
        r.Index = index;
        r.ProductName = QLatin1String(name);
        r.Length1 = length1;
        r.Length2 = length2;
        r.RelativePrice = price;
        r.PriceShown = priced;
        r.Pressure = pressure;
        r.TotalLwAfter = after;
        r.Bands.fill(attenuation);
        return r;
    };
    return {row(0, "b", 1000, std::nullopt, 1.5, true, 20, 50, 10),
            row(1, "C", 500, 300, 1.0, true, 20, 55, 20),
            row(2, "a", 1200, std::nullopt, 0, false, 5, 50, 15),
            row(3, "c", 800, std::nullopt, 1.0, true, 3, 45, 20)};
}

struct SortCase
{
    const char* name;
    const char* key; // nullptr: the window's own order
    SelectionWindow window;
    std::vector<int> indexes;
};

class ResultSortTest : public ::testing::TestWithParam<SortCase>
{
};

// A null key keeps the window's own order; any other key must be known to ResultOrderFromKey.
TEST_P(ResultSortTest, StableByTheColumn)
{
    const SortCase& c = GetParam();
    std::optional<ResultOrder> order = ResultOrder::Window;
    if (c.key)
        order = ResultOrderFromKey(QLatin1String(c.key));
    ASSERT_TRUE(order) << c.key;
    std::vector<ResultRow> rows = SortRows();
    SortResultRows(rows, c.window, *order);
    std::vector<int> indexes;
    for (const ResultRow& r : rows)
        indexes.push_back(r.Index);
    EXPECT_EQ(indexes, c.indexes);
}

const auto SoundPower = SelectionWindow::SoundPower;

// Ties keep list order. For price, 1.0 puts 1 before 3, then comes 1.5, and unpriced 2 goes last.
// Length counts both legs, so 500 + 300 = 800 ties with row 3's 800. Names compare ignoring case:
// a, b, C, c. The attenuation window reads the after key as most attenuation first: 20, 20, 15,
// 10.
INSTANTIATE_TEST_SUITE_P(
    Orders, ResultSortTest,
    ::testing::Values(SortCase{"WindowOrderUnchanged", nullptr, SoundPower, {0, 1, 2, 3}},
                      SortCase{"PriceCheapestFirstUnpricedLast", "price", SoundPower, {1, 3, 0, 2}},
                      SortCase{"PressureLowestFirst", "pressure", SoundPower, {3, 2, 0, 1}},
                      SortCase{"AfterLowestFirst", "after", SelectionWindow::Request, {3, 0, 2, 1}},
                      SortCase{"AttenuationWindowMostAttenuationFirst",
                               "after",
                               SelectionWindow::Attenuation,
                               {1, 3, 2, 0}},
                      SortCase{"LengthWithBothLegs", "length", SoundPower, {1, 3, 0, 2}},
                      SortCase{"NameIgnoringCase", "name", SoundPower, {2, 0, 1, 3}}),
    CaseName);

TEST(ResultOrderKeys, OnlyTheColumnsHaveKeys)
{
    EXPECT_EQ(ResultOrderFromKey(QStringLiteral("after")), ResultOrder::After);
    // Keys are exact and lower case: an empty key, a capitalised one and names that are not
    // columns all give nothing, including window, though the window's own order exists.
    for (const char* key : {"", "Price", "width", "window"})
        EXPECT_FALSE(ResultOrderFromKey(QLatin1String(key))) << key;
}

TEST_F(ResultListTest, SortByKeyPutsMissingKeysLastAndTiesInListOrder)
{
    Fill(project.Accepted);
    std::vector<ResultRow> rows = ResultRows(project, SelectionWindow::SoundPower, false);
    const NumericResultKey width = [](const ResultRow& r) -> std::optional<double> {
        return r.Width ? std::optional<double>(*r.Width) : std::nullopt;
    };
    // Ascending: the 600 mm rows 1 and 4 in list order, then 900, then the circular rows with no
    // width last.
    SortResultRowsBy(rows, width, false);
    EXPECT_EQ(Indexes(rows), (std::vector<int>{1, 4, 3, 0, 2}));
    // Descending still puts missing widths last, and equal widths stay in list order, 1 before 4.
    SortResultRowsBy(rows, width, true);
    EXPECT_EQ(Indexes(rows), (std::vector<int>{3, 1, 4, 0, 2}));

    // The unnamed rows come out 1, 3, 4, in list order, not in the 3, 1, 4 order the rows had
    // before this sort.
    const TextResultKey name = [](const ResultRow& r) { return r.ProductName; };
    SortResultRowsBy(rows, name, true); // "B" before "A"; the unnamed rectangular ones last
    EXPECT_EQ(Indexes(rows), (std::vector<int>{2, 0, 1, 3, 4}));
}

TEST_F(ResultListTest, MarksJudgeTheUnroundedValues)
{
    project.ReqPerBand = true;
    for (int k = 0; k < BandCount; ++k)
        project.SetLwAfterReqAt(k, 50);
    project.MaxPressure = 497;
    auto circular = Circular(QStringLiteral("A"), 200);
    circular->lwbefore[2] = 70.4; // 50.4 after: shown as 50, still over
    project.Accepted.Append(std::move(circular));
    project.Accepted.Append(Circular(QStringLiteral("B"), 200));
    // The second candidate sits exactly at the 497 limit, which does not count as over.
    dynamic_cast<VBaseSilencer&>(*project.Accepted.At(1)).pressure = 497;

    const std::vector<ResultRow> rows = ResultRows(project, SelectionWindow::SoundPower, false);
    // Only band 2 is over; the braced list sets the first three bands, and the rest are false.
    EXPECT_EQ(rows[0].BandOver, (std::array<bool, BandCount>{false, false, true}));
    EXPECT_EQ(rows[0].PressureOver, true); // 498 Pa
    EXPECT_EQ(rows[1].BandOver, (std::array<bool, BandCount>{}));
    EXPECT_EQ(rows[1].PressureOver, false); // at the limit
    ASSERT_TRUE(rows[0].RequiredLwAfter);
    // The row carries the per-band requirement, 50 here, alongside its marks.
    EXPECT_NEAR((*rows[0].RequiredLwAfter)[2], 50, 1e-9);

    // A total requirement marks the total; no maximum, no pressure mark.
    project.ReqPerBand = false;
    project.TotalLwAfterReq = 50;
    project.MaxPressure = 0;
    const std::vector<ResultRow> total = ResultRows(project, SelectionWindow::SoundPower, false);
    EXPECT_TRUE(total[0].TotalOver);
    EXPECT_EQ(total[0].BandOver, (std::array<bool, BandCount>{}));
    EXPECT_FALSE(total[0].PressureOver);
}

TEST_F(ResultListTest, BandDisplays)
{
    ResultRow row;
    row.LwAfter.fill(50);
    row.Attenuation.fill(20);
    row.Noise.fill(30);
    // The A-weighted displays subtract the A-weighting of the first band, 63 Hz, which is 26.2 dB;
    // the plain displays show the stored value.
    const std::pair<BandDisplay, double> cases[] = {{BandDisplay::LwAfter, 50},
                                                    {BandDisplay::LwAfterA, 50 - 26.2},
                                                    {BandDisplay::Attenuation, 20},
                                                    {BandDisplay::Noise, 30},
                                                    {BandDisplay::NoiseA, 30 - 26.2}};
    for (const auto& [display, at63] : cases)
        EXPECT_DOUBLE_EQ(BandValues(row, display)[0], at63) << static_cast<int>(display);
}

} // namespace
