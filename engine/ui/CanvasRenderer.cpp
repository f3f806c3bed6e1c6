/*
 * Turns the world's widgets into tinted, textured rectangles in screen pixels, one draw call per
 * rectangle. DrawOverlay sets the blend state, shader and vertex array and walks the widgets; Draw
 * relies on that state and adds only the four vertices, the texture and the colour. Text first
 * passes through TextImage, whose cache ages by a counter advanced once per DrawOverlay. After
 * ReleaseGpuObjects, MakeGpuObjects must run before the next DrawOverlay, because the shader
 * pointer is null in between.
 */
#include "engine/ui/CanvasRenderer.h"

#include "engine/core/World.h"
#include "engine/render/gl/GpuResources.h"
#include "engine/render/gl/Shader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Language.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// Maps pixels to clip space: on a screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;  // pixels, origin bottom left
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
void main() { fragColor = texture(uTexture, vUv) * uColor; }
)";

// Text that cannot be drawn (placeholder font) shows one box per character.
int CountCodePoints(const std::string& s) {
  // UTF-8 continuation bytes (10xxxxxx) are skipped, so a character of three bytes adds one.
  // Spaces and newlines add nothing.
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80 && c != ' ' && c != '\n') ++n;
  return n;
}

// Texts not drawn for this many frames are let go.
constexpr uint64_t kTextKeepFrames = 120;

}  // namespace

// The rect has y growing upwards while v grows downwards, so v0 belongs to rect.max.y and v1 to
// rect.min.y.
struct CanvasRenderer::Quad {
  ScreenRect rect;
  Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0 (top), u1, v1 (bottom)
  Color color;
};

CanvasRenderer::CanvasRenderer() { MakeGpuObjects(); }

CanvasRenderer::~CanvasRenderer() { ReleaseGpuObjects(); }

void CanvasRenderer::MakeGpuObjects() {
  shader_ = std::make_unique<gl::Shader>("canvas", kVertex, kFragment);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // The buffer has to be bound before the attribute pointers are set, since they record it in the
  // vertex array. It holds four vertices of x, y, u, v.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
  glBindVertexArray(0);
}

// May run again from the destructor after an earlier release: the names are zeroed, and the
// glDelete calls ignore 0.
void CanvasRenderer::ReleaseGpuObjects() {
  shader_.reset();
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  vbo_ = 0;
  vao_ = 0;
}

void CanvasRenderer::Draw(Renderer& renderer, const Quad& q, unsigned texture) {
  if (q.color.a <= 0.0f) return;
  // Strip order: bottom left, bottom right, top left, top right.
  const float v[16] = {q.rect.min.x, q.rect.min.y, q.uv.x, q.uv.w, q.rect.max.x, q.rect.min.y, q.uv.z, q.uv.w,
                       q.rect.min.x, q.rect.max.y, q.uv.x, q.uv.y, q.rect.max.x, q.rect.max.y, q.uv.z, q.uv.y};
  // The vertex array does not restore the GL_ARRAY_BUFFER binding, which glBufferSubData writes
  // through.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  shader_->Set("uColor", Vec4(q.color.r, q.color.g, q.color.b, q.color.a));
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  renderer.CountDrawCall();
}

const Texture* CanvasRenderer::TextImage(const Font& font, const std::string& text, int pixelSize, int wrap,
                                         int align) {
  auto key = std::make_tuple(font.HandleSlot(), font.HandleGeneration(), pixelSize, wrap, align, text);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    // A failed rasterisation is stored too, with a null texture, so it is not tried again every
    // frame while the text stays in use.
    std::optional<GlyphImage> img = font.Rasterize(text, pixelSize, wrap, align);
    CachedText entry;
    if (img) entry.texture = std::make_unique<Texture>("text", img->width, img->height, std::move(img->rgba));
    it = texts_.emplace(std::move(key), std::move(entry)).first;
  }
  it->second.lastUsed = frame_;
  return it->second.texture.get();
}

