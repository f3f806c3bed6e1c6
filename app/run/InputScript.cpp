/*
 * Turns JSON scripts and command-line flags into two lists, presses and calls, and plays the calls
 * during a run. Both forms go through the same time, key and call parsers, which throw
 * std::invalid_argument; callers closer to the user catch it and put the flag or event in front of
 * the message. FeedInto hands the presses to the scripted input, while the calls go separately to
 * ScriptedCalls, which checks them in every input step and makes each one at most once. Mistakes
 * in the form stop the script from loading, but a missing object only shows when its call is due.
 */
#include "app/run/InputScript.h"

#include "engine/core/ComponentType.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/TreeWalk.h"
#include "engine/core/World.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vx::app {

using Json = nlohmann::json;

namespace {

// Being noreturn, it lets the parsers below end in a call to Bad without returning a value.
[[noreturn]] void Bad(const std::string& message) { throw std::invalid_argument(message); }

// Scripts are written by hand; megabytes would already be a mistake.
constexpr size_t kMaxScriptBytes = size_t{64} << 20;
// Screen positions far off any screen are typing errors (and 1e39 would be infinity).
constexpr double kMaxPixel = 1e6;

// A moment no run reaches is refused by name, before it becomes a frame count.
// `where` leads the message when given.
ScriptedInput::When FrameAt(uint64_t frame, std::string_view where = {}) {
  if (frame > kMaxFrames)
    Bad(fmt::format("{}{}frame {} is past the longest run (frame {})", where, where.empty() ? "" : ": ", frame,
                    kMaxFrames));
  return ScriptedInput::AtFrame(frame);
}

ScriptedInput::When SecondsAt(double seconds, std::string_view where = {}) {
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // as well.
  if (!(seconds <= kMaxSeconds))
    Bad(fmt::format("{}{}{}s is past the longest run ({}s)", where, where.empty() ? "" : ": ", seconds,
                    static_cast<uint64_t>(kMaxSeconds)));
  return ScriptedInput::AtSeconds(seconds);
}

// A moment keeps frames and seconds in the same double. The cast prints a frame as a whole number
// and loses nothing, as frames up to kMaxFrames are exact in a double.
std::string WhenText(const ScriptedInput::When& w) {
  return w.inSeconds ? fmt::format("{}s", w.at) : fmt::format("frame {}", static_cast<uint64_t>(w.at));
}

// A hold must not end before it starts (only comparable in the same unit).
void CheckHold(const ScriptedInput::When& from, const ScriptedInput::When& until, const std::string& where) {
  // Equal ends pass, so 30..30 is accepted. A hold from a frame until a second cannot be judged
  // here, because that depends on the step length.
  if (from.inSeconds == until.inSeconds && until.at < from.at)
    Bad(fmt::format("{}: the hold ends ({}) before it starts ({})", where, WhenText(until), WhenText(from)));
}

// "Object/Type.Operation" or "Object/Operation".
ScriptedCall ParseCallTarget(std::string_view text) {
  // The last slash splits, so an object's name may hold slashes itself: "Door/Left/Lock.Open" is
  // operation Open of component Lock on the object "Door/Left".
  const size_t slash = text.rfind('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == text.size())
    Bad(fmt::format("call \"{}\" needs the form Object/Type.Operation", text));
  ScriptedCall call;
  call.object = std::string(text.substr(0, slash));
  const std::string_view rest = text.substr(slash + 1);
  const size_t dot = rest.find('.');
  if (dot == std::string_view::npos) {
    call.operation = std::string(rest);
  } else {
    call.component = std::string(rest.substr(0, dot));
    call.operation = std::string(rest.substr(dot + 1));
  }
  // "Door/.Open" is refused rather than read as a call without a component, because an empty
  // component has its own meaning: search by operation.
  if (call.operation.empty() || (dot != std::string_view::npos && call.component.empty()))
    Bad(fmt::format("call \"{}\" needs the form Object/Type.Operation", text));
  // The arguments are never left null, since CheckCall and ReadInput dereference them without a
  // test.
  call.args = std::make_shared<const Json>(Json::array());
  return call;
}

// "640,360": a screen position in pixels.
Vec2 ParsePosition(std::string_view text, std::string_view flag) {
  const size_t comma = text.find(',');
  float xy[2] = {0.0f, 0.0f};
  // Without a comma the first part is the whole text and the second is empty, which the loop
  // refuses.
  const std::string_view parts[2] = {text.substr(0, comma),
                                     comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1)};
  for (int i = 0; i < 2; ++i) {
    auto [end, ec] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), xy[i]);
    if (parts[i].empty() || ec != std::errc() || end != parts[i].data() + parts[i].size())
      Bad(fmt::format("--tap \"{}\": the position after @ is X,Y in pixels (640,360)", flag));
  }
  return {xy[0], xy[1]};
}

}  // namespace

