#pragma once

// A drawing context over a selected bitmap, in the manner the engine's window
// code expects of a memory device context: solid fills and frames, 3-D edges,
// the small standard controls of a window frame, copies between surfaces
// (plain, stretched, colour-keyed, alpha-blended) and text in a selected
// font. Solid drawing and text write the pixel's red, green and blue and
// leave its alpha byte 0; copies move whole pixels.
//
// Everything is clipped to the selected bitmap; a copy leaves a destination
// pixel alone when its source pixel lies outside the source bitmap. Without a
// selected bitmap nothing is drawn.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiTypes.h"

namespace platform {

class Font;

enum class BackgroundMode { Transparent, Opaque };

// Raised: a button face; sunken: a pressed button; etched: a groove; bump:
// a ridge.
enum class EdgeKind { Raised, Sunken, Etched, Bump };

enum class FrameControl { ScrollUp, ScrollDown, Close };

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextFormat {
  HAlign horizontal = HAlign::Left;
  VAlign vertical = VAlign::Top;
  bool singleLine = false;  // otherwise "\n" (or "\r\n") starts a new line
  bool clip = true;         // clip the text to the rect
};

// How AlphaBlend treats the source: the constant alpha scales every source
// pixel; with per-pixel alpha the source is taken as premultiplied and its
// alpha byte decides how much of the destination remains.
struct BlendMode {
  std::uint8_t constantAlpha = 255;
  bool perPixelAlpha = false;
};

class DrawContext {
 public:
  DrawContext() = default;
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;
  DrawContext(DrawContext&&) = default;
  DrawContext& operator=(DrawContext&&) = default;

  // Selects a bitmap (or none) and returns the one selected before.
  BitmapPtr SelectBitmap(BitmapPtr bitmap);
  const BitmapPtr& SelectedBitmap() const { return bitmap_; }

  // Selects a font (or none) and returns the one selected before.
  std::shared_ptr<Font> SelectFont(std::shared_ptr<Font> font);
  const std::shared_ptr<Font>& SelectedFont() const { return font_; }

  // Colour values 0x00BBGGRR. Each setter returns the previous value.
  std::uint32_t SetTextColour(std::uint32_t colour);
  std::uint32_t TextColour() const { return textColour_; }
  std::uint32_t SetBackColour(std::uint32_t colour);
  std::uint32_t BackColour() const { return backColour_; }
  BackgroundMode SetBackgroundMode(BackgroundMode mode);
  BackgroundMode GetBackgroundMode() const { return backgroundMode_; }

  // Solid drawing.
  void FillRect(const Rect& rect, std::uint32_t colour);
  void FrameRect(const Rect& rect, std::uint32_t colour);  // one pixel wide, inside the rect
  void InvertRect(const Rect& rect);                       // red, green and blue inverted
  void DrawEdge(const Rect& rect, EdgeKind kind, bool fillMiddle = false);
  void DrawFrameControl(const Rect& rect, FrameControl control, bool pushed);

  // Copies. Sizes must be positive; false when nothing could be drawn.
  bool BitBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              const Bitmap* source, std::int32_t sourceX, std::int32_t sourceY);
  // Nearest-pixel scaling of the source rect onto the destination rect.
  bool StretchBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  const Bitmap* source, std::int32_t sourceX, std::int32_t sourceY,
                  std::int32_t sourceWidth, std::int32_t sourceHeight);
  // As StretchBlt, skipping source pixels whose red, green and blue equal the
  // colour key (a colour value 0x00BBGGRR).
  bool TransparentBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                      const Bitmap* source, std::int32_t sourceX, std::int32_t sourceY,
                      std::int32_t sourceWidth, std::int32_t sourceHeight, std::uint32_t colourKey);
  bool AlphaBlend(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  const Bitmap* source, std::int32_t sourceX, std::int32_t sourceY,
                  std::int32_t sourceWidth, std::int32_t sourceHeight, BlendMode mode);

  // Text in code page 932, in the selected font and text colour; with an
  // opaque background the text's cell is filled with the back colour first.
  // Without a font nothing is drawn and every size is 0.
  void TextOut(std::int32_t x, std::int32_t y, std::string_view text);
  // A text laid out in lines is taken to its first kMostShownTextBytes: a
  // screen of the smallest font shows less, and a text of megabytes would
  // otherwise be split and measured whole at every redraw.
  static constexpr std::size_t kMostShownTextBytes = 16384;

  // Draws into the rect by the format; returns the height of the drawn
  // lines (0 for no text).
  std::int32_t DrawText(std::string_view text, const Rect& rect, const TextFormat& format);
  // The extent of one line of text: its advance width and the font's height.
  Size MeasureText(std::string_view text) const;

 private:
  void DrawTextLine(std::int32_t x, std::int32_t y, std::string_view text, const Rect* clip);

  BitmapPtr bitmap_;
  std::shared_ptr<Font> font_;
  std::uint32_t textColour_ = 0;           // black
  std::uint32_t backColour_ = 0x00FFFFFF;  // white
  BackgroundMode backgroundMode_ = BackgroundMode::Opaque;
};

}  // namespace platform
