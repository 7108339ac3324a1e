/*
 * Answers the product questions the selection dialogs and lookups ask of a product store. Most
 * functions walk the store with ForEach, and their results follow that order until they are
 * sorted. The list builders collect texts from each candidate's first measure, or the fixed tables
 * of the sized circular families, and pass them to SortedTextList. That function removes
 * duplicates, sorts, restores the previous selection and decides whether the box is enabled.
 * FindProductByText resolves user input in a fixed order: store key, product number, product name,
 * model name.
 */
#include "library/productqueries.h"

#include "acoustics/textutil.h"
#include "library/product.h"
#include "library/productnumbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zs {

namespace {

// The diameters offered by the sized families; the small table also holds 100 and 125, which the
// large one lacks.
constexpr std::array<int, 7> LargeFamilyDiameters{160, 200, 250, 315, 400, 500, 630};
constexpr std::array<int, 8> SmallFamilyDiameters{100, 125, 160, 200, 250, 315, 400, 500};
// The lengths offered for a sized family, in place of the lengths of its measures.
constexpr std::array<int, 8> SizedFamilyLengths{1000, 3000, 6000, 9000, 12000, 15000, 18000, 20000};

struct ClassCode
{
    const char* className;
    int code;
};
// Codes stored with each model entry of ModelList; a class not listed gets 0.
constexpr std::array<ClassCode, 7> ClassCodes{{{"VCircBendSilencer", 1025},
                                               {"VRectCircSilencer", 1026},
                                               {"VCircSilencer", 1027},
                                               {"VRectSilencer", 1078},
                                               {"VRectBendSilencer", 1079},
                                               {"VRectOffsetSilencer", 1080},
                                               {"VRectLowBuildSilencer", 1081}}};

struct SafetyFactor
{
    const char* text;
    double value;
};
// The offered safety factors, as shown text and value; SafetyFactorList matches a stored value
// against them.
constexpr std::array<SafetyFactor, 13> SafetyFactors{{{"1.0", 1.0},
                                                      {"1.1", 1.1},
                                                      {"1.2", 1.2},
                                                      {"1.3", 1.3},
                                                      {"1.4", 1.4},
                                                      {"1.5", 1.5},
                                                      {"1.6", 1.6},
                                                      {"1.7", 1.7},
                                                      {"1.8", 1.8},
                                                      {"1.9", 1.9},
                                                      {"2.0", 2.0},
                                                      {"3.0", 3.0},
                                                      {"3.5", 3.5}}};

const VHashProduct* FirstProduct(const tStringHash& store)
{
    // ForEach cannot stop early, so the whole store is walked and only the first product seen is
    // kept; an empty store gives null.
    const VHashProduct* first = nullptr;
    store.ForEach([&](const QString&, const VHashProduct& p) {
        if (!first)
            first = &p;
    });
    return first;
}

// Distinct texts in natural order; previous text kept selected; disabled with
// fewer than two entries.
ComboList SortedTextList(QStringList texts, const QString& previous)
{
    ComboList list;
    for (const QString& t : texts)
        if (!list.Texts.contains(t))
            list.Texts.append(t);
    std::stable_sort(list.Texts.begin(), list.Texts.end(),
                     [](const QString& a, const QString& b) { return NaturalCompareNoCase(a, b) < 0; });
    const qsizetype at = list.Texts.indexOf(previous);
    // The previous text keeps its place if present, else the first entry is taken, else -1 for an
    // empty list.
    list.ItemIndex = at >= 0 ? static_cast<int>(at) : (list.Texts.isEmpty() ? -1 : 0);
    list.Enabled = list.Texts.size() > 1;
    return list;
}

template <std::size_t N> QStringList NumberTexts(const std::array<int, N>& values)
{
    QStringList texts;
    for (const int v : values)
        texts.append(QString::number(v));
    return texts;
}

} // namespace

QString ComboList::SelectedText() const
{
    return ItemIndex >= 0 && ItemIndex < Texts.size() ? Texts[ItemIndex] : QString();
}

