/*
 * Models the scenery kit from three solids, each piece one Shape built by its own function and
 * listed once in KitPieces. As they are used here, a Prism rises from y = 0 while a Box or Ball is
 * centred on its origin, which is why a box standing on the ground is lifted by half its height.
 * At gives a part's position, its turn in degrees and its scale. Parts mostly overlap a little, so
 * that no gap shows where they meet.
 */
#include "Pieces.h"

namespace vx::scenery {

namespace {

using glm::vec3;

// --- morning: a landscape below and beside a course in the sky

Shape Pine() {
  Shape s;
  s.Add(Prism(6, 0.25f, 0.2f, 1.2f));
  // The tiers span 0.9 to 2.9, 1.9 to 3.6 and 2.8 to 4.2, each starting inside the one below. The
  // turns of 25 and 50 degrees keep their seven edges from lining up.
  s.Add(Prism(7, 1.5f, 0, 2.0f), At({0, 0.9f, 0}));
  s.Add(Prism(7, 1.15f, 0, 1.7f), At({0, 1.9f, 0}, {0, 25, 0}));
  s.Add(Prism(7, 0.8f, 0, 1.4f), At({0, 2.8f, 0}, {0, 50, 0}));
  return s;
}

Shape RoundTree() {
  Shape s;
  s.Add(Prism(6, 0.3f, 0.22f, 1.6f));
  // Flattened to a half-height of 1.17, the crown reaches down to about 1.33 and hides the trunk's
  // top at 1.6.
  s.Add(Ball(4, 7, 1.3f), At({0, 2.5f, 0}, {0, 0, 0}, {1, 0.9f, 1}));
  s.Add(Ball(3, 6, 0.8f), At({0.7f, 2.0f, 0.3f}));
  return s;
}

Shape Rock() {
  Shape s;
  s.Add(Ball(3, 6, 1.0f), At({0, 0.45f, 0}, {0, 20, 10}, {1.3f, 0.7f, 1.0f}));
  s.Add(Ball(3, 5, 0.7f), At({0.8f, 0.35f, 0.4f}, {15, 60, 0}, {1.0f, 0.8f, 0.9f}));
  return s;
}

Shape Hill() {
  Shape s;
  // The lower half of the ball sits under y = 0, where a hill meets the ground.
  s.Add(Ball(6, 10, 1.0f), At({0, 0, 0}, {}, {7, 4, 6}));
  return s;
}

Shape Cloud() {
  Shape s;
  // The middle puff reaches 1.56 to either side, past the centres of the outer two at 1.5, so the
  // three read as one cloud.
  s.Add(Ball(4, 8, 1.3f), At({0, 0, 0}, {}, {1.2f, 0.8f, 1}));
  s.Add(Ball(4, 7, 1.0f), At({-1.5f, -0.2f, 0.2f}, {}, {1.1f, 0.7f, 0.9f}));
  s.Add(Ball(4, 7, 0.9f), At({1.5f, -0.25f, -0.1f}, {}, {1.1f, 0.7f, 0.9f}));
  return s;
}

// In the roof's product the right-hand turn applies first and the scale then flattens the result.
// Half the box's diagonal, 1.34, becomes 0.74 in height, so the ridge is at about 2.34 and the
// eaves pass the walls by 0.14.
Shape House() {
  Shape s;
  s.Add(Box({2.4f, 1.6f, 2.0f}), At({0, 0.8f, 0}));
  // A box turned 45 degrees about its ridge; its lower half is inside the walls.
  s.Add(Box({1.9f, 1.9f, 2.3f}), At({0, 1.6f, 0}, {}, {1.0f, 0.55f, 1}) * At({}, {0, 0, 45}));
  // Spans 1.75 to 2.65: the foot is hidden under the roof's slope and the top stands about 0.3
  // above the ridge.
  s.Add(Box({0.35f, 0.9f, 0.35f}), At({0.6f, 2.2f, 0.4f}));
  return s;
}

// --- lanterns: a festival at night over water

Shape PaperLantern() {
  Shape s;
  s.Add(Ball(5, 10, 0.5f), At({}, {}, {1, 1.2f, 1}));
  // The caps' offsets differ because a prism grows upward from its base: they fill 0.55 to 0.67
  // and -0.67 to -0.55, each biting 0.05 into the ball's tips at 0.6 and -0.6.
  s.Add(Prism(8, 0.22f, 0.22f, 0.12f), At({0, 0.55f, 0}));
  s.Add(Prism(8, 0.22f, 0.22f, 0.12f), At({0, -0.67f, 0}));
  return s;
}

Shape LanternPost() {
  Shape s;
  s.Add(Prism(6, 0.14f, 0.11f, 3.2f));
  s.Add(Box({1.4f, 0.12f, 0.12f}), At({0.45f, 3.0f, 0}));
  s.Add(Box({0.5f, 0.3f, 0.5f}), At({0, 0.15f, 0}));
  return s;
}

Shape Arch() {
  Shape s;
  for (float x : {-1.6f, 1.6f}) s.Add(Prism(8, 0.22f, 0.18f, 3.6f), At({x, 0, 0}));
  // Its underside at 3.55 lies just below the post tops at 3.6.
  s.Add(Box({4.6f, 0.3f, 0.45f}), At({0, 3.7f, 0}));
  s.Add(Box({4.0f, 0.2f, 0.3f}), At({0, 3.0f, 0}));
  return s;
}

Shape PagodaRoof() {
  Shape s;
  s.Add(Prism(4, 2.6f, 1.2f, 0.7f), At({0, 0, 0}, {0, 45, 0}));
  s.Add(Prism(4, 1.9f, 0.7f, 0.6f), At({0, 0.9f, 0}, {0, 45, 0}));
  s.Add(Box({1.2f, 0.25f, 1.2f}), At({0, 0.7f, 0}));
  s.Add(Prism(6, 0.1f, 0.0f, 0.6f), At({0, 1.5f, 0}));
  return s;
}

Shape Water() {
  Shape s;
  s.Add(Box({16, 0.1f, 16}), At({0, -0.05f, 0}));
  return s;
}

// --- machine: the inside of an engine

Shape Gear() {
  Shape s;
  // Lies in x and y, its axle along z, so a turn about z spins it.
  const int teeth = 10;
  // The turn about x lays the prism along z, and starting at -0.2 centres its 0.4 thickness, flush
  // with the teeth.
  s.Add(Prism(teeth * 2, 1.6f, 1.6f, 0.4f), At({0, 0, -0.2f}, {90, 0, 0}));
  // Each tooth is moved out to 1.75 and then turned about the axle in steps of 36 degrees. It
  // spans 1.5 to 2.0, so its root sits inside the rim of 1.6. 360.0f keeps the division in
  // floating point.
  for (int i = 0; i < teeth; ++i)
    s.Add(Box({0.45f, 0.5f, 0.4f}), At({}, {0, 0, 360.0f * i / teeth}) * At({0, 1.75f, 0}));
  s.Add(Prism(8, 0.4f, 0.4f, 0.8f), At({0, 0, -0.4f}, {90, 0, 0}));
  return s;
}

Shape Piston() {
  Shape s;
  s.Add(Prism(8, 0.6f, 0.6f, 1.6f));
  s.Add(Prism(6, 0.18f, 0.18f, 1.6f), At({0, 1.6f, 0}));
  // Starts at 3.1, 0.1 below the rod's end at 3.2.
  s.Add(Prism(8, 0.5f, 0.5f, 0.3f), At({0, 3.1f, 0}));
  s.Add(Box({1.6f, 0.2f, 1.6f}), At({0, 0.1f, 0}));
  return s;
}

Shape Pipe() {
  Shape s;
  // Runs along x, its axis 0.5 above the ground.
  s.Add(Prism(8, 0.3f, 0.3f, 6.0f), At({-3, 0.5f, 0}, {0, 0, -90}));
  // Turned by -90 about z, a prism runs towards +x from its start, so the shift of 0.1 centres
  // each flange. The outer two end flush with the pipe at -3 and 3.
  for (float x : {-2.9f, 0.0f, 2.9f}) s.Add(Prism(8, 0.42f, 0.42f, 0.2f), At({x - 0.1f, 0.5f, 0}, {0, 0, -90}));
  for (float x : {-2.0f, 2.0f}) s.Add(Box({0.2f, 0.3f, 0.5f}), At({x, 0.15f, 0}));
  return s;
}

Shape Crane() {
  Shape s;
  s.Add(Box({1.4f, 0.4f, 1.4f}), At({0, 0.2f, 0}));
  s.Add(Box({0.5f, 7.0f, 0.5f}), At({0, 3.9f, 0}));
  // Centred at 1.75, the jib runs from -1.5 to 5.0, leaving a short end behind the mast for the
  // block below.
  s.Add(Box({6.5f, 0.35f, 0.35f}), At({1.75f, 7.3f, 0}));
  s.Add(Box({0.9f, 0.7f, 0.7f}), At({-1.1f, 7.1f, 0}));
  s.Add(Box({0.05f, 2.2f, 0.05f}), At({4.5f, 6.0f, 0}));
  s.Add(Box({0.4f, 0.3f, 0.4f}), At({4.5f, 4.8f, 0}));
  return s;
}

Shape Chimney() {
  Shape s;
  s.Add(Prism(8, 0.8f, 0.55f, 6.0f));
  s.Add(Prism(8, 0.7f, 0.7f, 0.35f), At({0, 6.0f, 0}));
  s.Add(Prism(8, 0.62f, 0.62f, 0.25f), At({0, 2.5f, 0}));
  return s;
}

}  // namespace

// Builds every shape anew on each call. The second value of a row is spelled like a name in the
// course builder's ThemeNames.
std::vector<Piece> KitPieces() {
  return {
      {"pine", "morning", {0.24f, 0.55f, 0.33f}, "a pine of three tiers on a short trunk", Pine()},
      {"round-tree", "morning", {0.45f, 0.72f, 0.32f}, "a leafy tree, a round crown on a trunk", RoundTree()},
      {"rock", "morning", {0.62f, 0.6f, 0.58f}, "two weathered stones, sunk a little into the ground", Rock()},
      {"hill", "morning", {0.55f, 0.78f, 0.45f}, "a round green hill, 14 by 12, rising 4 (as far again below)", Hill()},
      {"cloud", "morning", {0.97f, 0.97f, 1.0f}, "three puffs; hangs from its centre", Cloud()},
      {"house", "morning", {0.95f, 0.82f, 0.62f}, "a cottage with a pitched roof and a chimney", House()},
      {"paper-lantern",
       "lanterns",
       {1.0f, 0.45f, 0.22f},
       "a round paper lantern; hangs from its centre",
       PaperLantern()},
      {"lantern-post", "lanterns", {0.3f, 0.18f, 0.14f}, "a post with an arm to hang a lantern from", LanternPost()},
      {"arch", "lanterns", {0.78f, 0.16f, 0.12f}, "a gate of two posts and two beams, 4.6 wide", Arch()},
      {"pagoda-roof", "lanterns", {0.2f, 0.38f, 0.34f}, "a roof of two tiers with a spire", PagodaRoof()},
      {"water", "lanterns", {0.1f, 0.16f, 0.3f}, "a still pool, 16 by 16, its surface at y = 0", Water()},
      {"gear", "machine", {0.75f, 0.55f, 0.2f}, "a toothed wheel, axle along z; spins about z", Gear()},
      {"piston", "machine", {0.6f, 0.62f, 0.66f}, "a cylinder, its rod and head on a base plate", Piston()},
      {"pipe", "machine", {0.45f, 0.48f, 0.5f}, "a pipe six long along x, with flanges and feet", Pipe()},
      {"crane", "machine", {0.95f, 0.7f, 0.1f}, "a tower crane, its jib along +x", Crane()},
      {"chimney", "machine", {0.5f, 0.22f, 0.18f}, "a tapered brick stack, six high", Chimney()},
  };
}

}  // namespace vx::scenery
