/*
 * Checks every product in the catalogue libraries of a data folder by computing it at reference
 * conditions and flagging results outside fixed limits. CheckCatalogue loads each present library
 * and hands its products one at a time to a check per kind. Each check calls Checker::Start first,
 * then feeds computed spectra and pressures to Checker's tests. Checker holds the current product
 * and family as shared state and groups products by library, class and model. It merges repeat
 * flags of one product and problem into a count. Measured circular silencers are also gathered for
 * length and lining comparisons once every product is done.
 */
#include "selection/cataloguecheck.h"

#include "selection/silencercalc.h"

#include "acoustics/levels.h"
#include "components/dampers.h"
#include "components/devices.h"
#include "library/hashtable.h"
#include "library/libraryfile.h"
#include "library/productlayout.h"
#include "library/productqueries.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/projectfile.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace zs {

namespace {

// Reference conditions.
constexpr double CircVelocityShare = 0.5; // of the flow that gives 10 m/s in the connection
// RectCase turns it into l/s as 3 × w × h / 1000, with w and h in mm; 1200 × 600 gives 2160 l/s.
constexpr double RectFaceVelocity = 3;    // m/s
// Widths and heights in mm. RectSizesOf raises each one to the product's smallest size and drops
// duplicates.
constexpr std::array<std::pair<int, int>, 2> RectSizes{{{1200, 600}, {600, 600}}};
// Both legs of a bend are set to each of these in turn, giving the two lengths that the length
// test compares.
constexpr std::array<int, 2> BendLegs{500, 1000};
// Gap in mm for the sized family's first case. Its second case passes a gap of -1 and the sizing
// levels instead.
constexpr int SizedRectGap = 100;
constexpr int SizedRectBaffle = 200;  // mm, the sized family's baffles
// Only the sizing case fills the Lw-before spectrum with this value; every other case leaves that
// spectrum all 0.
constexpr int SizingLevel = 80;       // Lw before in every band, dB
constexpr int SizingRequirement = 60; // total Lw after, dB(A)
// Set as the project's InletCoefficient in every rectangular case, on both supply and exhaust.
constexpr double StandardInlet = 0.85;
// Used when a hood has no reference range: each velocity times the outlet area in m² times 1000
// gives l/s.
constexpr std::array<double, 3> HoodVelocities{2, 4, 8};
const QString ReferenceUnit = QStringLiteral("dB(A)");

// Limits.
constexpr double AttenuationCap = 60;
constexpr double SizedRectCap = 50;
// Regenerated and measured band levels must lie in this closed range, in dB; an equal value
// passes.
constexpr int LowestLevel = 0;
constexpr int HighestLevel = 100;
// Flanking along the casing limits measured insertion loss to about 50 dB.
constexpr double FlankingLimit = 55;
// A flat top: this many bands within half a decibel of the highest, at or above PlateauLevel.
constexpr int PlateauBands = 4;
constexpr double PlateauLevel = 45;
// Beaming: above the peak the highest band must fall off once the peak is this high.
constexpr double BeamingPeak = 10;
// Loss coefficient of a silencer over the velocity in its free section (bore or gaps).
constexpr double LowestLossCoefficient = 0.05;
constexpr double HighestLossCoefficient = 6;
// Highest pressure drop in the data of a terminal device or hood, and of a damper, Pa.
constexpr double HighestDevicePressure = 300;
constexpr double HighestDamperPressure = 1000;
// Highest velocities products are tested at, m/s: in the gaps or bore of a
// silencer, in the neck of a terminal device, in the connection of a hood or
// damper.
constexpr double HighestGapVelocity = 20;
constexpr double HighestNeckVelocity = 8;
constexpr double HighestHoodVelocity = 10;
constexpr double HighestDamperVelocity = 12;

// Formats values for flag texts. The 'f' format always has a decimal point, so stripping zeros
// stops there: 10.00 becomes 10, 12.50 becomes 12.5, and -0.001 (printed as -0.00) becomes 0.
QString Number(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("infinity") : QStringLiteral("-infinity");
    // Two decimals at most, without trailing zeros.
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString Band(std::size_t k)
{
    return QStringLiteral("%1 Hz").arg(BandFrequencies[k]);
}

// The non-finite numbers of a record, each by its field path.
class NonFiniteFields
{
public:
    // The found list is shared by reference with every nested visitor, so list items and
    // sub-objects append to one list. The prefix is the path down to this level and ends in a dot.
    explicit NonFiniteFields(QStringList& found, const QString& prefix = QString())
        : found_(found), prefix_(prefix)
    {
    }

    // Dispatches on the value's type to a Visit overload. Integers and strings are accepted but
    // never reported.
    template <class T> void field(const char* name, const T& value)
    {
        Visit(prefix_ + QLatin1String(name), value);
    }
    // Each item gets its own visitor whose prefix ends in name[i]. A NaN in field x of the second
    // item therefore reads as name[1].x.
    template <class T, class F> void list(const char* name, const std::vector<T>& items, F visit)
    {
        for (std::size_t i = 0; i < items.size(); ++i) {
            NonFiniteFields sub(found_, QStringLiteral("%1%2[%3].").arg(prefix_, QLatin1String(name)).arg(i));
            visit(items[i], sub);
        }
    }
    template <class T, class F> void object(const char* name, const T& value, F visit)
    {
        NonFiniteFields sub(found_, prefix_ + QLatin1String(name) + QLatin1Char('.'));
        visit(value, sub);
    }
    void ductRows(const char* name, const std::array<DuctRowSet, 2>& rows) { field(name, rows); }
    // `names` must hold at least four entries; spectrum i is reported under names[i].
    void interleaved(const char* const* names, const std::array<RealSpectrum, 4>& spectra)
    {
        for (std::size_t i = 0; i < spectra.size(); ++i)
            field(names[i], spectra[i]);
    }

private:
    // Only NaN and infinities are reported; any finite value passes, however large.
    void Visit(const QString& path, double value)
    {
        if (!std::isfinite(value))
            found_.append(QStringLiteral("%1 is %2").arg(path, Number(value)));
    }
    void Visit(const QString&, std::int16_t) {}
    void Visit(const QString&, std::int32_t) {}
    void Visit(const QString&, const QString&) {}
    // Element paths append [i], so element 2 of path p reads as p[2].
    void Visit(const QString& path, const std::vector<double>& values)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            Visit(QStringLiteral("%1[%2]").arg(path).arg(i), values[i]);
    }
    // Recurses per element, so an array of arrays yields paths like p[i][j].
    template <class T, std::size_t N> void Visit(const QString& path, const std::array<T, N>& values)
    {
        for (std::size_t i = 0; i < N; ++i)
            Visit(QStringLiteral("%1[%2]").arg(path).arg(i), values[i]);
    }

    QStringList& found_;
    QString prefix_;
};

// Attenuation at one length, for the test that a longer product attenuates no less.
struct LengthResult
{
    // Length in mm that the attenuation belongs to. Results of equal length are never compared
    // with each other.
    int length = 0;
    RealSpectrum attenuation{};
    // The product to flag. Within a measured group it differs from entry to entry.
    const VHashProduct* product = nullptr;
};

// A lined circular silencer: its lining and attenuation, for the test that a
// thicker lining of the same bore and length attenuates no less.
struct LiningResult
{
    int lining = 0; // mm, from the outer and bore diameters
    RealSpectrum attenuation{};
    const VHashProduct* product = nullptr;
};

// Results gathered by a key, groups in the order they were met.
template <class T> class Groups
{
public:
    // A new key gets the next index and an empty group appended, which keeps All in first-seen
    // order. Later values with that key join its existing group.
    void Add(const QString& key, T value)
    {
        auto found = index_.constFind(key);
        if (found == index_.constEnd()) {
            found = index_.insert(key, static_cast<int>(groups_.size()));
            groups_.push_back({key, {}});
        }
        groups_[static_cast<std::size_t>(*found)].second.push_back(std::move(value));
    }
    // Each group with its key.
    const std::vector<std::pair<QString, std::vector<T>>>& All() const { return groups_; }

private:
    // Maps a key to its position in groups_; the two always grow together.
    QHash<QString, int> index_;
    std::vector<std::pair<QString, std::vector<T>>> groups_;
};

// The families and flags of the check.
class Checker
{
public:
    // The product that the following checks are about.
    void Start(const QString& library, const VHashProduct& product)
    {
        library_ = library;
        product_ = &product;
        // FamilyOf keys on library_, so library_ must be set before this call, as the line above
        // does.
        family_ = FamilyOf(product);
        ++families_[family_].products;
        // Record fields are checked once per product, before any computed case.
        CheckRecord();
    }
    // Counts computed cases per family. Note replaces any earlier note of the family.
    void CountCase() { ++families_[family_].cases; }
    void Note(const QString& text) { families_[family_].note = text; }