bool IsSizedFamily(int productId)
{
    return productId == SizedCircLargeProductId || productId == SizedCirc50ProductId ||
           productId == SizedCirc25ProductId;
}

std::span<const int> SizedFamilyDiameters(int productId)
{
    if (productId == SizedCircLargeProductId)
        return LargeFamilyDiameters;
    if (productId == SizedCirc50ProductId || productId == SizedCirc25ProductId)
        return SmallFamilyDiameters;
    return {};
}

int MaxStandardLength(const tStringHash& store, const QString& className, int productId)
{
    const VHashProduct* match = nullptr;
    store.ForEach([&](const QString&, const VHashProduct& p) {
        // A product number of 1 or more is matched by id; otherwise by class name. The first match
        // wins.
        if (!match && (productId >= 1 ? p.ProductId == productId : p.ClassName == className))
            match = &p;
    });
    // A store without such a product gives 1500; a matching product with no positive lengths gives
    // 0.
    if (!match)
        return 1500;
    int longest = 0;
    for (const int length : match->CalcData.StandardLengths)
        longest = std::max(longest, length);
    return longest;
}

int ShortLengthCount(const VHashProduct& product, int length, bool exact)
{
    if (exact)
        return 0;
    const auto& lengths = product.CalcData.StandardLengths;
    // Lengths 500, 1000, 1500 and zeros against length 1200 give 2; zero slots are empty and not
    // counted.
    return static_cast<int>(
        std::count_if(lengths.begin(), lengths.end(), [&](int l) { return l != 0 && l < length; }));
}

bool RoundInletAvailable(const tStringHash& store)
{
    bool found = false;
    store.ForEach([&](const QString&, const VHashProduct& p) {
        if (IsRoundInletProduct(p.ProductId))
            found = true;
    });
    return found;
}

int BaffleAllowanceOf(const tStringHash& store)
{
    return RoundInletAvailable(store) ? 0 : BaffleAllowanceWithoutRoundInlet;
}

bool ConnectionVariantKnown(const tStringHash& store, const QString& text)
{
    // An empty text or "RECT" in any letter case counts as known without looking at the store;
    // other texts must equal a product's ConnectionVariant exactly.
    if (text.isEmpty() || AsciiUpper(text) == u"RECT")
        return true;
    bool known = false;
    store.ForEach([&](const QString&, const VHashProduct& p) {
        if (p.ConnectionVariant == text)
            known = true;
    });
    return known;
}

bool ValidSizedDiameter(int productId, int diameter, bool defaultAnswer)
{
    // Products outside the sized families get the caller's answer; for those families only table
    // values pass, so 100 fails for 112481 but passes for 112529.
    if (!IsSizedFamily(productId))
        return defaultAnswer;
    const auto table = SizedFamilyDiameters(productId);
    return std::find(table.begin(), table.end(), diameter) != table.end();
}

ComboList ConnectionSizeList(const tStringHash& candidates, const QString& previous)
{
    const VHashProduct* first = FirstProduct(candidates);
    // The first candidate decides the case: when it is a sized family, its diameter table stands
    // for all candidates.
    if (first && IsSizedFamily(first->ProductId)) {
        QStringList texts;
        for (const int d : SizedFamilyDiameters(first->ProductId))
            texts.append(QString::number(d));
        return SortedTextList(texts, previous);
    }
    QStringList texts;
    candidates.ForEach([&](const QString&, const VHashProduct& p) {
        if (p.Measures.empty())
            return;
        const auto& sizes = p.Measures.front().ConnectionSizes;
        // The first size, or the second when the first is zero; a product with both zero still
        // adds "0".
        texts.append(QString::number(sizes[0] != 0 ? sizes[0] : sizes[1]));
    });
    return SortedTextList(texts, previous);
}

ComboList LengthList(const tStringHash& candidates, const QString& previous)
{
    const VHashProduct* first = FirstProduct(candidates);
    if (first && IsSizedFamily(first->ProductId))
        return SortedTextList(NumberTexts(SizedFamilyLengths), previous);
    QStringList texts;
    candidates.ForEach([&](const QString&, const VHashProduct& p) {
        // Only the second length of each product's first measure is shown.
        if (!p.Measures.empty())
            texts.append(FormatReal(p.Measures.front().Lengths[1]));
    });
    return SortedTextList(texts, previous);
}

