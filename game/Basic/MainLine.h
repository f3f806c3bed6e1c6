// The player's line: run state, per-frame motion, turning, the trailing line
// body, ground contact, loss and win, and the progress records it writes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/ObjectView.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenHandle.h"
#include "game/Basic/LineMotion.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vx {
class AudioClip;
class AudioSource;
class Camera;
class CanvasGroup;
class Collider;
class Material;
class Text;
}  // namespace vx

namespace VornexTemplate::Basic {

class Crown;
class LineCamera;
class PathTrigger;

class MainLine : public vx::Component {
  VX_COMPONENT(MainLine)
 public:
  struct MainObjects {
    vx::Weak<vx::SceneObject> Tail;        // line body template; copies carry the tag "LineTail"
    vx::Weak<vx::SceneObject> DieCubes;    // created where a run is lost
    vx::Weak<vx::SceneObject> LandEffect;  // created on landing (and at a platform launch)
    vx::Weak<vx::AudioClip> DieSound_Normal;
    vx::Weak<vx::Camera> MainCamera;  // its parent carries the camera follower
    vx::Color LineColor = vx::Color::White();
    vx::Color DiamondColor = vx::Color::White();
    vx::Vec3 Forward{0.0f, 0.0f, 0.0f};  // current heading, world Euler degrees
    vx::Vec3 TurnForward1{0.0f, 90.0f, 0.0f};
    vx::Vec3 TurnForward2{0.0f, 0.0f, 0.0f};
    vx::Vec3 Gravity{0.0f, -static_cast<float>(LineMotion::kGravity), 0.0f};
    float Speed = static_cast<float>(LineMotion::kDefaultSpeed);  // the head travels Speed × 5 units per second
    int Percentage = 0;
    bool EnableTurn = true;
    bool EnableInvincible = false;
    int32_t ReplayKey = 27;  // Escape
    bool EnableReplay = true;
    static void Describe(vx::TypeBuilder<MainObjects>& r);
  };

  struct LevelInfos {
    int LevelRecordId = 0;
    std::string LevelName = "标题";
    int MaxDiamondCount = 10;
    bool HasCrown = true;
    static void Describe(vx::TypeBuilder<LevelInfos>& r);
  };

  struct GUIObjects {
    vx::Weak<vx::Text> PercentageText;
    vx::Weak<vx::SceneObject> GameOverInterface;  // the result screen's object (a canvas group on it)
    vx::Weak<vx::SceneObject> RevivalInterface;   // the revival prompt's object (a canvas group on it)
    LevelInfos LevelInformation;
    static void Describe(vx::TypeBuilder<GUIObjects>& r);
  };

  struct GameEvents {
    vx::EventList OnGameStart;
    vx::EventList OnGameOver;
    vx::EventList OnGameWin;
    vx::EventList OnChangeDirection;
    vx::EventList OnTouchGround;
    vx::EventList OnLeaveGround;
    vx::EventList OnPickGem;
    static void Describe(vx::TypeBuilder<GameEvents>& r);
  };

  // What the course's triggers have made of the run by some point: the line's
  // speed, heading pair and turn switch, and the world's gravity. A crown
  // keeps it as it was there; a revival gives it back.
  struct CourseState {
    float Speed = 2.4f;
    vx::Vec3 TurnForward1{0.0f, 90.0f, 0.0f};
    vx::Vec3 TurnForward2{0.0f, 0.0f, 0.0f};
    bool EnableTurn = true;
    vx::Vec3 Gravity{0.0f, -9.8f, 0.0f};
  };

  // Where a revival puts the line back (a crown's record of the run there).
  struct RevivalPoint {
    vx::Vec3 Position{0.0f};
    vx::Vec3 Forward{0.0f};  // heading, world Euler degrees
    float AudioTime = 0.0f;  // song position, seconds
    int Percentage = 0;
    std::optional<CourseState> Course;  // none: the course stays as it is
  };

