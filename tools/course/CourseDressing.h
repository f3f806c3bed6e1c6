// Dressing a level with the scenery kit (content/scenery/kit.json): the
// theme's pieces along the path, never on it and never between the camera
// and the stretch of path it must show, some of them moving with the song's
// beats; and the theme's sky, fog, floor and wall colours.
#pragma once

#include "CourseBuilder.h"
#include "SceneJson.h"

#include <array>
#include <span>
#include <vector>

namespace vx::course {

// Sky (background and fog) and floor colours of one look.
struct Palette {
  std::array<double, 3> sky, floor;
};

// The looks a themed level goes through: the opening one first, each section
// change moving to the next, round.
std::span<const Palette> ThemePalettes(Theme theme);

// The look a level opens with (its theme's or the builder's own, by its seed):
// the camera's background, and the menu's colour for the level.
Palette OpeningPalette(const CourseOptions& options);

// How far every piece keeps from the line's path (its centre, all along), and
// from each line of sight from the camera to the path ahead of the line.
inline constexpr double kPathClearance = 3.0;
inline constexpr double kSightClearance = 1.0;
// How much of the path ahead the camera must see, in song seconds.
inline constexpr double kSightSeconds = 3.0;

// Where the camera stands while the rig, set to `rig`, follows a line at `line`.
Vec3 EyeOf(const Vec3& line, const RigView& rig);

// The song's last beat as the line reaches the finish gate, which the level
// celebrates: a burst over the gate, a light flaring up and the camera
// pulling back onto it.
double CelebrationBeat(const CoursePlan& plan);
// Where the camera rig pulls back to for it, from the level's last setting.
RigView CelebrationRig(const CoursePlan& plan, const CourseOptions& options);

// Every setting the level's camera rig takes (the opening one, the section
// changes' and a dressed level's celebration): the camera is cleared for each
// of them all along.
std::vector<RigView> RigViews(const CoursePlan& plan, const CourseOptions& options);

// The room a placed piece takes in any pose it moves through: a vertical
// cylinder, its axis through `centre` (x and z), from `bottom` to `top`.
struct PieceRoom {
  double x = 0, z = 0, radius = 0, bottom = 0, top = 0;
};
double DistanceTo(const PieceRoom& room, const Vec3& p);
// Whether the segment from a to b comes within `pad` of the room.
bool SegmentNear(const PieceRoom& room, const Vec3& a, const Vec3& b, double pad);

// The meshes and materials the theme's pieces use, and its wall colour.
void AddDressingAssets(Json& assets, Theme theme);
// The theme's pieces and what moves them.
void AddDressing(Json& objects, const CoursePlan& plan, const CourseOptions& options);

}  // namespace vx::course
