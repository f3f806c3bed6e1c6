// The scenery kit: every piece, the world it was made for, its colour in
// that world and how it is built. Units are the course's: the line is one
// unit wide, a floor tile one unit thick. Each piece stands on y = 0 (clouds
// and lanterns hang from their own centre), centred on x and z.
#pragma once

#include "Shape.h"

#include <array>
#include <string>
#include <vector>

namespace vx::scenery {

struct Piece {
  std::string name;   // file name without extension, and the mesh's name
  std::string theme;  // morning, lanterns or machine
  std::array<float, 3> color;
  std::string about;  // one line for the catalogue
  Shape shape;
};

std::vector<Piece> KitPieces();

}  // namespace vx::scenery