  MainObjects mainObjects;
  GUIObjects gUIObjects;
  GameEvents gameEvents;
  vx::ObjectView LineTails;               // every active "LineTail", as of the last running frame
  vx::Weak<vx::AudioSource> start_audio;  // the song, on the line's own object
  vx::Weak<vx::Material> LineMaterial;
  vx::Weak<vx::Material> DiamondMaterial;
  bool Is_Stop = false;
  bool start = false;
  bool Over = true;
  bool isFall = true;
  bool keydown = false;
  bool Win = false;
  vx::Weak<vx::SceneObject> LineBody;
  vx::Weak<vx::SceneObject> Crown1;
  vx::Weak<vx::SceneObject> Crown2;
  vx::Weak<vx::SceneObject> Crown3;
  int DiamondCount = 0;
  int CrownCount = 0;

  void OnCreate() override;
  void OnStart() override;
  void Tick() override;
  void OnCollisionBegin(vx::Collider& other) override;
  void OnCollisionEnd(vx::Collider& other) override;

  void ChangeDirection();
  void CreateLineBody();
  void EndTurn();
  bool IsGrounded();
  void SetPercentage();
  void GameOver(bool win, bool stop);
  // Revives at the most recently collected crown (Crown::Revival).
  void GameRevival();
  // Starts the run as the start tap does (the pause menu's count-in after a revival ends with it).
  void StartRun();

  // Puts a lost line back at `point`, waiting for a tap: the body removed,
  // the run's diamonds and the course as they were there. The first revival
  // at a crown spends it (`spendCrown`).
  void ReviveAt(const RevivalPoint& point, bool spendCrown);
  CourseState Course() const;
  // The crown a revival would go back to: the most recently collected one.
  Basic::Crown* NewestCrown() const;
  // A path trigger with state of its own acted on the line: the newest crown
  // notes it, so that a revival there re-arms it. True the first time since
  // that crown.
  bool Passed(PathTrigger& trigger);
  // The camera that follows the line: the follower on its camera's parent.
  LineCamera* Follower() const;

  // The finish: the win zone shows 100 % at once (Ending::InvokeWin calls
  // BeginFinish first); the win comes after the gate's wait only if the run
  // is not lost meanwhile. A loss takes the 100 back.
  void BeginFinish();
  bool WinDue() const { return finishing_; }

  // Shows the result screen of a lost run at alpha 0 and fades it to 1 over 2 s
  // (the lost end without a crown, and a declined revival).
  void FadeInLostResult();

  // The three screen fades, each a plain read and write of a canvas group's alpha.
  float GetRevivalAlpha() const;
  void SetRevivalAlpha(float alpha);
  float GetLostScreenAlpha() const;
  void SetLostScreenAlpha(float alpha);
  float GetWonScreenAlpha() const;
  void SetWonScreenAlpha(float alpha);

 private:
  void RunStep();
  void ApplyTurnLatch();
  void StartStep();
  void RecordStep();
  void ReplayStep();
  void ClampStep();
  bool TapThisFrame() const;
  // Shows a screen at alpha 0 and fades it to 1 over 2 s through one pair of the accessors.
  void FadeIn(const vx::Weak<vx::SceneObject>& screen, float (MainLine::*get)() const, void (MainLine::*set)(float),
              vx::TweenHandle& fade);
  bool finishing_ = false;                // the win zone entered, and no loss since
  int percentageBeforeFinish_ = 0;        // what the run had counted when it entered the win zone
  vx::TweenHandle revivalFade_;           // the revival prompt's running fade, if any
  vx::TweenHandle resultFade_;            // the result screen's running fade, if any
  vx::Weak<vx::SceneObject> newestTail_;  // the last two of LineTails at the last running frame
  vx::Weak<vx::SceneObject> secondNewestTail_;
};

}  // namespace VornexTemplate::Basic