    // Flags the product given to Start, so Start must have been called first.
    void Raise(CheckProblem problem, const QString& detail) { Raise(*product_, problem, detail); }

    // Flags are keyed by library, product key and problem. A second raise of the same problem for
    // the same product only adds a case and drops its detail, so the first detail is the one
    // reported.
    void Raise(const VHashProduct& product, CheckProblem problem, const QString& detail)
    {
        const QString key = ProductKey(product);
        const QString id = QStringLiteral("%1|%2|%3").arg(library_, key).arg(static_cast<int>(problem));
        const auto found = flagIndex_.constFind(id);
        if (found != flagIndex_.constEnd()) {
            ++flags_[static_cast<std::size_t>(*found)].cases;
            return;
        }
        flagIndex_.insert(id, static_cast<int>(flags_.size()));
        // The family comes from the flagged product, not the current one, because the length and
        // lining tests flag products other than the one started.
        const std::size_t family = FamilyOf(product);
        flags_.push_back({library_, key, product.ClassName, product.ModelName, product.ProductName, problem,
                          detail, 1, family});
        ++families_[family].flags;
    }

    // Every band goes to the family's range, where CheckRange::Add skips non-finite values. Each
    // problem is flagged at most once per call, at the first band showing it, and a band triggers
    // only the first of the three tests that applies.
    void Attenuation(const RealSpectrum& attenuation, double cap, const QString& where)
    {
        CheckFamily& family = families_[family_];
        bool notFinite = false;
        bool negative = false;
        bool above = false;
        for (std::size_t k = 0; k < BandCount; ++k) {
            const double a = attenuation[k];
            family.attenuation.Add(a);
            if (!std::isfinite(a) && !notFinite) {
                notFinite = true;
                Raise(CheckProblem::NotFinite,
                      QStringLiteral("attenuation at %1 is %2 (%3)").arg(Band(k), Number(a), where));
            } else if (a < 0 && !negative) {
                negative = true;
                Raise(CheckProblem::NegativeAttenuation,
                      QStringLiteral("negative attenuation %1 dB at %2 (%3)").arg(Number(a), Band(k), where));
            } else if (a > cap && !above) {
                above = true;
                Raise(CheckProblem::AttenuationAboveCap,
                      QStringLiteral("attenuation %1 dB at %2 above the %3 dB cap (%4)")
                          .arg(Number(a), Band(k), Number(cap), where));
            }
        }
    }

    // Widens the integer spectrum to doubles and checks it as regenerated sound.
    void Generation(const WholeSpectrum& levels, const QString& where)
    {
        RealSpectrum real{};
        std::copy(levels.begin(), levels.end(), real.begin());
        Levels(real, QStringLiteral("regenerated sound"), where);
    }

    // All bands enter the family's generation range first. The scan then stops at the first band
    // that is non-finite or outside LowestLevel to HighestLevel, so one call raises at most one
    // flag.
    void Levels(const RealSpectrum& levels, const QString& what, const QString& where)
    {
        CheckFamily& family = families_[family_];
        for (const double level : levels)
            family.generation.Add(level);
        for (std::size_t k = 0; k < BandCount; ++k) {
            const double level = levels[k];
            if (!std::isfinite(level)) {
                Raise(CheckProblem::NotFinite,
                      QStringLiteral("%1 at %2 is %3 (%4)").arg(what, Band(k), Number(level), where));
                return;
            }
            if (level < LowestLevel || level > HighestLevel) {
                Raise(CheckProblem::LevelOutOfRange, QStringLiteral("%1 %2 dB at %3 outside %4 to %5 dB (%6)")
                                                         .arg(what, Number(level), Band(k))
                                                         .arg(LowestLevel)
                                                         .arg(HighestLevel)
                                                         .arg(where));
                return;
            }
        }
    }

    // A finite pressure drop above 0; false when it is not.
    bool Pressure(double pressure, const QString& where)
    {
        // The drop is recorded in the family's range before it is tested; a non-finite value is
        // skipped by CheckRange::Add.
        families_[family_].pressure.Add(pressure);
        if (!std::isfinite(pressure))
            Raise(CheckProblem::NotFinite,
                  QStringLiteral("pressure drop is %1 (%2)").arg(Number(pressure), where));
        else if (!(pressure > 0))
            Raise(CheckProblem::PressureNotPositive,
                  QStringLiteral("pressure drop %1 Pa is not above 0 (%2)").arg(Number(pressure), where));
        else
            return true;
        return false;
    }

    // A device's pressure drop, at most `highest` Pa.
    void DevicePressure(double pressure, double highest, const QString& where)
    {
        // The upper limit is tested only once the drop is finite and above 0, so one bad value
        // gives one flag, not two.
        if (Pressure(pressure, where) && pressure > highest)
            Raise(CheckProblem::PressureTooHigh, QStringLiteral("pressure drop %1 Pa above %2 Pa (%3)")
                                                     .arg(Number(pressure), Number(highest), where));
    }

