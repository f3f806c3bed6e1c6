// Draws the result screen's crown images (lit and unlit, normal and perfect
// style), the perfect-run badge and the crown icons' lit sheen as PNG files:
//   vx_texturemaker OUTPUT_FOLDER
// The images are committed under content/textures, so a build never needs to
// run this; `ninja textures` remakes them. Shapes are polygons and circles,
// 4 x 4 samples a pixel for smooth edges.
#include "engine/render/PngFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Side of the square images in pixels. The crown and badge coordinates are written for 128, so
// changing this alone would not scale them.
constexpr int kSize = 128;
// Samples along each side of a pixel, so 16 in all.
constexpr int kSamples = 4;

struct Point {
  float x, y;
};
// Channels run from 0 to 255, kept as floats so that samples can be summed and mixed before
// rounding.
struct Rgb {
  float r, g, b;
};

// Even-odd test: a ray towards +x flips the result at each edge it crosses, and j trails i so that
// the last point joins the first. In the crown body, (64, 60) has crossings to its right near x =
// 82.5, 96.6 and 112; three flips mean inside.
bool InsidePolygon(const std::vector<Point>& poly, Point p) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point a = poly[i], b = poly[j];
    // Both ends use the same strict comparison, so a level edge is skipped before the division by
    // its zero height, and a corner shared by two edges is not counted twice as the ray passes
    // through it.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// The distance is unsigned, so callers test InsidePolygon first; outlines then grow inwards from
// the edge.
float DistanceToEdges(const std::vector<Point>& poly, Point p) {
  float best = 1e9f;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point a = poly[j], b = poly[i];
    const float dx = b.x - a.x, dy = b.y - a.y;
    // t is the nearest position along the edge, clamped so that beyond a corner the corner itself
    // is measured. Two equal neighbouring points would divide by zero.
    const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
  }
  return best;
}

// Colour (and coverage) of one sample point; alpha 0 is empty.
using Shader = std::function<bool(Point, Rgb&)>;

// Colour is averaged over the covered samples only and coverage goes into alpha, so edges do not
// darken towards black. With 4 of 16 samples covered, alpha is 255 * 4 / 16, rounded to 64.
std::vector<uint8_t> Render(const Shader& shade) {
  std::vector<uint8_t> rgba(static_cast<size_t>(kSize * kSize * 4), 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float r = 0, g = 0, b = 0, covered = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at the centres of a 4 x 4 grid, at 0.125, 0.375, 0.625 and 0.875 of the
          // pixel.
          const Point p{static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                        static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples};
          Rgb c{};
          if (!shade(p, c)) continue;
          r += c.r;
          g += c.g;
          b += c.b;
          covered += 1;
        }
      // Leaves the pixel at transparent zero and avoids dividing by zero below.
      if (covered == 0) continue;
      uint8_t* out = &rgba[static_cast<size_t>((y * kSize + x) * 4)];
      out[0] = static_cast<uint8_t>(std::lround(r / covered));
      out[1] = static_cast<uint8_t>(std::lround(g / covered));
      out[2] = static_cast<uint8_t>(std::lround(b / covered));
      out[3] = static_cast<uint8_t>(std::lround(255.0f * covered / (kSamples * kSamples)));
    }
  return rgba;
}

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The palettes in main fill these fields by position, so reordering them would swap colours
// without a compile error.
struct CrownColours {
  Rgb top, bottom;  // body, shaded from the tips down
  Rgb band;
  Rgb jewel;
  Rgb outline;
};

