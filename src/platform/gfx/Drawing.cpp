#include "platform/gfx/Drawing.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gfx/CopyCost.h"
#include "platform/gfx/CopyCuts.h"
#include "platform/gfx/GraphicsDeviceImpl.h"
#include "platform/gfx/Maths.h"
#include "platform/gfx/TextureNative.h"
#include "platform/gfx/TriangleCost.h"

// Sprites are quads standing upright on the screen, each showing a whole
// rect of texels, perhaps mirrored. Such a quad goes to the renderer as a
// copy of that texel rect onto its pixel rect, which maps texels exactly on
// every renderer (the software renderer's triangles resample a little); a
// quad not wholly in the view goes as the cuts of it that show
// (platform/gfx/CopyCuts.h), whatever its size.
// Any other triangle goes through SDL_RenderGeometry. Order is kept: the
// triangles before a quad are drawn before it.

namespace platform {

namespace {

// The farthest from the screen's origin a drawn corner may lie.
constexpr float kFarthestPixel = 16'777'216.0f;

struct Screen {
  float x = 0, y = 0;  // renderer pixels
  float u = 0, v = 0;
  std::uint32_t diffuse = 0;
  bool usable = true;  // false when it lies behind the eye
};

// Reused between draws; drawing is the main thread's alone.
struct Scratch {
  std::vector<Screen> points;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

SDL_Color ToColour(std::uint32_t argb) {
  return SDL_Color{static_cast<Uint8>((argb >> 16) & 0xFF), static_cast<Uint8>((argb >> 8) & 0xFF),
                   static_cast<Uint8>(argb & 0xFF), static_cast<Uint8>(argb >> 24)};
}

void TransformVertices(const GraphicsDevice& device, const CharaVertex* in, std::int32_t count,
                       Scratch& out) {
  const Matrix m = device.GetTransform(TransformKind::World) *
                   device.GetTransform(TransformKind::View) *
                   device.GetTransform(TransformKind::Projection);
  const Viewport& vp = device.GetViewport();
  out.points.resize(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const CharaVertex& v = in[i];
    const float x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0];
    const float y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1];
    const float w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3];
    Screen& s = out.points[static_cast<std::size_t>(i)];
    s.u = v.u;
    s.v = v.v;
    s.diffuse = v.diffuse;
    s.usable = w > 1e-6f && std::isfinite(x) && std::isfinite(y);
    if (!s.usable) continue;
    // Pixel centres on integers in the engine's convention, on halves in
    // the renderer's.
    s.x = vp.x + (x / w + 1.0f) * vp.width * 0.5f + 0.5f;
    s.y = vp.y + (1.0f - y / w) * vp.height * 0.5f + 0.5f;
    // A corner millions of pixels away comes only from a size no screen
    // holds; the renderer's integer pixels would overflow on it.
    s.usable = std::fabs(s.x) <= kFarthestPixel && std::fabs(s.y) <= kFarthestPixel;
  }
}

bool Same(const Screen& a, const Screen& b) {
  return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.diffuse == b.diffuse;
}

bool Near(float a, float b) {
  return std::fabs(a - b) < 1e-3f;
}

// The first pixel whose centre (at + 0.5) lies at or after x: the pixels
// of [left, right) are Edge(left) .. Edge(right) - 1, a centre on the left
// edge counting in. The small bias keeps edges that land on a centre from
// flickering with the last bit of the transform.
int Edge(float x) {
  return static_cast<int>(std::ceil(x - 0.5f - 1e-3f));
}

struct Quad {
  SDL_Rect pixels;
  float u0, v0, u1, v1;  // texture coordinates at the left, top, right, bottom edge
  std::uint32_t diffuse;
};

// Triangles (a, b, c) and (b, c, d) with a, b, c, d the top-left,
// top-right, bottom-left and bottom-right corners of an upright rect of
// one colour whose texture coordinates run along its sides.
bool MatchQuad(const Screen& a, const Screen& b, const Screen& c, const Screen& d, Quad& quad) {
  if (!a.usable || !b.usable || !c.usable || !d.usable) return false;
  if (a.diffuse != b.diffuse || a.diffuse != c.diffuse || a.diffuse != d.diffuse) return false;
  if (!Near(a.y, b.y) || !Near(c.y, d.y) || !Near(a.x, c.x) || !Near(b.x, d.x)) return false;
  if (a.u != c.u || b.u != d.u || a.v != b.v || c.v != d.v) return false;
  if (!(a.x < b.x) || !(a.y < c.y)) return false;
  const int left = Edge(a.x), right = Edge(b.x), top = Edge(a.y), bottom = Edge(c.y);
  quad = {{left, top, right - left, bottom - top}, a.u, a.v, b.u, c.v, a.diffuse};
  return true;
}

