/*
 * Models a lined plenum box whose attenuation comes from its lining absorption, its branch
 * connection and an optional baffle, and reads and writes it as XML. Each VBox owns a main and a
 * branch connection. A connection's kind is fixed by its class, so a change of kind means
 * replacing the object, which SetMainConnection, SetBranchConnection, ReadConnection and
 * CopyConnection do. The lining is either one of three fixed tables chosen by isoindex or user
 * values, and only user values are written to files. BoxAttenuation turns the sizes, lining and
 * connections into the stored attenuation bands, while Calculate does nothing.
 */
#include "components/box.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "components/componentxml.h"

#include <array>
#include <cmath>
#include <numbers>

namespace zs {

namespace {

// Absorption per band for the fixed lining kinds 0, 1 and 2, indexed by isoindex.
constexpr std::array<RealSpectrum, 3> LiningTables{{
    {0.05, 0.09, 0.23, 0.53, 0.72, 0.75, 0.77, 0.5},
    {0.1, 0.2, 0.53, 0.74, 0.78, 0.75, 0.77, 0.5},
    {0.34, 0.68, 0.84, 0.82, 0.78, 0.75, 0.77, 0.5},
}};

// The isoindex of user-typed lining values, which have no table.
constexpr int UserLining = 3;

// 10 lg x, 0 where the logarithm is not defined.
double LevelOf(double ratio)
{
    // Non-positive ratios give 0 instead of an undefined logarithm; a ratio of 10 gives 10 and a
    // ratio of 2 gives about 3.01.
    return ratio > 0 ? 10.0 * std::log10(ratio) : 0.0;
}

// The XML keys of one connection of the box.
struct ConnectionKeys
{
    const char* side;
    const char* circular;
    const char* diameter;
    const char* width;
    const char* height;
};

// WriteConnection and ReadConnection share these keys, so changing one here changes the file
// format on both sides.
constexpr ConnectionKeys MainKeys{"H_side", "h_circ", "H_dim", "h_width", "h_height"};
constexpr ConnectionKeys BranchKeys{"c_side", "c_circ", "c_dim", "c_width", "c_height"};

void WriteConnection(XmlDocument& document, XmlElement& element, const VConnection& connection,
                     const ConnectionKeys& keys)
{
    componentxml::WriteText(document, element, keys.side, BoolText(connection.side));
    componentxml::WriteText(document, element, keys.circular, BoolText(connection.Circular()));
    // Only the sizes of the connection's own kind are written; a connection of neither class
    // writes only its side and kind flags.
    if (const auto* circ = dynamic_cast<const VConnCirc*>(&connection)) {
        componentxml::WriteReal(document, element, keys.diameter, circ->diameter);
    } else if (const auto* rect = dynamic_cast<const VConnRect*>(&connection)) {
        componentxml::WriteReal(document, element, keys.width, rect->width);
        componentxml::WriteReal(document, element, keys.height, rect->height);
    }
}

// A connection of the kind the element's circular flag names (the current kind
// when the flag is absent), with only that kind's sizes read.
std::unique_ptr<VConnection> ReadConnection(const XmlElement& element, const VConnection& current,
                                            const ConnectionKeys& keys)
{
    // Defaults come from the current connection, so absent flags keep its kind and side. Its sizes
    // are not carried over, so a size missing from the file stays 0.
    bool circular = current.Circular();
    componentxml::ReadFlag(element, keys.circular, circular);
    std::unique_ptr<VConnection> connection;
    if (circular) {
        auto circ = std::make_unique<VConnCirc>();
        componentxml::ReadReal(element, keys.diameter, circ->diameter);
        connection = std::move(circ);
    } else {
        auto rect = std::make_unique<VConnRect>();
        componentxml::ReadReal(element, keys.width, rect->width);
        componentxml::ReadReal(element, keys.height, rect->height);
        connection = std::move(rect);
    }
    // The side is applied after the object is created, since a change of kind builds a new object.
    connection->side = current.side;
    componentxml::ReadFlag(element, keys.side, connection->side);
    return connection;
}

} // namespace

// ---- Connections ----

double VConnection::ConnectionArea() const
{
    return 0;
}

double VConnCirc::ConnectionArea() const
{
    // Converts the diameter in mm to a radius in m: 200 mm gives r = 0.1 m and an area of about
    // 0.0314 m².
    const double r = diameter / 2000.0;
    return std::numbers::pi * r * r;
}

double VConnRect::ConnectionArea() const
{
    // For example, 500 × 300 mm gives 0.15 m².
    return width / 1000.0 * (height / 1000.0);
}

std::unique_ptr<VConnection> CopyConnection(const VConnection& connection)
{
    std::unique_ptr<VConnection> copy;
    // Copies by concrete class, so the copy keeps its kind and sizes.
    if (const auto* circ = dynamic_cast<const VConnCirc*>(&connection)) {
        copy = std::make_unique<VConnCirc>(*circ);
    } else if (const auto* rect = dynamic_cast<const VConnRect*>(&connection)) {
        copy = std::make_unique<VConnRect>(*rect);
    } else {
        // Any other subclass becomes a circular connection of diameter 0 with the same side.
        copy = std::make_unique<VConnCirc>();
        copy->side = connection.side;
    }
    return copy;
}

std::optional<RealSpectrum> LiningTable(int isoindex)
{
    // Negative or too-large kinds, including the user kind 3, have no table.
    if (isoindex < 0 || isoindex >= static_cast<int>(LiningTables.size()))
        return std::nullopt;
    return LiningTables[static_cast<std::size_t>(isoindex)];
}

// ---- VBox ----

VBox::VBox() : main_(std::make_unique<VConnCirc>()), branch_(std::make_unique<VConnCirc>())
{
    classtype = QStringLiteral("VBox");
    label = LanguageText(16450);
}

double VBox::Velocity()
{
    return velocity;
}

void VBox::Calculate() {}

double VBox::SurfaceArea() const
{
    // For example, length 1000, height 500 and width 400 mm give 2 (0.5 + 0.4 + 0.2) = 2.2 m².
    return 2.0 * (length * height + length * width + height * width) / 1e6;
}

double VBox::BaffleArea() const
{
    return bafflewidth / 1000.0 * (baffleheight / 1000.0);
}

void VBox::SelectLining(int kind)
{
    isoindex = kind;
    // Kinds without a table, whether the user kind 3 or an out-of-range kind, get all zeros.
    alfa = LiningTable(kind).value_or(RealSpectrum{});
}

RealSpectrum VBox::BoxAttenuation()
{
    RealSpectrum result{};
    const double surface = SurfaceArea();
    const double branchArea = branch_->ConnectionArea();
    // A side connection at either end selects the side-wall formula.
    const bool sideConnection = main_->side || branch_->side;
    // The end-wall formula: perimeter and area of the end wall.
    const double gablePerimeter = 2.0 * (width + height) / 1000.0;
    const double gableArea = width * height / 1e6;
    // A zero surface skips the loop, so all zeros are stored.
    for (std::size_t k = 0; k < BandCount && surface != 0; ++k) {
        const double a = alfa[k];
        double value = 0;
        // A band with no absorption, or a branch of zero area, gives 0 dB before any formula runs.
        if (a == 0 || branchArea == 0) {
            value = 0;
        } else if (baffle) {
            // The baffle's area is added once, or twice when it is lined on both sides; this case
            // takes precedence over side connections.
            const double lined = surface + (baffleIso ? 2.0 : 1.0) * BaffleArea();
            value = LevelOf(a * lined / branchArea);
        } else if (sideConnection) {
            // For example, alfa 0.5, a surface of 2 m² and a 200 mm branch (0.0314 m²) give 10 lg
            // 31.8 ≈ 15.0, stored as 15.
            value = LevelOf(a * surface / branchArea);
        } else if (gableArea > 0 && a > 0) {
            // For example, alfa 0.5 with a 500 × 300 mm end wall gives 1.05 × 0.379 × 1.6 / 0.15 ≈
            // 4.24, stored as 4.
            value = 1.05 * std::pow(a, 1.4) * gablePerimeter / gableArea;
        }
        // Negative values become 0; the rest are rounded half to even.
        result[k] = value < 0 ? 0 : RoundHalfEven(value);
    }
    attenuation = result;
    return result;
}

void VBox::SetMainConnection(std::unique_ptr<VConnection> connection)
{
    // Replacing with null still leaves a connection in place, so the accessors and BoxAttenuation
    // can dereference both connections without checks.
    main_ = connection ? std::move(connection) : std::make_unique<VConnCirc>();
}

void VBox::SetBranchConnection(std::unique_ptr<VConnection> connection)
{
    branch_ = connection ? std::move(connection) : std::make_unique<VConnCirc>();
}

void VBox::WriteXml(XmlDocument& document, XmlElement& element)
{
    VBaseComponent::WriteXml(document, element);
    componentxml::WriteReal(document, element, "Width", width);
    componentxml::WriteReal(document, element, "height", height);
    // The length key is spelled "lenght" in both WriteXml and ReadXml, and the two must agree.
    componentxml::WriteReal(document, element, "lenght", length);
    componentxml::WriteInteger(document, element, "isoindex", isoindex);
    // Only user values are written; the fixed kinds are rebuilt from their table on reading.
    if (isoindex == UserLining)
        componentxml::WriteSpectrum(document, element, "alfa", alfa);
    WriteConnection(document, element, *main_, MainKeys);
    WriteConnection(document, element, *branch_, BranchKeys);
    // Written as the literal true or false, and ReadXml compares against "true" exactly, so any
    // other text reads as no baffle.
    componentxml::WriteText(document, element, "baffle",
                            baffle ? QStringLiteral("true") : QStringLiteral("false"));
    // The baffle sizes and flags are written only when a baffle is fitted.
    if (baffle) {
        componentxml::WriteText(document, element, "baffleside", BoolText(baffleside));
        componentxml::WriteReal(document, element, "bafflewidth", bafflewidth);
        componentxml::WriteReal(document, element, "baffleheight", baffleheight);
        componentxml::WriteText(document, element, "baffleIso", BoolText(baffleIso));
    }
}

void VBox::ReadXml(const XmlElement& element, const XmlReadContext& context)
{
    VBaseComponent::ReadXml(element, context);
    componentxml::ReadReal(element, "Width", width);
    componentxml::ReadReal(element, "height", height);
    componentxml::ReadReal(element, "lenght", length);
    componentxml::ReadInteger(element, "isoindex", isoindex);
    // Only user values are stored; the fixed kinds take their table.
    if (isoindex == UserLining)
        componentxml::ReadSpectrum(element, "alfa", alfa);
    else if (const auto table = LiningTable(isoindex))
        alfa = *table;
    // Each connection may be replaced by one of another kind, following the file's circular flag.
    main_ = ReadConnection(element, *main_, MainKeys);
    branch_ = ReadConnection(element, *branch_, BranchKeys);
    QString fitted;
    componentxml::ReadText(element, "baffle", fitted);
    baffle = fitted == QLatin1String("true");
    // Without a baffle, the baffle fields keep their previous values.
    if (baffle) {
        componentxml::ReadFlag(element, "baffleside", baffleside);
        componentxml::ReadReal(element, "bafflewidth", bafflewidth);
        componentxml::ReadReal(element, "baffleheight", baffleheight);
        componentxml::ReadFlag(element, "baffleIso", baffleIso);
    }
}

void VBox::CopyInto(VBox& target) const
{
    CopyTo(target);
    target.width = width;
    target.height = height;
    target.length = length;
    target.isoindex = isoindex;
    target.alfa = alfa;
    // Deep copies, so the target never shares a connection with the source.
    target.main_ = CopyConnection(*main_);
    target.branch_ = CopyConnection(*branch_);
    target.baffle = baffle;
    // Without a baffle, the target keeps its own baffle fields.
    if (baffle) {
        target.baffleside = baffleside;
        target.bafflewidth = bafflewidth;
        target.baffleheight = baffleheight;
        target.baffleIso = baffleIso;
    }
}

std::unique_ptr<VBox> VBox::Copy() const
{
    // The new box starts from VBox's defaults and then takes everything CopyInto carries.
    auto copy = std::make_unique<VBox>();
    CopyInto(*copy);
    return copy;
}

} // namespace zs
