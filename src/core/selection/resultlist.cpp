/*
 * Turns a project's accepted or rejected candidates into the rows a results window lists, and
 * sorts those rows. ResultRows prices the whole list once through CandidatePrices, copies each
 * silencer's sizes, price, pressure, totals and band values into a ResultRow, and marks what
 * exceeds the requirement or the pressure limit. It then applies the window's own order and, on
 * top of that, SortResultRows for a chosen column. SortResultRowsBy sorts by a caller's column key
 * instead, and BandValues picks what the band columns show.
 */
#include "selection/resultlist.h"

#include "acoustics/levels.h"
#include "components/basesilencer.h"
#include "components/rectsilencer.h"
#include "project/project.h"
#include "reports/description.h"

#include <algorithm>

namespace zs {

// One entry per list entry, so prices[i] always matches list.At(i). The cheapest is taken over
// every non-null entry, including entries that are no silencer. Relative is filled only for
// silencers, and every other entry keeps 0.
std::vector<CandidatePrice> CandidatePrices(const VBaseList& list)
{
    // Each price once: a price is computed from the product, and a long list
    // must not be priced again for every row.
    std::vector<CandidatePrice> prices;
    std::vector<int> values;
    for (const auto& c : list) {
        // A null entry still takes a slot with price 0 so the indices stay aligned, but its price
        // stays out of the cheapest.
        const int price = c ? c->Price() : 0;
        prices.push_back({price, 0});
        if (c)
            values.push_back(price);
    }
    const int cheapest = CheapestPrice(values);
    for (int i = 0; i < list.Count(); ++i) {
        auto& entry = prices[static_cast<std::size_t>(i)];
        if (dynamic_cast<VBaseSilencer*>(list.At(i)))
            entry.Relative = RelativeToCheapest(cheapest, entry.Price);
    }
    return prices;
}

std::optional<ResultOrder> ResultOrderFromKey(const QString& key)
{
    static const std::pair<const char*, ResultOrder> Keys[] = {{"price", ResultOrder::Price},
                                                               {"pressure", ResultOrder::Pressure},
                                                               {"after", ResultOrder::After},
                                                               {"length", ResultOrder::Length},
                                                               {"name", ResultOrder::Name}};
    for (const auto& [text, order] : Keys)
        if (key == QLatin1String(text))
            return order;
    return std::nullopt;
}

void SortResultRows(std::vector<ResultRow>& rows, SelectionWindow window, ResultOrder order)
{
    // A stable sort, so rows with equal keys keep the order they already had, which is the window
    // order that ResultRows set.
    const auto byKey = [&rows](auto key) {
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const ResultRow& a, const ResultRow& b) { return key(a) < key(b); });
    };
    switch (order) {
    case ResultOrder::Window:
        break;
    case ResultOrder::Price:
        // False sorts before true, so rows that show a price come first, each group ordered by
        // relative price. For example, (shown, 1.2), (hidden, 0.9) and (shown, 1.0) end up as 1.0,
        // 1.2, 0.9.
        byKey([](const ResultRow& r) { return std::pair(!r.PriceShown, r.RelativePrice); });
        break;
    case ResultOrder::Pressure:
        byKey([](const ResultRow& r) { return r.Pressure; });
        break;
    case ResultOrder::After:
        // The band sum is negated so the largest attenuation comes first: sums of 30 and 42 give
        // keys -30 and -42, which puts the 42 row first.
        if (window == SelectionWindow::Attenuation)
            byKey([](const ResultRow& r) {
                double sum = 0;
                for (const double b : r.Bands)
                    sum += b;
                return -sum;
            });
        else
            byKey([](const ResultRow& r) { return r.TotalLwAfter; });
        break;
    case ResultOrder::Length:
        // A missing second leg counts as 0, so an 800 + 600 bend (1400) sorts after a 1200
        // straight silencer.
        byKey([](const ResultRow& r) { return r.Length1 + r.Length2.value_or(0); });
        break;
    case ResultOrder::Name:
        std::stable_sort(rows.begin(), rows.end(), [](const ResultRow& a, const ResultRow& b) {
            return a.ProductName.compare(b.ProductName, Qt::CaseInsensitive) < 0;
        });
        break;
    }
}

