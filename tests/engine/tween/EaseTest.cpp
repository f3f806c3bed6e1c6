/*
 * Checks the easing functions in three ways: their numbers, their names and their form in scene
 * data. One table drives the first two tests, so a curve's values and its name are checked from
 * the same row. The last test passes an ease through the reflection layer, reading it from JSON
 * into a record, writing it back, and then feeding in values that must be refused with a message
 * that helps whoever edits the data.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Reflection.h"

#include <gtest/gtest.h>

namespace vx::test {
namespace {

struct EaseCase {
  Ease ease;
  const char* name;
  float atQuarter;        // standard curve at t = 0.25
  float atThreeQuarters;  // and at t = 0.75 (the second branch of the in-out curves)
};

// Values of the standard curves, computed independently of tweeny.
constexpr EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.2500000f, 0.7500000f},
    {Ease::InSine, "InSine", 0.0761205f, 0.6173166f},
    {Ease::OutSine, "OutSine", 0.3826834f, 0.9238795f},
    {Ease::InOutSine, "InOutSine", 0.1464466f, 0.8535534f},
    {Ease::InQuad, "InQuad", 0.0625000f, 0.5625000f},
    {Ease::OutQuad, "OutQuad", 0.4375000f, 0.9375000f},
    {Ease::InOutQuad, "InOutQuad", 0.1250000f, 0.8750000f},
    {Ease::InCubic, "InCubic", 0.0156250f, 0.4218750f},
    {Ease::OutCubic, "OutCubic", 0.5781250f, 0.9843750f},
    {Ease::InOutCubic, "InOutCubic", 0.0625000f, 0.9375000f},
    {Ease::InQuart, "InQuart", 0.0039062f, 0.3164062f},
    {Ease::OutQuart, "OutQuart", 0.6835938f, 0.9960938f},
    {Ease::InOutQuart, "InOutQuart", 0.0312500f, 0.9687500f},
    {Ease::InQuint, "InQuint", 0.0009766f, 0.2373047f},
    {Ease::OutQuint, "OutQuint", 0.7626953f, 0.9990234f},
    {Ease::InOutQuint, "InOutQuint", 0.0156250f, 0.9843750f},
    {Ease::InExpo, "InExpo", 0.0055243f, 0.1767767f},
    {Ease::OutExpo, "OutExpo", 0.8232233f, 0.9944757f},
    {Ease::InOutExpo, "InOutExpo", 0.0156250f, 0.9843750f},
    {Ease::InCirc, "InCirc", 0.0317542f, 0.3385622f},
    {Ease::OutCirc, "OutCirc", 0.6614378f, 0.9682458f},
    {Ease::InOutCirc, "InOutCirc", 0.0669873f, 0.9330127f},
    {Ease::InElastic, "InElastic", -0.0055243f, 0.0883883f},
    {Ease::OutElastic, "OutElastic", 0.9116117f, 1.0055243f},
    {Ease::InOutElastic, "InOutElastic", 0.0119694f, 0.9880306f},
    {Ease::InBack, "InBack", -0.0641366f, 0.1825903f},
    {Ease::OutBack, "OutBack", 0.8174097f, 1.0641366f},
    {Ease::InOutBack, "InOutBack", -0.0996818f, 1.0996818f},
    {Ease::InBounce, "InBounce", 0.0273438f, 0.5273438f},
    {Ease::OutBounce, "OutBounce", 0.4726562f, 0.9726562f},
    {Ease::InOutBounce, "InOutBounce", 0.1171875f, 0.8828125f},
};

TEST(EaseTest, EveryCurveHitsItsEndsExactlyAndFollowsTheStandardCurveBetween) {
  // Ties the table to the enum: an ease added without a row stops the build. Only the count is
  // compared, so a row entered twice in place of another would still compile.
  static_assert(std::size(kCases) == kEaseCount, "one row per ease");
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The ends are compared exactly, not within a tolerance, because a tween must land on its
    // target value. The bare formula is not enough for every curve: InExpo, 2^(10t - 10), gives
    // about 0.00098 at t = 0, not 0.
    EXPECT_EQ(ApplyEase(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(ApplyEase(c.ease, 1.0f), 1.0f);
    // The table is rounded to seven decimals, which accounts for at most 5e-8 of the tolerance;
    // the rest allows for float arithmetic.
    EXPECT_NEAR(ApplyEase(c.ease, 0.25f), c.atQuarter, 2e-6f);
    // For InOutQuad the first half is 2t², 0.125 at a quarter, and the second is 1 - 2(1 - t)²,
    // 0.875 here, so a mistake in either branch shows up.
    EXPECT_NEAR(ApplyEase(c.ease, 0.75f), c.atThreeQuarters, 2e-6f);
    // Times outside the tween are held at its ends.
    EXPECT_EQ(ApplyEase(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(ApplyEase(c.ease, 1.5f), 1.0f);
  }
}

TEST(EaseTest, NamesRoundTripAndTheDefaultIsOutQuad) {
  for (const EaseCase& c : kCases) {
    EXPECT_EQ(EaseName(c.ease), c.name);
    EXPECT_EQ(EaseFromName(c.name), c.ease);
  }
  EXPECT_EQ(EaseFromName("inoutsine"), std::nullopt);  // names are exact
  EXPECT_EQ(EaseFromName(""), std::nullopt);
  // With eases numbered from 0 this is one past the last, so the lookup must answer for a value
  // outside its range.
  EXPECT_EQ(EaseName(static_cast<Ease>(kEaseCount)), "unknown");
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// A record with a field named like its type, as the game's components have.
struct EaseHolder {
  // The type needs its vx:: prefix here, since inside the struct the plain name Ease means the
  // field. The default differs from the value read below, so a read that did nothing would be
  // noticed.
  vx::Ease Ease = vx::Ease::InOutSine;
  static void Describe(TypeBuilder<EaseHolder>& t) { t.Field("Ease", &EaseHolder::Ease); }
};

TEST(EaseTest, SceneDataWritesEasesByName) {
  EaseHolder holder;
  ReadContext read;
  ReadRecord(LayoutOf<EaseHolder>(), &holder, Json::parse(R"({"Ease": "OutBounce"})"), read);
  EXPECT_EQ(holder.Ease, Ease::OutBounce);

  WriteContext write;
  EXPECT_EQ(WriteRecord(LayoutOf<EaseHolder>(), &holder, write), Json::parse(R"({"Ease": "OutBounce"})"));

  const struct {
    const char* json;
    const char* message;
  } bad[] = {
      {R"({"Ease": "OutBounc"})", "unknown ease \"OutBounc\" (known: Linear, InSine,"},
      {R"({"Ease": 5})", "expected the name of an ease, got an integer"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.json);
    try {
      ReadRecord(LayoutOf<EaseHolder>(), &holder, Json::parse(b.json), read);
      // Reached only when ReadRecord returns without throwing. It records the failure and lets the
      // loop go on to the next case.
      ADD_FAILURE() << "accepted";
    } catch (const FieldError& e) {
      EXPECT_EQ(e.path, "Ease");
      // Matches a part of the message only, so the list of known names may grow after its first
      // entries without breaking this test.
      EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(holder.Ease, Ease::OutBounce);  // a refused value leaves the field alone
}

}  // namespace
}  // namespace vx::test
