#pragma once

// What the benchmarks search: a synthetic catalogue of 2,000 products and a
// typical duty of each kind.

#include "selection/search.h"

namespace zs {
class tStringHash;
class VProject;
} // namespace zs

namespace zs::bench {

// 2,000 products as a large catalogue holds them: mostly measured circular
// silencers in every size and length, circular bends, the sized families, a
// few rectangular bends and straight baffle silencers. Built once.
const tStringHash& SyntheticCatalogue();

// A typical duty of each kind: 315 mm at 500 l/s, a 2,000 l/s duct sized
// freely, an 800 x 600 mm bend at 1,500 l/s.
void SetUpSearch(VProject& project, SilencerKind kind);

} // namespace zs::bench