ScriptedInput::When ParseWhen(std::string_view text) {
  // The trailing "s" alone decides the unit: "2s" is two seconds and "2" is frame 2. A lone "s"
  // leaves an empty number and is refused.
  const bool seconds = !text.empty() && text.back() == 's';
  const std::string_view number = seconds ? text.substr(0, text.size() - 1) : text;
  if (seconds) {
    double value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars reads "nan" and "inf" too: neither is a time.
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() || !(value >= 0) ||
        !std::isfinite(value))
      Bad(fmt::format("\"{}\" is not a time: give a frame (30) or seconds (1.5s)", text));
    return SecondsAt(value);
  }
  uint64_t frame = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), frame);
  // A number too large for 64 bits is still well formed: from_chars reports it out of range with
  // the end after its last digit. It gets the message about the longest run instead of "not a
  // time".
  if (!number.empty() && ec == std::errc::result_out_of_range && end == number.data() + number.size())
    Bad(fmt::format("frame {} is past the longest run (frame {})", number, kMaxFrames));
  if (number.empty() || ec != std::errc() || end != number.data() + number.size())
    Bad(fmt::format("\"{}\" is not a time: give a frame (30) or seconds (1.5s)", text));
  return FrameAt(frame);
}

namespace {
// A flag's time, refused with the flag and its value named ("--hold 5..x: ...").
ScriptedInput::When FlagWhen(std::string_view text, std::string_view flag, std::string_view value) {
  try {
    return ParseWhen(text);
  } catch (const std::invalid_argument& e) {
    Bad(fmt::format("{} {}: {}", flag, value, e.what()));
  }
}
}  // namespace

// Names are matched in any case. A single printable character is taken as that character before it
// could be a code, so "5" gives 53, the code of the digit, while "53" is read as a number and
// gives the same key. Letters come out in lower case: "A" and "a" both give 97.
int32_t ParseKey(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "space") return Key::Space;
  if (lower == "escape" || lower == "esc") return Key::Escape;
  if (lower == "return" || lower == "enter") return Key::Return;
  if (lower == "tab") return Key::Tab;
  if (lower == "backspace") return Key::Backspace;
  if (text.size() == 1 && std::isprint(static_cast<unsigned char>(text[0])))
    return static_cast<unsigned char>(lower[0]);
  int32_t code = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
  if (!text.empty() && ec == std::errc() && end == text.data() + text.size() && code >= 0) return code;
  Bad(fmt::format("unknown key \"{}\" (space, escape, return, tab, backspace, a character or a key code)", text));
}

InputScript InputScript::FromFile(const std::filesystem::path& file) {
  std::string why;
  const auto doc = ReadJsonFile(file, kMaxScriptBytes, "input script", &why);
  if (!doc) Bad(fmt::format("{}: {}", file.string(), why));
  return FromJson(*doc, file.string());
}