    // A silencer's pressure drop at the reference velocity, as a loss
    // coefficient over the velocity `v` in its free section.
    void SilencerPressure(double pressure, double v, const QString& where)
    {
        // No coefficient is formed from a zero, negative or NaN velocity.
        if (!Pressure(pressure, where) || !(v > 0))
            return;
        // The coefficient is Δp / (0.6 v²). For example, 30 Pa at 10 m/s gives 30 / 60 = 0.5,
        // which lies inside 0.05 to 6 and is not flagged.
        const double zeta = pressure / (0.6 * v * v);
        // This fills %1 to %3. The branch below fills the remaining %4 to %6 with the side, the
        // limit and the place.
        const QString text = QStringLiteral("pressure drop %1 Pa at %2 m/s in the free section is a loss "
                                            "coefficient of %3, %4 %5 (%6)")
                                 .arg(Number(pressure), Number(v), Number(zeta));
        if (zeta < LowestLossCoefficient)
            Raise(CheckProblem::PressureTooLow,
                  text.arg(QStringLiteral("below"), Number(LowestLossCoefficient), where));
        else if (zeta > HighestLossCoefficient)
            Raise(CheckProblem::PressureTooHigh,
                  text.arg(QStringLiteral("above"), Number(HighestLossCoefficient), where));
    }

    // Data that hold sound or pressure at `v` m/s, where a product of the kind is tested up to `highest`.
    void TestedVelocity(double v, double highest, const QString& what, const QString& where)
    {
        // A 0.05 m/s slack lets rounded data pass: 20.04 m/s against a 20 m/s limit is accepted,
        // while 20.06 m/s is flagged.
        if (v > highest + 0.05)
            Raise(CheckProblem::UntestedVelocity,
                  QStringLiteral("%1 at %2 m/s, beyond the %3 m/s products are tested at (%4)")
                      .arg(what, Number(v), Number(highest), where));
    }

    // What a measured silencer spectrum looks like: below the flanking limit,
    // without a flat top at a cap, falling off above its peak (beaming).
    void SilencerSpectrum(const RealSpectrum& attenuation, const QString& where)
    {
        // If the largest value found is not finite, no spectrum test is made.
        const auto top = std::max_element(attenuation.begin(), attenuation.end());
        if (!std::isfinite(*top))
            return;
        const auto topBand = static_cast<std::size_t>(top - attenuation.begin());
        if (*top > FlankingLimit)
            Raise(CheckProblem::BeyondFlankingLimit,
                  QStringLiteral("attenuation %1 dB at %2 beyond the %3 dB flanking limit (%4)")
                      .arg(Number(*top), Band(topBand), Number(FlankingLimit), where));
        // Bands within 0.5 dB of the top, always including the top band itself. They need not be
        // adjacent, and the text names the first and last of them.
        std::vector<std::size_t> flat;
        for (std::size_t k = 0; k < BandCount; ++k)
            if (attenuation[k] >= *top - 0.5)
                flat.push_back(k);
        // Example: bands of 48, 48.2, 47.9 and 48.1 dB all lie within 0.5 dB of a 48.2 dB top at
        // or above 45 dB, so a plateau is flagged.
        if (*top >= PlateauLevel && static_cast<int>(flat.size()) >= PlateauBands)
            Raise(CheckProblem::AttenuationPlateau,
                  QStringLiteral("attenuation flat at %1 dB in %2 bands from %3 to %4, a cap rather than a "
                                 "measured spectrum (%5)")
                      .arg(Number(*top))
                      .arg(flat.size())
                      .arg(Band(flat.front()), Band(flat.back()), where));
        // The peak of 500 Hz to 4 kHz against the highest band.
        const auto peak = std::max_element(attenuation.begin() + 3, attenuation.begin() + 7);
        const double highest = attenuation[BandCount - 1];
        // The last band is compared with the peak of indices 3 to 6. A 25 dB peak with 26 dB in
        // the last band raises NoBeaming; a peak of 8 dB raises nothing at all.
        if (*peak >= BeamingPeak && highest >= *peak)
            Raise(CheckProblem::NoBeaming,
                  QStringLiteral("attenuation %1 dB at %2 is no lower than the %3 dB peak at %4: sound "
                                 "beams through the free section there (%5)")
                      .arg(Number(highest), Band(BandCount - 1), Number(*peak),
                           Band(static_cast<std::size_t>(peak - attenuation.begin())), where));
    }

    // Sorted by length, no band may lose attenuation from one length to the next longer one.
    void RisingWithLength(std::vector<LengthResult> results, const QString& where)
    {
        // Results are taken by value so they can be sorted here. The stable sort keeps equal
        // lengths in the order they were given.
        std::stable_sort(results.begin(), results.end(),
                         [](const LengthResult& a, const LengthResult& b) { return a.length < b.length; });
        for (std::size_t i = 1; i < results.size(); ++i) {
            const LengthResult& shorter = results[i - 1];
            const LengthResult& longer = results[i];
            // Equal lengths are skipped. The next pair then compares the later of them with the
            // following length, so only neighbours in the sorted list are checked.
            if (longer.length == shorter.length)
                continue;
            for (std::size_t k = 0; k < BandCount; ++k) {
                // A 1e-9 dB slack keeps rounding noise from flagging. Because of the negation, a
                // NaN on either side counts as a fall.
                if (!(longer.attenuation[k] < shorter.attenuation[k] - 1e-9))
                    continue;
                QString text =
                    QStringLiteral("attenuation falls with length at %1: %2 dB at %3 mm, %4 dB at %5 mm")
                        .arg(Band(k), Number(shorter.attenuation[k]))
                        .arg(shorter.length)
                        .arg(Number(longer.attenuation[k]))
                        .arg(longer.length);
                if (shorter.product != longer.product)
                    text += QStringLiteral(" (shorter product %1)").arg(ProductKey(*shorter.product));
                if (!where.isEmpty())
                    text += QStringLiteral(" (%1)").arg(where);
                // The longer product is flagged once per adjacent pair, at the first band that
                // falls.
                Raise(*longer.product, CheckProblem::FallsWithLength, text);
                break;
            }
        }
    }

    // Within a group of one bore and length, a thicker lining must attenuate
    // more from 125 Hz to 1 kHz and no less at 63 Hz.
    void ThickerLiningHelps(const std::vector<LiningResult>& results, const QString& where)
    {
        // Every ordered pair with a strictly thicker lining is compared over indices 0 to 4. Equal
        // linings are skipped.
        for (const LiningResult& thicker : results)
            for (const LiningResult& thinner : results) {
                if (thicker.lining <= thinner.lining)
                    continue;
                for (std::size_t k = 0; k <= 4; ++k) {
                    const double a = thicker.attenuation[k];
                    const double b = thinner.attenuation[k];
                    // Index 0 may tie but the others must rise: 12 dB against 12 dB passes at
                    // index 0 and is flagged at index 1.
                    if (a > b || (k == 0 && a >= b))
                        continue;
                    Raise(
                        *thicker.product, CheckProblem::LiningNotHelping,
                        QStringLiteral("a %1 mm lining attenuates %2 dB at %3, the %4 mm lining of %5 %6 dB: "
                                       "a thicker lining must attenuate more from 125 Hz to 1 kHz (%7)")
                            .arg(thicker.lining)
                            .arg(Number(a), Band(k))
                            .arg(thinner.lining)
                            .arg(ProductKey(*thinner.product), Number(b), where));
                    // One flag per pair, at its first failing band. Raise then folds further pairs
                    // of the same product into cases.
                    break;
                }
            }
    }

