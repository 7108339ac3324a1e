#pragma once

#include <array>
#include <cstdint>

namespace zs {

// Octave bands 63 Hz .. 8 kHz, band index 0 .. 7.
inline constexpr int BandCount = 8;
inline constexpr std::array<int, BandCount> BandFrequencies{63, 125, 250, 500, 1000, 2000, 4000, 8000};

// Whole-dB form: regenerated sound and requirements (0 may mean "no value").
using WholeSpectrum = std::array<std::int32_t, BandCount>;
// Real form: attenuation, Lw before, Lw after.
using RealSpectrum = std::array<double, BandCount>;

} // namespace zs
