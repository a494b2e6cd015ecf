#pragma once

// The base of every on-screen window. A window paints itself into three
// surfaces: the frame (border, scroll bar, close box), the content (what the
// window shows, possibly taller than its visible part) and the face (the skin
// background). After a change the visible part of the content is copied into
// the frame and the frame is uploaded into the window's texture; where the
// frame holds the colour key (red 0, green 0, blue 1) the face shows through.
//
// Every window is one long-lived object: Setup once at start-up, Attach on
// every change of screen, Open and Close as often as needed. Most windows of
// the table are never opened in a game, so set-up only lays a window out:
// its surfaces are made and painted the first time anything asks for one,
// and until then the window holds no pixels at all. The base owns
// the generic mouse behaviour (close box, scroll bar, wheel, dragging) and
// hands the rest to the hooks OnPress, OnClick, OnHover and OnLeave.
//
// Rectangles below are in window coordinates (relative to the window's
// top-left corner) unless they say otherwise.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/Directions.h"
#include "core/IntRect.h"
#include "core/Unset.h"
#include "core/image/DibSurface.h"
#include "core/loop/Actionable.h"
#include "core/loop/NoDeletedObject.h"
#include "core/view/FrontView.h"

class GameWindow;
class WindowList;
struct WndMotion;

// Mouse hook results.
namespace MouseResult {
inline constexpr std::int32_t NotHandled = 0;  // goes on to the game screen
inline constexpr std::int32_t Handled = 1;
inline constexpr std::int32_t Swallowed = 2;  // the frame's button state is cleared
inline constexpr std::int32_t Capture = 4;    // the window keeps the mouse while held
inline constexpr std::int32_t Closed = 5;     // the window closed itself
}  // namespace MouseResult

// The colour key of every window surface, as a colour value and as a pixel.
inline constexpr std::uint32_t kWindowKeyColour = 0x010000;
inline constexpr std::uint32_t kWindowKeyPixel = 0x000001;
// What ScreenToContent and ScreenToWindow give for a point they do not map.
inline constexpr std::int32_t kNoPoint = -10000;

class FrameWnd : public FrontView, public Actionable, public NoDeletedObject {
 public:
  // Frame kinds.
  static constexpr std::int32_t kPlain = 0;        // no border
  static constexpr std::int32_t kShadowed = 1;     // 16-px border and a shadow
  static constexpr std::int32_t kTiled = 2;        // 16-px border tiled from the skin
  static constexpr std::int32_t kWide = 3;         // 40-px border, skin fading out
  static constexpr std::int32_t kContentOnly = 4;  // the content alone, its own alpha
  static constexpr std::int32_t kWideShaded = 5;   // as 3, the skin darkened to one side
  static constexpr std::int32_t kScrollBarWidth = 14;
  static constexpr std::int32_t kThumbMinimum = 16;
  static constexpr std::int32_t kWheelStep = 24;
  static constexpr std::int32_t kArrowStep = 4;

  FrameWnd();
  ~FrameWnd() override;

  // ---- Virtual operations ----
  // With excludeClosing, a fading window that flies out answers false.
  virtual bool IsOpen(bool excludeClosing = false);
  // 0 when the window was not open.
  virtual std::int32_t Close(bool animate);
  virtual void Hide();
  virtual void Unhide();
  // Whether the window takes the mouse while a lock is held or the game is
  // paused.
  virtual bool IsModal() { return false; }
  virtual void ClearHidden() { hidden = false; }
  virtual void Open(const WndMotion* motion);
  virtual std::int32_t OnMouseDown(bool left, std::int32_t x, std::int32_t y);
  virtual std::int32_t OnMouseUp(std::int32_t x, std::int32_t y);
  virtual bool OnMouseMove(std::int32_t x, std::int32_t y);
  virtual void OnMouseLeave();
  virtual bool OnWheel(std::int32_t delta);
  // The window's own hooks; points are screen points.
  virtual std::int32_t OnPress(bool left, std::int32_t x, std::int32_t y);
  virtual std::int32_t OnClick(std::int32_t x, std::int32_t y);
  virtual bool OnHover(std::int32_t x, std::int32_t y);
  virtual bool OnLeave();
  virtual bool AcceptsInput() { return true; }

