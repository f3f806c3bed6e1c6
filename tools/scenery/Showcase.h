// A scene per world that shows its pieces in a row, each in its colour, lit
// by a low sun, for the catalogue's pictures (docs/scenery-kit.md).
#pragma once

#include "Pieces.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vx::scenery {

// The scene of `theme`'s pieces, in the order of `pieces`.
nlohmann::ordered_json ShowcaseScene(const std::vector<Piece>& pieces, const std::string& theme);

}  // namespace vx::scenery
