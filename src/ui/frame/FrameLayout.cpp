// Laying a window out by its frame kind, making its surfaces and texture,
// painting the frame (border, shadow, scroll bar, close box) and the face, and
// uploading the result.

#include <algorithm>
#include <utility>

#include "core/WorkMeter.h"
#include "core/image/SystemImages.h"
#include "core/texture/MaskedUpload.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureUpload.h"
#include "ui/frame/FrameWnd.h"
#include "world/ContextSettings.h"

namespace {

// An inverted rectangle counts as 0 pixels, and the sides are widened before multiplying so that
// the product does not overflow 32 bits.
std::uint64_t PixelsOf(const IntRect& rect) {
  return static_cast<std::uint64_t>(std::max(rect.right - rect.left, 0)) *
         static_cast<std::uint64_t>(std::max(rect.bottom - rect.top, 0));
}

// W is SetLayout's width and K its k, the header plus the visible content height. A shadowed
// window with W 200, K 100 and no scroll bar measures 240 × 140 and its face 232 × 132; the 8 px
// between them are the shadow's.
struct KindLayout {
  std::int32_t border;       // inner rect's inset from the top-left
  std::int32_t extra;        // total width and height beyond W and K
  std::int32_t faceExtra;    // face size beyond W and K (kind 1 leaves out the shadow)
  std::int32_t rightMargin;  // from the scroll bar's right edge to the window's
};

KindLayout LayoutOf(std::int32_t kind) {
  switch (kind) {
    case FrameWnd::kShadowed:
      return {16, 40, 32, 24};
    case FrameWnd::kTiled:
      return {16, 32, 32, 16};
    case FrameWnd::kWide:
    case FrameWnd::kWideShaded:
      return {40, 80, 80, 40};
    default:
      return {0, 0, 0, 0};
  }
}

// Null both for an index outside the table and for an image that is not loaded, so callers need a
// single test.
const WindowFrameImage* FrameImageOf(std::int32_t index) {
  if (index < 0 || index >= kWindowFrameImageCount) return nullptr;
  const WindowFrameImage& image = WindowFrameImages()[static_cast<std::size_t>(index)];
  return image.Loaded() ? &image : nullptr;
}

// The background part of a frame image: 128 × 128 of a 192 × 128 skin, 64 ×
// 64 of a 128 × 128 skin, the whole of a plain picture.
IntRect BackgroundPart(const WindowFrameImage& image) {
  switch (image.kind) {
    case 1:
      return {0, 0, 128, 128};
    case 2:
      return {0, 0, 64, 64};
    default:
      return {0, 0, image.surface.bitmap.width, image.surface.bitmap.height};
  }
}

std::int32_t Width(const IntRect& r) {
  return r.right - r.left;
}
std::int32_t Height(const IntRect& r) {
  return r.bottom - r.top;
}

// Whether a surface exists and holds at least width × height.
bool Holds(const DibSurface& surface, std::int32_t width, std::int32_t height) {
  return surface.HasDC() && surface.bitmap.width >= width && surface.bitmap.height >= height;
}

}  // namespace

bool FrameWnd::HasSkinImage() const {
  const WindowFrameImage* image = FrameImageOf(frameImage);
  // Kind 0 is a plain picture, which has no border pieces for PaintTiledBorder.
  return image != nullptr && image->kind != 0;
}

