#include "engine/core/NearestNames.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(NearestNamesTest, SuggestsTheNamesMeantAndNothingFar) {
  const std::vector<std::string_view> fields = {"material", "mesh", "Speed", "Spin", "LineColor", "DiamondColor"};
  struct Case {
    const char* typed;
    const char* suggestion;
  };
  const Case cases[] = {
      {"Material", "; did you mean material?"},  // case alone
      {"Mesh", "; did you mean mesh?"},
      {"MESH", "; did you mean mesh?"},             // case is no edit at all
      {"Sped", "; did you mean Speed?"},            // a letter left out
      {"Spni", "; did you mean Spin?"},             // two letters swapped
      {"LineColour", "; did you mean LineColor?"},  // one letter more
      {"Spee", "; did you mean Speed?"},
      {"Colour", ""},  // too far from every name
      {"Sxxxed", ""},  // three edits: more than a third of six letters
      {"x", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DidYouMean(c.typed, fields), c.suggestion) << c.typed;
  // Ties are all named, in the candidates' order, three at most; farther ones are not.
  EXPECT_EQ(DidYouMean("Spen", {"Speed", "Spin", "Span", "Open", "Spent"}), "; did you mean Spin, Span or Open?");
  EXPECT_EQ(DidYouMean("LineColr", {"LineColor", "LineColour"}), "; did you mean LineColor?");
  EXPECT_TRUE(NearestNames("anything", {}).empty());
}

}  // namespace
}  // namespace vx
