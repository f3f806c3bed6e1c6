/*
 * Registers the test components with the engine's reflection and holds the journal their hooks
 * write to. A Describe hands names, ordering and requirements to the builder, and delayed calls
 * and event lists then find operations by those strings.
 */
#include "TestComponents.h"

#include "engine/core/Reflection.h"

namespace vx::test {

std::vector<std::string>& Journal() {
  // Lives until the program ends, so lines carry over between tests unless a test clears them
  // first.
  static std::vector<std::string> journal;
  return journal;
}

VX_DEFINE_COMPONENT(Recorder)
void Recorder::Describe(TypeBuilder<Recorder>& t) {
  t.Field("Label", &Recorder::Label).Field("Count", &Recorder::Count);
  // Add takes an argument, so an event list can supply one, but a delayed call to it fails when
  // due.
  t.Operation("Bump", &Recorder::Bump).Operation("Add", &Recorder::Add);
  t.Operation("Ping", &Recorder::Ping).Operation("Chain", &Recorder::Chain);
}

VX_DEFINE_COMPONENT(EarlyRecorder)
void EarlyRecorder::Describe(TypeBuilder<EarlyRecorder>& t) {
  t.Field("Label", &EarlyRecorder::Label).Operation("Bump", &EarlyRecorder::Bump).Priority(-10);
}

VX_DEFINE_COMPONENT(FirstCreated)
void FirstCreated::Describe(TypeBuilder<FirstCreated>& t) { t.Field("Label", &FirstCreated::Label).CreationOrder(-5); }

VX_DEFINE_COMPONENT(RefHolder)
void RefHolder::Describe(TypeBuilder<RefHolder>& t) {
  t.Field("Object", &RefHolder::Object)
      .Field("Other", &RefHolder::Other)
      .Field("Many", &RefHolder::Many)
      .Field("OnPoke", &RefHolder::OnPoke)
      .Field("Value", &RefHolder::Value)
      .Operation("Poke", &RefHolder::Poke);
}

VX_DEFINE_COMPONENT(Ticker)
void Ticker::Describe(TypeBuilder<Ticker>&) {}

VX_DEFINE_COMPONENT(BoxShape)
void BoxShape::Describe(TypeBuilder<BoxShape>& t) { t.Field("Size", &BoxShape::Size); }
VX_DEFINE_COMPONENT(BallShape)
void BallShape::Describe(TypeBuilder<BallShape>& t) { t.Field("Size", &BallShape::Size); }
// Any Shape meets the need; BoxShape is added only when the object has none.
VX_DEFINE_COMPONENT(NeedsShape)
void NeedsShape::Describe(TypeBuilder<NeedsShape>& t) { t.Requires<Shape, BoxShape>("Shape"); }
// On an empty object this chains: BoxShape, then NeedsShape, then NeedsNeeder.
VX_DEFINE_COMPONENT(NeedsNeeder)
void NeedsNeeder::Describe(TypeBuilder<NeedsNeeder>& t) { t.Requires<NeedsShape>(); }

}  // namespace vx::test
