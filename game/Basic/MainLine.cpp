/*
 * Carries the line through a run, from the starting tap to a loss, a win or a revival. While it
 * runs, each tick moves the head forward and stretches the current body piece behind it; a start,
 * a turn or a contact lays a fresh piece copied from the template. Three shared flags steer this:
 * the head moves only with start set and both Over and Is_Stop clear, and a lost run is recorded
 * while both of those are set. A revival returns the flags to the waiting state, so the next tap
 * resumes the run through the same path as the first.
 */
#include "game/Basic/MainLine.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Store.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/Basic/Crown.h"
#include "game/Basic/LineCamera.h"
#include "game/Basic/LineCorner.h"
#include "game/Basic/ProgressRecords.h"

namespace VornexTemplate::Basic {

using vx::Vec3;

namespace {
constexpr float kFadeSeconds = 2.0f;
// Taken off the local z scale of each of the two newest pieces by EndTurn.
constexpr float kEndTurnTrim = 0.585f;

// Null when the handle is empty or its object has no canvas group. FadeIn takes that as no screen
// to show, and the alpha getters answer 0.
vx::CanvasGroup* GroupOf(const vx::Weak<vx::SceneObject>& object) {
  vx::SceneObject* o = object.Get();
  return o ? o->GetComponent<vx::CanvasGroup>() : nullptr;
}
}  // namespace

VX_DEFINE_COMPONENT(MainLine)

void MainLine::MainObjects::Describe(vx::TypeBuilder<MainObjects>& r) {
  r.Field("Tail", &MainObjects::Tail)
      .Field("DieCubes", &MainObjects::DieCubes)
      .Field("LandEffect", &MainObjects::LandEffect)
      .Field("DieSound_Normal", &MainObjects::DieSound_Normal)
      .Field("MainCamera", &MainObjects::MainCamera)
      .Field("LineColor", &MainObjects::LineColor)
      .Field("DiamondColor", &MainObjects::DiamondColor)
      .Field("Forward", &MainObjects::Forward)
      .Field("TurnForward1", &MainObjects::TurnForward1)
      .Field("TurnForward2", &MainObjects::TurnForward2)
      .Field("Gravity", &MainObjects::Gravity)
      .Field("Speed", &MainObjects::Speed)
      .Field("Percentage", &MainObjects::Percentage)
      .Field("EnableTurn", &MainObjects::EnableTurn)
      .Field("EnableInvincible", &MainObjects::EnableInvincible)
      .Field("ReplayKey", &MainObjects::ReplayKey)
      .Field("EnableReplay", &MainObjects::EnableReplay);
}

void MainLine::LevelInfos::Describe(vx::TypeBuilder<LevelInfos>& r) {
  r.Field("LevelRecordId", &LevelInfos::LevelRecordId)
      .Field("LevelName", &LevelInfos::LevelName)
      .Field("MaxDiamondCount", &LevelInfos::MaxDiamondCount)
      .Field("HasCrown", &LevelInfos::HasCrown);
}

void MainLine::GUIObjects::Describe(vx::TypeBuilder<GUIObjects>& r) {
  r.Field("PercentageText", &GUIObjects::PercentageText)
      .Field("GameOverInterface", &GUIObjects::GameOverInterface)
      .Field("RevivalInterface", &GUIObjects::RevivalInterface)
      .Field("LevelInformation", &GUIObjects::LevelInformation);
}

void MainLine::GameEvents::Describe(vx::TypeBuilder<GameEvents>& r) {
  r.Field("OnGameStart", &GameEvents::OnGameStart)
      .Field("OnGameOver", &GameEvents::OnGameOver)
      .Field("OnGameWin", &GameEvents::OnGameWin)
      .Field("OnChangeDirection", &GameEvents::OnChangeDirection)
      .Field("OnTouchGround", &GameEvents::OnTouchGround)
      .Field("OnLeaveGround", &GameEvents::OnLeaveGround)
      .Field("OnPickGem", &GameEvents::OnPickGem);
}

void MainLine::Describe(vx::TypeBuilder<MainLine>& t) {
  t.Field("mainObjects", &MainLine::mainObjects)
      .Field("gUIObjects", &MainLine::gUIObjects)
      .Field("gameEvents", &MainLine::gameEvents)
      .Field("start_audio", &MainLine::start_audio)
      .Hidden()
      .Field("LineMaterial", &MainLine::LineMaterial)
      .Hidden()
      .Field("DiamondMaterial", &MainLine::DiamondMaterial)
      .Hidden()
      .Field("Is_Stop", &MainLine::Is_Stop)
      .Hidden()
      .Field("start", &MainLine::start)
      .Hidden()
      .Field("Over", &MainLine::Over)
      .Hidden()
      .Field("isFall", &MainLine::isFall)
      .Hidden()
      .Field("keydown", &MainLine::keydown)
      .Hidden()
      .Field("Win", &MainLine::Win)
      .Hidden()
      .Field("LineBody", &MainLine::LineBody)
      .Hidden()
      .Field("Crown1", &MainLine::Crown1)
      .Hidden()
      .Field("Crown2", &MainLine::Crown2)
      .Hidden()
      .Field("Crown3", &MainLine::Crown3)
      .Hidden()
      .Field("DiamondCount", &MainLine::DiamondCount)
      .Hidden()
      .Field("CrownCount", &MainLine::CrownCount)
      .Hidden();
  t.Operation("ChangeDirection", &MainLine::ChangeDirection)
      .Operation("CreateLineBody", &MainLine::CreateLineBody)
      .Operation("EndTurn", &MainLine::EndTurn)
      .Operation("SetPercentage", &MainLine::SetPercentage)
      .Operation("GameOver", &MainLine::GameOver)
      .Operation("GameRevival", &MainLine::GameRevival);
}

// ---- set-up -----------------------------------------------------------------

void MainLine::OnCreate() {
  start_audio = GetComponent<vx::AudioSource>();
  LineBody = mainObjects.Tail;
  // Starting on TurnForward1 makes the first ChangeDirection go to TurnForward2.
  mainObjects.Forward = mainObjects.TurnForward1;
  GetTransform().SetLocalEuler(mainObjects.Forward);
  if (vx::Material* m = LineMaterial.Get()) m->color = mainObjects.LineColor;
  if (vx::Material* m = DiamondMaterial.Get()) m->color = mainObjects.DiamondColor;
  if (auto* physics = GetWorld().Get<vx::Physics>()) physics->SetGravity(mainObjects.Gravity);
  vx::Tweens::Of(GetWorld()).Clear();
}

void MainLine::OnStart() {
  // The timer below is what counts the percentage up, so in a scene without the text nothing here
  // advances it.
  if (!gUIObjects.PercentageText) return;
  vx::AudioSource* song = start_audio.Get();
  const vx::AudioClip* clip = song ? song->Clip.Get() : nullptr;
  // A clip of length 0 (missing or unreadable) counts as no clip: a zero
  // interval would fire the timer without end.
  if (!clip || !(clip->Length() > 0.0)) return;
  // One step per hundredth of the song: a 150 s clip steps every 1.5 s. The timer runs from the
  // level's start, not from the first tap; SetPercentage leaves the count alone until start is
  // set.
  InvokeRepeating("SetPercentage", 0.0, clip->Length() / 100.0);
}

// ---- every frame ------------------------------------------------------------

void MainLine::Tick() {
  // Running is checked before starting, so the tap that starts a run neither moves nor turns the
  // line until the next tick.
  if (!Over && !Is_Stop && start) RunStep();
  if (!start) StartStep();
  RecordStep();
  ReplayStep();
  ClampStep();
}

bool MainLine::TapThisFrame() const {
  const auto* input = GetWorld().Get<vx::Input>();
  return input && (input->PointerPressed() || input->KeyPressed(vx::Key::Space));
}

void MainLine::RunStep() {
  if (IsGrounded()) {
    // Read only on the ground: a pointer pressed in mid-air and still held on landing turns the
    // line then, provided keydown was clear at take-off.
    if (mainObjects.EnableTurn) ApplyTurnLatch();
  } else if (LineBody) {
    // In the air nothing is stretched. Letting go of the handle leaves the old piece ending at the
    // edge, and the contact on landing lays the next one.
    LineBody.Reset();
  }
  // At a speed of 2.4 this is 2.4 × 5 = 12 units a second, or 0.2 in a frame of 1/60 s.
  const float travel = mainObjects.Speed * static_cast<float>(LineMotion::kUnitsPerSpeed) * GetWorld().Time().deltaTime;
  GetTransform().Translate({0.0f, 0.0f, travel});
  // Scaling lengthens a piece at both ends, so it also moves forward by half the growth. With a
  // centred mesh one unit long, 0.2 of travel adds 0.2 to the length and shifts the centre 0.1:
  // the rear end stays put and the front keeps up with the head.
  if (vx::SceneObject* body = LineBody.Get()) {
    vx::Transform& t = body->GetTransform();
    const Vec3 s = t.LocalScale();
    t.SetLocalScale({s.x, s.y, s.z + travel});
    t.Translate({0.0f, 0.0f, travel * 0.5f});
  }
  // Looked up again on every running tick for EndTurn. Once the line stops, EndTurn works on the
  // last two handles found here.
  LineTails = GetWorld().ObjectsWithTag("LineTail");
  newestTail_ = LineTails.FromEnd(0);
  secondNewestTail_ = LineTails.FromEnd(1);
}

void MainLine::ApplyTurnLatch() {
  const auto* input = GetWorld().Get<vx::Input>();
  const bool held = input && input->PointerHeld();
  const bool space = input && input->KeyPressed(vx::Key::Space);
  // One press gives one turn: keydown blocks further turns until a grounded pass finds the pointer
  // up. A turn made with space sets it too, and with the pointer up the next grounded pass clears
  // it.
  if ((held || space) && !keydown) {
    keydown = true;
    ChangeDirection();
  } else if (!held) {
    keydown = false;
  }
}

void MainLine::StartStep() {
  if (TapThisFrame()) StartRun();
}

void MainLine::StartRun() {
  // Raised at every start, so also when a tap resumes the run after a revival.
  gameEvents.OnGameStart.Invoke();
  Over = false;
  // Set as if a turn had just been made. Otherwise the press that starts the run, still held on
  // the next tick, would turn the line at once.
  keydown = true;
  Is_Stop = false;
  start = true;
  CreateLineBody();
  // After a revival ReviveAt has already set the song's time, so this one call serves both a first
  // start and a resumed one.
  if (vx::AudioSource* song = start_audio.Get()) song->Play();
}

void MainLine::RecordStep() {
  // Over marks a loss; a win leaves it clear and writes its records in GameOver. A loss with stop
  // false leaves Is_Stop clear and so records nothing here. The writing repeats each tick while
  // the state lasts.
  if (!(Over && Is_Stop)) return;
  auto* store = GetWorld().Get<vx::Store>();
  if (!store) return;
  const int level = gUIObjects.LevelInformation.LevelRecordId;
  ProgressRecords::Raise(*store, level, ProgressRecords::kPercentage, mainObjects.Percentage);
  ProgressRecords::Raise(*store, level, ProgressRecords::kDiamondCount, DiamondCount);
}

void MainLine::ReplayStep() {
  // The run flags are not consulted, so the key reloads the level in the middle of a run as well
  // as after its end.
  if (!mainObjects.EnableReplay) return;
  const auto* input = GetWorld().Get<vx::Input>();
  if (!input || !input->KeyPressed(mainObjects.ReplayKey)) return;
  if (auto* loader = GetWorld().Get<vx::SceneLoader>()) loader->ReloadActive(true);
}

void MainLine::ClampStep() {
  // Upper limits only, applied after the other steps: with MaxDiamondCount 10, a count of 11
  // leaves the tick as 10.
  if (mainObjects.Percentage > 100) mainObjects.Percentage = 100;
  const int maxDiamonds = gUIObjects.LevelInformation.MaxDiamondCount;
  if (DiamondCount > maxDiamonds) DiamondCount = maxDiamonds;
  if (CrownCount > 3) CrownCount = 3;
}

// ---- operations ---------------------------------------------------------------

void MainLine::ChangeDirection() {
  // Only TurnForward1 is compared. A Forward that matches neither heading, as after the two have
  // been changed, therefore goes to TurnForward1.
  mainObjects.Forward = vx::Approximately(mainObjects.Forward, mainObjects.TurnForward1) ? mainObjects.TurnForward2
                                                                                         : mainObjects.TurnForward1;
  // The head turns before the new piece is laid, because the piece copies the head's rotation; in
  // the other order it would stretch along the old heading.
  GetTransform().SetEuler(mainObjects.Forward);
  CreateLineBody();
  gameEvents.OnChangeDirection.Invoke();
}

// Handing LineBody to a new copy is also what ends the growth of the old piece, since RunStep
// stretches only the piece LineBody names. After a jump or a revival LineBody is empty, and the
// new piece gets no corner.
void MainLine::CreateLineBody() {
  vx::SceneObject* tail = mainObjects.Tail.Get();
  if (!tail) return;
  const vx::Transform& t = GetTransform();
  vx::SceneObject* previous = LineBody.Get();
  LineBody = GetWorld().Copy(*tail, t.Position(), t.Rotation());
  // At creation LineBody is the template itself, not a piece the new one turns off.
  if (previous && previous != tail) LineCorner::Lay(*LineBody.Get(), *previous);
}

void MainLine::EndTurn() {
  // Both pieces are checked before either is changed, so a line with a single piece is left whole
  // rather than half trimmed.
  for (const auto& piece : {newestTail_, secondNewestTail_})
    if (!piece) return;
  for (const auto& piece : {newestTail_, secondNewestTail_}) {
    vx::Transform& t = piece->GetTransform();
    const Vec3 s = t.LocalScale();
    // A z scale of 3 becomes 2.415. The position stays, so a centred piece loses half of the cut
    // at each end.
    t.SetLocalScale({s.x, s.y, s.z - kEndTurnTrim});
  }
}

bool MainLine::IsGrounded() {
  const auto* physics = GetWorld().Get<vx::Physics>();
  if (!physics) return false;
  // Half the height reaches the underside and 0.1 more gives some tolerance: a head of height 1
  // casts 0.6 from its centre. Without physics the line counts as airborne.
  const float length = GetTransform().LocalScale().y * 0.5f + 0.1f;
  return physics->Raycast(GetTransform().Position(), vx::kDown, length).has_value();
}

void MainLine::SetPercentage() {
  if (vx::Text* text = gUIObjects.PercentageText.Get()) {
    // The text widget on the percentage object, shown before this tick's increment.
    if (auto* shown = text->Object().GetComponent<vx::Text>())
      shown->text = std::to_string(mainObjects.Percentage) + "%";
  }
  // Before the first tap, and between a revival and the next one, the text is refreshed but the
  // count stands still.
  if (!start) return;
  if (!Over && mainObjects.Percentage < 100) ++mainObjects.Percentage;
  // A win overrides the count, wherever the song had got to.
  if (Win) mainObjects.Percentage = 100;
}

// ---- contacts -----------------------------------------------------------------

void MainLine::OnCollisionBegin(vx::Collider& other) {
  // After a loss, contacts no longer lose the run again, play effects or lay pieces; they only
  // clear isFall below.
  if (!Over) {
    // For an invincible line a wall is like any other surface, and meeting it after a fall counts
    // as a landing.
    if (!mainObjects.EnableInvincible && other.Object().CompareTag("Wall")) {
      GameOver(false, true);
    } else if (vx::SceneObject* effect = mainObjects.LandEffect.Get(); effect && isFall && start) {
      const vx::Transform& t = GetTransform();
      // The effect sits just above the underside: a head of height 1 centred at y = 2 puts it at 2
      // - 0.5 + 0.2 = 1.7.
      const Vec3 p = t.Position();
      vx::SceneObject* landing =
          GetWorld().Copy(*effect, {p.x, p.y - 0.5f * t.WorldScale().y + 0.2f, p.z}, vx::FromEuler({90, 0, 0}));
      GetWorld().Destroy(*landing, 1.0);
      gameEvents.OnTouchGround.Invoke();
    }
    // Any contact during a run begins a piece, not only a landing. Crossing to another floor block
    // on one heading gives two pieces end to end, without a corner.
    if (start) CreateLineBody();
  }
  isFall = false;
}

void MainLine::OnCollisionEnd(vx::Collider&) {
  // Leaving one collider is not yet a fall. If the ray still meets ground, as between adjoining
  // floor blocks, isFall stays false and the next contact plays no landing effect.
  isFall = !IsGrounded();
  gameEvents.OnLeaveGround.Invoke();
}

// ---- run end ------------------------------------------------------------------

void MainLine::GameOver(bool win, bool stop) {
  // The stop argument matters only to a loss, which returns early; a win always sets Is_Stop.
  vx::World& world = GetWorld();
  if (!win) {
    gameEvents.OnGameOver.Invoke();
    Over = true;
    const vx::Transform& t = GetTransform();
    if (vx::SceneObject* cubes = mainObjects.DieCubes.Get()) world.Copy(*cubes, t.Position(), t.Rotation());
    if (auto* audio = world.Get<vx::Audio>(); audio && mainObjects.DieSound_Normal)
      audio->PlayClipAtPoint(mainObjects.DieSound_Normal.Get(), t.Position());
    if (vx::AudioSource* song = start_audio.Get()) {
      // Read before the pause and put back after it, so the song stays at the moment of the loss.
      const double at = song->Time();
      song->Pause();
      song->SetTime(at);
    }
    // With stop true the body turns kinematic and stays where it was lost. With false physics
    // keeps acting on it, so it can fall on, while Over already keeps RunStep from driving it.
    Is_Stop = stop;
    if (auto* body = GetComponent<vx::Rigidbody>()) body->IsKinematic = stop;
    // Lost inside the finish: no win follows, and the run keeps the
    // percentage it had counted, not the 100 the win zone showed.
    if (finishing_ && !Win) mainObjects.Percentage = percentageBeforeFinish_;
    finishing_ = false;
    // A filled first crown slot leads to the revival screen; otherwise the result screen comes up.
    if (Crown1)
      FadeIn(gUIObjects.RevivalInterface, &MainLine::GetRevivalAlpha, &MainLine::SetRevivalAlpha, revivalFade_);
    else
      FadeInLostResult();
    return;
  }

  const LevelInfos& level = gUIObjects.LevelInformation;
  if (auto* store = world.Get<vx::Store>()) {
    ProgressRecords::Raise(*store, level.LevelRecordId, ProgressRecords::kCrownCount, CrownCount);
    ProgressRecords::Raise(*store, level.LevelRecordId, ProgressRecords::kPercentage, mainObjects.Percentage);
    ProgressRecords::Raise(*store, level.LevelRecordId, ProgressRecords::kDiamondCount, DiamondCount);
    // All conditions must hold together: in a level with 10 diamonds, a win at 100 percent with 10
    // diamonds but 2 crowns is not marked.
    if (level.HasCrown && mainObjects.Percentage >= 100 && DiamondCount >= level.MaxDiamondCount && CrownCount >= 3)
      ProgressRecords::MarkPerfect(*store, level.LevelRecordId);
  }
  FadeIn(gUIObjects.GameOverInterface, &MainLine::GetWonScreenAlpha, &MainLine::SetWonScreenAlpha, resultFade_);
  // Over stays clear, so RecordStep adds nothing after a win, and the next SetPercentage turns the
  // count to 100.
  Win = true;
  Is_Stop = true;
}

void MainLine::FadeInLostResult() {
  FadeIn(gUIObjects.GameOverInterface, &MainLine::GetLostScreenAlpha, &MainLine::SetLostScreenAlpha, resultFade_);
}

// The accessors come as member pointers so that one routine serves the revival, lost and won
// screens. They look up the canvas group on every call, so if it goes away during a fade, reads
// give 0 and writes do nothing.
void MainLine::FadeIn(const vx::Weak<vx::SceneObject>& screen, float (MainLine::*get)() const,
                      void (MainLine::*set)(float), vx::TweenHandle& fade) {
  if (!GroupOf(screen)) return;
  // A fade left running by an earlier loss (lost again within its 2 s after a
  // revival) would write after this one read its start and skip the fade.
  fade.Kill();
  (this->*set)(0.0f);
  // Shown only after its alpha is 0, so the screen does not flash at full strength before the
  // fade.
  screen->SetActive(true);
  fade = vx::Tweens::Of(GetWorld())
             .To(*this, std::function<float()>([this, get] { return (this->*get)(); }),
                 std::function<void(float)>([this, set](float a) { (this->*set)(a); }), 1.0f, kFadeSeconds);
}

float MainLine::GetRevivalAlpha() const {
  const vx::CanvasGroup* g = GroupOf(gUIObjects.RevivalInterface);
  return g ? g->alpha : 0.0f;
}
void MainLine::SetRevivalAlpha(float alpha) {
  if (vx::CanvasGroup* g = GroupOf(gUIObjects.RevivalInterface)) g->alpha = alpha;
}
float MainLine::GetLostScreenAlpha() const {
  const vx::CanvasGroup* g = GroupOf(gUIObjects.GameOverInterface);
  return g ? g->alpha : 0.0f;
}
void MainLine::SetLostScreenAlpha(float alpha) {
  if (vx::CanvasGroup* g = GroupOf(gUIObjects.GameOverInterface)) g->alpha = alpha;
}
// Both results fade the same interface. They share resultFade_ for that reason: a new fade ends
// the earlier one instead of competing for the alpha.
float MainLine::GetWonScreenAlpha() const { return GetLostScreenAlpha(); }
void MainLine::SetWonScreenAlpha(float alpha) { SetLostScreenAlpha(alpha); }

// ---- finish and revival ------------------------------------------------------

void MainLine::BeginFinish() {
  // A second entry into the win zone finds 100 already shown.
  if (!finishing_) percentageBeforeFinish_ = mainObjects.Percentage;
  // Stays set until a loss. A line that enters at 87 and is then lost before winning gets 87 back
  // in GameOver.
  finishing_ = true;
}

// Null when no camera is assigned, when it has no parent, or when the parent carries no follower,
// so callers check the result.
LineCamera* MainLine::Follower() const {
  const vx::Camera* camera = mainObjects.MainCamera.Get();
  const vx::SceneObject* rig = camera ? camera->Object().Parent() : nullptr;
  return rig ? rig->GetComponent<LineCamera>() : nullptr;
}

Crown* MainLine::NewestCrown() const {
  // The highest filled slot counts: with the first two crowns held and the third empty, this is
  // Crown2.
  const vx::Weak<vx::SceneObject>& newest = Crown3 ? Crown3 : Crown2 ? Crown2 : Crown1;
  const vx::SceneObject* crown = newest.Get();
  return crown ? crown->GetComponent<Crown>() : nullptr;
}

void MainLine::GameRevival() {
  if (Crown* crown = NewestCrown()) crown->Revival();
}

bool MainLine::Passed(PathTrigger& trigger) {
  Crown* crown = NewestCrown();
  // Without a crown there is nothing to note the trigger on, and the answer is false.
  return crown && crown->NotePassed(trigger);
}

MainLine::CourseState MainLine::Course() const {
  const auto* physics = GetWorld().Get<vx::Physics>();
  // The values follow the field order of CourseState. Gravity is read from the physics world,
  // because a GravityChanger alters it there and leaves mainObjects.Gravity as it was.
  return {mainObjects.Speed, mainObjects.TurnForward1, mainObjects.TurnForward2, mainObjects.EnableTurn,
          physics ? physics->Gravity() : mainObjects.Gravity};
}

void MainLine::ReviveAt(const RevivalPoint& point, bool spendCrown) {
  vx::World& world = GetWorld();
  if (spendCrown) --CrownCount;
  DiamondCount = 0;
  // The tagged objects are copied into a list first, so destroying them cannot disturb the loop.
  // Each piece takes its corner block with it.
  for (vx::SceneObject* piece : world.ObjectsWithTag("LineTail").ToVector()) world.Destroy(*piece);
  LineBody.Reset();
  mainObjects.Percentage = point.Percentage;
  vx::Transform& t = GetTransform();
  t.SetPosition(point.Position);
  // Undoes the kinematic state of a stopping loss, so gravity and contacts act on the head again.
  if (auto* body = GetComponent<vx::Rigidbody>()) body->IsKinematic = false;
  mainObjects.Forward = point.Forward;
  t.SetEuler(point.Forward);
  Over = false;
  // The waiting state: nothing drives the line until the next tap, when StartRun clears Is_Stop
  // and sets start.
  Is_Stop = true;
  start = false;
  if (vx::AudioSource* song = start_audio.Get()) song->SetTime(point.AudioTime);
  if (LineCamera* camera = Follower()) camera->SetFollowing(true);
  // A point without a stored course leaves speed, headings and gravity as they were at the loss.
  // With one, the headings come back too, so the next turn compares Forward with the pair in force
  // at that point.
  if (point.Course) {
    const CourseState& c = *point.Course;
    mainObjects.Speed = c.Speed;
    mainObjects.TurnForward1 = c.TurnForward1;
    mainObjects.TurnForward2 = c.TurnForward2;
    mainObjects.EnableTurn = c.EnableTurn;
    if (auto* physics = world.Get<vx::Physics>()) physics->SetGravity(c.Gravity);
  }
}

}  // namespace VornexTemplate::Basic
