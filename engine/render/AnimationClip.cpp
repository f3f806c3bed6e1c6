/*
 * Loads keyframe clips from JSON and samples them into poses. Load turns the file into keys and
 * hands them to the constructor, whose sort by time is what the binary search in Sample relies on.
 * A file that fails to read or parse ends as a logged error and an empty clip, not as an
 * exception.
 */
#include "engine/render/AnimationClip.h"

#include "engine/core/FileRead.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vx {

AnimationClip::AnimationClip(std::string name, std::vector<PoseKey> keys, bool loop)
    : Asset(std::move(name)), keys_(std::move(keys)), loop_(loop) {
  // Stable, so keys with equal times keep the order given: between the ends, such a pair makes a
  // jump from the earlier pose to the later.
  std::stable_sort(keys_.begin(), keys_.end(), [](const PoseKey& a, const PoseKey& b) { return a.time < b.time; });
}

PoseKey AnimationClip::Sample(float time) const {
  if (keys_.empty()) return {};
  if (loop_ && Length() > 0.0f) {
    time = std::fmod(time, Length());
    // fmod keeps the sign of its input, so a negative time is shifted up: with a length of 2, -0.5
    // becomes 1.5.
    if (time < 0.0f) time += Length();
  }
  if (time <= keys_.front().time) return keys_.front();
  if (time >= keys_.back().time) return keys_.back();
  // The returns above handle the ends, so the first key later than time has one before it. With
  // keys at 1 and 3, time 1.5 gives f = 0.25.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const PoseKey& k) { return t < k.time; });
  const PoseKey& b = *next;
  const PoseKey& a = *(next - 1);
  const float span = b.time - a.time;
  const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
  PoseKey out;
  out.time = time;
  out.position = glm::mix(a.position, b.position, f);
  out.rotation = glm::slerp(a.rotation, b.rotation, f);
  out.scale = glm::mix(a.scale, b.scale, f);
  return out;
}

namespace {
// Far above any clip made by hand or exported (a key is about 100 bytes).
constexpr size_t kMaxClipFileBytes = size_t{64} << 20;

Vec3 ReadVec3(const nlohmann::json& key, const char* field, Vec3 fallback) {
  if (!key.contains(field)) return fallback;
  const auto& a = key.at(field);
  if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number())
    throw std::runtime_error(std::string("\"") + field + "\" must be an array of three numbers");
  return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}
}  // namespace

std::unique_ptr<AnimationClip> AnimationClip::Load(std::string name, const std::filesystem::path& file) {
  // Checked and read on one descriptor: a FIFO or a device swapped in would block a plain open.
  std::string why;
  const std::optional<std::string> text = ReadRegularFile(file, kMaxClipFileBytes, &why);
  if (!text) {
    LogError("animation {}: cannot read {}: {}", name, file.string(), why);
    return std::make_unique<AnimationClip>(std::move(name), std::vector<PoseKey>{}, false);
  }
  try {
    const nlohmann::json j = ParseJsonText(*text);
    std::vector<PoseKey> keys;
    const auto& list = j.at("keys");
    if (!list.is_array()) throw std::runtime_error("\"keys\" must be an array");
    for (size_t i = 0; i < list.size(); ++i) {
      const auto& k = list[i];
      try {
        if (!k.is_object() || !k.contains("time") || !k.at("time").is_number())
          throw std::runtime_error("needs a number \"time\"");
        PoseKey key;
        key.time = k.at("time").get<float>();
        key.position = ReadVec3(k, "position", Vec3(0.0f));
        key.rotation = FromEuler(ReadVec3(k, "rotation", Vec3(0.0f)));
        key.scale = ReadVec3(k, "scale", Vec3(1.0f));
        keys.push_back(key);
      } catch (const std::exception& e) {
        // Rethrowing with the index lets the log name the key, and leaves the loop: one bad key
        // empties the whole clip.
        throw std::runtime_error("key " + std::to_string(i) + ": " + e.what());
      }
    }
    // A missing "loop" means false; a value that is not a boolean throws into the catch below.
    const bool loop = j.value("loop", false);
    return std::make_unique<AnimationClip>(std::move(name), std::move(keys), loop);
  } catch (const std::exception& e) {
    LogError("animation {}: {}: {}", name, file.string(), e.what());
    return std::make_unique<AnimationClip>(std::move(name), std::vector<PoseKey>{}, false);
  }
}

}  // namespace vx