ComboList RectCircSizeList(const tStringHash& candidates, const QString& previous)
{
    QStringList texts;
    candidates.ForEach([&](const QString&, const VHashProduct& p) {
        if (p.Measures.empty())
            return;
        const TMeasure& m = p.Measures.front();
        // Shown as "width x outer size" from index 1 of the first measure, e.g. "600 x 400".
        texts.append(FormatReal(m.Widths[1]) + QStringLiteral(" x ") + FormatReal(m.OuterSizes2[1]));
    });
    return SortedTextList(texts, previous);
}

int SilencerClassCode(const QString& className)
{
    for (const ClassCode& c : ClassCodes)
        if (className == QLatin1String(c.className))
            return c.code;
    return 0;
}

ComboList ModelList(const tStringHash& candidates, const QString& previous)
{
    ComboList list;
    candidates.ForEach([&](const QString&, const VHashProduct& p) {
        // The first product with a model name supplies the class code for that entry.
        if (!list.Texts.contains(p.ModelName)) {
            list.Texts.append(p.ModelName);
            list.Objects.push_back({p.ModelName, SilencerClassCode(p.ClassName), 0.0});
        }
    });
    // Sorted by plain case-insensitive comparison, not the natural order of SortedTextList, and
    // Texts is rebuilt to match the sorted objects.
    std::stable_sort(list.Objects.begin(), list.Objects.end(),
                     [](const VComboObject& a, const VComboObject& b) {
                         return QString::compare(a.Text, b.Text, Qt::CaseInsensitive) < 0;
                     });
    list.Texts.clear();
    for (const VComboObject& o : list.Objects)
        list.Texts.append(o.Text);
    const qsizetype at = list.Texts.indexOf(previous);
    list.ItemIndex = at >= 0 ? static_cast<int>(at) : (list.Texts.isEmpty() ? -1 : 0);
    // Enabled even with a single entry, unlike SortedTextList.
    list.Enabled = true;
    return list;
}

ComboList SafetyFactorList(double value)
{
    ComboList list;
    for (const SafetyFactor& f : SafetyFactors) {
        list.Texts.append(QLatin1String(f.text));
        list.Objects.push_back({QLatin1String(f.text), 0, f.value});
    }
    // A value not in the table selects "1.0": 1.2000000001 selects "1.2", while 1.25 falls back to
    // index 0.
    list.ItemIndex = 0;
    for (std::size_t i = 0; i < SafetyFactors.size(); ++i) {
        // Values read back from a project differ from the table only by rounding.
        if (std::abs(SafetyFactors[i].value - value) < 1e-9) {
            list.ItemIndex = static_cast<int>(i);
            break;
        }
    }
    list.Enabled = true;
    return list;
}

QList<int> ConnectionDiameters(const VHashProduct& product)
{
    QList<int> diameters;
    if (IsSizedFamily(product.ProductId)) {
        for (const int d : SizedFamilyDiameters(product.ProductId))
            diameters.append(d);
        return diameters;
    }
    // Prefers a measure with id 0, else the last one whose id is not 53; no usable measure gives
    // an empty list.
    const TMeasure* measure = FindMeasure(product, 0);
    if (!measure)
        return diameters;
    // Only the first two sizes are taken, zeros and repeats dropped, then sorted: 250 and 200 give
    // 200, 250; 160 and 160 give 160.
    for (const int d : {measure->ConnectionSizes[0], measure->ConnectionSizes[1]})
        if (d != 0 && !diameters.contains(d))
            diameters.append(d);
    std::sort(diameters.begin(), diameters.end());
    return diameters;
}

