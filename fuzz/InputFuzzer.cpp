// The runner's input readers: input scripts and build lists (JSON), and the
// command-line forms of taps, holds, keys, calls and field overrides (one per
// line, "tap 30", "hold 1s..2s", "key space@3", "call Box/Add@2",
// "set FuzzProbe.Speed=3"). Each reader answers bad text with the exception
// its caller catches; any other exception, a sanitizer report or a hang is a
// fault.
#include "FuzzComponents.h"
#include "FuzzFolder.h"

#include "app/run/InputScript.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/FieldOverride.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace {

void RunScript(const vx::app::InputScript& script) {
  // Fed into a real scripted input and stepped, so times and presses are used as the runner uses them.
  vx::World world;
  auto& input = world.AddSubsystem<vx::Input>();
  auto scripted = std::make_unique<vx::ScriptedInput>();
  script.FeedInto(*scripted);
  input.SetSource(std::move(scripted));
  world.AddSubsystem<vx::app::ScriptedCalls>(script.Calls());
  for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60.0f);
}

void Json(std::string_view text) {
  nlohmann::json doc;
  try {
    doc = vx::ParseJsonText(text);
  } catch (const vx::JsonTextError&) {
    return;
  }
  try {
    RunScript(vx::app::InputScript::FromJson(doc, "fuzz.input.json"));
  } catch (const std::invalid_argument&) {
  }
  try {
    vx::BuildList::FromText(vx::fuzz::ScratchFolder(), text, "build.json");
  } catch (const std::runtime_error&) {
  }
}

void Flags(std::string_view text) {
  vx::app::InputScript script;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const size_t space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    const std::string_view arg = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    try {
      if (word == "tap")
        script.AddTap(arg);
      else if (word == "hold")
        script.AddHold(arg);
      else if (word == "key")
        script.AddKey(arg);
      else if (word == "call")
        script.AddCall(arg);
      else if (word == "when")
        vx::app::ParseWhen(arg);
      else if (word == "set")
        vx::ParseFieldOverride(arg);
    } catch (const std::invalid_argument&) {
    }
  }
  RunScript(script);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vx::fuzz::RegisterFuzzComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vx::ErrorCapture errors;
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && (text[first] == '{' || text[first] == '['))
    Json(text);
  else
    Flags(text);
  return 0;
}