    // The families, and the flags family by family, each family's in the order they were found.
    CheckReport TakeReport()
    {
        // Moves families_ and flags_ out of the checker, so this call ends the check.
        CheckReport report;
        report.families = std::move(families_);
        report.flags = std::move(flags_);
        std::stable_sort(report.flags.begin(), report.flags.end(),
                         [](const CheckFlag& a, const CheckFlag& b) { return a.family < b.family; });
        return report;
    }

private:
    // A new library, class and model key appends a family and stores its index. Indices therefore
    // stay valid as families_ grows.
    std::size_t FamilyOf(const VHashProduct& product)
    {
        const QString id = QStringLiteral("%1|%2|%3").arg(library_, product.ClassName, product.ModelName);
        const auto found = familyIndex_.constFind(id);
        if (found != familyIndex_.constEnd())
            return static_cast<std::size_t>(*found);
        familyIndex_.insert(id, static_cast<int>(families_.size()));
        CheckFamily family;
        family.library = library_;
        family.className = product.ClassName;
        family.modelName = product.ModelName;
        families_.push_back(family);
        return families_.size() - 1;
    }

    // Visits every field of the record body through layout::VisitProductBody. It raises one
    // NonFiniteField flag that names the first bad field and counts the rest, e.g. "record field
    // a[2] is NaN, and 2 more fields".
    void CheckRecord()
    {
        QStringList found;
        NonFiniteFields visitor(found);
        layout::VisitProductBody(*product_, visitor);
        if (found.isEmpty())
            return;
        QString text = QStringLiteral("record field %1").arg(found.first());
        if (found.size() > 1)
            text += QStringLiteral(", and %1 more field%2")
                        .arg(found.size() - 1)
                        .arg(found.size() > 2 ? "s" : "");
        Raise(CheckProblem::NonFiniteField, text);
    }

    QString library_;
    const VHashProduct* product_ = nullptr;
    // Index into families_ of the product given to Start; counts and notes go there.
    std::size_t family_ = 0;
    std::vector<CheckFamily> families_;
    std::vector<CheckFlag> flags_;
    // Map the family and flag ids built from the joined key texts to their indices in families_
    // and flags_.
    QHash<QString, int> familyIndex_;
    QHash<QString, int> flagIndex_;
};

// ---- Silencers ----

// Measured circular silencers gathered for the tests across products.
struct CircGroups
{
    Groups<LengthResult> byLength; // one size and casing of a family
    Groups<LiningResult> byLining; // one bore and length of plain lined silencers
};

// Sized families are computed at every diameter and standard length of their tables, and their
// lengths are compared at once. Measured products are computed once at their own size and stored
// in groups; those comparisons run after all products are done.
void CheckCircSilencer(Checker& check, const VHashProduct& product, VProject& project, CircGroups& groups)
{
    // The silencer at connection diameter d (and `length` for the sized families), 5 m/s.
    auto assign = [&](int d, int length) {
        SetUpProject(project, CalculationMode::SoundPower, SystemSide::Supply, ReferenceUnit, 0,
                     WholeSpectrum{});
        project.ConnectionDim = d;
        std::unique_ptr<VBaseCircSilencer> s = AssignCircSilencer(product, d, length);
        // Half the flow that ReferenceFlow returns; it is copied to the project's AirFlow as well.
        s->flow = s->ReferenceFlow() * CircVelocityShare;
        project.AirFlow = s->flow;
        return s;
    };
    // Runs one computed case through the attenuation, spectrum, generation and loss coefficient
    // tests. It returns the attenuation at length1 for the length comparison.
    auto judge = [&](VBaseCircSilencer& s, const QString& where) {
        const double pressure = ComputeSilencer(s);
        check.CountCase();
        check.Attenuation(s.attenuation, AttenuationCap, where);
        check.SilencerSpectrum(s.attenuation, where);
        check.Generation(s.soundgeneration, where);
        check.SilencerPressure(pressure, s.GapVelocity(), where);
        return LengthResult{s.length1, s.attenuation, &product};
    };

    if (IsSizedFamily(product.ProductId)) {
        std::vector<int> lengths;
        // Zero and negative standard lengths are skipped; with none left, nothing is computed.
        for (const int length : product.CalcData.StandardLengths)
            if (length > 0)
                lengths.push_back(length);
        if (lengths.empty()) {
            check.Raise(CheckProblem::NotComputed,
                        QStringLiteral("not computed: the product has no standard lengths"));
            return;
        }
        for (const int d : SizedFamilyDiameters(product.ProductId)) {
            std::vector<LengthResult> results;
            for (const int length : lengths)
                results.push_back(
                    judge(*assign(d, length), QStringLiteral("%1 mm, %2 mm long").arg(d).arg(length)));
            check.RisingWithLength(results, QStringLiteral("%1 mm").arg(d));
        }
        return;
    }

    if (product.Measures.empty()) {
        check.Raise(
            CheckProblem::NotComputed,
            QStringLiteral("not computed: No measure data found on product %1").arg(product.ProductName));
        return;
    }
    const auto& sizes = product.Measures.front().ConnectionSizes;
    // Uses the first connection size, or the second one when the first is 0.
    const int d = sizes[0] != 0 ? sizes[0] : sizes[1];
    if (d <= 0) {
        check.Raise(CheckProblem::NotComputed,
                    QStringLiteral("not computed: the product has no connection diameter"));
        return;
    }
    // The silencer's length is read back from length1 after assignment and used in every text.
    const std::unique_ptr<VBaseCircSilencer> s = assign(d, -1);
    const QString where = QStringLiteral("%1 mm, %2 mm long").arg(d).arg(s->length1);
    const LengthResult result = judge(*s, where);
    // The measured pressure points are the range the product was tested in.
    const double flow = s->flow;
    // The flow is raised to the larger measured point only to get the gap velocity, then restored.
    // The stored result and the code below therefore see the reference flow.
    s->flow = std::max(product.FlowPoint1, product.FlowPoint2);
    check.TestedVelocity(
        s->GapVelocity(), HighestGapVelocity,
        QStringLiteral("pressure points measured up to %1 l/s, in the free section").arg(Number(s->flow)),
        where);
    s->flow = flow;
    // A measured product is one length of its size: the family's products of
    // the same size and casing are compared by length afterwards.
    const auto* rectCirc = dynamic_cast<const VRectCircSilencer*>(s.get());
    // Products share a length group only when class, model, inner and outer dimensions, width (0
    // unless rectangular-circular) and baffle thickness all match.
    const QString group = QStringLiteral("%1|%2|%3|%4|%5|%6")
                              .arg(product.ClassName, product.ModelName)
                              .arg(s->InnerDIM)
                              .arg(s->OuterDIM)
                              .arg(rectCirc ? rectCirc->Width : 0)
                              .arg(s->bafflethickness);
    groups.byLength.Add(group, result);
    // Only VCircSilencer products with no baffle and an outer diameter above the bore enter lining
    // groups. The lining is half the difference, so outer 400 and bore 200 give 100 mm.
    if (product.ClassName == QLatin1String("VCircSilencer") && s->bafflethickness == 0 &&
        s->OuterDIM > s->InnerDIM)
        groups.byLining.Add(QStringLiteral("%1 mm, %2 mm long").arg(s->InnerDIM).arg(s->length1),
                            {(s->OuterDIM - s->InnerDIM) / 2, s->attenuation, &product});
}

// Every size the product offers of the reference sizes, raised to its smallest size.
std::vector<std::pair<int, int>> RectSizesOf(const VHashProduct& product)
{
    // Reserved[0] and Reserved[1] set the floor for width and height. When both reference sizes
    // raise to the same size it is kept once: a floor width of 1200 turns 600 × 600 into 1200 ×
    // 600, which is already listed.
    std::vector<std::pair<int, int>> sizes;
    for (const auto& [w, h] : RectSizes) {
        const std::pair<int, int> size{std::max(w, product.CalcData.Reserved[0]),
                                       std::max(h, product.CalcData.Reserved[1])};
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end())
            sizes.push_back(size);
    }
    return sizes;
}

