#include "editor/EditorWindow.h"

#include "editor/EditorState.h"
#include "editor/EditorWorld.h"
#include "editor/FrameInput.h"
#include "editor/RecoveryCopy.h"
#include "engine/audio/WindowClock.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/PngFile.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiComponents.h"
#include "engine/world/WorldBuilder.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <numeric>
#include <optional>
#include <utility>

namespace vx::editor {

namespace {

using Json = nlohmann::json;

constexpr float kHierarchyWidth = 300.0f;
constexpr float kInspectorWidth = 420.0f;
constexpr float kConsoleHeight = 150.0f;
constexpr float kTimelineHeight = 170.0f;
constexpr int kViewportQuality = 2;
constexpr int kSettleFrames = 3;  // ImGui's hover and focus states take a frame or two after an input  // "Medium":
                                  // hard shadows, no multisampling

// The glyphs the panels will show: Latin, and every character of the scene
// and of the registry's help texts (the game's texts are Chinese), so the
// font atlas holds what is needed rather than all of CJK.
void LoadFont(const std::string& sceneText) {
  ImGuiIO& io = ImGui::GetIO();
  const Font& font = Font::Default();
  if (font.IsPlaceholder()) return;
  ImFontGlyphRangesBuilder glyphs;
  glyphs.AddRanges(io.Fonts->GetGlyphRangesDefault());
  glyphs.AddText(sceneText.c_str(), sceneText.c_str() + sceneText.size());
  for (const ComponentType* t : ComponentType::Registered())
    for (const FieldInfo& f : t->layout.fields) glyphs.AddText(f.help.c_str(), f.help.c_str() + f.help.size());
  static ImVector<ImWchar> ranges;  // read when the atlas is built, after this returns
  ranges.clear();
  glyphs.BuildRanges(&ranges);
  io.Fonts->AddFontFromFileTTF(font.File().string().c_str(), 16.0f, nullptr, ranges.Data);
}

// The whole process's (a software renderer's threads too), or this thread's alone.
double CpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Shortcuts {
  bool undo = false, redo = false, save = false, saveAs = false, duplicate = false, remove = false, frame = false,
       rename = false, quit = false, play = false, pause = false, step = false, space = false, snap = false,
       copy = false, paste = false;
  std::optional<HandleMode> mode;
  std::optional<AxisView> view;
  bool perspective = false;
};

// Keys the editor answers itself; bare keys only while no text field has the keyboard.
void ReadShortcut(const SDL_KeyboardEvent& key, bool typing, Shortcuts& s) {
  const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  // The numpad by its keys' places, whatever Num Lock makes of them.
  if (!typing) switch (key.keysym.scancode) {
      case SDL_SCANCODE_KP_7:
        s.view = AxisView::Top;
        return;
      case SDL_SCANCODE_KP_1:
        s.view = AxisView::Front;
        return;
      case SDL_SCANCODE_KP_3:
        s.view = AxisView::Side;
        return;
      case SDL_SCANCODE_KP_5:
        s.perspective = true;
        return;
      default:
        break;
    }
  switch (key.keysym.sym) {
    case SDLK_s:
      if (ctrl) (shift ? s.saveAs : s.save) = true;
      break;
    case SDLK_q:
      s.quit |= ctrl;
      break;
    case SDLK_p:
      if (ctrl) (shift ? s.pause : alt ? s.step : s.play) = true;
      break;
    case SDLK_c:
      s.copy |= ctrl && !typing;
      break;
    case SDLK_v:
      s.paste |= ctrl && !typing;
      break;
    case SDLK_z:
      if (ctrl && !typing) (shift ? s.redo : s.undo) = true;
      break;
    case SDLK_y:
      s.redo |= ctrl && !typing;
      break;
    case SDLK_d:
      s.duplicate |= ctrl && !typing;
      break;
    case SDLK_DELETE:
      s.remove |= !typing;
      break;
    case SDLK_f:
      s.frame |= !ctrl && !typing;
      break;
    case SDLK_F2:
      s.rename = true;
      break;
    case SDLK_w:
    case SDLK_e:
    case SDLK_r:
      if (!ctrl && !typing)
        s.mode = key.keysym.sym == SDLK_w   ? HandleMode::Translate
                 : key.keysym.sym == SDLK_e ? HandleMode::Rotate
                                            : HandleMode::Scale;
      break;
    case SDLK_l:
      s.space |= !ctrl && !typing;
      break;
    case SDLK_g:
      s.snap |= !ctrl && !typing;
      break;
    default:
      break;
  }
}

void MenuBar(EditorState& state, Shortcuts& s, bool& quitAsked) {
  if (!ImGui::BeginMainMenuBar()) return;
  EditHistory& history = state.session->History();
  if (ImGui::BeginMenu("File")) {
    s.save |= ImGui::MenuItem("Save", "Ctrl+S");
    s.saveAs |= ImGui::MenuItem("Save As...", "Ctrl+Shift+S");
    quitAsked |= ImGui::MenuItem("Quit", "Ctrl+Q");
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Edit")) {
    const std::string undo = history.CanUndo() ? "Undo " + history.UndoDescription() : "Undo";
    const std::string redo = history.CanRedo() ? "Redo " + history.RedoDescription() : "Redo";
    s.undo |= ImGui::MenuItem(undo.c_str(), "Ctrl+Z", false, history.CanUndo());
    s.redo |= ImGui::MenuItem(redo.c_str(), "Ctrl+Y", false, history.CanRedo());
    ImGui::Separator();
    const bool any = !state.selected.is_null();
    s.rename |= ImGui::MenuItem("Rename", "F2", false, any);
    s.copy |= ImGui::MenuItem("Copy", "Ctrl+C", false, any);
    s.paste |= ImGui::MenuItem("Paste", "Ctrl+V");
    s.duplicate |= ImGui::MenuItem("Duplicate", "Ctrl+D", false, any);
    s.remove |= ImGui::MenuItem("Delete", "Delete", false, any);
    s.frame |= ImGui::MenuItem("Frame selection", "F");
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("View")) {
    if (ImGui::MenuItem("Top", "Num 7")) s.view = AxisView::Top;
    if (ImGui::MenuItem("Front", "Num 1")) s.view = AxisView::Front;
    if (ImGui::MenuItem("Side", "Num 3")) s.view = AxisView::Side;
    s.perspective |= ImGui::MenuItem("Perspective", "Num 5", !state.camera.orthographic);
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Create")) {
    const SceneDocument& doc = state.session->Document();
    const Json parent = state.selected;
    if (ImGui::MenuItem("Empty object"))
      state.Request([&doc, parent] { return CreateObject(doc, parent, "New object"); });
    for (const char* mesh : {"Cube", "Plane"})
      if (ImGui::MenuItem(mesh)) state.Request([&doc, parent, mesh] { return CreatePrimitive(doc, parent, mesh); });
    if (ImGui::BeginMenu("Template", !doc.Section("templates").empty())) {
      for (const Json& entry : doc.Section("templates")) {
        if (!entry.is_object() || !entry.contains("id") || entry.contains("parent")) continue;
        const Json id = entry["id"];
        ImGui::PushID(id.dump().c_str());
        if (ImGui::MenuItem(entry.value("name", id.dump()).c_str()))
          state.Request([&doc, id] { return InstantiateTemplate(doc, id); });
        ImGui::PopID();
      }
      ImGui::EndMenu();
    }
    const auto place = state.selected.is_null() ? std::nullopt : doc.Find(state.selected);
    if (ImGui::MenuItem("Template from the selection", nullptr, false, place && place->section == "objects"))
      state.Request([&doc, parent] { return MakeTemplate(doc, parent); });
    ImGui::EndMenu();
  }
  s.play |= ImGui::MenuItem(state.play ? "Stop" : "Play", "Ctrl+P");
  if (state.play) {
    s.pause |= ImGui::MenuItem(state.play->Paused() ? "Go on" : "Pause", "Ctrl+Shift+P");
    s.step |= ImGui::MenuItem("Step", "Ctrl+Alt+P");
  }
  ImGui::EndMainMenuBar();
}

// The copied objects go on the system clipboard as text, so another editor
// window can paste them; the editor keeps them too, for a clipboard that
// cannot be used.
void Copy(EditorState& state, const std::vector<Json>& ids) {
  try {
    state.copied = CopyObjects(state.session->Document(), ids).dump();
  } catch (const EditRefused& e) {
    state.session->Note(e.what());
    return;
  }
  ImGui::SetClipboardText(state.copied.c_str());
}

// Pasted, the copies' roots are the selection.
void Paste(EditorState& state) {
  const char* text = ImGui::GetClipboardText();
  Json copied = Json::parse(text && *text ? text : state.copied, nullptr, false);
  if (!copied.is_object() || !copied.contains("copied") || copied["copied"] != kCopiedObjects) {
    state.session->Note("nothing copied to paste: copy objects first (Ctrl+C)");
    return;
  }
  const size_t before = state.session->Document().Section("objects").size();
  const SceneDocument& doc = state.session->Document();
  if (!state.session->Apply([&] { return PasteObjects(doc, copied); }).applied) return;
  const Json& objects = state.session->Document().Section("objects");
  std::set<Json> pasted;
  for (size_t i = before; i < objects.size(); ++i) pasted.insert(objects[i]["id"]);
  Select(state, nullptr);
  for (size_t i = before; i < objects.size(); ++i)
    if (!pasted.count(objects[i].value("parent", Json()))) ToggleSelected(state, objects[i]["id"]);
}

// Save As: the path typed (relative to the working folder); a file already
// there is replaced only when the maker says so.
void SaveAsPrompt(EditorState& state, const std::function<void()>& saved) {
  static char path[1024] = {};
  static std::string failure;  // why the last try was refused, shown until the next
  if (state.saveAsAsked) {
    state.saveAsAsked = false;
    failure.clear();
    std::snprintf(path, sizeof(path), "%s", state.session->Document().File().string().c_str());
    ImGui::OpenPopup("Save As");
  }
  if (!ImGui::BeginPopupModal("Save As", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  ImGui::SetNextItemWidth(560);
  const bool entered = ImGui::InputText("##path", path, sizeof(path), ImGuiInputTextFlags_EnterReturnsTrue);
  std::error_code error;
  const std::filesystem::path target(path);
  const bool other = std::filesystem::exists(target, error) &&
                     !std::filesystem::equivalent(target, state.session->Document().File(), error);
  if (other) ImGui::TextColored({1.0f, 0.75f, 0.3f, 1.0f}, "A file is there already.");
  const bool save = ImGui::Button(other ? "Replace it" : "Save") || (entered && !other);
  if (save) {
    failure.clear();
    if (state.session->SaveAs(target, other)) {
      saved();
      ImGui::CloseCurrentPopup();
    } else {
      failure = state.session->Log().back();
    }
  }
  if (!failure.empty()) ImGui::TextColored({1.0f, 0.45f, 0.4f, 1.0f}, "%s", failure.c_str());
  ImGui::SameLine();
  if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

void Act(EditorState& state, const Shortcuts& s) {
  EditorSession& session = *state.session;
  if (s.undo) session.Undo();
  if (s.redo) session.Redo();
  if (s.save && !session.Save() && session.Document().ChangedOnDisk()) state.diskChangeAsked = true;
  if (s.frame) state.frameSelection = true;
  if (s.play) state.TogglePlay();
  if (s.pause && state.play) state.play->SetPaused(!state.play->Paused());
  if (s.step && state.play) state.play->StepOnce();
  if (s.saveAs) state.saveAsAsked = true;
  if (s.paste) Paste(state);
  if (s.rename && !state.selected.is_null()) state.focusName = true;
  if (s.mode && !state.flying) state.handleMode = *s.mode;  // W and E fly the view while flying
  if (s.view) state.camera.LookAlong(*s.view);
  if (s.perspective) state.camera.orthographic = !state.camera.orthographic;
  if (s.space) state.handleSpace = state.handleSpace == HandleSpace::World ? HandleSpace::Local : HandleSpace::World;
  if (s.snap) state.snapping.on = !state.snapping.on;
  const std::vector<Json> ids(state.selection.begin(), state.selection.end());
  if (!ids.empty() && s.copy) Copy(state, ids);
  if (!ids.empty() && (s.duplicate || s.remove)) {
    const SceneDocument& doc = session.Document();
    if (s.duplicate) state.Request([&doc, ids] { return DuplicateObjects(doc, ids); });
    if (s.remove) state.Request([&doc, ids] { return DeleteObjects(doc, ids); });
  }
}

// Unsaved changes are not thrown away by a close: save, discard or stay.
void QuitPrompt(EditorState& state, bool& quitAsked, bool& running) {
  if (quitAsked) {
    quitAsked = false;
    if (!state.session->Document().Modified()) {
      running = false;
      return;
    }
    ImGui::OpenPopup("Unsaved changes");
  }
  if (!ImGui::BeginPopupModal("Unsaved changes", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::Text("%s has changes that are not saved.", state.session->Document().File().filename().string().c_str());
  if (ImGui::Button("Save and quit")) running = !state.session->Save();
  ImGui::SameLine();
  if (ImGui::Button("Quit without saving")) running = false;
  ImGui::SameLine();
  if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

// Unsaved changes a crash left behind: recover them or discard them, before anything else.
void RecoveryPrompt(EditorState& state, RecoveryCopy& recovery, bool& ask) {
  if (ask) {
    ask = false;
    ImGui::OpenPopup("Unsaved changes found");
  }
  if (!ImGui::BeginPopupModal("Unsaved changes found", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::Text("%s was left with unsaved changes (copy of %s).",
              state.session->Document().File().filename().string().c_str(), recovery.OfferedWhen().c_str());
  if (ImGui::Button("Recover")) {
    recovery.Recover(*state.session);
    ImGui::CloseCurrentPopup();
  }
  ImGui::SameLine();
  if (ImGui::Button("Discard")) {
    recovery.Discard();
    state.session->Note("the recovery copy was discarded");
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

// The file changed on disk while the editor holds unsaved changes (or a save
// found it changed): take the file's text, which undo can take back, or
// write ours over it, or go on and decide later.
void DiskChangePrompt(EditorState& state) {
  if (state.diskChangeAsked) {
    state.diskChangeAsked = false;
    ImGui::OpenPopup("Changed on disk");
  }
  if (!ImGui::BeginPopupModal("Changed on disk", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  EditorSession& session = *state.session;
  ImGui::Text("%s changed on disk since the editor read or saved it.",
              session.Document().File().filename().string().c_str());
  if (ImGui::Button("Reload it (undo brings back what is here)")) {
    session.Reload();
    ImGui::CloseCurrentPopup();
  }
  ImGui::SameLine();
  if (ImGui::Button("Save over it")) {
    session.Save(true);
    ImGui::CloseCurrentPopup();
  }
  ImGui::SameLine();
  if (ImGui::Button("Keep editing")) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

// Someone else's change to the file (a text editor, `vornex capture`): taken
// at once while the editor holds nothing unsaved, else asked about. The file's
// time is looked at about once a second; its text only when that moved.
class DiskWatch {
 public:
  explicit DiskWatch(const std::filesystem::path& file) { seen_ = WriteTime(file); }
  void Check(EditorState& state, std::chrono::steady_clock::time_point now) {
    if (now - checked_ < std::chrono::seconds(1)) return;
    checked_ = now;
    EditorSession& session = *state.session;
    const auto time = WriteTime(session.Document().File());
    if (time == seen_) return;
    seen_ = time;
    if (!session.Document().ChangedOnDisk()) return;  // our own save, or the same bytes
    if (session.Document().Modified())
      state.diskChangeAsked = true;
    else
      session.Reload();
  }

 private:
  static std::optional<std::filesystem::file_time_type> WriteTime(const std::filesystem::path& file) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(file, error);
    return error ? std::nullopt : std::optional(time);
  }
  std::optional<std::filesystem::file_time_type> seen_;
  std::chrono::steady_clock::time_point checked_{};
};

std::string Title(const EditorSession& session) {
  const SceneDocument& doc = session.Document();
  return fmt::format("{}{}{}{} - vornex edit", doc.File().filename().string(), doc.StandsIn() ? " (not read)" : "",
                     doc.IsNew() ? " (new, not saved)" : "", doc.Modified() ? " *" : "");
}

// Frame costs, apart for frames that drew the scene again (the camera moved,
// the scene changed) and frames that showed the last image; the first frame,
// which builds shaders and the font atlas, is left out.
struct FrameTimes {
  struct Series {
    std::vector<double> wallMs, cpuMs, ownMs, ownCpuMs;
    Json Summary() const {
      if (wallMs.empty()) return nullptr;
      std::vector<double> sorted = wallMs;
      std::sort(sorted.begin(), sorted.end());
      const auto mean = [](const std::vector<double>& v) {
        return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
      };
      return {{"frames", wallMs.size()},
              {"meanMs", mean(wallMs)},
              {"p95Ms", sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)]},
              {"maxMs", sorted.back()},
              {"cpuMeanMs", mean(cpuMs)},
              {"ownMeanMs", mean(ownMs)},
              {"ownCpuMeanMs", mean(ownCpuMs)},
              {"ownCpuMaxMs", *std::max_element(ownCpuMs.begin(), ownCpuMs.end())}};
    }
  };
  Series redrawn, shown;
  void Add(bool redrew, double wallMs, double cpuMs, double ownMs, double ownCpuMs) {
    Series& s = redrew ? redrawn : shown;
    s.wallMs.push_back(wallMs);
    s.cpuMs.push_back(cpuMs);
    s.ownMs.push_back(ownMs);
    s.ownCpuMs.push_back(ownCpuMs);
  }
  Json Summary() const { return {{"sceneDrawn", redrawn.Summary()}, {"imageShown", shown.Summary()}}; }
};

}  // namespace

int RunEditor(const EditorOptions& options) {
  auto window = GlContext::CreateWindowed("vornex edit", options.width, options.height);
  if (!window) return 1;
  RegisterRenderComponents();
  RegisterUiComponents();

  Renderer* renderer = nullptr;
  std::unique_ptr<EditorWorld> world;
  try {
    world = MakeEditorWorld(options.content, [&](WorldSetup& setup) {
      if (options.plan) options.plan(setup);
      setup.window = window.get();
    });
    renderer = &world->world->Require<Renderer>();
  } catch (const std::exception& e) {
    LogError("cannot start the editor: {}", e.what());
    return 1;
  }
  // The viewport draws at a level without multisampling, a third of High's fill on a software renderer.
  QualitySettings::Of(*world->world).SetLevel(kViewportQuality);
  std::unique_ptr<EditorSession> session;
  try {
    session = std::make_unique<EditorSession>(
        options.newScene ? SceneDocument::New(options.scene) : SceneDocument::Open(options.scene), *world->world,
        world->assets);
  } catch (const std::exception& e) {
    // The editor opens on an empty stand-in with the reason in its console; nothing is written over the file.
    LogError("vornex edit: {}", e.what());
    session = std::make_unique<EditorSession>(SceneDocument::StandIn(options.scene), *world->world, world->assets);
    session->Note(e.what());
    session->Note(
        fmt::format("{} could not be read: nothing is written over it; fix it and the editor picks the "
                    "fix up, or save this as another file",
                    options.scene.filename().string()));
  }

  // A crash loses at most the last minute: copies of the unsaved text in the data folder.
  RecoveryCopy recovery(RecoveryCopy::DefaultFolder(), options.scene);
  recovery.Check(session->Document());
  bool askRecovery = recovery.Offered();
  if (askRecovery)
    session->Note(
        fmt::format("{} has unsaved changes from {}, kept when the editor last closed without saving "
                    "({}): recover or discard them",
                    options.scene.filename().string(), recovery.OfferedWhen(), recovery.File().string()));

  EditorState state;
  state.session = session.get();
  state.timeline.player = std::make_unique<SongPlayer>(AudioOutput::Device);
  state.timeline.simulate = options.simulate;
  state.assets = world->assets;
  state.renderer = renderer;
  SceneObject* eye = world->world->CreateObject("Editor camera");
  world->world->KeepAcrossLoads(*eye);
  state.viewCamera = eye->AddComponent<Camera>();
  state.viewCamera->depth = 1e6f;
  state.viewCamera->farClipPlane = 5000.0f;
  // First as the player sees it, from the scene's main camera; else the whole scene in view.
  if (Camera* main = Camera::Main(*world->world))
    state.camera.LookFrom(main->GetTransform().Position(), main->GetTransform().Rotation(), 10.0f);
  else
    state.frameSelection = true;
  // The scene's cameras stay as the file has them but draw nothing here.
  Camera* own = state.viewCamera;
  session->afterBuild = [own](World& w) {
    for (Camera* c : w.FindAll<Camera>())
      if (c != own) c->SetEnabled(false);
  };
  session->afterBuild(*world->world);

  // Play: the text as it stands, on a world, renderer and store of its own.
  CanvasRenderer playCanvases;
  state.startPlay = [&] {
    Renderer* playRenderer = nullptr;
    try {
      state.play = std::make_unique<PlaySession>(session->Document(), options.content, [&](WorldSetup& setup) {
        if (options.plan) options.plan(setup);
        setup.offscreenRenderer = true;
      });
      playRenderer = &state.play->GetWorld().Require<Renderer>();
      playRenderer->AddOverlay(playCanvases);
      state.playRenderer = playRenderer;
      if (const std::optional<double> from = std::exchange(state.playFrom, std::nullopt)) {
        session->Note(fmt::format("playing from {:.2f} s: the level plays itself to there", *from));
        state.play->StartFrom(*from, AutoplayTaps(options.content));
      }
    } catch (const std::exception& e) {
      session->Note(fmt::format("cannot play: {}", e.what()));
      state.play.reset();
      state.playRenderer = nullptr;
    }
    state.playFrom.reset();
  };

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the layout is fixed; nothing to keep beside the scene
  ImGui::StyleColorsDark();
  LoadFont(session->Document().Text());
  ImGui_ImplSDL2_InitForOpenGL(window->Window(), SDL_GL_GetCurrentContext());
  ImGui_ImplOpenGL3_Init("#version 330 core");

  FrameTimes times;
  DiskWatch disk(session->Document().File());
  bool running = true, quitAsked = false;
  std::string title;
  std::vector<uint8_t> lastFrame;
  int drawW = 0, drawH = 0;
  int quietFrames = 0;  // drawn since the last event
  FrameInput input(SDL_GetModState());
  for (uint64_t frame = 0; running; ++frame) {
    // Nothing moves in an editor by itself: once the panels settled after the
    // last input, sleep until the next instead of drawing the same frame.
    if (quietFrames >= kSettleFrames && options.frameLimit == 0) SDL_WaitEventTimeout(nullptr, 500);
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    const double threadStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    Shortcuts keys;
    ++quietFrames;
    if ((state.play && !state.play->Paused()) || state.flying || state.timeline.Busy())
      quietFrames = 0;  // a run, the song or a ghost run moving by itself, or keys held
    const bool typing = io.WantTextInput;
    // The run's clock first: the frame's events are stamped against it.
    if (state.play) state.play->BeginFrame(WindowClock::WallNow());
    const bool anyEvent = input.Take([](SDL_Event& e) { return SDL_PollEvent(&e) != 0; },
                                     [&](SDL_Event& e) {
                                       ImGui_ImplSDL2_ProcessEvent(&e);
                                       if (e.type == SDL_QUIT) quitAsked = true;
                                       if (e.type == SDL_KEYDOWN) ReadShortcut(e.key, typing, keys);
                                       state.ForwardToPlay(e, typing);
                                     });
    if (anyEvent) quietFrames = 0;
    quitAsked |= keys.quit;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The pointer where SDL's motion events put it (until it leaves the
    // window): the backend's global query on X11 misses a warped pointer
    // (remote desktops, xdotool), and its window focus test can lag a click.
    if (const auto& at = input.Pointer()) io.MousePos = ImVec2(at->first, at->second);
    for (size_t b = 0; b < input.Buttons().size(); ++b) io.MouseDown[b] = input.Buttons()[b];
    const SDL_Keymod modifiers = input.Modifiers();
    io.KeyShift = (modifiers & KMOD_SHIFT) != 0;
    io.KeyCtrl = (modifiers & KMOD_CTRL) != 0;
    io.KeyAlt = (modifiers & KMOD_ALT) != 0;
    io.KeySuper = (modifiers & KMOD_GUI) != 0;
    state.timeline.Update(
        session->Document(), &session->Live(), options.content, *world->assets, io.DeltaTime,
        [&](std::string line) { session->Note(std::move(line)); }, TimelineState::Clock::now());
    ImGui::NewFrame();
    MenuBar(state, keys, quitAsked);
    const float top = ImGui::GetFrameHeight();
    const ImVec2 screen = io.DisplaySize;
    const float middle = std::max(1.0f, screen.x - kHierarchyWidth - kInspectorWidth);
    const float sides = std::max(1.0f, screen.y - top - kTimelineHeight);
    const float viewHeight = std::max(1.0f, sides - kConsoleHeight);
    DrawHierarchy(state, {0, top, kHierarchyWidth, sides});
    DrawViewport(state, {kHierarchyWidth, top, middle, viewHeight});
    DrawConsole(state, {kHierarchyWidth, top + viewHeight, middle, kConsoleHeight});
    DrawInspector(state, {kHierarchyWidth + middle, top, kInspectorWidth, sides});
    DrawTimeline(state, {0, top + sides, screen.x, kTimelineHeight});
    QuitPrompt(state, quitAsked, running);
    RecoveryPrompt(state, recovery, askRecovery);
    DiskChangePrompt(state);
    // Saved as another file: its recovery copies are kept under that file's name from now on.
    SaveAsPrompt(state, [&] {
      recovery.Close();
      recovery = RecoveryCopy(RecoveryCopy::DefaultFolder(), session->Document().File());
      recovery.Check(session->Document());
      askRecovery = recovery.Offered();
    });
    ImGui::Render();
    // After the panels drew: nothing they hold points into the rebuilt world.
    state.ApplyRequested();
    Act(state, keys);
    if (state.playFrom && !state.play) state.TogglePlay();
    PruneSelection(state);
    disk.Check(state, std::chrono::steady_clock::now());
    if (std::string failed = recovery.Keep(session->Document(), RecoveryCopy::Clock::now()); !failed.empty())
      session->Note(std::move(failed));

    SDL_GL_GetDrawableSize(window->Window(), &drawW, &drawH);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawW, drawH);
    glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    const bool last = options.frameLimit != 0 && frame + 1 >= options.frameLimit;
    if (!options.screenshot.empty() && (last || !running)) {
      lastFrame.assign(static_cast<size_t>(drawW) * static_cast<size_t>(drawH) * 4, 0);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, drawW, drawH, GL_RGBA, GL_UNSIGNED_BYTE, lastFrame.data());
    }
    // The editor's own work (events, panels, edits, draw calls) ends here; with
    // a software renderer the drawing itself happens at the finish.
    const double ownMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    const double ownCpuMs = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart) * 1000.0;
    if (!options.report.empty()) glFinish();  // the frame's drawing is counted in its time
    if (frame > 0)
      times.Add(state.redrew,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count(),
                (CpuSeconds() - cpuStart) * 1000.0, ownMs, ownCpuMs);
    state.redrew = false;
    window->Swap();
    if (const std::string now = Title(*session); now != title) {
      title = now;
      SDL_SetWindowTitle(window->Window(), title.c_str());
    }
    if (last) running = false;
  }

  int status = 0;
  if (!options.screenshot.empty()) {
    // GL reads the bottom row first.
    std::vector<uint8_t> flipped(lastFrame.size());
    const size_t row = static_cast<size_t>(drawW) * 4;
    for (int y = 0; y < drawH; ++y)
      std::memcpy(&flipped[row * static_cast<size_t>(y)], &lastFrame[row * static_cast<size_t>(drawH - 1 - y)], row);
    if (!WritePng(options.screenshot, drawW, drawH, flipped)) status = 1;
  }
  if (!options.report.empty()) {
    Json names = Json::array();
    for (const auto& entry : session->Document().Section("objects")) names.push_back(entry.value("name", ""));
    const Json report = {
        {"scene", session->Document().File().string()},
        {"title", Title(*session)},
        {"modified", session->Document().Modified()},
        {"selected", state.selected},
        {"selection", Json(state.selection)},
        {"selectedName", state.selected.is_null() ? Json() : Json(ObjectLabel(session->Document(), state.selected))},
        {"objects", names},
        {"view",
         {{"pivot", {state.camera.pivot.x, state.camera.pivot.y, state.camera.pivot.z}},
          {"yaw", state.camera.yaw},
          {"pitch", state.camera.pitch},
          {"distance", state.camera.distance},
          {"orthographic", state.camera.orthographic}}},
        {"frameTimes", times.Summary()},
        {"playing", state.play != nullptr},
        {"paused", state.play && state.play->Paused()},
        {"undoSteps", session->History().Size()},
        {"overlays",
         {{"cameras", state.overlays.cameras}, {"triggers", state.overlays.triggers}, {"lines", state.overlays.lines}}},
        {"viewport", {state.viewport.x, state.viewport.y, state.viewport.width, state.viewport.height}},
        {"viewFieldOfView", state.viewCamera->fieldOfView},
        {"playedFrames", state.playedFrames},
        {"recoveryOffered", recovery.Offered()},
        {"timeline", TimelineReport(state.timeline)},
        {"console", session->Log()}};
    if (const std::string why = WriteFileAtomically(options.report, report.dump(2) + "\n"); !why.empty()) {
      std::fprintf(stderr, "vornex edit: cannot write the report to %s: %s\n", options.report.c_str(), why.c_str());
      status = 1;
    }
  }
  recovery.Close();
  state.play.reset();  // before the canvases its renderer draws with
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  session.reset();
  world.reset();  // scene objects and the renderer go before the GL context
  return status;
}

}  // namespace vx::editor
