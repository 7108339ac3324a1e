#pragma once

// Product numbers the program treats specially.

namespace zs {

// Rectangular silencers with a round inlet: their inlet loss follows the
// project's inlet coefficient, and a library holding one needs no baffle
// allowance in the friction model. The first is also named with its baffles,
// gap and shape.
inline constexpr int RoundInletProductId = 18166;
inline constexpr int OtherRoundInletProductId = 18585;

constexpr bool IsRoundInletProduct(int productId)
{
    return productId == RoundInletProductId || productId == OtherRoundInletProductId;
}

// The extra baffle thickness (mm) of the rectangular friction model when the
// library offers no round-inlet product.
inline constexpr int BaffleAllowanceWithoutRoundInlet = 4;

// Rectangular silencers named by size and arrangement code, without baffle
// dimensions (a range of four).
inline constexpr int FirstCodeNamedRectProductId = 97158;
inline constexpr int LastCodeNamedRectProductId = 97161;

// The sized rectangular family, whose gap is sized to the requirement. The
// first is always a candidate of the rectangular search, is priced by its own
// formula and never serves as the library's straight model.
inline constexpr int SizedRectProductId = 111935;
inline constexpr int OtherSizedRectProductId = 111936;

// The sized circular families, built in any diameter of a fixed table. The
// large one (160 to 630 mm) connects by its outer diameter and gives the
// default circular length; the two small ones (100 to 500 mm) use coefficient
// variant 50 and 25 and carry it in their model name.
inline constexpr int SizedCircLargeProductId = 112481;
inline constexpr int SizedCirc50ProductId = 112529;
inline constexpr int SizedCirc25ProductId = 112530;

} // namespace zs
