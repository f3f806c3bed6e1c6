// The runner's input: pointer taps and holds, key presses, and calls of a
// registered operation of a named object's component, at frames or seconds.
// Read from a JSON script (docs/runner.md) and from command-line flags.
// Depends on engine/core and engine/input; knows nothing of the game.
#pragma once

#include "engine/core/Subsystem.h"
#include "engine/input/Input.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {
class SceneObject;
class World;
}  // namespace vx

namespace vx::app {

// The furthest a run goes: more frames (four months at 1000 fps) or seconds
// are a typing error, and frames stay exact as the doubles times are kept in.
constexpr uint64_t kMaxFrames = 10'000'000'000;
constexpr double kMaxSeconds = 1e7;

// "30" is frame 30; "1.5s" is 1.5 seconds of game time, each at most the
// furthest a run goes. Throws std::invalid_argument.
ScriptedInput::When ParseWhen(std::string_view text);
// "space", "escape", "return", "tab", "backspace", one printable character, or a key code.
int32_t ParseKey(std::string_view text);

struct ScriptedCall {
  ScriptedInput::When when;
  std::string object;
  std::string component;  // empty: the first component that has the operation
  std::string operation;
  std::shared_ptr<const nlohmann::json> args;  // an array, possibly empty
};

class InputScript {
 public:
  // Throws std::invalid_argument naming `label` and the event that is wrong.
  static InputScript FromJson(const nlohmann::json& script, const std::string& label);
  static InputScript FromFile(const std::filesystem::path& file);

  // Command-line forms: --tap WHEN[@X,Y], --hold FROM..UNTIL, --key KEY@WHEN,
  // --call OBJECT/Type.Operation@WHEN (no arguments; the script takes them).
  void AddTap(std::string_view flag);
  void AddHold(std::string_view flag);
  void AddKey(std::string_view flag);
  void AddCall(std::string_view flag);
  void Append(const InputScript& other);

  void FeedInto(ScriptedInput& input) const;
  const std::vector<ScriptedCall>& Calls() const { return calls_; }

 private:
  struct Press {
    enum Kind { kTap, kHold, kKey } kind = kTap;
    ScriptedInput::When at;
    ScriptedInput::When until;     // holds
    uint32_t frames = 1;           // taps
    int32_t key = 0;               // keys
    std::optional<Vec2> position;  // taps and holds: where the pointer goes down
  };
  // One event of a script's "events"; `where` names it in errors.
  void AddEvent(const nlohmann::json& event, const std::string& where);
  void CheckCall(const ScriptedCall& call, const std::string& where, bool knownOperation) const;
  std::vector<Press> presses_;
  std::vector<ScriptedCall> calls_;
};

// Makes the script's calls in the input step of their frame, after the input
// of that frame has been read. A call whose object or component is missing at
// that moment logs one error line and the run goes on.
class ScriptedCalls final : public Subsystem {
 public:
  explicit ScriptedCalls(std::vector<ScriptedCall> calls) : calls_(std::move(calls)), done_(calls_.size(), false) {}
  void ReadInput(World& world) override;

 private:
  std::vector<ScriptedCall> calls_;
  std::vector<bool> done_;
};

// The first object of the scene (not of a template) with this name, active or
// not, in tree order; null when there is none. "NAME#N" (N from 1), when no
// object is called that, is the N-th object named NAME: copies of a template
// share its name, and the line's body pieces are told apart this way.
SceneObject* FindObjectByNameAnywhere(const World& world, std::string_view name);

}  // namespace vx::app