bool InTexture(const Screen& s) {
  return s.u >= 0 && s.u <= 1 && s.v >= 0 && s.v <= 1;
}

// The point a fraction t of the way from a to b, its colour's channels too.
Screen Between(const Screen& a, const Screen& b, float t) {
  const auto mix = [t](float p, float q) { return p + (q - p) * t; };
  std::uint32_t diffuse = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float p = static_cast<float>((a.diffuse >> shift) & 0xFF);
    const float q = static_cast<float>((b.diffuse >> shift) & 0xFF);
    diffuse |= static_cast<std::uint32_t>(std::lround(mix(p, q))) << shift;
  }
  return {mix(a.x, b.x), mix(a.y, b.y), mix(a.u, b.u), mix(a.v, b.v), diffuse, true};
}

// The part of a textured triangle whose texture coordinates lie within the
// texture, a polygon of at most seven corners (clipped edge by edge in the
// texture's coordinates, the places and colours following): texels past
// the texture's edges are none, and the renderer refuses a whole draw with
// such coordinates.
std::vector<Screen> TexturePart(const Screen& a, const Screen& b, const Screen& c) {
  std::vector<Screen> polygon{a, b, c};
  const auto clip = [&](auto coordinate, float edge, bool below) {
    std::vector<Screen> kept;
    const auto inside = [&](const Screen& s) {
      return below ? coordinate(s) <= edge : coordinate(s) >= edge;
    };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Screen& p = polygon[i];
      const Screen& q = polygon[(i + 1) % polygon.size()];
      if (inside(p)) kept.push_back(p);
      if (inside(p) != inside(q))
        kept.push_back(Between(p, q, (edge - coordinate(p)) / (coordinate(q) - coordinate(p))));
    }
    polygon = std::move(kept);
  };
  const auto u = [](const Screen& s) { return s.u; };
  const auto v = [](const Screen& s) { return s.v; };
  clip(u, 0.0f, false);
  clip(u, 1.0f, true);
  clip(v, 0.0f, false);
  clip(v, 1.0f, true);
  for (Screen& s : polygon) {
    s.u = std::clamp(s.u, 0.0f, 1.0f);
    s.v = std::clamp(s.v, 0.0f, 1.0f);
  }
  return polygon;
}

// One axis of a quad's copy: texels [from, to) over pixels [at, at + size).
struct CopyAxis {
  int from, to, at, size;
};

// Keeps the texels of the axis that the texture has (`texels` of them):
// those past its edges are none (the chips of an atlas right of what it
// holds), and the pixels they would cover are not drawn. Reversed: the
// texels run from the last pixel to the first. False when none is left.
bool KeepTexels(CopyAxis& axis, int texels, bool reversed) {
  const int from = std::max(axis.from, 0), to = std::min(axis.to, texels);
  if (from >= to) return false;
  if (from == axis.from && to == axis.to) return true;
  const std::int64_t count = axis.to - axis.from;
  // The pixel where a texel edge falls, rounded, counted the way the
  // texels run.
  const auto edge = [&](int texel) {
    const std::int64_t along =
        (2 * std::int64_t{axis.size} * (texel - axis.from) + count) / (2 * count);
    return static_cast<int>(reversed ? axis.size - along : along);
  };
  const int low = reversed ? edge(to) : edge(from), high = reversed ? edge(from) : edge(to);
  axis = {from, to, axis.at + low, high - low};
  return axis.size > 0;
}

class Painter {
 public:
  Painter(GraphicsDevice& device, SDL_Renderer* renderer, const DrawSettings& settings)
      : device_(device), renderer_(renderer), settings_(settings) {
    SDL_RenderGetViewport(renderer_, &view_);
  }

