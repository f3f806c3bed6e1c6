/*
 * Draws one message line from a private world holding a canvas, a dark backing strip and a text
 * inside it. The constructor builds these widgets once; Show changes the text and layout, and
 * DrawOverlay renders that private world. Backing visibility follows the text: an empty string
 * switches the backing off and nothing is drawn.
 */
#include "app/window/MessageOverlay.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace vx {

MessageOverlay::MessageOverlay() : canvases_(std::make_unique<CanvasRenderer>()) {
  own_.AddSubsystem<UiSystem>();
  SceneObject* canvas = own_.CreateObject("Messages");
  auto* c = canvas->AddComponent<Canvas>();
  // Layout sizes below are in units of this 1280 x 720 reference, not in window pixels.
  c->referenceResolution = {1280.0f, 720.0f};
  c->matchWidthOrHeight = 0.5f;
  canvas->AddComponent<UiRect>();
  back_ = own_.CreateObject("Backing", canvas);
  auto* backRect = back_->AddComponent<UiRect>();
  backRect->anchorMin = {0.0f, 1.0f};
  backRect->anchorMax = {1.0f, 1.0f};
  backRect->pivot = {0.5f, 1.0f};
  backRect->sizeDelta = {0.0f, 44.0f};
  back_->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.75f};
  SceneObject* line = own_.CreateObject("Line", back_);
  auto* rect = line->AddComponent<UiRect>();
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->sizeDelta = {-24.0f, -8.0f};
  text_ = line->AddComponent<Text>();
  text_->fontSize = 20;
  text_->alignment = TextAlignment::MiddleLeft;
  text_->color = {1.0f, 0.45f, 0.4f, 1.0f};
  back_->SetActive(false);
}

// Defined here because the header only forward-declares CanvasRenderer, and unique_ptr needs the
// complete type to delete it.
MessageOverlay::~MessageOverlay() = default;

void MessageOverlay::Show(const std::string& text, bool top) {
  text_->text = text;
  auto* backRect = back_->GetComponent<UiRect>();
  // Both branches set the same fields, because the previous call may have left the other layout in
  // place.
  if (top) {
    backRect->anchorMin = {0.0f, 1.0f};
    backRect->anchorMax = {1.0f, 1.0f};
    backRect->pivot = {0.5f, 1.0f};
    backRect->sizeDelta = {0.0f, 44.0f};
    text_->fontSize = 20;
    text_->alignment = TextAlignment::MiddleLeft;
    text_->color = {1.0f, 0.45f, 0.4f, 1.0f};
  } else {
    backRect->anchorMin = {0.0f, 0.5f};
    backRect->anchorMax = {1.0f, 0.5f};
    backRect->pivot = {0.5f, 0.5f};
    backRect->sizeDelta = {0.0f, 220.0f};
    text_->fontSize = 36;
    text_->alignment = TextAlignment::MiddleCenter;
    text_->color = {1.0f, 1.0f, 1.0f, 1.0f};
  }
  back_->SetActive(!text.empty());
}

const std::string& MessageOverlay::Shown() const { return text_->text; }

void MessageOverlay::DrawOverlay(World&, Renderer& renderer, int width, int height) {
  // The world passed in is ignored; only own_ is drawn.
  if (back_->ActiveSelf()) canvases_->DrawOverlay(own_, renderer, width, height);
}

void MessageOverlay::ReleaseGpuObjects() { canvases_->ReleaseGpuObjects(); }

void MessageOverlay::MakeGpuObjects() { canvases_->MakeGpuObjects(); }

}  // namespace vx