// The velocity in the gaps of a rectangular silencer: the sized family's sized gap beside 200 mm baffles.
double RectGapVelocity(const VHashProduct& product, const RectResult& result)
{
    VBaseRectSilencer& s = *result.silencer;
    // For the sized family the face velocity is scaled by (gap + 200) / gap, so 3 m/s with a 100
    // mm gap gives 9 m/s. Other products use the silencer's own gap velocity.
    if (IsSizedRectFamily(product.ProductId) && result.gap > 0)
        return s.Velocity() * (result.gap + SizedRectBaffle) / result.gap;
    return s.GapVelocity();
}

// One rectangular case in supply and exhaust air; the supply case's attenuation.
RealSpectrum RectCase(Checker& check, const VHashProduct& product, VProject& project,
                      const RectInputs& inputs, double cap, bool sizing, const QString& where)
{
    RealSpectrum attenuation{};
    // The flow is declared outside the side loop. Once it is reduced for supply, exhaust starts
    // from the reduced flow.
    double flow = RectFaceVelocity * inputs.width * inputs.height / 1000.0;
    WholeSpectrum levels{};
    if (sizing)
        levels.fill(SizingLevel);
    for (const SystemSide system : {SystemSide::Supply, SystemSide::Exhaust}) {
        // Sets up the project again for every computation with the current side, flow and levels,
        // so a rerun after a flow reduction sees the new flow.
        auto compute = [&] {
            SetUpProject(project, CalculationMode::SoundPower, system, ReferenceUnit, flow, levels);
            project.TotalLwAfterReq = SizingRequirement;
            project.InletCoefficient = StandardInlet;
            project.PaFactor = 1;
            return ComputeRectSilencer(product, project, inputs);
        };
        RectResult result = compute();
        // No faster in the gaps than products are tested at.
        const double gapVelocity = RectGapVelocity(product, result);
        if (gapVelocity > HighestGapVelocity) {
            // Scaled once, in proportion: 30 m/s in the gaps cuts the flow by 20/30. The rerun's
            // gap velocity is not tested again.
            flow *= HighestGapVelocity / gapVelocity;
            result = compute();
        }
        check.CountCase();
        QString text = where;
        if (sizing)
            text += QStringLiteral(", sized gap %1 mm").arg(result.gap);
        // Attenuation, spectrum and pressure are checked on supply only; regenerated sound is
        // checked on both sides.
        if (system == SystemSide::Supply) {
            attenuation = result.silencer->attenuation;
            check.Attenuation(attenuation, cap, text);
            check.SilencerSpectrum(attenuation, text);
            check.SilencerPressure(result.pressure, RectGapVelocity(product, result), text);
        }
        check.Generation(
            result.silencer->soundgeneration,
            text + (system == SystemSide::Supply ? QStringLiteral(", supply") : QStringLiteral(", exhaust")));
    }
    return attenuation;
}

void CheckRectSilencer(Checker& check, const VHashProduct& product, VProject& project)
{
    // A silencer of the class is created only to test its type and is discarded at once.
    const bool bend =
        dynamic_cast<VRectBendSilencer*>(CreateRectSilencer(product.ClassName).get()) != nullptr;
    const bool sized =
        IsSizedRectFamily(product.ProductId) && product.ClassName == QLatin1String("VRectSilencer");
    std::vector<int> lengths;
    for (const int length : product.CalcData.StandardLengths)
        if (length > 0)
            lengths.push_back(length);
    // Bends take their lengths from BendLegs, so they need no standard lengths.
    if (!bend && lengths.empty()) {
        check.Raise(CheckProblem::NotComputed,
                    QStringLiteral("not computed: the product has no standard lengths"));
        return;
    }
    QStringList widths;
    bool any = false;
    for (const auto& [w, h] : RectSizesOf(product)) {
        widths.append(QString::number(w));
        VCodeList arrangements = ArrangementsOf(product, w);
        // A size whose width offers no arrangement is skipped. NotComputed is raised below only
        // when every size was skipped.
        if (arrangements.empty())
            continue;
        any = true;
        // The sized family's values do not depend on the baffle count.
        if (sized)
            arrangements.resize(1);
        for (const VCodeObj& arrangement : arrangements) {
            const QString size = QStringLiteral("%1 x %2, %3").arg(w).arg(h).arg(arrangement.name.trimmed());
            RectInputs inputs;
            inputs.width = w;
            inputs.height = h;
            inputs.baffles = arrangement;
            std::vector<LengthResult> results;
            // A bend's two leg lengths form one length comparison per arrangement, and the
            // standard lengths are not used.
            if (bend) {
                for (const int leg : BendLegs) {
                    inputs.length = inputs.length2 = leg;
                    const QString where = QStringLiteral("%1, L1 = L2 = %2 mm").arg(size).arg(leg);
                    results.push_back(
                        {leg, RectCase(check, product, project, inputs, AttenuationCap, false, where),
                         &product});
                }
                check.RisingWithLength(results, size);
                continue;
            }
            for (const int length : lengths) {
                inputs.length = length;
                // The sized family runs two cases per length. The first uses the fixed gap and
                // SizedRectCap and enters the length comparison. The second uses gap -1 and sizing
                // levels and is only checked.
                inputs.gap = sized ? SizedRectGap : -1;
                const QString where = sized ? QStringLiteral("%1 x %2, %3 mm, gap %4 mm")
                                                  .arg(w)
                                                  .arg(h)
                                                  .arg(length)
                                                  .arg(SizedRectGap)
                                            : QStringLiteral("%1, %2 mm").arg(size).arg(length);
                results.push_back({length,
                                   RectCase(check, product, project, inputs,
                                            sized ? SizedRectCap : AttenuationCap, false, where),
                                   &product});
                if (sized) {
                    inputs.gap = -1;
                    RectCase(check, product, project, inputs, SizedRectCap, true,
                             QStringLiteral("%1 x %2, %3 mm").arg(w).arg(h).arg(length));
                }
            }
            check.RisingWithLength(results, sized ? QStringLiteral("%1 x %2").arg(w).arg(h) : size);
        }
    }
    if (!any)
        check.Raise(CheckProblem::NotComputed,
                    QStringLiteral("not computed: no baffle arrangement offered at a width of %1 mm")
                        .arg(widths.join(QStringLiteral(" or "))));
}