// Three peaks over a band, a jewel on each peak.
std::vector<uint8_t> DrawCrown(const CrownColours& c) {
  // y grows downwards: the tips are at 42, 26 and 42 and the base at 104. Each jewel is centred 4
  // above its tip.
  const std::vector<Point> body = {{16, 104}, {16, 42}, {40, 70}, {64, 26}, {88, 70}, {112, 42}, {112, 104}};
  const std::array<Point, 3> jewels = {{{16, 38}, {64, 22}, {112, 38}}};
  return Render([&](Point p, Rgb& out) {
    // Jewels come first because they lie over the tips and reach outside the body, where the
    // polygon test would reject them.
    for (const Point j : jewels) {
      const float d = std::hypot(p.x - j.x, p.y - j.y);
      if (d <= 9.0f) {
        out = d > 6.5f ? c.outline : c.jewel;
        return true;
      }
    }
    if (!InsidePolygon(body, p)) return false;
    if (DistanceToEdges(body, p) < 3.0f) {
      out = c.outline;
    } else if (p.y > 84.0f) {
      // The first 3 pixels of the band form a dividing line in the outline colour.
      out = p.y < 87.0f ? c.outline : c.band;
    } else {
      // Runs from the middle tip at y = 26 to the band at 84; y = 55 gives an even mix.
      out = Mix(c.top, c.bottom, std::clamp((p.y - 26.0f) / 58.0f, 0.0f, 1.0f));
    }
    return true;
  });
}

// A ten-pointed rosette with a ring: the perfect-run badge.
std::vector<uint8_t> DrawBadge() {
  std::vector<Point> star;
  for (int i = 0; i < 20; ++i) {
    // Steps of 18 degrees, starting at -90 so that a point faces straight up. Even corners lie at
    // radius 62 and odd ones at 48, which makes ten points and keeps the star 2 pixels inside the
    // image.
    const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 10.0f - std::numbers::pi_v<float> / 2.0f;
    const float radius = i % 2 == 0 ? 62.0f : 48.0f;
    star.push_back({64.0f + radius * std::cos(angle), 64.0f + radius * std::sin(angle)});
  }
  return Render([&](Point p, Rgb& out) {
    if (!InsidePolygon(star, p)) return false;
    const float d = std::hypot(p.x - 64.0f, p.y - 64.0f);
    // The rim and the ring between radius 38 and 42 share one colour; inside the ring the fill
    // darkens outwards, and beyond it the colour is flat.
    if (DistanceToEdges(star, p) < 3.0f || (d > 38.0f && d < 42.0f))
      out = {176, 110, 20};
    else if (d <= 38.0f)
      out = Mix({255, 226, 110}, {240, 170, 40}, d / 38.0f);
    else
      out = {250, 196, 50};
    return true;
  });
}

// The crown icon's lit overlay: a gold sheen, bright at the top.
std::vector<uint8_t> DrawGlow() {
  // Every sample is covered, so the result is an opaque square with no crown shape of its own.
  return Render([](Point p, Rgb& out) {
    out = Mix({255, 236, 140}, {236, 160, 30}, p.y / kSize);
    return true;
  });
}

}  // namespace

// Returns 2 for wrong usage and 1 when an image cannot be written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vx_texturemaker OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  // Creates missing parent folders too; a folder that already exists is no error.
  std::filesystem::create_directories(out, ec);
  const CrownColours gold{{255, 222, 92}, {238, 168, 36}, {214, 132, 24}, {236, 64, 84}, {150, 86, 14}};
  const CrownColours grey{{176, 176, 184}, {138, 138, 148}, {116, 116, 126}, {196, 196, 204}, {84, 84, 92}};
  const CrownColours violet{{255, 150, 236}, {150, 104, 255}, {104, 66, 214}, {150, 246, 255}, {70, 36, 140}};
  const CrownColours dusk{{120, 112, 150}, {92, 86, 124}, {74, 68, 102}, {140, 136, 160}, {46, 42, 66}};
  const struct {
    const char* file;
    std::vector<uint8_t> pixels;
  } images[] = {
      {"crown.png", DrawCrown(gold)},           {"crown-grey.png", DrawCrown(grey)},
      {"crown-perfect.png", DrawCrown(violet)}, {"crown-perfect-grey.png", DrawCrown(dusk)},
      {"perfect-badge.png", DrawBadge()},       {"icon-lit.png", DrawGlow()},
  };
  // All images are drawn before the first is written. The first failed write stops the run and
  // leaves the earlier files in place.
  for (const auto& image : images)
    if (!vx::WritePng(out / image.file, kSize, kSize, image.pixels)) return 1;
  return 0;
}
