#pragma once

// Product numbers the program treats specially.

namespace zs {

// Rectangular silencers with a round inlet: their inlet loss follows the
// project's inlet coefficient, and a library holding one needs no baffle
// allowance in the friction model. The first is also named with its baffles,
// gap and shape.
inline constexpr int RoundInletProduct = 18166;
inline constexpr int OtherRoundInletProduct = 18585;

constexpr bool IsRoundInletProduct(int productId)
{
    return productId == RoundInletProduct || productId == OtherRoundInletProduct;
}

// The extra baffle thickness (mm) of the rectangular friction model when the
// library offers no round-inlet product.
inline constexpr int BaffleAllowanceWithoutRoundInlet = 4;

} // namespace zs