  // ---- Set-up and layout ----
  // The common one-time set-up; the window's own Setup stores its skin name
  // first. Kind 2 without a usable skin image becomes kind 1; an alpha above
  // 128 (not for kind 4) is scaled by "wnd_alpha".
  void Setup(std::int32_t frameKind, std::int32_t frameImage, std::int32_t contentWidth,
             std::int32_t contentHeight, std::int32_t width, std::int32_t visibleHeight,
             std::int32_t headerHeight, std::int32_t alpha, bool closeBox, bool draggable);
  // Binds the window to the screen of owner: placed at the top-left with its
  // full size, closed, not hidden, nothing held.
  void Attach(GameWindow* owner, WindowList* player);
  // Lays the window out; with reread the skin list is read and the surfaces
  // and the texture are made anew.
  void SetLayout(std::int32_t width, std::int32_t contentWidth, std::int32_t contentHeight,
                 std::int32_t visibleHeight, std::int32_t headerHeight, bool reread);
  // Lays the window out again keeping the skin, the header height, the scroll
  // position when it still fits and the top-left corner. Surfaces and texture
  // grow when the new size does not fit them.
  void Resize(std::int32_t width, std::int32_t contentWidth, std::int32_t contentHeight,
              std::int32_t visibleHeight);

  // ---- Painting ----
  // Copies the visible content into the frame and uploads it; with raise the
  // window comes to the front of its layer. revealCount > 0 uploads with a
  // left-to-right reveal over the given rects.
  void Redraw(std::int32_t revealCount = 0, bool raise = false,
              const IntRect* revealRects = nullptr, const std::int32_t* revealEdges = nullptr);
  // Uploads the frame as it is (after a control was pressed or released).
  void UploadFrame();
  // Repaints the face from the source (stretched) or from the frame image.
  void SetFace(const DibSurface* source, std::int32_t frameImage);
  // A button with a centred one-line caption and a raised edge.
  void DrawButton(const IntRect& rect, platform::DrawContext& dc, std::string_view caption);
  // Shows the button flash mark over an item of the window (content
  // coordinates when inContent).
  void FlashItem(const IntRect& item, bool inContent);

  // ---- Scrolling and points ----
  void ScrollBy(std::int32_t pixels);
  void ScrollThumbTo(std::int32_t position);
  // Scrolls so that the content row at offset is the first shown, as far
  // as the content allows.
  void ScrollContentTo(std::int32_t offset);
  // Scrolls as little as brings the content rows top..bottom into view:
  // not at all when they show, else until they show at the lower or upper
  // edge (their top at the upper edge when they are taller than the view).
  void ScrollToShow(std::int32_t top, std::int32_t bottom);
  // For a screen point on the track: -1 above the thumb, 1 below it, 0 on
  // it (0 as well off the track or when not scrollable).
  std::int32_t HitScrollTrack(std::int32_t x, std::int32_t y) const;
  // The first content row shown.
  std::int32_t ScrollOffset() const;
  IntPoint ScreenToContent(std::int32_t x, std::int32_t y);
  IntPoint ScreenToWindow(std::int32_t x, std::int32_t y);
  // The window rectangle clipped to the screen.
  IntRect GetScreenRect() const;

  // ---- Text in the content surface ----
  // The extent (0, 0, widest line + 4, lineHeight × lines + 4) of the text
  // wrapped at maxWidth − 8, in the content surface's font.
  IntRect MeasureText(std::string_view text, std::int32_t maxWidth, std::int32_t lineHeight);
  // Draws the text wrapped into rect of the content surface; the height used,
  // 0 for no text, Unset when clip is set and a line would end below the rect.
  std::int32_t DrawWrappedText(std::string_view text, const IntRect& rect, std::int32_t lineHeight,
                               bool centred, bool clip);

