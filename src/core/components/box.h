#pragma once

#include "components/basecomponent.h"

#include <QString>

#include <memory>
#include <optional>

namespace zs {

// A connection of a plenum box, in an end wall or in a side wall. Its kind
// (circular or rectangular) is fixed by its class.
class VConnection
{
public:
    virtual ~VConnection() = default;

    // Area of the opening, m².
    virtual double ConnectionArea() const;

    bool Circular() const { return circular_; }

    bool side = false; // in a side wall rather than in an end wall

protected:
    explicit VConnection(bool circular) : circular_(circular) {}

private:
    bool circular_;
};

// A circular connection, diameter in mm.
class VConnCirc : public VConnection
{
public:
    VConnCirc() : VConnection(true) {}
    double ConnectionArea() const override;

    double diameter = 0;
};

// A rectangular connection, width and height in mm.
class VConnRect : public VConnection
{
public:
    VConnRect() : VConnection(false) {}
    double ConnectionArea() const override;

    double width = 0;
    double height = 0;
};

// A new connection of the same kind, side and size.
std::unique_ptr<VConnection> CopyConnection(const VConnection& connection);

// Lining absorption of the fixed lining kinds 0, 1 and 2; nothing for any other kind.
std::optional<RealSpectrum> LiningTable(int isoindex);

// A lined plenum box with a main and a branch connection and an optional
// baffle; it attenuates by its lining. Sizes in mm.
class VBox : public VBaseComponent
{
public:
    // Two circular connections of diameter 0.
    VBox();

    void WriteXml(XmlDocument& document, XmlElement& element) override;
    void ReadXml(const XmlElement& element, const XmlReadContext& context) override;
    // The stored velocity.
    double Velocity() override;
    // Nothing to calculate: the attenuation comes from BoxAttenuation.
    void Calculate() override;

    // Attenuation per band from the lining, the branch connection and the
    // baffle; rounded to whole dB, stored as the attenuation bands and returned.
    virtual RealSpectrum BoxAttenuation();

    // A baffle is cut to the box (its width to the length when it runs side to
    // side, else to the width; its height to the height), then BoxAttenuation;
    // a box makes no sound of its own.
    void Recalculate(const PanelInputs& inputs, PanelResult& result) override;

    // 2 (length height + length width + height width) / 10⁶, m².
    double SurfaceArea() const;
    // bafflewidth height / 10⁶, m².
    double BaffleArea() const;

    const RealSpectrum& LiningAlfa() const { return alfa; }
    void SetLiningAlfa(const RealSpectrum& values) { alfa = values; }
    // Sets the lining kind; kinds 0 to 2 fill the lining from their table,
    // kind 3 (user values) clears it for typing.
    void SelectLining(int kind);

    VConnection& MainConnection() { return *main_; }
    const VConnection& MainConnection() const { return *main_; }
    VConnection& BranchConnection() { return *branch_; }
    const VConnection& BranchConnection() const { return *branch_; }
    // Replace a connection; a null connection becomes a circular one of diameter 0.
    void SetMainConnection(std::unique_ptr<VConnection> connection);
    void SetBranchConnection(std::unique_ptr<VConnection> connection);

    // Copies the common fields, the sizes, the lining, both connections with
    // their kind and, when a baffle is fitted, the baffle.
    void CopyInto(VBox& target) const;
    std::unique_ptr<VBox> Copy() const;

    double width = 0;  // end wall (gable)
    double height = 0; // end wall
    double length = 0; // side
    RealSpectrum alfa{};
    int isoindex = 0; // 0 to 2: fixed lining tables, 3: user values
    bool baffle = false;
    bool baffleside = false; // side to side (true) or end wall to end wall
    double bafflewidth = 0;
    double baffleheight = 0;
    bool baffleIso = false; // lined on both sides

private:
    std::unique_ptr<VConnection> main_;
    std::unique_ptr<VConnection> branch_;
};

} // namespace zs