  bool Prepare() {
    if (settings_.texture == nullptr) return true;
    additive_ = settings_.colourOperation == ColourOperation::Add;
    // Weighed draws reach no renderer: no copies of the texture are made.
    if (device_.impl().weighing) return true;
    colour_ = RealiseTexture(device_, *settings_.texture, false);
    if (colour_ == nullptr) return false;
    SDL_SetTextureScaleMode(colour_, ScaleMode());
    if (additive_) {
      white_ = RealiseTexture(device_, *settings_.texture, true);
      if (white_ == nullptr) return false;
      SDL_SetTextureScaleMode(white_, ScaleMode());
    }
    return true;
  }

  void AddTriangle(int a, int b, int c) {
    std::vector<Screen>& points = TheScratch().points;
    const auto in = [&](int i) { return InTexture(points[static_cast<std::size_t>(i)]); };
    if (settings_.texture != nullptr && !(in(a) && in(b) && in(c))) {
      // Its part over the texture, as a fan of triangles of new points.
      const std::vector<Screen> part =
          TexturePart(points[static_cast<std::size_t>(a)], points[static_cast<std::size_t>(b)],
                      points[static_cast<std::size_t>(c)]);
      if (part.size() < 3) return;
      const int first = static_cast<int>(points.size());
      points.insert(points.end(), part.begin(), part.end());
      for (int i = 1; i + 1 < static_cast<int>(part.size()); ++i)
        AddTriangle(first, first + i, first + i + 1);
      return;
    }
    const GraphicsDevice::Impl& impl = device_.impl();
    if (!impl.weighing && impl.frameAllowance < 0) {
      pending_.insert(pending_.end(), {a, b, c});
      return;
    }
    const std::vector<Screen>& p = TheScratch().points;
    const auto at = [&](int i) {
      const Screen& s = p[static_cast<std::size_t>(i)];
      return TrianglePoint{s.x, s.y};
    };
    const auto diffuse = [&](int i) { return p[static_cast<std::size_t>(i)].diffuse; };
    const bool textured = settings_.texture != nullptr;
    const TriangleLook look = textured ? TriangleLook::Textured
                              : diffuse(a) == diffuse(b) && diffuse(a) == diffuse(c)
                                  ? TriangleLook::OneColour
                                  : TriangleLook::Colours;
    // An additive texture is drawn twice (Flush).
    const std::int64_t weight = TriangleWeight(at(a), at(b), at(c), view_.w, view_.h, look) *
                                (textured && additive_ ? 2 : 1);
    if (!Admit(weight, device_.impl().copies.refusedTriangles)) return;
    device_.impl().copies.trianglePixels += weight;
    pending_.insert(pending_.end(), {a, b, c});
  }