// Works out all the rectangles first, because the texture and surfaces take their sizes from them.
// With reread the skin is read again and the painting is put off until a surface is asked for.
// Without it, surfaces that are large enough are kept and repainted at once, and the headerHeight
// argument is ignored in favour of the present header.
void FrameWnd::SetLayout(std::int32_t width, std::int32_t contentWidth, std::int32_t contentHeight,
                         std::int32_t visibleHeight, std::int32_t headerHeight, bool reread) {
  // A layout that keeps the surfaces starts from the ones the window had.
  if (!reread) OwnSurfaces();
  std::int32_t keptThumbTop = Unset;
  if (reread) {
    std::int32_t skinAlpha = Unset;
    ReadSkinList(skinName, frameImage, buttonImage, skinAlpha);
    // Both alphas keep their values when the skin list sets none.
    if (skinAlpha != Unset) faceAlpha = baseAlpha = skinAlpha;
  } else {
    // Both values have to be read before the rectangles they come from are overwritten below.
    headerHeight = contentRect.top - innerRect.top;
    keptThumbTop = thumbRect.top;
  }

  scrollable = visibleHeight < contentHeight;
  // The content is made at least as large as the visible area, so that Redraw's copy finds a
  // source pixel for each one it fills.
  contentHeight = std::max(contentHeight, visibleHeight);
  contentSizeRect = {0, 0, std::max(contentWidth, width), contentHeight};
  const std::int32_t k = headerHeight + visibleHeight;
  const std::int32_t bar = scrollable ? kScrollBarWidth : 0;

  const KindLayout kind = LayoutOf(frameKind);
  const std::int32_t b = kind.border;
  innerRect = {b, b, width + b, k + b};
  contentRect = {b, headerHeight + b, width + b, k + b};
  const std::int32_t totalWidth = width + kind.extra + bar;
  const std::int32_t totalHeight = k + kind.extra;
  windowRect = {0, 0, totalWidth, totalHeight};
  faceRect = {0, 0, width + kind.faceExtra + bar, k + kind.faceExtra};

  switch (frameKind) {
    case kShadowed:
      // At a total width of 240 without a scroll bar the box spans x 202 to 216, ending at the
      // inner rectangle's right edge.
      closeBoxRect = {totalWidth - 38, 16, totalWidth - 24, 30};
      break;
    case kTiled:
      // With a scroll bar the box stands in the bar's column, 16 px from the right; without one it
      // moves up into the border, 8 px from the corner.
      closeBoxRect = scrollable ? IntRect{totalWidth - 30, 16, totalWidth - 16, 30}
                                : IntRect{totalWidth - 22, 8, totalWidth - 8, 22};
      break;
    case kWide:
    case kWideShaded:
      closeBoxRect = {totalWidth - 54, 40, totalWidth - 40, 54};
      break;
    default:
      closeBoxRect = {totalWidth - 14, 0, totalWidth, 14};
      break;
  }

  const std::int32_t barRight = totalWidth - kind.rightMargin;
  const std::int32_t closeTop = hasCloseBox ? closeBoxRect.top : 0;
  // The bar starts below the close box: in a shadowed window without a header the content begins
  // at 16, but the box ends at 30, so the bar begins at 30.
  const std::int32_t barTop = std::max(contentRect.top, closeTop + 14);
  const std::int32_t barBottom = contentRect.bottom;
  upArrowRect = {barRight - 14, barTop, barRight, barTop + 14};
  downArrowRect = {barRight - 14, barBottom - 14, barRight, barBottom};
  trackRect = {barRight - 14, barTop + 14, barRight, barBottom - 14};
  const std::int32_t trackHeight = Height(trackRect);
  // A window without any content height (an empty label) gets a full thumb
  // rather than a division by zero.
  const std::int32_t share =
      contentHeight > 0 ? static_cast<std::int32_t>(static_cast<std::int64_t>(trackHeight) *
                                                    visibleHeight / contentHeight)
                        : trackHeight;
  // The thumb takes the visible share of the track: a track of 120 px showing 100 of 400 content
  // pixels gives 120 × 100 / 400 = 30, raised to kThumbMinimum if that is more.
  const std::int32_t thumbHeight = std::max(kThumbMinimum, share);
  std::int32_t thumbTop = trackRect.top;
  // The old thumb position survives a new layout only if the whole thumb still fits the new track;
  // otherwise it returns to the top.
  if (keptThumbTop != Unset && keptThumbTop >= trackRect.top &&
      keptThumbTop + thumbHeight <= trackRect.bottom)
    thumbTop = keptThumbTop;
  thumbRect = {trackRect.left, thumbTop, trackRect.right, thumbTop + thumbHeight};

  // The texture is made at once in either case; only the surfaces can be owed.
  MakeTexture(reread);
  if (reread) {
    // Every surface would be made anew: they are owed until first asked for.
    surfaces_ = Surfaces{};
    surfacesOwed_ = true;
    // Paints queued for the previous layout are dropped, so a caller has to queue its own again
    // after a reread.
    owedPaint_ = nullptr;
    return;
  }
  // The frame painted whole, and the content as every window then clears
  // and draws it: a script's window of many lines (a menu of fifty
  // options) fills a large surface each time it is laid out.
  WorkMeter::ChargeEach(PixelsOf(windowRect) / 2 + PixelsOf(contentSizeRect) / 2, 1);
  MakeSurfaces(false);
  PaintFaceBackground();
  // Nothing is uploaded here. The texture shows the new layout only after a Redraw, which
  // MakeOwedSurfaces, unlike this path, calls itself.
  PaintFrame();
}

// The const_cast lets a const reader set off the making of owed surfaces; once they exist this
// just returns them.
FrameWnd::Surfaces& FrameWnd::OwnSurfaces() const {
  if (surfacesOwed_) const_cast<FrameWnd*>(this)->MakeOwedSurfaces();
  return surfaces_;
}

