/*
 * Checks how the interface language is chosen, how texts are looked up and filled with values, and
 * how the choice is kept between runs. A table maps a text as written in the code to its shown
 * form; a text without an entry shows as written. The fixture writes small tables to a temporary
 * folder, while one test reads the shipped tables instead. A kept choice goes before the system
 * locale, which decides when there is none.
 */
#include "engine/core/Log.h"
#include "engine/ui/Language.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vx {
namespace {

namespace fs = std::filesystem;

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vx-language-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "strings");
    // The unnamed stream closes at the end of the statement, so the file is complete before a
    // Language reads it.
    std::ofstream(dir / "strings" / "en.json") << R"({"name": "English", "texts": {"设置": "Settings"}})";
    std::ofstream(dir / "strings" / "zh.json") << R"({"name": "中文", "texts": {"Tap along": "跟着点击",
      "{} of {}": "第 {} 次，共 {} 次", "{:.1f} ms": "{} {} 毫秒"}})";
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(LanguageTest, TheSystemLocaleChoosesTheFirstLanguage) {
  const struct {
    const char* locale;
    const char* chosen;
  } cases[] = {
      {"en_US.UTF-8", "en"}, {"en-GB", "en"}, {"EN", "en"},
      {"zh_CN.UTF-8", "zh"}, {"zh-TW", "zh"}, {"de_DE.UTF-8", "en"},  // no German: English sooner than Chinese
      {"C", "zh"},           {"POSIX", "zh"}, {"", "zh"},
  };
  // Case and region are ignored. An unlisted language falls to English, while a locale that names
  // no language gives zh, the language that is there even without tables.
  for (const auto& c : cases) {
    const Language language(dir / "strings", {}, c.locale);
    EXPECT_EQ(language.Current(), c.chosen) << c.locale;
  }
  // With no tables at all only the written texts are there.
  EXPECT_EQ(Language(dir / "none", {}, "en_US").Current(), "zh");
}

TEST_F(LanguageTest, TextsShowFromTheCurrentTableOrAsWritten) {
  Language language(dir / "strings", {}, "en_US");
  EXPECT_EQ(language.Shown("设置"), "Settings");
  EXPECT_EQ(language.Shown("关卡"), "关卡");  // no entry: as written
  EXPECT_EQ(language.Shown("Tap along"), "Tap along");
  ASSERT_TRUE(language.Choose("zh"));
  EXPECT_EQ(language.Shown("设置"), "设置");
  EXPECT_EQ(language.Shown("Tap along"), "跟着点击");  // a text written in English has its Chinese
  EXPECT_FALSE(language.Choose("fr"));
  EXPECT_EQ(language.Current(), "zh");
  EXPECT_EQ(language.NameOf("en"), "English");
}

TEST_F(LanguageTest, TextsWithValuesAreFilledInTheirShownFormOrTheWrittenOne) {
  Language language(dir / "strings", {}, "zh_CN");
  EXPECT_EQ(language.Format("{} of {}", 3, 8), "第 3 次，共 8 次");
  // The zh form has two places and one value is given, so the written form is filled instead.
  // 41.25 is an exact tie in binary and rounds to the even digit, giving 41.2.
  EXPECT_EQ(language.Format("{:.1f} ms", 41.25), "41.2 ms");  // the table's form wants a value too many
  ASSERT_TRUE(language.Choose("en"));
  EXPECT_EQ(language.Format("{} of {}", 3, 8), "3 of 8");
}

// The shipped tables: each reads without an error, and each text with values
// has the same places for them as its written form.
TEST(LanguageTables, TheContentsTablesReadAndKeepTheirValuesPlaces) {
  const char* source = std::getenv("VX_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const fs::path tables = fs::path(source) / "content" / "strings";
  ErrorCapture errors;
  Language language(tables, {}, "zh_CN");
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front();
  EXPECT_GE(language.Codes().size(), 2u);
  // Counts opening braces, which catches a lost or added place but not a changed order or format
  // inside the braces.
  const auto places = [](const std::string& text) { return std::count(text.begin(), text.end(), '{'); };
  for (const std::string& code : language.Codes()) {
    // Shown reads the current table, so each language must be chosen before its texts are
    // compared.
    ASSERT_TRUE(language.Choose(code));
    std::ifstream in(tables / (code + ".json"));
    const nlohmann::json table = nlohmann::json::parse(in);
    for (const auto& [written, shown] : table["texts"].items())
      EXPECT_EQ(places(language.Shown(written)), places(written)) << code << ": " << written;
  }
}

TEST_F(LanguageTest, TheChoiceIsKeptAndOutlivesTheSystemLocale) {
  const fs::path kept = dir / "language.txt";
  {
    Language language(dir / "strings", kept, "zh_CN");
    EXPECT_FALSE(fs::exists(kept));  // nothing chosen yet, nothing written
    // The order is zh, then en, so one step from zh gives en and the next wraps round to zh.
    language.ChooseNext();
    EXPECT_EQ(language.Current(), "en");
  }
  EXPECT_EQ(Language(dir / "strings", kept, "zh_CN").Current(), "en");
  Language again(dir / "strings", kept, "zh_CN");
  again.ChooseNext();  // after the last, the first
  EXPECT_EQ(again.Current(), "zh");
  // again is still alive here, so the choice must reach the file when it is made, not when the
  // Language is destroyed. The kept zh also wins over an English locale.
  EXPECT_EQ(Language(dir / "strings", kept, "en_US").Current(), "zh");
}

TEST_F(LanguageTest, BadFilesAreNamedAndLeftOut) {
  std::ofstream(dir / "strings" / "fr.json") << R"({"texts": {"设置": "Réglages"}})";
  std::ofstream(dir / "strings" / "de.json") << R"({"name": "Deutsch", "texts": {"设置": 3}})";
  std::ofstream(dir / "language.txt") << "klingon\n";
  // Must exist before the Language, whose constructor reads the files and reports the errors.
  ErrorCapture capture;
  const Language language(dir / "strings", dir / "language.txt", "en_US");
  const auto& errors = capture.Lines();
  EXPECT_EQ(language.Codes(), (std::vector<std::string>{"zh", "en"}));
  EXPECT_EQ(language.Current(), "en");
  // fr.json has no name and de.json has a number for a text. The fixed order asks for tables to be
  // read sorted by file name, since directory iteration promises no order; the unknown kept code
  // comes last and the locale decides.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("de.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("fr.json"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("klingon"), std::string::npos) << errors[2];
}

}  // namespace
}  // namespace vx
