// Things put on the line's path by time: a new object where the ghost run's
// line is at a moment, turned to its heading there, and an object moved along
// the path from the moment the line reaches it to another. Each is one edit,
// so one undo step.
#pragma once

#include "editor/SceneEdits.h"
#include "editor/timeline/GhostPath.h"

#include <nlohmann/json.hpp>

#include <string>

namespace vx::editor {

class LiveScene;
class SceneDocument;

// What "Place at playhead" puts down.
struct PathThing {
  enum class Kind { GuideMarker, Primitive, Template };
  Kind kind = Kind::GuideMarker;
  std::string mesh;           // a primitive's built-in mesh ("Cube", "Plane")
  nlohmann::json templateId;  // a template's id
};

// A new object at the top of the scene where the line is at song time
// `seconds` of `path`, turned about the vertical by the line's heading there
// (a template's root keeps its own turn under it). A guide marker is a copy
// of the template the scene's GuideTapMaker drops, placed as the maker drops
// one when the player turns, so that the line turns in the frame that ends at
// the moment. Refused (EditRefused) on a path with no heading,
// and for a guide marker in a scene with no maker naming a template.
Edit PlaceOnPath(const SceneDocument& doc, const GhostPath& path, double seconds, const PathThing& what);

// The object (as `live` built it) carried along the path from song time
// `from` (when the line meets it) to `to`, so that the line meets it then:
// it keeps its place beside the path where the line passes closest to it,
// turned with the line's heading between the two places, so a marker under
// the line stays under it and a diamond on its way stays on it. Written in
// its parent's frame.
// `mergeKey` makes a drag's successive moves one undo step.
Edit MoveAlongPath(const SceneDocument& doc, const LiveScene& live, const GhostPath& path,
                   const nlohmann::json& objectId, double from, double to, const std::string& mergeKey = {});

}  // namespace vx::editor
