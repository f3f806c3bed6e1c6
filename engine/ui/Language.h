#pragma once

#include "engine/core/Subsystem.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vx {

class World;

// The language texts are shown in. Scenes and code keep their texts as written
// (the game's own are Chinese); each text is looked up at the moment it is
// drawn, keyed by that written text, in the table of the current language, and
// shown as written where the table has no entry. So scene files, reports and
// records never change with the language.
//
// A language is one table file, FOLDER/CODE.json:
//   {"name": "English", "texts": {"设置": "Settings", ...}}
// Chinese ("zh") is the texts as written and needs no file; a zh.json may still
// translate texts written in another language (the calibration window's).
// The choice is kept in a small file when a path is given, like the quality level.
class Language final : public Subsystem {
 public:
  static constexpr const char* kWritten = "zh";  // the language the built-in texts are written in

  Language() = default;
  // Reads every table of `tables` (a folder; missing means Chinese only), then
  // the choice kept in `choiceFile` (none or empty: the language of `system`,
  // a locale name such as "en_US.UTF-8" or "zh-CN").
  Language(const std::filesystem::path& tables, std::filesystem::path choiceFile, const std::string& system);

  // Codes of the languages there are, in order; always holds kWritten.
  const std::vector<std::string>& Codes() const { return codes_; }
  const std::string& Current() const { return current_; }
  // The language's own name ("English", "中文").
  std::string NameOf(const std::string& code) const;
  // A known code becomes current (and is kept); an unknown one changes nothing and returns false.
  bool Choose(const std::string& code);
  // The next language of Codes(), after the last the first.
  void ChooseNext();

  // What `written` shows as in the current language.
  const std::string& Shown(const std::string& written) const;
  // A text with values ("{} of {}"): the current language's form of the
  // written one, filled in; the written form when the table's does not take
  // the values (a placeholder too many or wrongly written).
  template <class... Args>
  std::string Format(const std::string& written, const Args&... args) const {
    try {
      return fmt::format(fmt::runtime(Shown(written)), args...);
    } catch (const fmt::format_error&) {
      return fmt::format(fmt::runtime(written), args...);
    }
  }

  // The same with the values as a list of texts, each filling one {} (a
  // reason carried from elsewhere with its values, such as a song refused).
  std::string FormatList(const std::string& written, const std::vector<std::string>& values) const;

  // The language code of a locale name, among `codes`: "en_US.UTF-8" → "en".
  // No name, "C" and "POSIX" give kWritten; a language with no table gives English when there is one.
  static std::string Match(const std::string& locale, const std::vector<std::string>& codes);
  // The desktop's language: LC_ALL, then LC_MESSAGES, then LANG (the first set).
  static std::string SystemLocale();

  // The world's language (the world builder adds it; a world without one is a fault).
  static Language& Of(World& world);

 private:
  struct Table {
    std::string name;
    std::map<std::string, std::string, std::less<>> texts;
  };
  void Keep() const;

  std::map<std::string, Table> tables_;
  std::vector<std::string> codes_{kWritten};
  std::string current_ = kWritten;
  std::filesystem::path choiceFile_;
};

}  // namespace vx
