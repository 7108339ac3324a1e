/*
 * Loads the silencer catalogue and builds and computes single catalogue silencers the way the
 * selection computes a candidate. SetUpProject writes the window's inputs into the project first,
 * because AssignCircSilencer and ComputeRectSilencer have the new silencer take the project's
 * inputs before the product and size are assigned. ComputeSilencer computes a circular silencer by
 * running Calculate before CalcAttenuation. ComputeRectSilencer does the reverse and also writes
 * the lengths into the project's L1 and L2.
 */
#include "selection/silencercalc.h"

#include "library/hashtable.h"
#include "library/productqueries.h"
#include "library/stores.h"
#include "project/project.h"

#include <QDir>

#include <algorithm>

namespace zs {

const tStringHash& LoadSilencerLibrary(const QString& dataFolder)
{
    // The returned reference points into the store that LoadSilencerStore filled, not into a copy.
    LoadSilencerStore(QDir(dataFolder).filePath(QLatin1String(SilencerFileName)));
    const tStringHash& store = *SilencerStore();
    return store;
}

VCodeList ArrangementsOf(const VHashProduct& product, int width)
{
    // A silencer made only to list the arrangements; a product whose class is not rectangular gets
    // an empty list.
    std::unique_ptr<VBaseRectSilencer> probe = CreateRectSilencer(product.ClassName);
    VCodeList list;
    if (!probe)
        return list;
    probe->AssignProduct(&product);
    probe->width = width;
    probe->BuildArrangements(list);
    return list;
}

void SetUpProject(VProject& project, CalculationMode mode, SystemSide system, const QString& unit,
                  double flow, const WholeSpectrum& lwBefore)
{
    project.CalcMode = mode;
    project.System = system;
    const bool supply = system == SystemSide::Supply;
    // Surroundings mode places the silencer at the outtake (supply) or intake (exhaust); every
    // other mode places it in the supply or exhaust duct.
    if (mode == CalculationMode::Surroundings)
        project.Placement = supply ? PlacementCode::Outtake : PlacementCode::Intake;
    else
        project.Placement = supply ? PlacementCode::Supply : PlacementCode::Exhaust;
    // A null unit keeps the project's own noise unit.
    if (!unit.isNull())
        project.SetNoiseUnit(unit);
    project.AirFlow = flow;
    project.LwBefore = lwBefore;
    // The total is recomputed from the spectrum just stored, so the two agree.
    project.SumLwBefore = project.WeightedLwBefore();
}

int LargestStandardLength(const VHashProduct& product)
{
    const auto& lengths = product.CalcData.StandardLengths;
    const int largest = *std::max_element(lengths.begin(), lengths.end());
    // A largest length of 0 or less counts as no standard length: lengths {0, 0} give 1500.
    return largest > 0 ? largest : 1500;
}

std::unique_ptr<VBaseCircSilencer> AssignCircSilencer(const VHashProduct& product, int diameter, int length)
{
    std::unique_ptr<VBaseCircSilencer> silencer = CreateCircSilencer(product.ClassName);
    if (!silencer)
        return nullptr;
    VBaseCircSilencer& s = *silencer;
    s.TakeProjectInputs();
    s.AssignProduct(&product);
    // Only the sized families take the diameter and length given here; a measured product keeps
    // its own dimensions. A negative length means the product's largest standard length.
    if (IsSizedFamily(product.ProductId)) {
        s.SetInnerDiameter(diameter);
        s.SetOuterDiameter(diameter);
        s.SetLength(length >= 0 ? length : LargestStandardLength(product));
    }
    return silencer;
}

double ComputeSilencer(VBaseSilencer& silencer)
{
    silencer.Calculate();
    silencer.CalcAttenuation(silencer.OwnRecord());
    return silencer.PressureDrop();
}

RectResult ComputeRectSilencer(const VHashProduct& product, VProject& project, const RectInputs& inputs)
{
    RectResult result;
    result.silencer = CreateRectSilencer(product.ClassName);
    if (!result.silencer)
        return result;
    VBaseRectSilencer& s = *result.silencer;
    s.TakeProjectInputs();
    s.width = inputs.width;
    s.height = inputs.height;
    s.TakeArrangement(inputs.baffles);
    // The project carries the lengths too, and the second leg only for a bend.
    project.L1 = inputs.length;
    s.SetLength(inputs.length);
    if (auto* bend = dynamic_cast<VRectBendSilencer*>(&s)) {
        bend->Length2 = inputs.length2;
        project.L2 = inputs.length2;
    }
    s.AssignProduct(&product);
    // A fixed gap is applied only for the sized family and only when it is above 0; result.gap
    // reads whatever gap the silencer ends with.
    if (IsSizedRectFamily(product.ProductId) && inputs.gap > 0)
        s.SetGap(inputs.gap);
    result.gap = s.Gap();
    // Attenuation comes before Calculate here, the reverse of ComputeSilencer's order.
    s.CalcAttenuation(s.OwnRecord());
    s.Calculate();
    result.pressure = s.PressureDrop();
    return result;
}

} // namespace zs