// One project serves every silencer and is made current for the whole loop. The groups gather
// measured circular products, so the cross-product tests run after the loop, once every length and
// lining is in.
void CheckSilencers(Checker& check, const tStringHash& store, const QString& library)
{
    VProject project;
    ScopedCurrentProject current(project);
    CircGroups groups;
    for (const VHashProduct* product : store.Products()) {
        check.Start(library, *product);
        // Rectangular classes are tried first. A class that neither factory accepts is flagged as
        // unsupported.
        if (CreateRectSilencer(product->ClassName))
            CheckRectSilencer(check, *product, project);
        else if (CreateCircSilencer(product->ClassName))
            CheckCircSilencer(check, *product, project, groups);
        else
            check.Raise(CheckProblem::UnsupportedClass,
                        QStringLiteral("class \"%1\" is not a silencer the program computes")
                            .arg(product->ClassName));
    }
    // Measured products: the lengths of one size of a family, the linings of one bore and length.
    for (const auto& [key, results] : groups.byLength.All())
        check.RisingWithLength(results, QString());
    for (const auto& [where, results] : groups.byLining.All())
        check.ThickerLiningHelps(results, where);
}

// ---- Terminal devices, dampers, hoods ----

// The area of the product's first connection diameter, m2; 0 without one.
double ConnectionArea(const VHashProduct& product)
{
    // Takes the first connection size in mm, so 250 mm gives π/4 × 0.25² ≈ 0.049 m².
    if (product.Measures.empty())
        return 0;
    const double d = product.Measures.front().ConnectionSizes[0] / 1000.0;
    return std::numbers::pi / 4 * d * d;
}

// Lowest, middle and highest flow of a curve's range; empty without a range.
std::vector<double> CurveFlows(const TCurve& curve)
{
    // Needs 0 < q1 < q2 with q2 finite. The middle flow is the geometric mean, so 50 and 200 l/s
    // give 100 l/s.
    const double q1 = curve.CurveFlow1;
    const double q2 = curve.CurveFlow2;
    if (!(q1 > 0 && q2 > q1 && std::isfinite(q2)))
        return {};
    return {q1, std::sqrt(q1 * q2), q2};
}

// Sound must not fall from one flow to the next higher one, and must be
// higher at the highest flow than at the lowest.
void RisingWithFlow(Checker& check, const std::vector<std::pair<double, double>>& levels, const QString& what)
{
    // Stops at the first fall and flags it. Only when no step falls must the highest flow be
    // strictly louder than the lowest, so equal levels throughout are flagged once.
    auto raise = [&](const std::pair<double, double>& lower, const std::pair<double, double>& higher) {
        check.Raise(CheckProblem::LevelNotRising,
                    QStringLiteral("sound does not rise with flow: %1 dB at %2 l/s, %3 dB at %4 l/s (%5)")
                        .arg(Number(lower.second), Number(lower.first), Number(higher.second),
                             Number(higher.first), what));
    };
    for (std::size_t i = 1; i < levels.size(); ++i)
        if (!(levels[i].second >= levels[i - 1].second)) {
            raise(levels[i - 1], levels[i]);
            return;
        }
    if (levels.size() > 1 && !(levels.back().second > levels.front().second))
        raise(levels.front(), levels.back());
}

void CheckTerminal(Checker& check, const VHashProduct& product, VProject& project)
{
    // A component is created from the class name with an empty XmlElement only to obtain a device.
    // Generic diffusors count as not computable.
    const std::unique_ptr<VBaseComponent> component = CreateComponent(product.ClassName, XmlElement());
    auto* device = dynamic_cast<VBaseDiffusor*>(component.get());
    if (!device || dynamic_cast<VGenericDiffusor*>(device)) {
        // This class gets a note on its family rather than a flag.
        if (product.ClassName == QLatin1String("VRectWallDiffusorCircBoxSide")) {
            check.Note(QStringLiteral("not computed: the room window makes no device of this class"));
            return;
        }
        check.Raise(CheckProblem::UnsupportedClass,
                    QStringLiteral("class \"%1\" is not a terminal device the program computes")
                        .arg(product.ClassName));
        return;
    }
    project.CalcMode = CalculationMode::Room;
    // KeyPartA 2 selects exhaust air; any other value selects supply.
    project.System = product.KeyPartA == 2 ? SystemSide::Exhaust : SystemSide::Supply;
    device->SetProduct(product);
    // The record's own attenuation is checked before any curve is used.
    check.Attenuation(device->attenuation, AttenuationCap, QStringLiteral("from the record"));
    if (product.Curves.empty()) {
        check.Raise(CheckProblem::NotComputed, QStringLiteral("not computed: the product has no curves"));
        return;
    }
    // The working point is bracketed by the curves in list order, so their
    // pressures must rise along the list: most open first.
    const auto& curves = product.Curves;
    // Only the first out-of-order pair is flagged.
    for (std::size_t i = 1; i < curves.size(); ++i)
        if (curves[i].PressureCoefficient < curves[i - 1].PressureCoefficient) {
            check.Raise(CheckProblem::CurvesOutOfOrder,
                        QStringLiteral("curve pressures do not rise along the list: curve %1 (k = %2) "
                                       "follows curve %3 (k = %4)")
                            .arg(curves[i].CurveId)
                            .arg(curves[i].PressureCoefficient, 0, 'g', 4)
                            .arg(curves[i - 1].CurveId)
                            .arg(curves[i - 1].PressureCoefficient, 0, 'g', 4));
            break;
        }
    const double neck = ConnectionArea(product);
    for (const TCurve& curve : curves) {
        const QString name = QStringLiteral("curve %1").arg(curve.CurveId);
        std::vector<double> flows = CurveFlows(curve);
        // The neck velocity test uses only the curve's own range, before any nominal-flow
        // fallback; 200 l/s through 0.049 m² is about 4.1 m/s.
        if (!flows.empty() && neck > 0)
            check.TestedVelocity(
                flows.back() / 1000 / neck, HighestNeckVelocity,
                QStringLiteral("%1 reaches %2 l/s, in the neck").arg(name, Number(flows.back())),
                QStringLiteral("%1 mm").arg(product.Measures.front().ConnectionSizes[0]));
        if (flows.empty() && product.NominalFlow > 0)
            flows = {product.NominalFlow / 2, product.NominalFlow, product.NominalFlow * 2};
        if (flows.empty()) {
            check.Raise(CheckProblem::NotComputed,
                        QStringLiteral("not computed: %1 has no flow range and the product no nominal flow")
                            .arg(name));
            continue;
        }
        std::vector<std::pair<double, double>> levels;
        for (const double q : flows) {
            const QString where = QStringLiteral("%1 at %2 l/s").arg(name, Number(q));
            device->flow = q;
            // The device's pressure comes from the curve being computed and must be set before
            // Calculate.
            device->pressure = device->DiffusorCurvePressure(&curve);
            device->Calculate();
            check.CountCase();
            check.Generation(device->soundgeneration, where);
            check.DevicePressure(CurvePressure(curve, q), HighestDevicePressure, where);
            // Unrounded: the band levels (formula 1) or the total the bands follow.
            double level = device->DiffusorTotalLevel();
            if (device->curveformula == 1) {
                RealSpectrum bands{};
                for (int k = 0; k < BandCount; ++k)
                    bands[static_cast<std::size_t>(k)] = device->DiffusorBandLevel(k);
                level = EnergySum(bands);
            }
            levels.emplace_back(q, level);
        }
        RisingWithFlow(check, levels, name);
    }
}