namespace {

// An event's "frame" or "seconds": exactly one of them.
ScriptedInput::When EventTime(const Json& e, const std::string& where) {
  const bool hasFrame = e.contains("frame"), hasSeconds = e.contains("seconds");
  // Equal flags mean that both are given or neither is; both cases are refused.
  if (hasFrame == hasSeconds) Bad(fmt::format("{}: give exactly one of \"frame\" and \"seconds\"", where));
  if (hasFrame) {
    // The JSON parser stores whole numbers from 0 up as unsigned, so this refuses -1 and also
    // 30.0.
    if (!e["frame"].is_number_unsigned()) Bad(fmt::format("{}: \"frame\" must be a frame index (0 or more)", where));
    return FrameAt(e["frame"].get<uint64_t>(), where);
  }
  if (!e["seconds"].is_number() || e["seconds"].get<double>() < 0)
    Bad(fmt::format("{}: \"seconds\" must be 0 or more", where));
  return SecondsAt(e["seconds"].get<double>(), where);
}

// A tap's or a hold's "at": where the pointer goes down.
std::optional<Vec2> EventPosition(const Json& e, const std::string& where) {
  if (!e.contains("at")) return std::nullopt;
  const Json& xy = e["at"];
  // The checks run left to right: the array's size and the element types have to be settled before
  // the numbers are read, as get throws another kind of exception on a wrong type.
  if (!xy.is_array() || xy.size() != 2 || !xy[0].is_number() || !xy[1].is_number() ||
      !(std::fabs(xy[0].get<double>()) <= kMaxPixel) || !(std::fabs(xy[1].get<double>()) <= kMaxPixel))
    Bad(fmt::format("{}: \"at\" is a screen position [x, y] in pixels", where));
  return Vec2{xy[0].get<float>(), xy[1].get<float>()};
}

// "tap": true (one frame) or the number of frames the pointer stays down.
uint32_t TapFrames(const Json& value, const std::string& where) {
  // A plain false is refused along with 0, so a tap cannot be switched off by its value; the event
  // has to be removed.
  if (value.is_boolean() && value.get<bool>()) return 1;
  if (value.is_number_unsigned() && value.get<uint64_t>() >= 1 && value.get<uint64_t>() <= 1'000'000)
    return value.get<uint32_t>();
  Bad(fmt::format("{}: \"tap\" is true or the number of frames to hold (1 or more)", where));
}

// "hold": its end, {"frame": N} or {"seconds": S}.
ScriptedInput::When HoldEnd(const Json& value, const std::string& where) {
  // The size check refuses an end with both units or with a stray key.
  if (value.is_object() && value.size() == 1 && value.contains("frame") && value["frame"].is_number_unsigned())
    return FrameAt(value["frame"].get<uint64_t>(), where + ": the hold's end");
  if (value.is_object() && value.size() == 1 && value.contains("seconds") && value["seconds"].is_number() &&
      value["seconds"].get<double>() >= 0)
    return SecondsAt(value["seconds"].get<double>(), where + ": the hold's end");
  Bad(fmt::format("{}: \"hold\" gives its end: {{\"frame\": N}} or {{\"seconds\": S}}", where));
}

// "key": a key name or a key code.
int32_t KeyOf(const Json& value, const std::string& where) {
  try {
    // The error thrown inside this block is caught below too, so every message about a key gets
    // the event's name in front.
    if (value.is_number_integer()) {
      // The range is checked in the type the number is stored in, before narrowing: 3000000000 is
      // refused instead of wrapping to a negative key code.
      if (value.is_number_unsigned() ? value.get<uint64_t>() > INT32_MAX : value.get<int64_t>() < 0)
        Bad(fmt::format("key code {} is out of range (0 to {})", value.dump(), INT32_MAX));
      return value.get<int32_t>();
    }
    if (value.is_string()) return ParseKey(value.get<std::string>());
    Bad("\"key\" is a key name or code");
  } catch (const std::invalid_argument& err) {
    Bad(fmt::format("{}: {}", where, err.what()));
  }
}

// "call": "Object/Type.Operation", with the event's "args" when it has them.
ScriptedCall CallOf(const Json& e, const Json& value, ScriptedInput::When when, const std::string& where) {
  if (!value.is_string()) Bad(fmt::format("{}: \"call\" is \"Object/Type.Operation\"", where));
  ScriptedCall call;
  try {
    call = ParseCallTarget(value.get<std::string>());
  } catch (const std::invalid_argument& err) {
    Bad(fmt::format("{}: {}", where, err.what()));
  }
  call.when = when;
  if (e.contains("args")) {
    if (!e["args"].is_array()) Bad(fmt::format("{}: \"args\" must be an array", where));
    // Replaces the empty array from ParseCallTarget, so the count that CheckCall compares is that
    // of the script's own arguments.
    call.args = std::make_shared<const Json>(e["args"]);
  }
  return call;
}

}  // namespace