void FrameWnd::MakeOwedSurfaces() {
  // Cleared before any painting, since a call of OwnSurfaces from the steps below would otherwise
  // enter this method again.
  surfacesOwed_ = false;
  MakeSurfaces(true);
  PaintFaceBackground();
  PaintFrame();
  // The queued paint runs after the background and frame so that it lies on top of them, and
  // before Redraw so that it is uploaded with them. The exchange empties the member before the
  // call.
  if (owedPaint_) std::exchange(owedPaint_, nullptr)();
  Redraw(0, false);
}

// Runs the paint now if the surfaces exist, otherwise queues it. Several queued paints run in the
// order they came: A, B and C become one function that runs A and B, then C.
void FrameWnd::PaintWhenSurfacesCome(std::function<void()> paint) {
  if (!paint) return;
  if (!surfacesOwed_) {
    paint();
  } else if (!owedPaint_) {
    owedPaint_ = std::move(paint);
  } else {
    // The queued function is moved into the new one before the assignment replaces it.
    owedPaint_ = [first = std::move(owedPaint_), then = std::move(paint)] {
      first();
      then();
    };
  }
}

void FrameWnd::Resize(std::int32_t width, std::int32_t contentWidth, std::int32_t contentHeight,
                      std::int32_t visibleHeight) {
  const std::int32_t left = rect.left, top = rect.top;
  // The 0 for the header is not used, because a layout without reread takes the present header
  // height.
  SetLayout(width, contentWidth, contentHeight, visibleHeight, 0, false);
  // The top-left corner stays, so the window grows or shrinks at its right and bottom edges.
  rect = {left, top, left + windowRect.right, top + windowRect.bottom};
}

void FrameWnd::MakeTexture(bool force) {
  const std::int32_t totalWidth = windowRect.right, totalHeight = windowRect.bottom;
  // A texture is made only when the size outgrows the one it has; its used
  // extent follows the window's size. Its pixels cost nothing until the
  // first upload.
  if (force || image == nullptr || image->width < totalWidth || image->height < totalHeight) {
    ReleaseImage();
    image = CreateTextureObject(totalWidth, totalHeight);
  }
  if (image != nullptr && image->width > 0 && image->height > 0) {
    // A kept texture may be larger than the window: 240 px used of a texture 320 wide gives an
    // extent of 0.75.
    image->uExtent = static_cast<float>(totalWidth) / static_cast<float>(image->width);
    image->vExtent = static_cast<float>(totalHeight) / static_cast<float>(image->height);
  }
}

void FrameWnd::MakeSurfaces(bool force) {
  const std::int32_t totalWidth = windowRect.right, totalHeight = windowRect.bottom;
  // Surfaces are made when first asked for and made anew, larger, when
  // content or frame outgrow them, so that nothing is ever drawn or read
  // outside a surface.
  if (force || !Holds(FrameSurface(), totalWidth, totalHeight))
    CreateDibDC(FrameSurface(), totalWidth, totalHeight);
  if (force || !Holds(ContentSurface(), contentSizeRect.right, contentSizeRect.bottom)) {
    // Only a newly made content surface is cleared and given its text settings; one that is kept
    // still holds the old drawing.
    CreateDibDC(ContentSurface(), contentSizeRect.right, contentSizeRect.bottom);
    ContentSurface().dc->SetTextColour(ColorWhite);
    ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
    FillRectColor(kWindowKeyColour, *ContentSurface().dc,
                  {0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height});
  }
  if (FrameImageOf(frameImage) == nullptr) {
    // Without a loaded frame image there is no face surface, so users of it have to test HasDC
    // first.
    FaceSurface().Release();
  } else if (force || !Holds(FaceSurface(), faceRect.right, faceRect.bottom)) {
    CreateDibDC(FaceSurface(), faceRect.right, faceRect.bottom);
  }
}

void FrameWnd::PaintFaceBackground() {
  const WindowFrameImage* frame = FrameImageOf(frameImage);
  if (frame == nullptr || !FaceSurface().HasDC()) return;
  // Only the part's size is passed on below, because the background starts at (0, 0) in each kind
  // of image.
  const IntRect part = BackgroundPart(*frame);
  FaceSurface().dc->StretchBlt(0, 0, faceRect.right, faceRect.bottom,
                               frame->surface.SelectedBitmap().get(), 0, 0, Width(part),
                               Height(part));
}