  void DrawQuad(const Quad& quad) {
    Flush();
    if (quad.pixels.w <= 0 || quad.pixels.h <= 0) return;
    const SDL_Color tint = ToColour(quad.diffuse);
    if (settings_.texture == nullptr) {
      Fill(quad.pixels, tint);
      return;
    }
    // The texel rect: from the texel under the left edge's coordinate to
    // the one under the right edge's, whether the coordinates sit on texel
    // edges or on texel centres.
    const Texture& texture = *settings_.texture;
    const float tw = static_cast<float>(texture.Width());
    const float th = static_cast<float>(texture.Height());
    const float ul = std::min(quad.u0, quad.u1) * tw, ur = std::max(quad.u0, quad.u1) * tw;
    const float vt = std::min(quad.v0, quad.v1) * th, vb = std::max(quad.v0, quad.v1) * th;
    const int flip =
        (quad.u0 > quad.u1 ? SDL_FLIP_HORIZONTAL : 0) | (quad.v0 > quad.v1 ? SDL_FLIP_VERTICAL : 0);
    const auto axis = [](float from, float to, int at, int size) {
      const int first = static_cast<int>(std::floor(from + 1e-3f));
      return CopyAxis{first, std::max(static_cast<int>(std::ceil(to - 1e-3f)), first + 1), at,
                      size};
    };
    CopyAxis across = axis(ul, ur, quad.pixels.x, quad.pixels.w);
    CopyAxis down = axis(vt, vb, quad.pixels.y, quad.pixels.h);
    if (!KeepTexels(across, texture.Width(), (flip & SDL_FLIP_HORIZONTAL) != 0) ||
        !KeepTexels(down, texture.Height(), (flip & SDL_FLIP_VERTICAL) != 0)) {
      return;
    }
    const SDL_Rect source{across.from, down.from, across.to - across.from, down.to - down.from};
    const SDL_Rect target{across.at, down.at, across.size, down.size};
    const std::vector<CopyCut> cuts = CutsInView(
        {source.x, source.y, source.w, source.h}, {target.x, target.y, target.w, target.h}, view_.w,
        view_.h, (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0);
    const CopyLook look{texture.TranslucentIn(source.x, source.y, source.w, source.h),
                        quad.diffuse != 0xFFFFFFFFu, settings_.filter == TextureFilter::Linear,
                        flip != 0, additive_};
    if (!Admit(CutsWeight(cuts, look), device_.impl().copies.refused)) return;
    for (const CopyCut& cut : cuts) {
      const SDL_Rect from{cut.texels.x, cut.texels.y, cut.texels.w, cut.texels.h};
      const SDL_FRect to{static_cast<float>(cut.pixels.x), static_cast<float>(cut.pixels.y),
                         static_cast<float>(cut.pixels.w), static_cast<float>(cut.pixels.h)};
      if (!additive_) {
        Copy(colour_, from, to, tint, SDL_BLENDMODE_BLEND, flip);
        continue;
      }
      Copy(colour_, from, to, SDL_Color{255, 255, 255, tint.a}, SDL_BLENDMODE_BLEND, flip);
      Copy(white_, from, to, tint, SDL_BLENDMODE_ADD, flip);
    }
  }

  void Flush() {
    if (pending_.empty()) return;
    Scratch& scratch = TheScratch();
    if (settings_.texture == nullptr) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      Geometry(nullptr, scratch, false);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    } else if (settings_.colourOperation == ColourOperation::Modulate) {
      SDL_SetTextureBlendMode(colour_, SDL_BLENDMODE_BLEND);
      Geometry(colour_, scratch, false);
    } else {
      // texture + vertex colour under texture alpha × vertex alpha: the
      // texture under that alpha, then the vertex colour added under the
      // same alpha through the white copy.
      SDL_SetTextureBlendMode(colour_, SDL_BLENDMODE_BLEND);
      Geometry(colour_, scratch, true);
      SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_ADD);
      Geometry(white_, scratch, false);
    }
    pending_.clear();
  }

 private:
  // Whether a draw of this weight goes to the renderer: while weighing it
  // is added to what is weighed and not drawn; else it is taken from the
  // frame's allowance, or, when it does not fit in what is left, counted
  // in `refused` and not drawn.
  bool Admit(std::int64_t weight, std::int64_t& refused) {
    GraphicsDevice::Impl& impl = device_.impl();
    if (impl.weighing) {
      impl.weighed += weight;
      return false;
    }
    if (impl.frameAllowance < 0) return true;
    if (weight > impl.frameAllowance) {
      ++refused;
      return false;
    }
    impl.frameAllowance -= weight;
    impl.copies.weight += weight;
    return true;
  }

  // One colour over the pixels, as much of them as lies in the view (the
  // renderer cuts the rest).
  void Fill(const SDL_Rect& pixels, SDL_Color tint) {
    const std::int64_t across =
        std::max(0, std::min(pixels.x + pixels.w, view_.w) - std::max(pixels.x, 0));
    const std::int64_t down =
        std::max(0, std::min(pixels.y + pixels.h, view_.h) - std::max(pixels.y, 0));
    if (!Admit(across * down * kFillPixelWeight, device_.impl().copies.refused)) return;
    device_.impl().copies.filled += across * down;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
    SDL_RenderFillRect(renderer_, &pixels);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  }

  SDL_ScaleMode ScaleMode() const {
    return settings_.filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  }

  void Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target, SDL_Color tint,
            SDL_BlendMode blend, int flip) {
    CopyTally& tally = device_.impl().copies;
    const std::int64_t pixels =
        static_cast<std::int64_t>(target.w) * static_cast<std::int64_t>(target.h);
    ++tally.copies;
    tally.pixels += pixels;
    tally.largest = std::max(tally.largest, pixels);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    if (flip == 0) {
      SDL_RenderCopyF(renderer_, texture, &source, &target);
    } else {
      SDL_RenderCopyExF(renderer_, texture, &source, &target, 0.0, nullptr,
                        static_cast<SDL_RendererFlip>(flip));
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }

  // Only the vertices the pending triangles use go to the renderer: a draw
  // that alternates rectangles and triangles flushes many short runs, and
  // handing over every vertex of the draw each time made it quadratic.
  void Geometry(SDL_Texture* texture, Scratch& scratch, bool whiteTint) {
    const auto [low, high] = std::minmax_element(pending_.begin(), pending_.end());
    const int first = *low;
    const int count = *high - first + 1;
    scratch.vertices.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const Screen& p = scratch.points[static_cast<std::size_t>(first + i)];
      SDL_Color colour = ToColour(p.diffuse);
      if (whiteTint) colour.r = colour.g = colour.b = 255;
      scratch.vertices[static_cast<std::size_t>(i)] = SDL_Vertex{{p.x, p.y}, colour, {p.u, p.v}};
    }
    scratch.indices.resize(pending_.size());
    for (std::size_t i = 0; i < pending_.size(); ++i) scratch.indices[i] = pending_[i] - first;
    SDL_RenderGeometry(renderer_, texture, scratch.vertices.data(), count, scratch.indices.data(),
                       static_cast<int>(scratch.indices.size()));
  }

  GraphicsDevice& device_;
  SDL_Renderer* renderer_;
  const DrawSettings& settings_;
  SDL_Rect view_{};  // the renderer's viewport, the same for the whole draw
  SDL_Texture* colour_ = nullptr;
  SDL_Texture* white_ = nullptr;
  bool additive_ = false;
  std::vector<int> pending_;
};

}  // namespace