InputScript InputScript::FromJson(const Json& script, const std::string& label) {
  if (!script.is_object() || !script.contains("events") || !script["events"].is_array())
    Bad(fmt::format("{}: expected {{\"events\": [...]}}", label));
  // Unknown keys are errors at this level and in each event, so a misspelled key cannot be
  // silently ignored.
  for (const auto& [key, value] : script.items())
    if (key != "events") Bad(fmt::format("{}: unknown key \"{}\"", label, key));
  InputScript out;
  const Json& events = script["events"];
  for (size_t i = 0; i < events.size(); ++i) out.AddEvent(events[i], fmt::format("{}: events[{}]", label, i));
  return out;
}

// Reads the time and position first, as they apply to whichever action the event holds, then walks
// the keys and counts the actions. {"frame": 30, "tap": true, "key": "space"} counts two and is
// refused. By then both presses are already stored, which does no harm because the exception makes
// FromJson drop the whole script.
void InputScript::AddEvent(const Json& e, const std::string& where) {
  if (!e.is_object()) Bad(fmt::format("{}: expected an object", where));
  const ScriptedInput::When when = EventTime(e, where);
  const std::optional<Vec2> at = EventPosition(e, where);
  int actions = 0;
  for (const auto& [key, value] : e.items()) {
    if (key == "frame" || key == "seconds") continue;
    if (key == "args") {
      if (!e.contains("call")) Bad(fmt::format("{}: \"args\" belongs to a call", where));
      continue;
    }
    if (key == "at") {
      if (!e.contains("tap") && !e.contains("hold")) Bad(fmt::format("{}: \"at\" belongs to a tap or a hold", where));
      continue;
    }
    ++actions;
    Press press;
    press.at = when;
    if (key == "tap") {
      press.kind = Press::kTap;
      press.frames = TapFrames(value, where);
      press.position = at;
      presses_.push_back(press);
    } else if (key == "hold") {
      press.kind = Press::kHold;
      press.until = HoldEnd(value, where);
      press.position = at;
      CheckHold(press.at, press.until, where);
      presses_.push_back(press);
    } else if (key == "key") {
      press.kind = Press::kKey;
      press.key = KeyOf(value, where);
      presses_.push_back(press);
    } else if (key == "call") {
      ScriptedCall call = CallOf(e, value, when, where);
      CheckCall(call, where, false);
      calls_.push_back(std::move(call));
    } else {
      Bad(fmt::format("{}: unknown key \"{}\"", where, key));
    }
  }
  if (actions != 1) Bad(fmt::format("{}: give exactly one of \"tap\", \"hold\", \"key\" and \"call\"", where));
}