void FrameWnd::PaintFrame() {
  if (!FrameSurface().HasDC()) return;
  platform::DrawContext& dc = *FrameSurface().dc;
  FillRectColor(kWindowKeyColour, dc, windowRect);
  if (frameKind == kShadowed) {
    // The black area starts 8 px in from the top-left, and the key colour then covers the face
    // again. What remains is an 8-px band along the right and bottom, the shadow.
    FillRectColor(0x000000, dc, {8, 8, windowRect.right, windowRect.bottom});
    FillRectColor(kWindowKeyColour, dc, faceRect);
  }
  if (frameKind == kTiled && HasSkinImage()) PaintTiledBorder();
  // The scroll bar and close box come after the border, because the close box of a tiled window
  // without a scroll bar lies within the corner tile.
  PaintScrollBar();
  PaintCloseBox();
}

void FrameWnd::PaintTiledBorder() {
  const WindowFrameImage* frame = FrameImageOf(frameImage);
  if (frame == nullptr || !FrameSurface().HasDC()) return;
  platform::DrawContext& dc = *FrameSurface().dc;
  const platform::Bitmap* source = frame->surface.SelectedBitmap().get();
  // The border pieces lie right of the background part, in a 64 × 64 square starting at this x.
  // Its four 32-px quarters are the corners, and the edges are cut from the middle of each side,
  // hence the offsets of 16.
  const std::int32_t b = frame->kind == 1 ? 128 : 64;
  const std::int32_t w = windowRect.right, h = windowRect.bottom;
  const auto tile = [&](std::int32_t sx, std::int32_t sy, std::int32_t x, std::int32_t y) {
    dc.TransparentBlt(x, y, 32, 32, source, sx, sy, 32, 32, kWindowKeyColour);
  };
  for (std::int32_t x = 32; x < w - 32; x += 32) {
    tile(b + 16, 0, x, 0);
    tile(b + 16, 32, x, h - 32);
  }
  for (std::int32_t y = 32; y < h - 32; y += 32) {
    tile(b, 16, 0, y);
    tile(b + 32, 16, w - 32, y);
  }
  // The corners go last because an edge run may reach under them: at width 240 the last top tile
  // covers x 192 to 224, while the right corner starts at 208.
  tile(b, 0, 0, 0);
  tile(b, 32, 0, h - 32);
  tile(b + 32, 32, w - 32, h - 32);
  tile(b + 32, 0, w - 32, 0);
}

// Changes the frame image and repaints the face, from source if one is given, else from the new
// image's background. The result reaches the texture only with the next Redraw or UploadFrame.
void FrameWnd::SetFace(const DibSurface* source, std::int32_t newFrameImage) {
  // The surfaces as set-up painted them, before the skin changes.
  OwnSurfaces();
  frameImage = newFrameImage >= 0 && newFrameImage < kWindowFrameImageCount ? newFrameImage : Unset;
  // This makes the face surface if the new image needs one and releases it if no image is loaded;
  // in the latter case source is not drawn either.
  MakeSurfaces(false);
  if (FaceSurface().HasDC()) {
    if (source != nullptr && source->HasDC()) {
      FaceSurface().dc->StretchBlt(0, 0, faceRect.right, faceRect.bottom,
                                   source->SelectedBitmap().get(), 0, 0, source->bitmap.width,
                                   source->bitmap.height);
    } else {
      PaintFaceBackground();
    }
  }
  if (frameKind == kTiled && HasSkinImage() && FrameSurface().HasDC()) {
    platform::DrawContext& dc = *FrameSurface().dc;
    const std::int32_t w = windowRect.right, h = windowRect.bottom;
    // The tiles are drawn with a transparent colour, so the old border would show through the new
    // one unless its four 32-px strips were cleared first.
    FillRectColor(kWindowKeyColour, dc, {0, 0, w, 32});
    FillRectColor(kWindowKeyColour, dc, {0, h - 32, w, h});
    FillRectColor(kWindowKeyColour, dc, {0, 0, 32, h});
    FillRectColor(kWindowKeyColour, dc, {w - 32, 0, w, h});
    PaintTiledBorder();
  }
  // The strips cleared above can take parts of the scroll bar and close box with them, so both are
  // drawn again.
  PaintScrollBar();
  PaintCloseBox();
}