void CanvasRenderer::DrawOverlay(World& world, Renderer& renderer, int width, int height) {
  ++frame_;
  screen_ = {static_cast<float>(width), static_cast<float>(height)};
  if (UiSystem* ui = world.Get<UiSystem>()) ui->SetScreenSize(screen_);
  gl::GpuResources& gpu = renderer.Resources();

  glEnable(GL_BLEND);
  // Alpha has its own factors so an opaque target stays opaque: source alpha 0.5 over 1 gives 0.5
  // + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_->Use();
  shader_->Set("uScreen", screen_);
  shader_->Set("uTexture", 0);
  glBindVertexArray(vao_);
  const Language* language = world.Get<Language>();

  ForEachWidgetInDrawOrder(world, [&](SceneObject& o) {
    const Graphic* g = o.GetComponent<Graphic>();
    if (!g || !g->IsActiveAndEnabled()) return;
    const auto frame = ScreenFrameOf(o, screen_);
    if (!frame) return;
    Quad q{frame->rect, {0, 0, 1, 1}, g->color};
    q.color.a *= CanvasGroup::EffectiveAlpha(o);
    // Leaving here also keeps faded-out text from refreshing its cache entry.
    if (q.color.a <= 0.0f) return;

    if (const auto* image = dynamic_cast<const Image*>(g)) {
      GLuint tex = gpu.White();
      if (const Sprite* s = image->sprite.Get(); s && s->GetTexture()) {
        tex = gpu.TextureFor(*s->GetTexture());
        q.uv = s->Uv();
      }
      if (!(image->fillAmount > 0.0f)) return;  // empty, or not a number
      const float fill = std::min(image->fillAmount, 1.0f);
      const bool fromFar = image->fillOrigin == Image::FillOrigin::RightOrTop;
      // Rect and uv are cut by the same share, so the picture is cropped, not squeezed. With
      // height 100, v from 0 to 1 and fill 0.25, filling from the bottom keeps the lowest 25
      // pixels and v from 0.75 to 1.
      if (image->fillMethod == Image::FillMethod::Vertical) {
        // uv.y is the top row, uv.w the bottom one.
        const float filled = q.rect.Size().y * fill, rows = (q.uv.w - q.uv.y) * fill;
        if (fromFar) {
          q.rect.min.y = q.rect.max.y - filled;
          q.uv.w = q.uv.y + rows;
        } else {
          q.rect.max.y = q.rect.min.y + filled;
          q.uv.y = q.uv.w - rows;
        }
      } else {
        const float filled = q.rect.Size().x * fill, columns = (q.uv.z - q.uv.x) * fill;
        if (fromFar) {
          q.rect.min.x = q.rect.max.x - filled;
          q.uv.x = q.uv.z - columns;
        } else {
          q.rect.max.x = q.rect.min.x + filled;
          q.uv.z = q.uv.x + columns;
        }
      }
      Draw(renderer, q, tex);
    } else if (const auto* raw = dynamic_cast<const RawImage*>(g)) {
      const Texture* t = raw->texture.Get();
      // uvRect is a corner and a size, turned into two corners here: {0.25, 0, 0.5, 1} spans u
      // from 0.25 to 0.75.
      q.uv = {raw->uvRect.x, raw->uvRect.y, raw->uvRect.x + raw->uvRect.z, raw->uvRect.y + raw->uvRect.w};
      Draw(renderer, q, t ? gpu.TextureFor(*t) : gpu.White());
    } else if (const auto* text = dynamic_cast<const Text*>(g)) {
      const std::string& shown = language ? language->Shown(text->text) : text->text;
      if (shown.empty()) return;
      const Font& font = text->DrawnFont();
      const int pixelSize =
          std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) * frame->unitScale.y)));
      const int a = static_cast<int>(text->alignment);
      // Alignment counts row by row from the top left: 5 gives column 2 (right) and row 1
      // (middle).
      const int column = std::clamp(a, 0, 8) % 3, row = std::clamp(a, 0, 8) / 3;
      const ScreenRect r = frame->rect;
      auto place = [&](Vec2 size) {
        const float x = column == 0 ? r.min.x : column == 1 ? (r.min.x + r.max.x - size.x) * 0.5f : r.max.x - size.x;
        const float y = row == 0 ? r.max.y - size.y : row == 1 ? (r.min.y + r.max.y - size.y) * 0.5f : r.min.y;
        // Whole pixels keep the glyph image's texels aligned with the screen's pixels.
        return Vec2(std::round(x), std::round(y));
      };
      if (font.IsPlaceholder()) {
        const float em = static_cast<float>(pixelSize);
        const int n = CountCodePoints(shown);
        const Vec2 origin = place({em * static_cast<float>(n), em});
        Quad box{{}, {0, 0, 1, 1}, {1.0f, 0.0f, 1.0f, q.color.a}};
        for (int i = 0; i < n; ++i) {
          // Each box fills the middle 0.8 of its cell: at 20 pixels, a 16-pixel box with a margin
          // of 2 on every side.
          box.rect.min = origin + Vec2(em * static_cast<float>(i) + em * 0.1f, em * 0.1f);
          box.rect.max = box.rect.min + Vec2(em * 0.8f, em * 0.8f);
          Draw(renderer, box, gpu.White());
        }
        return;
      }
      // Rounded down to whole pixels; a rect narrower than one pixel gives 0, which Rasterize
      // takes as no wrapping.
      const int wrap = std::max(0, static_cast<int>(r.Size().x));
      const Texture* img = TextImage(font, shown, pixelSize, wrap, column);
      if (!img) return;
      const Vec2 size(static_cast<float>(img->Width()), static_cast<float>(img->Height()));
      q.rect.min = place(size);
      q.rect.max = q.rect.min + size;
      Draw(renderer, q, gpu.TextureFor(*img));
    }
  });

  // Runs after the walk has refreshed the texts in use. Text last drawn in frame 10 survives frame
  // 130 and goes in frame 131.
  std::erase_if(texts_, [this](const auto& kv) { return frame_ - kv.second.lastUsed > kTextKeepFrames; });
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace vx