  bool IsFading() const { return fadeInCounter != Unset || fadeOutCounter != Unset; }
  bool IsClosing() const { return fadeOutCounter != Unset; }
  std::int32_t ContentVisibleHeight() const { return contentRect.bottom - contentRect.top; }
  std::int32_t ContentHeight() const { return contentSizeRect.bottom; }
  bool HasSkinImage() const;

  // ---- Fields ----
  IntRect closeBoxRect;
  IntRect trackRect;
  IntRect thumbRect;  // its top is the scroll position
  IntRect upArrowRect;
  IntRect downArrowRect;
  std::int32_t frameKind = kPlain;
  bool hasCloseBox = false;
  bool draggable = false;
  bool scrollable = false;
  bool attached = false;
  bool open = false;
  bool closeBoxHeld = false;
  bool upArrowHeld = false;
  bool downArrowHeld = false;
  IntPoint dragAnchor{Unset, Unset};
  IntPoint thumbGrab{Unset, Unset};
  GameWindow* owner = nullptr;
  WindowList* player = nullptr;
  std::int32_t fadeInCounter = Unset;
  std::int32_t fadeOutCounter = Unset;
  IntRect restingRect;
  bool hidden = false;
  std::string skinName;
  std::int32_t frameImage = Unset;
  std::int32_t buttonImage = Unset;
  std::int32_t faceAlpha = 255;
  std::int32_t baseAlpha = 255;
  IntRect innerRect;
  IntRect contentRect;
  IntRect windowRect;
  IntRect contentSizeRect;
  IntRect faceRect;

  // The surfaces; asking for any of them makes all three when they are
  // still owed, so that nothing is ever drawn or read outside a surface.
  DibSurface& FrameSurface() { return OwnSurfaces().frame; }
  DibSurface& ContentSurface() { return OwnSurfaces().content; }
  DibSurface& FaceSurface() { return OwnSurfaces().face; }
  const DibSurface& FrameSurface() const { return OwnSurfaces().frame; }
  const DibSurface& ContentSurface() const { return OwnSurfaces().content; }
  const DibSurface& FaceSurface() const { return OwnSurfaces().face; }
  // Whether the window was laid out but has not made its surfaces yet.
  bool SurfacesOwed() const { return surfacesOwed_; }
  // What a window paints into its surfaces when it is attached (a title,
  // the content's font and colours): painted at once when the surfaces are
  // made, else as soon as they are, before anything else draws in them, in
  // the order asked; so attaching alone makes no surfaces. Attaching again
  // while an earlier attach's paints still wait makes the surfaces first,
  // so that every paint lands as it would have (text drawn twice is
  // darker at its edges). A new set-up, which drops the surfaces, forgets
  // the paints.
  void PaintWhenSurfacesCome(std::function<void()> paint);

 protected:
  // Repaints the track (colour key, etched) and the thumb (raised or sunken).
  void PaintScrollBar(bool thumbSunken = false);
  void PaintCloseBox();
  // Brings the window to the front of its layer and re-sorts the lists.
  void Raise();
  // Puts the window back at an earlier place in its layer.
  void RestoreZ(std::int32_t previous);

 private:
  struct Surfaces {
    DibSurface frame;
    DibSurface content;
    DibSurface face;
  };
  Surfaces& OwnSurfaces() const;
  // Makes and paints the surfaces a layout left owed: what set-up would
  // have drawn and uploaded.
  void MakeOwedSurfaces();
  void MakeTexture(bool force);
  void MakeSurfaces(bool force);
  void PaintFrame();
  void PaintTiledBorder();
  void PaintFaceBackground();
  bool MoveThumbTo(std::int32_t top);

  // Mutable: a const look at a surface makes it when owed.
  mutable Surfaces surfaces_;
  mutable bool surfacesOwed_ = false;
  std::function<void()> owedPaint_;  // what waits for the surfaces
};

// Looks for the skin list "_" + skin name in the context; true when found.
bool ReadSkinList(const std::string& skinName, std::int32_t& frameImage, std::int32_t& buttonImage,
                  std::int32_t& alpha);