// Checks a call against the registered component types before the run starts. With a component
// given, the type, its operation and the argument count must all match, for scripts and flags
// alike. Without one, the result depends on knownOperation: AddEvent passes false and AddCall
// passes true.
void InputScript::CheckCall(const ScriptedCall& call, const std::string& where, bool knownOperation) const {
  if (call.component.empty()) {
    // The component is found by operation when the call is made. A script's
    // call may name an operation of a type this build lacks (an error line
    // when it is due); a flag's must exist with that many arguments.
    if (!knownOperation) return;
    // Several types may have an operation of this name with different argument counts. One match
    // is enough; otherwise this tells a wrong name from a wrong count in the message.
    bool named = false;
    for (const ComponentType* type : ComponentType::Registered())
      if (const OperationInfo* op = type->FindOperation(call.operation)) {
        if (op->arity == call.args->size()) return;
        named = true;
      }
    if (!named) Bad(fmt::format("{}: no component type has an operation \"{}\"", where, call.operation));
    Bad(fmt::format("{}: no component type has an operation \"{}\" that takes {} argument(s)", where, call.operation,
                    call.args->size()));
  }
  const ComponentType* type = ComponentType::Find(call.component);
  if (!type) Bad(fmt::format("{}: unknown component type \"{}\"", where, call.component));
  const OperationInfo* op = type->FindOperation(call.operation);
  if (!op) Bad(fmt::format("{}: {} has no operation \"{}\"", where, call.component, call.operation));
  if (op->arity != call.args->size())
    Bad(fmt::format("{}: {}.{} takes {} argument(s), given {}", where, call.component, call.operation, op->arity,
                    call.args->size()));
}

void InputScript::AddTap(std::string_view flag) {
  Press p;
  p.kind = Press::kTap;
  // Without an "@" both the search result and the length are npos, so the whole flag is the time
  // and the position stays unset.
  const size_t at = flag.find('@');
  p.at = FlagWhen(flag.substr(0, at), "--tap", flag);
  if (at != std::string_view::npos) p.position = ParsePosition(flag.substr(at + 1), flag);
  presses_.push_back(p);
}

void InputScript::AddHold(std::string_view flag) {
  const size_t dots = flag.find("..");
  if (dots == std::string_view::npos)
    Bad(fmt::format("--hold \"{}\" needs the form FROM..UNTIL (30..60, 1s..2.5s)", flag));
  Press p;
  p.kind = Press::kHold;
  p.at = FlagWhen(flag.substr(0, dots), "--hold", flag);
  // Each end carries its own unit, so 30..2s is read as frame 30 until two seconds.
  p.until = FlagWhen(flag.substr(dots + 2), "--hold", flag);
  CheckHold(p.at, p.until, fmt::format("--hold {}", flag));
  presses_.push_back(p);
}

void InputScript::AddKey(std::string_view flag) {
  // Searching from the end lets the "@" key itself be pressed: "@@30" is that key at frame 30.
  const size_t at = flag.rfind('@');
  if (at == std::string_view::npos)
    Bad(fmt::format("--key \"{}\" needs the form KEY@WHEN (space@30, escape@2s)", flag));
  Press p;
  p.kind = Press::kKey;
  p.key = ParseKey(flag.substr(0, at));
  p.at = FlagWhen(flag.substr(at + 1), "--key", flag);
  presses_.push_back(p);
}

void InputScript::AddCall(std::string_view flag) {
  const size_t at = flag.rfind('@');
  if (at == std::string_view::npos) Bad(fmt::format("--call \"{}\" needs the form Object/Type.Operation@WHEN", flag));
  ScriptedCall call = ParseCallTarget(flag.substr(0, at));
  call.when = FlagWhen(flag.substr(at + 1), "--call", flag);
  // A flag has no arguments, so this accepts only operations that take none.
  CheckCall(call, fmt::format("--call {}", flag), true);
  calls_.push_back(std::move(call));
}

void InputScript::Append(const InputScript& other) {
  presses_.insert(presses_.end(), other.presses_.begin(), other.presses_.end());
  calls_.insert(calls_.end(), other.calls_.begin(), other.calls_.end());
}