void CheckDamper(Checker& check, const VHashProduct& product, VProject& project)
{
    // Only these three classes are computed, and all of them through a VCircDamper.
    static const QStringList dampers{QStringLiteral("VCircDamper"), QStringLiteral("VCircBalancingDamper"),
                                     QStringLiteral("VCircShutoffDamper")};
    if (!dampers.contains(product.ClassName)) {
        check.Raise(
            CheckProblem::UnsupportedClass,
            QStringLiteral("class \"%1\" is not a damper the program computes").arg(product.ClassName));
        return;
    }
    project.CalcMode = CalculationMode::Room;
    VCircDamper damper;
    damper.SetProduct(product);
    check.Attenuation(damper.attenuation, AttenuationCap, QStringLiteral("from the record"));
    const double area = ConnectionArea(product);
    // Sound points are checked whether or not the damper has curves. PointX is taken as l/s and
    // divided by the area to get the velocity.
    for (const TSoundPoint& point : product.SoundPoints) {
        const QString where = QStringLiteral("sound point %1 at %2 l/s, %3 Pa")
                                  .arg(point.PointId)
                                  .arg(Number(point.PointX), Number(point.PointY));
        check.Levels(point.PointSpectrum, QStringLiteral("level"), where);
        if (area > 0)
            check.TestedVelocity(point.PointX / 1000 / area, HighestDamperVelocity,
                                 QStringLiteral("sound measured in the connection"), where);
    }
    if (product.Curves.empty()) {
        check.Raise(CheckProblem::NotComputed,
                    QStringLiteral("not computed: the product has no pressure curves"));
        return;
    }
    // This is not a return: the curves are still computed, each without flow noise.
    if (product.SoundPoints.empty())
        check.Raise(CheckProblem::NotComputed,
                    QStringLiteral("no sound points: the damper's flow noise is always 0"));
    for (const TCurve& curve : product.Curves) {
        const QString name = QStringLiteral("curve %1").arg(curve.CurveId);
        const std::vector<double> flows = CurveFlows(curve);
        if (flows.empty()) {
            check.Raise(CheckProblem::NotComputed,
                        QStringLiteral("not computed: %1 has no flow range (%2 to %3 l/s)")
                            .arg(name, Number(curve.CurveFlow1), Number(curve.CurveFlow2)));
            continue;
        }
        for (const double q : flows) {
            const QString where = QStringLiteral("%1 at %2 l/s").arg(name, Number(q));
            damper.flow = q;
            // The pressure is taken from the curve at q and then given to the damper, so the check
            // and the calculation share one working point.
            const double pressure = damper.CurvePressureAtFlow(curve);
            check.CountCase();
            check.DevicePressure(pressure, HighestDamperPressure, where);
            damper.pressure = pressure;
            damper.Calculate();
            check.Generation(damper.soundgeneration, where);
        }
    }
}

void CheckHood(Checker& check, const VHashProduct& product, VProject& project)
{
    const std::unique_ptr<VBaseComponent> component = CreateComponent(product.ClassName, XmlElement());
    auto* hood = dynamic_cast<VBaseHood*>(component.get());
    if (!hood || dynamic_cast<VGenericHood*>(hood)) {
        if (product.ClassName == QLatin1String("VCircRoofTransition")) {
            check.Note(QStringLiteral("not computed: the program makes no hood of this class"));
            return;
        }
        check.Raise(CheckProblem::UnsupportedClass,
                    QStringLiteral("class \"%1\" is not a hood the program computes").arg(product.ClassName));
        return;
    }
    project.CalcMode = CalculationMode::Surroundings;
    project.System = product.KeyPartA == 2 ? SystemSide::Exhaust : SystemSide::Supply;
    hood->SetProduct(product);
    // airdirection follows the system chosen two lines up, so the order of these lines matters.
    hood->airdirection = CodeNumber(project.System);
    const double area = hood->OutletArea();
    if (!(area > 0)) {
        check.Raise(CheckProblem::NotComputed,
                    QStringLiteral("not computed: the product has no connection size"));
        return;
    }
    const TCurve* reference = hood->ReferenceCurve();
    // A missing reference curve is flagged, but the check goes on at the fixed velocities.
    if (!reference)
        check.Raise(CheckProblem::NotComputed,
                    QStringLiteral("no reference curve (id 1 or 20): no flow noise"));
    std::vector<double> flows = reference ? CurveFlows(*reference) : std::vector<double>{};
    if (!flows.empty())
        check.TestedVelocity(
            flows.back() / 1000 / area, HighestHoodVelocity,
            QStringLiteral("the reference curve reaches %1 l/s, in the connection").arg(Number(flows.back())),
            QStringLiteral("%1 mm").arg(hood->connectiondim));
    // Fixed velocities times the area: 2, 4 and 8 m/s over 0.05 m² give 100, 200 and 400 l/s.
    if (flows.empty())
        for (const double v : HoodVelocities)
            flows.push_back(v * area * 1000);
    std::vector<std::pair<double, double>> levels;
    for (const double q : flows) {
        // q is shown to 0.1 l/s and the velocity q / area / 1000 to 0.1 m/s: 123.45 l/s over 0.05
        // m² reads "123.5 l/s, 2.5 m/s".
        const QString where =
            QStringLiteral("%1 l/s, %2 m/s")
                .arg(Number(std::round(q * 10) / 10), Number(std::round(q / area / 100) / 10));
        hood->flow = q;
        // Generation is zeroed before each Calculate, so each flow starts from an empty spectrum.
        hood->soundgeneration.fill(0);
        hood->Calculate();
        // The end reflection is applied after Calculate and before the attenuation is read.
        hood->HoodEndReflection();
        check.CountCase();
        check.Attenuation(hood->attenuation, AttenuationCap, where);
        check.Generation(hood->soundgeneration, where);
        check.DevicePressure(hood->PressureDrop(), HighestDevicePressure, where);
        RealSpectrum bands{};
        std::copy(hood->soundgeneration.begin(), hood->soundgeneration.end(), bands.begin());
        levels.emplace_back(q, EnergySum(bands));
    }
    RisingWithFlow(check, levels, QStringLiteral("%1 mm").arg(hood->connectiondim));
}

using DeviceCheck = void (*)(Checker&, const VHashProduct&, VProject&);

void CheckDevices(Checker& check, const tStringHash& store, const QString& library, DeviceCheck checkOne)
{
    // Components take their units from the project when they are made.
    VProject project;
    ScopedCurrentProject current(project);
    // Start must come before each product's check so its flags and cases go to the right family.
    for (const VHashProduct* product : store.Products()) {
        check.Start(library, *product);
        checkOne(check, *product, project);
    }
}

} // namespace