void FrameWnd::PaintScrollBar(bool thumbSunken) {
  if (!scrollable || !FrameSurface().HasDC()) return;
  platform::DrawContext& dc = *FrameSurface().dc;
  // Clearing the track removes the thumb from its former place before it is drawn at the present
  // one.
  FillRectColor(kWindowKeyColour, dc, trackRect);
  dc.DrawEdge(ToPlatformRect(trackRect), platform::EdgeKind::Etched);
  dc.DrawEdge(ToPlatformRect(thumbRect),
              thumbSunken ? platform::EdgeKind::Sunken : platform::EdgeKind::Raised, true);
  dc.DrawFrameControl(ToPlatformRect(upArrowRect), platform::FrameControl::ScrollUp, false);
  dc.DrawFrameControl(ToPlatformRect(downArrowRect), platform::FrameControl::ScrollDown, false);
}

void FrameWnd::PaintCloseBox() {
  if (!hasCloseBox || !FrameSurface().HasDC()) return;
  FrameSurface().dc->DrawFrameControl(ToPlatformRect(closeBoxRect), platform::FrameControl::Close,
                                      false);
}

// Copies the visible part of the content into the frame surface, then uploads frame and face
// together to the texture. A content-only window skips the copy and uploads its content surface
// directly.
void FrameWnd::Redraw(std::int32_t revealCount, bool raise, const IntRect* revealRects,
                      const std::int32_t* revealEdges) {
  if (frameKind != kContentOnly && FrameSurface().HasDC() && ContentSurface().HasDC()) {
    // The scroll offset is the first source row: at offset 40 the top line of contentRect shows
    // content row 40.
    FrameSurface().dc->BitBlt(contentRect.left, contentRect.top, Width(contentRect),
                              Height(contentRect), ContentSurface().SelectedBitmap().get(), 0,
                              ScrollOffset());
    // The copy can cover the close box, which lies inside contentRect when a shadowed window has
    // no header.
    PaintCloseBox();
  }
  // Raising comes before the image test, so a window without a texture is raised too.
  if (raise) Raise();
  if (image == nullptr) return;
  // A reveal takes this upload whatever the frame kind is; revealRects and revealEdges are used
  // only here.
  if (revealCount > 0) {
    UploadDibToTextureFaded(revealRects, faceAlpha, FrameSurface(), FaceSurface().bitmap,
                            revealCount, revealEdges, image, windowRect);
    return;
  }
  switch (frameKind) {
    case kWide:
    case kWideShaded:
      UploadMaskedDibToTextureShaded(FaceSurface().bitmap, innerRect, FrameSurface(), image,
                                     windowRect, faceAlpha, frameKind == kWideShaded);
      break;
    case kContentOnly: {
      // Limited to the smaller of window and content, so the upload stays within both.
      const IntRect shown{0, 0, std::min(windowRect.right, contentSizeRect.right),
                          std::min(windowRect.bottom, contentSizeRect.bottom)};
      UploadDibToTexture(ContentSurface(), image, shown, kAlphaModeAdd, faceAlpha);
      break;
    }
    default:
      UploadMaskedDibToTexture(windowRect, FrameSurface(), FaceSurface().bitmap, image, faceAlpha);
      break;
  }
}

// Uploads the frame surface as it stands, without copying the content in or raising the window, so
// whatever was painted straight onto that surface is kept.
void FrameWnd::UploadFrame() {
  if (image == nullptr) return;
  if (frameKind == kWide || frameKind == kWideShaded)
    UploadMaskedDibToTextureShaded(FaceSurface().bitmap, innerRect, FrameSurface(), image,
                                   windowRect, faceAlpha, frameKind == kWideShaded);
  else
    UploadMaskedDibToTexture(windowRect, FrameSurface(), FaceSurface().bitmap, image, faceAlpha);
}

void FrameWnd::DrawButton(const IntRect& r, platform::DrawContext& dc, std::string_view caption) {
  const WindowFrameImage* face = FrameImageOf(buttonImage);
  if (face != nullptr) {
    // The button image is stretched to the button's size, and its key-coloured pixels leave the
    // surface below untouched.
    dc.TransparentBlt(r.left, r.top, Width(r), Height(r), face->surface.SelectedBitmap().get(), 0,
                      0, face->surface.bitmap.width, face->surface.bitmap.height, kWindowKeyColour);
  } else if (FaceSurface().HasDC()) {
    // Without a button image the button shows the top-left piece of the face, unscaled; without a
    // face either, only caption and edge are drawn.
    dc.BitBlt(r.left, r.top, Width(r), Height(r), FaceSurface().SelectedBitmap().get(), 0, 0);
  }
  platform::TextFormat format;
  format.horizontal = platform::HAlign::Center;
  format.vertical = platform::VAlign::Center;
  format.singleLine = true;
  dc.DrawText(caption, ToPlatformRect(r), format);
  dc.DrawEdge(ToPlatformRect(r), platform::EdgeKind::Raised);
}