const CopyTally& CopiesSinceClear(const GraphicsDevice& device) {
  return device.impl().copies;
}

void SetFrameAllowance(GraphicsDevice& device, std::int64_t weight) {
  device.impl().frameAllowance = weight < 0 ? -1 : weight;
}

std::int64_t FrameAllowanceLeft(const GraphicsDevice& device) {
  return device.impl().frameAllowance;
}

void StartWeighing(GraphicsDevice& device) {
  device.impl().weighing = true;
  device.impl().weighed = 0;
}

std::int64_t StopWeighing(GraphicsDevice& device) {
  device.impl().weighing = false;
  return device.impl().weighed;
}

std::int32_t VerticesFor(PrimitiveType type, std::int32_t primitiveCount) {
  if (primitiveCount <= 0) return 0;
  return type == PrimitiveType::TriangleList ? primitiveCount * 3 : primitiveCount + 2;
}

bool DrawPrimitive(GraphicsDevice& device, PrimitiveType type, std::int32_t startVertex,
                   std::int32_t primitiveCount, const DrawSettings& settings) {
  const std::vector<CharaVertex>& buffer = device.VertexBuffer();
  const std::int32_t needed = VerticesFor(type, primitiveCount);
  if (startVertex < 0 || primitiveCount <= 0 ||
      static_cast<std::int64_t>(startVertex) + needed > static_cast<std::int64_t>(buffer.size())) {
    return false;
  }
  return DrawPrimitiveUP(device, type, buffer.data() + startVertex, needed, primitiveCount,
                         settings);
}

bool DrawPrimitiveUP(GraphicsDevice& device, PrimitiveType type, const CharaVertex* vertices,
                     std::int32_t vertexCount, std::int32_t primitiveCount,
                     const DrawSettings& settings) {
  SDL_Renderer* renderer = NativeRenderer(device);
  if (renderer == nullptr || vertices == nullptr || primitiveCount <= 0 ||
      VerticesFor(type, primitiveCount) > vertexCount) {
    return false;
  }
  Scratch& scratch = TheScratch();
  TransformVertices(device, vertices, VerticesFor(type, primitiveCount), scratch);
  Painter painter(device, renderer, settings);
  if (!painter.Prepare()) return false;

  const std::vector<Screen>& p = scratch.points;
  auto corner = [&](std::int32_t triangle, int k) {
    return type == PrimitiveType::TriangleList ? triangle * 3 + k : triangle + k;
  };
  for (std::int32_t t = 0; t < primitiveCount; ++t) {
    const int a = corner(t, 0), b = corner(t, 1), c = corner(t, 2);
    if (t + 1 < primitiveCount) {
      const int b2 = corner(t + 1, 0), c2 = corner(t + 1, 1), d = corner(t + 1, 2);
      Quad quad;
      if (Same(p[b], p[b2]) && Same(p[c], p[c2]) && MatchQuad(p[a], p[b], p[c], p[d], quad)) {
        painter.DrawQuad(quad);
        ++t;
        continue;
      }
    }
    if (p[a].usable && p[b].usable && p[c].usable) painter.AddTriangle(a, b, c);
  }
  painter.Flush();
  return true;
}

}  // namespace platform
