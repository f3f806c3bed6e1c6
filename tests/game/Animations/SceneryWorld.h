// A game world for the scenery components: tweens, render settings, the null
// audio backend, a waiting line with its song and collider, and a stranger
// body (a line body piece, which carries no MainLine).
#pragma once

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "game/Animations/AuthoringCaptures.h"
#include "game/Basic/MainLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VornexTemplate::Animations::test {

class SceneryWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  SceneryWorld() {
    vx::ClipSamples samples;
    samples.sampleRate = 1000;
    samples.pcm.assign(120 * samples.sampleRate, 0);
    song_ = std::make_unique<vx::AudioClip>("song", std::move(samples));
    vx::World::BuildScope build(world);
    vx::SceneObject* lineObject = world.CreateObject("Line");
    lineObject->AddComponent<vx::AudioSource>()->Clip = song_.get();
    lineBody = lineObject->AddComponent<vx::BoxCollider>();
    line = lineObject->AddComponent<Basic::MainLine>();
    vx::SceneObject* piece = world.CreateObject("Line Body");
    piece->SetTag("LineTail");
    strangerBody = piece->AddComponent<vx::BoxCollider>();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }
  // A trigger volume's object with the component under test.
  template <class C>
  C* Make(const std::string& name = "Trigger") {
    vx::SceneObject* o = world.CreateObject(name);
    o->AddComponent<vx::BoxCollider>()->IsTrigger = true;
    return o->AddComponent<C>();
  }
  void EnterLine(vx::Component& trigger) { trigger.OnTriggerEnter(*lineBody); }
  void EnterStranger(vx::Component& trigger) { trigger.OnTriggerEnter(*strangerBody); }
  // Runs an authoring capture by its menu name.
  static void Capture(vx::Component& c, std::string_view menuName) {
    const AuthoringCapture* capture = FindAuthoringCapture(c.Type().name, menuName);
    ASSERT_NE(capture, nullptr) << menuName;
    capture->run(c);
  }
  vx::Fog& Fog() { return settings.fog; }

  vx::World world;
  vx::Tweens& tweens = world.AddSubsystem<vx::Tweens>();
  vx::RenderSettings& settings = world.AddSubsystem<vx::RenderSettings>();
  vx::Audio& audio = world.AddSubsystem<vx::Audio>();
  Basic::MainLine* line = nullptr;
  vx::BoxCollider* lineBody = nullptr;
  vx::BoxCollider* strangerBody = nullptr;

 private:
  std::unique_ptr<vx::AudioClip> song_;
};

}  // namespace VornexTemplate::Animations::test
