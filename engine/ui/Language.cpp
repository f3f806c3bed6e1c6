/*
 * Loads translation tables from a folder, picks the current language and swaps written texts for
 * shown ones at lookup. The constructor fills tables_ and codes_ first, since both the locale
 * match and the kept choice are checked against codes_. Choose changes current_ and saves it
 * through Keep, while Shown and FormatList consult the table of current_ on each call, so a change
 * takes effect at the next lookup.
 */
#include "engine/ui/Language.h"

#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <fmt/args.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <system_error>

namespace vx {

namespace {

using Json = nlohmann::json;

// A table of every text the game shows is a few kilobytes.
constexpr size_t kMaxTableBytes = size_t{16} << 20;

// "en_US.UTF-8", "en-GB", "EN" → "en".
std::string LanguagePart(const std::string& locale) {
  std::string code = locale.substr(0, locale.find_first_of("_-.@"));
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char can hold.
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
  return code;
}

}  // namespace

Language::Language(const std::filesystem::path& tables, std::filesystem::path choiceFile, const std::string& system)
    : choiceFile_(std::move(choiceFile)) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // Passing an error code makes a missing folder an empty range instead of a throw, which leaves
  // codes_ with kWritten alone.
  for (const auto& entry : std::filesystem::directory_iterator(tables, ec))
    if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) files.push_back(entry.path());
  // Directory order is unspecified; sorting gives codes_, and so ChooseNext, the same order on
  // each start.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string code = file.stem().string();
    try {
      std::string why;
      const std::optional<Json> read = ReadJsonFile(file, kMaxTableBytes, "table", &why);
      if (!read) throw std::runtime_error(why);
      const Json& j = *read;
      if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
        throw std::runtime_error("needs a \"name\" (the language's own name)");
      // Filled locally and stored only once every text has been checked, so one bad entry drops
      // the whole language rather than leaving half a table.
      Table table;
      table.name = j["name"].get<std::string>();
      if (j.contains("texts")) {
        if (!j["texts"].is_object()) throw std::runtime_error("\"texts\" must map written texts to shown ones");
        for (const auto& [written, shown] : j["texts"].items()) {
          if (!shown.is_string()) throw std::runtime_error("the text for \"" + written + "\" is not a string");
          table.texts.emplace(written, shown.get<std::string>());
        }
      }
      tables_[code] = std::move(table);
      // codes_ starts out holding kWritten, so a zh.json adds its table without listing the code
      // twice.
      if (std::find(codes_.begin(), codes_.end(), code) == codes_.end()) codes_.push_back(code);
    } catch (const std::exception& e) {
      LogError("language table {}: {}; the language is left out", file.string(), e.what());
    }
  }
  // Set before the choice file is looked at, so each early return below leaves a valid language.
  current_ = Match(system, codes_);
  // symlink_status does not follow links, so a dangling link still counts as present and goes on
  // to the read instead of passing for no choice made.
  if (choiceFile_.empty() || !std::filesystem::exists(std::filesystem::symlink_status(choiceFile_, ec))) return;
  std::string why;
  const std::optional<std::string> text = ReadRegularFile(choiceFile_, 4096, &why);  // one language code
  if (!text) {
    LogError("cannot read the language file {}: {}; showing {}", choiceFile_.string(), why, current_);
    return;
  }
  std::istringstream in(*text);
  // Extraction stops at whitespace, which drops the newline Keep writes. An empty file leaves this
  // empty, and the locale's match stands.
  std::string kept;
  in >> kept;
  if (std::find(codes_.begin(), codes_.end(), kept) != codes_.end())
    current_ = kept;
  else
    LogError("language file {} does not name a language there is ({}); showing {}", choiceFile_.string(), kept,
             current_);
}

std::string Language::NameOf(const std::string& code) const {
  if (auto found = tables_.find(code); found != tables_.end()) return found->second.name;
  return code == kWritten ? "中文" : code;
}

bool Language::Choose(const std::string& code) {
  if (std::find(codes_.begin(), codes_.end(), code) == codes_.end()) return false;
  // Picking the current language again succeeds without rewriting the file.
  if (code == current_) return true;
  current_ = code;
  Keep();
  return true;
}

void Language::ChooseNext() {
  const auto at = std::find(codes_.begin(), codes_.end(), current_);
  // codes_ is never empty, so begin() can be dereferenced. With zh, en, ja the step from ja wraps
  // round to zh.
  const auto next = (at == codes_.end() || at + 1 == codes_.end()) ? codes_.begin() : at + 1;
  Choose(*next);
}

// The result refers either into tables_ or to the argument itself, so a caller that keeps the
// reference must keep `written` alive too.
const std::string& Language::Shown(const std::string& written) const {
  const auto table = tables_.find(current_);
  if (table == tables_.end()) return written;
  const auto found = table->second.texts.find(written);
  return found == table->second.texts.end() ? written : found->second;
}

std::string Language::FormatList(const std::string& written, const std::vector<std::string>& values) const {
  fmt::dynamic_format_arg_store<fmt::format_context> args;
  for (const std::string& v : values) args.push_back(v);
  try {
    return fmt::vformat(Shown(written), args);
  } catch (const fmt::format_error&) {
    // Reached when the translation asks for more than it is given, such as "{} of {}" with one
    // value. This second call is outside the try, so a written form that cannot take the values
    // throws to the caller.
    return fmt::vformat(written, args);
  }
}

std::string Language::Match(const std::string& locale, const std::vector<std::string>& codes) {
  const std::string code = LanguagePart(locale);
  // "C.UTF-8" arrives here as "c", already cut and lowered by LanguagePart.
  if (code.empty() || code == "c" || code == "posix") return kWritten;
  if (std::find(codes.begin(), codes.end(), code) != codes.end()) return code;
  // A player whose language has no table reads English sooner than Chinese.
  if (std::find(codes.begin(), codes.end(), "en") != codes.end()) return "en";
  return kWritten;
}

std::string Language::SystemLocale() {
  // A variable that is set but empty is skipped like an unset one. With none left the result is
  // empty, which Match turns into kWritten.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return {};
}

void Language::Keep() const {
  if (choiceFile_.empty()) return;
  // An empty reason means success. A failed write is only logged, so the choice still holds until
  // the program ends.
  if (const std::string why = WriteFileAtomically(choiceFile_, current_ + "\n"); !why.empty())
    LogError("cannot write the language file {}: {}", choiceFile_.string(), why);
}

Language& Language::Of(World& world) { return world.Require<Language>(); }

}  // namespace vx
