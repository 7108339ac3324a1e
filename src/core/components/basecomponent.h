#pragma once

#include "acoustics/spectrum.h"
#include "components/panel.h"
#include "components/readcontext.h"
#include "project/codes.h"
#include "xml/xmltree.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace zs {

struct VHashProduct;
class VBaseList;
struct ProductDatabaseRecord;

// A calculable part of a duct system: takes a sound power (Lw before), reduces
// it by its attenuation, adds its own regenerated sound and passes Lw after on.
// Results (lwafter, the totals) are caches, valid after the operation that
// computes them; they are recomputed on demand.
class VBaseComponent
{
public:
    VBaseComponent();
    virtual ~VBaseComponent() = default;
    VBaseComponent(const VBaseComponent&) = delete;
    VBaseComponent& operator=(const VBaseComponent&) = delete;

    // Virtual operations.
    virtual double TotalLwBefore();
    virtual double Attenuation(int band) const;
    virtual double Velocity() = 0;
    virtual double PressureDrop();
    virtual QString ProductName();
    virtual double LwAfter(int band);
    virtual QString Label() const;
    virtual int Price();
    virtual void SetPrice(int value);
    virtual void SetLength(int mm);
    virtual QString ModelText();
    virtual QString ModelName();
    virtual void TakeInputFrom(VBaseComponent& other);
    virtual void TakeInputAt(int index);
    virtual void CopyTo(VBaseComponent& target) const;
    virtual void Calculate() = 0;
    virtual QString WriteExchangeRecord(const QString& fileText);
    virtual void WriteXml(XmlDocument& document, XmlElement& element);
    virtual void ReadXml(const XmlElement& element, const XmlReadContext& context);
    virtual void SetProduct(const VHashProduct& record);
    virtual void WriteProductRecord(ProductDatabaseRecord& target);
    // True for the air terminal devices through which a chain enters a room
    // (diffusers, valves, hoods); the room model judges silencers by them.
    virtual bool IsRoomDevice() const { return false; }

    // Room panels (panel.cpp). The panel's order of calculation; Calculate() here.
    virtual void Recalculate(const PanelInputs& inputs, PanelResult& result);
    // Where the panel takes the class's products from; nothing for a class without products.
    virtual std::optional<ProductSource> PanelProductSource() const { return std::nullopt; }
    // The openings the panel fills from one diameter.
    virtual QList<SharedDiameter> PanelSharedDiameters() const { return {}; }

    // Band access.
    void SetAttenuation(int band, double value);
    int ReqAttenuation(int band) const { return reqattenuation.at(static_cast<std::size_t>(band)); }
    void SetReqAttenuation(int band, int value) { reqattenuation.at(static_cast<std::size_t>(band)) = value; }
    int ReqLwAfter(int band) const { return reqlwafter.at(static_cast<std::size_t>(band)); }
    void SetReqLwAfter(int band, int value) { reqlwafter.at(static_cast<std::size_t>(band)) = value; }
    int ReqSoundGeneration(int band) const { return reqsoundgeneration.at(static_cast<std::size_t>(band)); }
    void SetReqSoundGeneration(int band, int value)
    {
        reqsoundgeneration.at(static_cast<std::size_t>(band)) = value;
    }
    int SoundGeneration(int band) const { return soundgeneration.at(static_cast<std::size_t>(band)); }
    void SetSoundGeneration(int band, int value)
    {
        soundgeneration.at(static_cast<std::size_t>(band)) = value;
    }
    double LwBefore(int band) const { return lwbefore.at(static_cast<std::size_t>(band)); }
    void SetLwBefore(int band, double value) { lwbefore.at(static_cast<std::size_t>(band)) = value; }

    // Level after one band where a band without regenerated sound still adds
    // 10^0 to the energy sum (the requirement test's form).
    double LwAfterKeepingEmptyBands(int band);

    // Weighted totals in the project's level unit.
    double TotalGeneration();
    double TotalLwAfter();

    // Flow in the project's flow unit.
    double FlowShown() const;
    void SetFlowShown(double value);

    QString classtype;
    int price = 0;
    QString geometry; // "C" circular, "R" rectangular silencers
    int length1 = 0;
    int airdirection = CodeNumber(SystemSide::None); // the system number of its side
    RealSpectrum attenuation{};
    WholeSpectrum soundgeneration{};
    RealSpectrum lwbefore{};
    WholeSpectrum reqattenuation{};
    WholeSpectrum reqlwafter{};
    WholeSpectrum reqsoundgeneration{};
    double totalgeneration = 0;
    double sumlwafter = 0;
    double sumlwbefore = 0;
    // Whole totals for "NR" and "NC"; nothing computes them, they travel with copies.
    int sumlwafterrating = 0;
    int sumlwbeforerating = 0;
    std::array<double, 3> roomresults{};
    QString currentflowunit;
    QString currentpaunit;
    QString currentnoiseunit;
    QString label;
    int SystemTypeEx = 0;
    QString hkey;
    QString manufacturer;
    QString modelname;
    QString productdesc;
    QString acad;
    QString productname;
    double velocity = 0;
    double pressure = 0;
    RealSpectrum lwafter{};
    std::array<int, 6> settings{20, 25, 30, 35, 40, 45};
    double flow = 0;

protected:
    // One line of the exchange record: tag, TAB, value, CR.
    static QString ExchangeLine(const QString& tag, const QString& value);
};

// An ordered list of components that owns them.
class VBaseList
{
public:
    VBaseList() = default;
    ~VBaseList() { Clear(); }
    VBaseList(const VBaseList&) = delete;
    VBaseList& operator=(const VBaseList&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    VBaseComponent* At(int index) const;
    VBaseComponent* Append(std::unique_ptr<VBaseComponent> component);
    VBaseComponent* Insert(int index, std::unique_ptr<VBaseComponent> component);
    int IndexOf(const VBaseComponent* component) const;
    void Delete(int index);
    void Remove(const VBaseComponent* component);
    // Hands a component over to a new owner without freeing it.
    std::unique_ptr<VBaseComponent> Take(int index);
    void Clear();

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::unique_ptr<VBaseComponent>> items_;
};

} // namespace zs
