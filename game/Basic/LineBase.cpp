#include "game/Basic/LineBase.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/Basic/LineCamera.h"
#include "game/Basic/MainLine.h"

namespace VornexTemplate::Basic {

namespace {
constexpr double kLandEffectSeconds = 3.0;
constexpr float kSinkMargin = 0.01f;
}  // namespace

VX_DEFINE_COMPONENT(LineBase)

void LineBase::Describe(vx::TypeBuilder<LineBase>& t) {
  t.Field("MainLine", &LineBase::MainLine)
      .Field("Audio", &LineBase::Audio)
      .Field("DownPosition", &LineBase::DownPosition)
      .Field("DownRotation", &LineBase::DownRotation)
      .Field("DownTime", &LineBase::DownTime)
      .Field("DownValue", &LineBase::DownValue)
      .Field("LandEffectDeviation", &LineBase::LandEffectDeviation)
      .Field("ControlledByUI", &LineBase::ControlledByUI)
      .Field("Done", &LineBase::Done)
      .Operation("LaunchBase", &LineBase::LaunchBase)
      .Operation("Starting", &LineBase::Starting);
}

void LineBase::OnCreate() {
  // Comes first because KillPoseTweens also reaches for the line's transform.
  MainLine = GetWorld().FindFirst<Basic::MainLine>();
  KillPoseTweens();
  // x and z go to 0, not to the platform's own: the scenes place it so.
  DownPosition = {0.0f, GetTransform().LocalPosition().y - DownValue - kSinkMargin, 0.0f};
}

void LineBase::OnStart() {
  Basic::MainLine* line = MainLine.Get();
  if (!line) return;
  line->SetEnabled(false);
  if (auto* body = line->GetComponent<vx::Rigidbody>()) body->IsKinematic = true;
  line->Object().SetParent(&Object());
  HoldCamera(true);
}

void LineBase::Tick() {
  if (!Done && !ControlledByUI) {
    const auto* input = GetWorld().Get<vx::Input>();
    if (input && (input->KeyPressed(vx::Key::Space) || input->PointerPressed())) Launch();
  }
  FindPreviewSong();
}

void LineBase::FindPreviewSong() {
  vx::SceneObject* music = GetWorld().FirstWithTag("DontDestroyOnLoad");
  Audio = music ? music->GetComponent<vx::AudioSource>() : nullptr;
}

void LineBase::LaunchBase() {
  if (Done || !ControlledByUI) return;
  Launch();
}

void LineBase::Launch() {
  vx::World& world = GetWorld();
  vx::Tweens& tweens = vx::Tweens::Of(world);
  tweens.MoveLocalTo(GetTransform(), DownPosition, DownTime);
  if (Basic::MainLine* line = MainLine.Get()) {
    vx::Transform& lineTransform = line->GetTransform();
    // The line is a child by now, so only its turn needs a tween; its position follows the
    // platform.
    tweens.RotateLocalTo(lineTransform, DownRotation, DownTime);
    if (vx::SceneObject* effect = line->mainObjects.LandEffect.Get()) {
      // The line's offset inside the platform, taken as a world position.
      const vx::Vec3 at = lineTransform.LocalPosition() + vx::Vec3{0.0f, LandEffectDeviation, 0.0f};
      world.Destroy(*world.Copy(*effect, at, vx::FromEuler({90.0f, 0.0f, 0.0f})), kLandEffectSeconds);
    }
  }
  // Ends the preview song the menu kept alive across the load. Looked up here
  // too: a launch in the level's first frame comes before any tick found it.
  FindPreviewSong();
  if (vx::AudioSource* music = Audio.Get()) world.Destroy(music->Object());
  // Queued whether or not a line exists; the string must equal the operation name in Describe.
  Invoke("Starting", DownTime);
  Done = true;
}

void LineBase::Starting() {
  KillPoseTweens();
  Object().DetachChildren();
  Basic::MainLine* line = MainLine.Get();
  if (!line) return;
  line->GetTransform().SetLocalEuler(line->mainObjects.TurnForward1);
  line->SetEnabled(true);
  if (auto* body = line->GetComponent<vx::Rigidbody>()) body->IsKinematic = false;
  HoldCamera(false);
}

// Ends all tweens on both transforms, whoever started them, not only those of Launch.
void LineBase::KillPoseTweens() {
  vx::Tweens& tweens = vx::Tweens::Of(GetWorld());
  tweens.KillAll(GetTransform());
  if (const Basic::MainLine* line = MainLine.Get()) tweens.KillAll(line->GetTransform());
}

void LineBase::HoldCamera(bool held) {
  // The whole follower off: neither its follow step nor its stop check runs.
  if (const Basic::MainLine* line = MainLine.Get())
    if (LineCamera* camera = line->Follower()) camera->SetEnabled(!held);
}

}  // namespace VornexTemplate::Basic