// Passes on only the presses; the calls are fetched through Calls(). The script itself is
// unchanged.
void InputScript::FeedInto(ScriptedInput& input) const {
  for (const Press& p : presses_) {
    switch (p.kind) {
      case Press::kTap:
        input.Tap(p.at, p.frames, p.position);
        break;
      case Press::kHold:
        input.Hold(p.at, p.until, p.position);
        break;
      case Press::kKey:
        input.Key(p.at, p.key);
        break;
    }
  }
}

// Goes through all calls in the order they were added, not by their times, so two calls due in the
// same step run in script order.
void ScriptedCalls::ReadInput(World& world) {
  const FrameTime& time = world.Time();
  for (size_t i = 0; i < calls_.size(); ++i) {
    if (done_[i]) continue;
    const ScriptedCall& call = calls_[i];
    // Compares with "at or after", so a moment that falls between two steps is met at the next
    // one. The small allowance covers rounding in the summed time: at 1.4999999999 s a call for
    // 1.5s is due and does not slip a step.
    const bool due =
        call.when.inSeconds ? time.time + 1e-9 >= call.when.at : static_cast<double>(time.frameCount) >= call.when.at;
    if (!due) continue;
    // Marked before the object is looked up, so a failed call is logged once and not tried again
    // in later steps.
    done_[i] = true;
    const std::string what = fmt::format("call {}/{}{}{} at {}", call.object, call.component,
                                         call.component.empty() ? "" : ".", call.operation, WhenText(call.when));
    SceneObject* object = FindObjectByNameAnywhere(world, call.object);
    if (!object) {
      LogError("{}: no object named \"{}\"", what, call.object);
      continue;
    }
    Component* target = nullptr;
    // The first fitting component in the object's order gets the call, even when several would
    // fit.
    for (const auto& c : object->Components()) {
      const bool fits = call.component.empty() ? c->Type().FindOperation(call.operation) != nullptr
                                               : c->Type().name == call.component;
      if (fits) {
        target = c.get();
        break;
      }
    }
    if (!target) {
      LogError(
          "{}: \"{}\" has no {}", what, call.object,
          call.component.empty() ? fmt::format("component with operation \"{}\"", call.operation) : call.component);
      continue;
    }
    target->Type().Call(*target, call.operation, *call.args);
  }
}

namespace {
// Walks the roots in order and counts n, which starts from 1, down at each match. The visitor
// cannot end a walk early, so it tests found first to keep the first hit. Objects being destroyed
// are not counted.
SceneObject* FindNthByName(const World& world, std::string_view name, size_t n) {
  SceneObject* found = nullptr;
  for (size_t i = 0; i < world.RootCount() && !found; ++i)
    ForEachInTree(world.Root(i), [&](SceneObject& o) {
      if (!found && !o.IsDestroying() && o.Name() == name && --n == 0) found = &o;
    });
  return found;
}
}  // namespace

SceneObject* FindObjectByNameAnywhere(const World& world, std::string_view name) {
  // The full name goes first, so an object really called "Coin#2" wins over the second object
  // named "Coin".
  if (SceneObject* exact = FindNthByName(world, name, 1)) return exact;
  const size_t hash = name.rfind('#');
  if (hash == std::string_view::npos || hash == 0 || hash + 1 == name.size()) return nullptr;
  size_t n = 0;
  for (const char c : name.substr(hash + 1)) {
    // The size test comes before the multiplication, so a long row of digits ends the search
    // before n could overflow.
    if (c < '0' || c > '9' || n > 1'000'000) return nullptr;
    n = n * 10 + static_cast<size_t>(c - '0');
  }
  // Numbering starts at 1, so "Coin#0" finds nothing, while "Coin#3" finds the third "Coin" in
  // tree order.
  return n == 0 ? nullptr : FindNthByName(world, name.substr(0, hash), n);
}

}  // namespace vx::app
