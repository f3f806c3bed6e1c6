// The progress records: four integers per level in the key-value store, under
// the level's record id in decimal followed by a suffix.
#pragma once

#include <string>
#include <string_view>

namespace vx {
class Store;
}

namespace VornexTemplate::Basic {

struct ProgressRecords {
  static constexpr std::string_view kPercentage = "Percentage";
  static constexpr std::string_view kDiamondCount = "DiamondCount";
  static constexpr std::string_view kCrownCount = "CrownCount";
  static constexpr std::string_view kPerfect = "_Perfect_HasCrown";

  // "7Percentage", "-2DiamondCount": plain decimal, no padding or grouping.
  static std::string Key(int levelRecordId, std::string_view suffix);

  // Writes `value` only when it beats the stored one (an equal value is not
  // rewritten, and 0 never creates a key).
  static void Raise(vx::Store& store, int levelRecordId, std::string_view suffix, int value);
  static void MarkPerfect(vx::Store& store, int levelRecordId);
  static int Read(const vx::Store& store, int levelRecordId, std::string_view suffix);
};

}  // namespace VornexTemplate::Basic
