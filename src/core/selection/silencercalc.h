#pragma once

// Catalogue silencers set up and computed in the order the selection computes
// a candidate: for a single silencer chosen by hand and for the catalogue check.

#include "acoustics/spectrum.h"
#include "components/circsilencer.h"
#include "components/rectsilencer.h"
#include "project/codes.h"

#include <QString>

#include <memory>

namespace zs {

class VProject;
class tStringHash;
struct VHashProduct;

// Loads DIR/Silencer.dlb as the process-wide silencer store; a project made
// afterwards takes its remembered defaults and baffle allowance from it. A
// missing or bad file throws LibraryError.
const tStringHash& LoadSilencerLibrary(const QString& dataFolder);

// The arrangements the product offers for a width, as the selection enumerates them.
VCodeList ArrangementsOf(const VHashProduct& product, int width);

// The project holds the inputs, as the selection window leaves them.
void SetUpProject(VProject& project, CalculationMode mode, SystemSide system, const QString& unit,
                  double flow, const WholeSpectrum& lwBefore);

// Largest standard length of the product, mm; 1500 when it has none.
int LargestStandardLength(const VHashProduct& product);

// A circular silencer of the product with the current project's inputs: the
// sized families take the connection diameter and length, a measured product
// its own dimensions (the project's connection diameter chooses its inner one).
// Null when the product's class is not a circular silencer.
std::unique_ptr<VBaseCircSilencer> AssignCircSilencer(const VHashProduct& product, int diameter, int length);
// Regenerated sound, attenuation and pressure drop in the order the
// selection computes a candidate; returns the pressure drop.
double ComputeSilencer(VBaseSilencer& silencer);

// What a rectangular silencer is computed at.
struct RectInputs
{
    int width = 0;
    int height = 0;
    int length = 0;
    int length2 = 0; // second leg of a bend
    VCodeObj baffles;
    int gap = -1; // sized family: a fixed gap; otherwise sized to the requirement
};

struct RectResult
{
    std::unique_ptr<VBaseRectSilencer> silencer;
    int gap = 0;
    double pressure = 0;
};

// A rectangular silencer of the product at these inputs with the current
// project's, computed; a null silencer when the class is not a rectangular one.
// The project's L1 and L2 take the lengths.
RectResult ComputeRectSilencer(const VHashProduct& product, VProject& project, const RectInputs& inputs);

} // namespace zs
