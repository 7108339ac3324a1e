#include "selection/resultlist.h"

#include "components/basesilencer.h"
#include "components/rectsilencer.h"
#include "project/project.h"
#include "reports/description.h"

#include <algorithm>

namespace zs {

std::vector<CandidatePrice> CandidatePrices(const VBaseList& list)
{
    std::vector<CandidatePrice> prices;
    for (const auto& c : list)
        prices.push_back({c->Price(), 0});
    for (int i = 0; i < list.Count(); ++i) {
        auto& entry = prices[static_cast<std::size_t>(i)];
        if (dynamic_cast<VBaseSilencer*>(list.At(i)))
            entry.Relative = RelativePrice(&list, i, entry.Price);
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
    const auto byKey = [&rows](auto key) {
        std::stable_sort(rows.begin(), rows.end(),
                         [&](const ResultRow& a, const ResultRow& b) { return key(a) < key(b); });
    };
    switch (order) {
    case ResultOrder::Window:
        break;
    case ResultOrder::Price:
        byKey([](const ResultRow& r) { return std::pair(!r.PriceShown, r.RelativePrice); });
        break;
    case ResultOrder::Pressure:
        byKey([](const ResultRow& r) { return r.Pressure; });
        break;
    case ResultOrder::After:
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
        byKey([](const ResultRow& r) { return r.Length1 + r.Length2.value_or(0); });
        break;
    case ResultOrder::Name:
        std::stable_sort(rows.begin(), rows.end(), [](const ResultRow& a, const ResultRow& b) {
            return a.ProductName.compare(b.ProductName, Qt::CaseInsensitive) < 0;
        });
        break;
    }
}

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
        r.PriceShown = attenuation ? r.Price != 0 : r.Price >= 1;
        r.Pressure = s->pressure / project.PressureFactor();
        r.TotalLwAfter = s->TotalLwAfter();
        r.TotalGeneration = s->TotalGeneration();
        for (int k = 0; k < BandCount; ++k)
            r.Bands[static_cast<std::size_t>(k)] = attenuation ? s->Attenuation(k) : s->LwAfter(k);
        r.Verdict = ExplainCandidate(project, *s, window);
        rows.push_back(r);
    }
    if (attenuation)
        std::stable_sort(rows.begin(), rows.end(), [&](const ResultRow& a, const ResultRow& b) {
            return rejected ? a.RelativePrice < b.RelativePrice : a.RelativePrice > b.RelativePrice;
        });
    else
        std::stable_sort(rows.begin(), rows.end(), [](const ResultRow& a, const ResultRow& b) {
            return a.Width.value_or(-1) > b.Width.value_or(-1);
        });
    SortResultRows(rows, window, order);
    return rows;
}

} // namespace zs