namespace {

// The products that pass the test, in store order.
template <typename Test> std::vector<ListedProduct> ProductsWhere(const tStringHash& store, Test test)
{
    std::vector<ListedProduct> matches;
    store.ForEach([&](const QString& key, const VHashProduct& p) {
        if (test(p))
            matches.push_back({key, &p});
    });
    return matches;
}

// Several products for one name: up to ten of them with their keys.
QString SeveralNamed(const QString& text, const std::vector<ListedProduct>& matches)
{
    constexpr std::size_t Shown = 10;
    QStringList entries;
    for (std::size_t i = 0; i < matches.size() && i < Shown; ++i)
        entries.append(QStringLiteral("%1 \"%2\"").arg(matches[i].Key, matches[i].Product->ProductName));
    // Thirteen matches show ten entries and then "and 3 more".
    if (matches.size() > Shown)
        entries.append(QStringLiteral("and %1 more").arg(matches.size() - Shown));
    return QStringLiteral("\"%1\" names %2 products; give a key or a product name: %3")
        .arg(text)
        .arg(matches.size())
        .arg(entries.join(QStringLiteral(", ")));
}

} // namespace

std::vector<ListedProduct> ListProducts(const tStringHash& store, const QStringList& classes,
                                        std::optional<int> diameter, ProductOrder order)
{
    std::vector<ListedProduct> listed = ProductsWhere(store, [&](const VHashProduct& p) {
        // An empty class list admits every class; a diameter must be one of ConnectionDiameters,
        // so sized families match any diameter of their table.
        return (classes.isEmpty() || classes.contains(p.ClassName)) &&
               (!diameter || ConnectionDiameters(p).contains(*diameter));
    });
    // Any other order keeps store order; Key order compares QStrings case-sensitively.
    if (order == ProductOrder::Name)
        std::stable_sort(listed.begin(), listed.end(), [](const ListedProduct& a, const ListedProduct& b) {
            return a.Product->ProductName.compare(b.Product->ProductName, Qt::CaseInsensitive) < 0;
        });
    else if (order == ProductOrder::Key)
        std::stable_sort(listed.begin(), listed.end(),
                         [](const ListedProduct& a, const ListedProduct& b) { return a.Key < b.Key; });
    return listed;
}

ProductLookup FindProductByText(const tStringHash& store, const QString& text)
{
    ProductLookup lookup;
    // The untrimmed text is tried as a store key before anything else.
    if (const VHashProduct* product = store.FindProduct(text)) {
        lookup.Product = product;
        return lookup;
    }
    bool isNumber = false;
    const int id = text.trimmed().toInt(&isNumber);
    if (isNumber) {
        const std::vector<ListedProduct> matches =
            ProductsWhere(store, [&](const VHashProduct& p) { return p.ProductId == id; });
        // Several products sharing the number list all their keys, with no cap, and names are not
        // tried.
        if (matches.size() > 1) {
            QStringList keys;
            for (const ListedProduct& m : matches)
                keys.append(m.Key);
            lookup.Problem = QStringLiteral("product number %1 is not unique; give one of the keys %2")
                                 .arg(id)
                                 .arg(keys.join(QStringLiteral(", ")));
            return lookup;
        }
        // A number that matches no product falls through, so a product named "42" can still be
        // found by name.
        if (matches.size() == 1) {
            lookup.Product = matches.front().Product;
            return lookup;
        }
    }
    // The product name first, then the model name.
    const QString name = text.trimmed();
    const auto named = [&](const QString VHashProduct::*field) {
        return ProductsWhere(
            store, [&](const VHashProduct& p) { return (p.*field).compare(name, Qt::CaseInsensitive) == 0; });
    };
    // A single product-name match wins; several product-name matches end the search without trying
    // model names.
    for (const auto field : {&VHashProduct::ProductName, &VHashProduct::ModelName}) {
        const std::vector<ListedProduct> matches = named(field);
        if (matches.size() == 1) {
            lookup.Product = matches.front().Product;
            return lookup;
        }
        if (matches.size() > 1) {
            lookup.Problem = SeveralNamed(name, matches);
            return lookup;
        }
    }
    // The message quotes the text as given, untrimmed.
    lookup.Problem = QStringLiteral("unknown product \"%1\"").arg(text);
    return lookup;
}

} // namespace zs