namespace {

// Missing keys last, then the key in the direction, then the list order.
template <typename Key, typename Less>
void SortByKey(std::vector<ResultRow>& rows, const std::function<Key(const ResultRow&)>& key, bool descending,
               Less less)
{
    // The key is computed once per row and kept beside it, so a costly key function is not called
    // again on every comparison.
    struct Keyed
    {
        Key key;
        ResultRow row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    // The rows are moved out here. They hold moved-from values until the loop at the end writes
    // the sorted rows back.
    for (ResultRow& r : rows)
        keyed.push_back({key(r), std::move(r)});
    // std::sort is not stable. The final comparison on Index still makes the order of equal keys
    // follow the list order.
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        const bool aMissing = !a.key;
        const bool bMissing = !b.key;
        // Exactly one key is missing: the row that has a key goes first, whatever the direction.
        if (aMissing != bMissing)
            return bMissing;
        if (!aMissing) {
            if (less(*a.key, *b.key))
                return !descending;
            if (less(*b.key, *a.key))
                return descending;
        }
        // Equal or missing keys fall back to ascending Index even when descending is true.
        return a.row.Index < b.row.Index;
    });
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = std::move(keyed[i].row);
}

} // namespace

void SortResultRowsBy(std::vector<ResultRow>& rows, const NumericResultKey& key, bool descending)
{
    SortByKey(rows, key, descending, std::less<double>());
}

