/*
 * Joins a level id and a suffix into a store key and reads or writes one integer under it.
 */
#include "game/Basic/ProgressRecords.h"

#include "engine/store/Store.h"

namespace VornexTemplate::Basic {

std::string ProgressRecords::Key(int levelRecordId, std::string_view suffix) {
  return std::to_string(levelRecordId) + std::string(suffix);
}

void ProgressRecords::Raise(vx::Store& store, int levelRecordId, std::string_view suffix, int value) {
  const std::string key = Key(levelRecordId, suffix);
  // With 40 stored, 55 replaces it, while 40 or 30 leaves the store untouched.
  if (store.GetInt(key) < value) store.SetInt(key, value);
}

void ProgressRecords::MarkPerfect(vx::Store& store, int levelRecordId) {
  // Writes 1 without a comparison, so repeated calls leave the same record.
  store.SetInt(Key(levelRecordId, kPerfect), 1);
}

int ProgressRecords::Read(const vx::Store& store, int levelRecordId, std::string_view suffix) {
  return store.GetInt(Key(levelRecordId, suffix));
}

}  // namespace VornexTemplate::Basic
