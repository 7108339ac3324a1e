#pragma once

// Queries over product stores: default lengths, the round-inlet test, the
// product-set test, the sized circular families, and the contents of the
// drop-down lists the selection windows fill from a candidate store.

#include "library/hashtable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace zs {

// A drop-down entry that carries a value.
struct VComboObject
{
    QString Text;
    int Code = 0;
    double Value = 0;

    bool operator==(const VComboObject&) const = default;
};

// What a drop-down list shows: its entries in display order, the selected
// entry (-1 for none) and whether it is enabled. Objects is empty for plain
// text lists and parallel to Texts otherwise.
struct ComboList
{
    QStringList Texts;
    std::vector<VComboObject> Objects;
    int ItemIndex = -1;
    bool Enabled = false;

    int Count() const { return static_cast<int>(Texts.size()); }
    // The selected text; empty when nothing is selected.
    QString SelectedText() const;
};

// The sized circular families (products 112481, 112529, 112530): built in
// any diameter of a fixed table.
bool IsSizedFamily(int productId);
// The diameter table of a sized family (mm); empty for other products.
std::span<const int> SizedFamilyDiameters(int productId);

// Largest standard length (mm) of the first product in store order whose
// ProductId is `productId` (when it is 1 or more) or whose ClassName is
// `className` (when the id is below 1). 0 when its lengths are all 0, 1500 when
// no product matches.
int MaxStandardLength(const tStringHash& store, const QString& className, int productId = 0);

// Number of non-zero standard lengths below `length`; 0 when `exact` is set.
int ShortLengthCount(const VHashProduct& product, int length, bool exact);

// True when the store holds a rectangular silencer with a round inlet.
bool RoundInletAvailable(const tStringHash& store);
// The extra baffle thickness (mm) of the rectangular friction model with this
// library: 0 when it offers a round-inlet product, 4 otherwise.
int BaffleAllowanceOf(const tStringHash& store);

// True for the empty text, for "RECT" in any letter case, and for the exact
// ConnectionVariant of some product in the store.
bool ConnectionVariantKnown(const tStringHash& store, const QString& text);

// For a sized family whether the diameter (mm) is in its table; for any other
// product `defaultAnswer`.
bool ValidSizedDiameter(int productId, int diameter, bool defaultAnswer);

// The connection diameters a circular search finds the product in (mm): a
// sized family's table, else the non-zero first and second connection of its
// measure (FindMeasure with key 0); empty without either. Ascending, distinct.
QList<int> ConnectionDiameters(const VHashProduct& product);

// The products of a store a product list shows: those of the classes (every
// class when empty) with the connection diameter (any when not given), in
// store order, by product name (ignoring case) or by key. Equal names keep
// store order.
enum class ProductOrder
{
    Store,
    Name,
    Key
};
struct ListedProduct
{
    QString Key;
    const VHashProduct* Product = nullptr;
};
std::vector<ListedProduct> ListProducts(const tStringHash& store, const QStringList& classes,
                                        std::optional<int> diameter, ProductOrder order);

// The product a user names: its key (any letter case), else the one product
// with this number, else the one product of this product name, else the one
// of this model name (names ignoring case). Without exactly one, Problem says
// why: nothing matches, or the text names several products (up to ten of
// them listed with their keys).
struct ProductLookup
{
    const VHashProduct* Product = nullptr;
    QString Problem;
};
ProductLookup FindProductByText(const tStringHash& store, const QString& text);

// List contents over a candidate store, keeping `previous` selected when it is
// still offered (else the first entry). The three size lists are distinct texts
// in natural order (ignoring case) and disabled with fewer than two entries.
// Connection sizes: the diameter table when the first candidate is a sized
// family, otherwise each candidate's first connection size of its first
// measure (the second when the first is 0). Its Count() goes into the project.
ComboList ConnectionSizeList(const tStringHash& candidates, const QString& previous);
// Lengths: the fixed lengths of the sized families, otherwise the second entry
// of each candidate's first measure's Lengths.
ComboList LengthList(const tStringHash& candidates, const QString& previous);
// Rectangular-to-circular sizes: "<second width> x <second OuterSizes2>".
ComboList RectCircSizeList(const tStringHash& candidates, const QString& previous);
// Models: one entry per distinct model name, carrying the class code of its
// product's class (0 for a class without one), sorted alphabetically ignoring
// case, always enabled.
ComboList ModelList(const tStringHash& candidates, const QString& previous);
// Class code of a silencer class: VCircBendSilencer 1025 ... VRectLowBuildSilencer 1081; 0 otherwise.
int SilencerClassCode(const QString& className);

// The pressure-drop safety factors "1.0" ... "3.5" with their values; the
// entry equal to `value` is selected, else the first.
ComboList SafetyFactorList(double value);

} // namespace zs