// Text keys are wrapped as optional so that the missing-key rule of SortByKey also covers an empty
// text.
void SortResultRowsBy(std::vector<ResultRow>& rows, const TextResultKey& key, bool descending)
{
    // An empty text counts as missing.
    const std::function<std::optional<QString>(const ResultRow&)> optionalKey =
        [&key](const ResultRow& r) -> std::optional<QString> {
        QString text = key(r);
        if (text.isEmpty())
            return std::nullopt;
        return text;
    };
    SortByKey(rows, optionalKey, descending,
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

// The A-weighted displays add AWeighting[b] to the band value. With a weighting w in some band,
// that band shows LwAfter + w or Noise + w.
RealSpectrum BandValues(const ResultRow& row, BandDisplay display)
{
    RealSpectrum values{};
    for (std::size_t b = 0; b < values.size(); ++b) {
        switch (display) {
        case BandDisplay::LwAfter:
            values[b] = row.LwAfter[b];
            break;
        case BandDisplay::LwAfterA:
            values[b] = row.LwAfter[b] + AWeighting[b];
            break;
        case BandDisplay::Attenuation:
            values[b] = row.Attenuation[b];
            break;
        case BandDisplay::Noise:
            values[b] = row.Noise[b];
            break;
        case BandDisplay::NoiseA:
            values[b] = row.Noise[b] + AWeighting[b];
            break;
        }
    }
    return values;
}

// Only silencers get a row. Index keeps the list position, so a row can be traced back to its list
// entry and its entry in prices.
std::vector<ResultRow> ResultRows(const VProject& project, SelectionWindow window, bool rejected,
                                  ResultOrder order)
{
    const bool attenuation = window == SelectionWindow::Attenuation;
    const VBaseList& list = rejected ? project.Rejected : project.Accepted;
    const std::vector<CandidatePrice> prices = CandidatePrices(list);
    std::vector<ResultRow> rows;
    for (int i = 0; i < list.Count(); ++i) {
        auto* s = dynamic_cast<VBaseSilencer*>(list.At(i));
        if (!s)
            continue;
        ResultRow r;
        r.Index = i;
        r.ProductName = s->productname;
        r.Length1 = s->length1;
        if (auto* rect = dynamic_cast<VBaseRectSilencer*>(s)) {
            r.Width = rect->width;
            r.Height = rect->height;
            if (auto* bend = dynamic_cast<VRectBendSilencer*>(rect))
                r.Length2 = bend->Length2;
        }
        const CandidatePrice& price = prices[static_cast<std::size_t>(i)];
        r.Price = price.Price;
        r.RelativePrice = price.Relative;
        // In the attenuation window any non-zero price is shown, a negative one included. Other
        // windows show only prices of at least 1.
        r.PriceShown = attenuation ? r.Price != 0 : r.Price >= 1;
        // Pressure and flow are divided by the project's factors so the row holds them in the
        // project's units.
        r.Pressure = s->pressure / project.PressureFactor();
        r.TotalLwAfter = s->TotalLwAfter();
        r.TotalGeneration = s->TotalGeneration();
        r.ProductCode = s->ModelName();
        r.Label = s->Label();
        r.Flow = s->flow / project.FlowFactor();
        r.TotalLwBefore = s->TotalLwBefore();
        for (int k = 0; k < BandCount; ++k) {
            const auto b = static_cast<std::size_t>(k);
            r.LwBefore[b] = s->LwBefore(k);
            r.LwAfter[b] = s->LwAfter(k);
            r.Attenuation[b] = s->Attenuation(k);
            r.Noise[b] = s->SoundGeneration(k);
            r.Bands[b] = attenuation ? r.Attenuation[b] : r.LwAfter[b];
        }
        r.Verdict = ExplainCandidate(project, *s, window);
        // In the attenuation window a band is marked when its verdict margin is negative.
        // Elsewhere bands are marked only under a per-band requirement, by comparing Lw after with
        // that band's requirement. Otherwise every band stays unmarked.
        for (int k = 0; k < BandCount; ++k) {
            const auto b = static_cast<std::size_t>(k);
            if (attenuation)
                r.BandOver[b] = r.Verdict.Margin[b] < 0;
            else if (project.ReqPerBand)
                r.BandOver[b] = r.LwAfter[b] > project.LwAfterReqAt(k);
        }
        // Only outside the attenuation window, and only when passedlevels is false. Each band's
        // limit is Lw after plus the margin: 62 dB with a margin of -4 gives 58.
        if (!attenuation && !s->passedlevels) {
            RealSpectrum required{};
            for (std::size_t b = 0; b < required.size(); ++b)
                required[b] = r.LwAfter[b] + r.Verdict.Margin[b];
            r.RequiredLwAfter = required;
        }
        // Marked only under a total requirement, where per-band marks are not used.
        r.TotalOver = !attenuation && !project.ReqPerBand && r.TotalLwAfter > project.TotalLwAfterReq;
        // PressureOver stays empty without a positive maximum. The check is given the candidate's
        // own pressure, not the converted r.Pressure.
        if (project.MaxPressure > 0)
            r.PressureOver = !PressureWithinLimit(project, s->pressure);
        rows.push_back(r);
    }
    // The window's own order. In the attenuation window it is relative price, largest first for
    // accepted and smallest first for rejected. Elsewhere it is width, largest first, with a
    // missing width taken as -1 so those rows go last.
    if (attenuation)
        std::stable_sort(rows.begin(), rows.end(), [&](const ResultRow& a, const ResultRow& b) {
            return rejected ? a.RelativePrice < b.RelativePrice : a.RelativePrice > b.RelativePrice;
        });
    else
        std::stable_sort(rows.begin(), rows.end(), [](const ResultRow& a, const ResultRow& b) {
            return a.Width.value_or(-1) > b.Width.value_or(-1);
        });
    // A column order sorts the window-ordered rows again. ResultOrder::Window leaves them as they
    // are.
    SortResultRows(rows, window, order);
    return rows;
}

} // namespace zs
