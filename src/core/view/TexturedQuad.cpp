/*
 * Writes one textured strip into the caller's vertex buffer and draws it at once; the upright form
 * only shifts its edges and passes them on as corners.
 */
#include "core/view/TexturedQuad.h"

#include "core/texture/TextureObject.h"
#include "platform/gfx/Drawing.h"

void DrawTexturedQuad(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                      std::int32_t firstVertex, const std::array<QuadCorner, 4>& corners,
                      std::uint32_t colour, const TextureObject* texture) {
  if (texture == nullptr || texture->texture == nullptr) return;
  // The sign is tested first because a negative index turns huge as size_t, and adding 4 could
  // wrap it back into range: -2 would end at 2.
  if (firstVertex < 0 || static_cast<std::size_t>(firstVertex) + 4 > buffer.size()) return;
  const float u = texture->uExtent;
  const float v = texture->vExtent;
  const float us[4] = {0, u, 0, u};
  const float vs[4] = {0, 0, v, v};
  for (std::size_t i = 0; i < 4; ++i) {
    buffer[firstVertex + i] = {corners[i].x, corners[i].y, 0, colour, us[i], vs[i]};
  }
  platform::DrawPrimitive(device, platform::PrimitiveType::TriangleStrip, firstVertex, 2,
                          {texture->texture.get()});
}

void DrawTexturedRect(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                      std::int32_t firstVertex, float left, float top, float right, float bottom,
                      std::uint32_t colour, const TextureObject* texture) {
  // All four edges move alike, so the size stays the same: 0 to 32 becomes -0.5 to 31.5.
  left -= 0.5f;
  top -= 0.5f;
  right -= 0.5f;
  bottom -= 0.5f;
  DrawTexturedQuad(device, buffer, firstVertex,
                   {QuadCorner{left, top}, {right, top}, {left, bottom}, {right, bottom}}, colour,
                   texture);
}