// Gives the report name of each problem; some differ from the enumerator, e.g. NoBeaming becomes
// highBandsNotFalling. A value outside the switch gives an empty string.
QString CheckProblemName(CheckProblem problem)
{
    switch (problem) {
    case CheckProblem::UnsupportedClass:
        return QStringLiteral("unsupportedClass");
    case CheckProblem::NotComputed:
        return QStringLiteral("notComputed");
    case CheckProblem::NonFiniteField:
        return QStringLiteral("nonFiniteField");
    case CheckProblem::NotFinite:
        return QStringLiteral("notFinite");
    case CheckProblem::NegativeAttenuation:
        return QStringLiteral("negativeAttenuation");
    case CheckProblem::AttenuationAboveCap:
        return QStringLiteral("attenuationAboveCap");
    case CheckProblem::LevelOutOfRange:
        return QStringLiteral("levelOutOfRange");
    case CheckProblem::FallsWithLength:
        return QStringLiteral("attenuationFallsWithLength");
    case CheckProblem::PressureNotPositive:
        return QStringLiteral("pressureNotPositive");
    case CheckProblem::PressureTooHigh:
        return QStringLiteral("pressureTooHigh");
    case CheckProblem::LevelNotRising:
        return QStringLiteral("levelNotRising");
    case CheckProblem::CurvesOutOfOrder:
        return QStringLiteral("curvesOutOfOrder");
    case CheckProblem::PressureTooLow:
        return QStringLiteral("pressureTooLow");
    case CheckProblem::BeyondFlankingLimit:
        return QStringLiteral("attenuationBeyondFlankingLimit");
    case CheckProblem::AttenuationPlateau:
        return QStringLiteral("attenuationPlateau");
    case CheckProblem::NoBeaming:
        return QStringLiteral("highBandsNotFalling");
    case CheckProblem::LiningNotHelping:
        return QStringLiteral("thickerLiningNotHelping");
    case CheckProblem::UntestedVelocity:
        return QStringLiteral("untestedVelocity");
    }
    return QString();
}

// Non-finite values are ignored. The first finite value sets both bounds and later ones widen
// them, so lowest and highest mean something only once any is true.
void CheckRange::Add(double value)
{
    if (!std::isfinite(value))
        return;
    lowest = any ? std::min(lowest, value) : value;
    highest = any ? std::max(highest, value) : value;
    any = true;
}

// With 3 cases the text ends ", and in 2 more cases"; with 2 cases it ends ", and in 1 more case".
QString CheckFlag::Reason() const
{
    if (cases <= 1)
        return detail;
    return QStringLiteral("%1, and in %2 more case%3").arg(detail).arg(cases - 1).arg(cases > 2 ? "s" : "");
}

// Built once on the first call and shared after that. The lines are not derived from the constants
// above, so a changed constant needs its line changed too.
const QStringList& CheckConditions()
{
    static const QStringList lines{
        QStringLiteral(
            "circular silencers: 5 m/s in the connection (half the flow for 10 m/s); measured products "
            "at their own size and length, sized families at every diameter of their table and every "
            "standard length"),
        QStringLiteral(
            "rectangular straight and offset silencers: 1200 x 600 and 600 x 600 mm (at least the "
            "product's smallest size), every baffle arrangement offered at that width, every standard "
            "length, 3 m/s face velocity (less where the gaps would pass 20 m/s), supply and exhaust air, "
            "inlet coefficient 0.85"),
        QStringLiteral(
            "sized rectangular family: the same sizes and lengths with a fixed 100 mm gap, and with the "
            "gap sized to 60 dB(A) after 80 dB in every band"),
        QStringLiteral(
            "rectangular bends: the same sizes and arrangements with legs L1 = L2 = 500 and 1000 mm"),
        QStringLiteral(
            "terminal devices: every curve at the lowest, middle and highest flow of its range (half, "
            "once and twice the nominal flow without a range), on that curve's pressure"),
        QStringLiteral(
            "dampers: every curve at the lowest, middle and highest flow of its range, the working "
            "point on the curve; every sound point"),
        QStringLiteral(
            "hoods: the lowest, middle and highest flow of the reference curve's range (2, 4 and 8 m/s "
            "in the connection without a range)"),
        QStringLiteral(
            "limits: attenuation 0 to 60 dB (sized rectangular family 0 to 50 dB) and not falling as "
            "a product gets longer; regenerated sound 0 to 100 dB; sound of devices rising with flow; "
            "pressure drop above 0; every value and record field finite"),
        QStringLiteral(
            "silencer spectra: at most 55 dB (flanking), no flat top of 4 or more bands within 0.5 dB "
            "at 45 dB or more, 8 kHz below the peak of 500 Hz to 4 kHz once that peak reaches 10 dB "
            "(beaming); a thicker lining of the same bore and length attenuates more from 125 Hz to "
            "1 kHz and no less at 63 Hz"),
        QStringLiteral(
            "pressure drop: silencers at the reference velocity a loss coefficient of 0.05 to 6 over the "
            "velocity in the bore or gaps; terminal devices and hoods at most 300 Pa, dampers at most "
            "1000 Pa"),
        QStringLiteral(
            "tested velocities: silencers' measured pressure points at most 20 m/s in the bore or gaps, "
            "terminal curves at most 8 m/s in the neck, hood curves at most 10 m/s and damper sound "
            "points at most 12 m/s in the connection"),
    };
    return lines;
}

// Throws LibraryError when none of the four files exists, or when the present ones yield no
// product. Otherwise each present library is checked in a fixed order, silencers first, and absent
// files go to notChecked.
CheckReport CheckCatalogue(const QString& dataFolder)
{
    const QDir folder(dataFolder);
    QStringList present;
    QStringList missing;
    for (const char* name : {SilencerFileName, TerminalFileName, DamperFileName, HoodFileName})
        (QFile::exists(folder.filePath(QLatin1String(name))) ? present : missing).append(QLatin1String(name));
    if (present.isEmpty())
        throw LibraryError(
            QStringLiteral("%1: no catalogue library there (%2)")
                .arg(QDir::toNativeSeparators(dataFolder), missing.join(QStringLiteral(", "))));

    Checker check;
    if (present.contains(QLatin1String(SilencerFileName)))
        CheckSilencers(check, LoadSilencerLibrary(dataFolder), QLatin1String(SilencerFileName));
    // Each device library is read with its own store capacity and checked by the function paired
    // with it.
    struct Devices
    {
        const char* file;
        int capacity;
        DeviceCheck checkOne;
    };
    for (const Devices& devices : {Devices{TerminalFileName, TerminalCapacity, CheckTerminal},
                                   Devices{DamperFileName, DamperCapacity, CheckDamper},
                                   Devices{HoodFileName, HoodCapacity, CheckHood}}) {
        if (!present.contains(QLatin1String(devices.file)))
            continue;
        const auto store = ReadLibraryStore(folder.filePath(QLatin1String(devices.file)), devices.capacity);
        CheckDevices(check, *store, QLatin1String(devices.file), devices.checkOne);
    }
    CheckReport report = check.TakeReport();
    report.notChecked = missing;
    // Every product is in a family: none means libraries without their data, which pass no check.
    if (report.families.empty())
        throw LibraryError(
            QStringLiteral("%1: the catalogue holds no products (%2)")
                .arg(QDir::toNativeSeparators(dataFolder), present.join(QStringLiteral(", "))));
    return report;
}

} // namespace zs
