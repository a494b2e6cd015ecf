#include "event/commands/ScriptImages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>

#include "core/ScriptLimitError.h"
#include "core/WorkMeter.h"
#include "core/files/DataFile.h"
#include "core/image/DibSurface.h"
#include "core/image/FaceBitmaps.h"
#include "core/image/PictureCache.h"
#include "core/loop/Options.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureUpload.h"
#include "event/ScriptArgs.h"
#include "event/commands/ImageSoftEdge.h"
#include "event/commands/PictureCommandSupport.h"
#include "event/commands/ShownPicture.h"
#include "ui/sheet/FrontViewAttach.h"

namespace {

// A picture whose fade-in has not yet begun has never been seen: it goes
// at once when it is replaced.
bool GoesAtOnce(const ShownView& shown) {
  return shown.fadeIn != nullptr && shown.fadeIn->counter == 0;
}

// A picture of its own to change, with the shared one's pixels.
DibSurface CopyOf(const DibSurface& picture) {
  DibSurface copy;
  CreateDibDC(copy, picture.bitmap.width, picture.bitmap.height);
  // The copy and the softening, a few operations a pixel.
  const auto pixels = static_cast<std::uint64_t>(copy.bitmap.width) * copy.bitmap.height;
  WorkMeter::ChargeEach(1 + pixels / 2, 1);
  if (copy.bitmap.bits != nullptr && copy.bitmap.width == picture.bitmap.width &&
      copy.bitmap.height == picture.bitmap.height)
    std::memcpy(copy.bitmap.bits, picture.bitmap.bits,
                static_cast<std::size_t>(copy.bitmap.widthBytes) * copy.bitmap.height);
  return copy;
}

// 0 keeps the image's size; a negative value is that percentage of it. At
// most 2^30, far past any picture the bound lets through, so that the
// sums that place it cannot wrap.
std::int32_t ScaledSide(std::int32_t value, std::int32_t size) {
  constexpr double kLongest = static_cast<double>(std::int64_t{1} << 30);
  if (value == 0) return size;
  const double side = value < 0 ? std::abs(static_cast<double>(value)) * 0.01 * size + 0.5 : value;
  return static_cast<std::int32_t>(std::min(side, kLongest));
}

std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Where a width × height picture goes for the script's x and y: its
// top-left corner at (x, y) in pixels (negative: percent of the screen), or
// centred at (x, y) in percent and moved onto the screen as far as it fits.
// Worked out wide: the numbers are a script's.
IntRect PlaceImage(bool topLeft, std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height) {
  std::int64_t left = 0, top = 0;
  if (topLeft) {
    left = x < 0 ? picturecmd::RoundHalfUp(-static_cast<double>(x) * ScreenWidth * 0.01) : x;
    top = y < 0 ? picturecmd::RoundHalfUp(-static_cast<double>(y) * ScreenHeight * 0.01) : y;
  } else {
    left = picturecmd::RoundHalfUp(static_cast<double>(x) * ScreenWidth * 0.01) - width / 2;
    top = picturecmd::RoundHalfUp(static_cast<double>(y) * ScreenHeight * 0.01) - height / 2;
    if (left + width > ScreenWidth) left = ScreenWidth - width;
    if (top + height > ScreenHeight) top = ScreenHeight - height;
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
  }
  return {ClampToInt32(left), ClampToInt32(top), ClampToInt32(left + width),
          ClampToInt32(top + height)};
}

class ImageShow {
 public:
  ImageShow(EventRunner& runner, const ScriptArgs& args) : runner_(runner), args_(args) {}

  // The file is decoded once and shared through the picture cache; each
  // picture shown has its own texture.
  void Show(const std::string& folder, bool topLeft, bool softEdge) {
    const std::string key = args_.Text(0);
    const std::string file = key.substr(0, key.find('@'));
    const std::int32_t layer = args_.Count() > 3 ? args_.Int(3) : 0;
    const std::int32_t frames = args_.Count() > 4 ? args_.Int(4) : kImageFadeFrames;
    GameWindow* window = picturecmd::Window(runner_);
    if (window == nullptr) return;
    // A file not yet decoded is held to the bounds by its header's size and
    // the size and place it would be shown at, so that a picture that
    // cannot be shown is never decoded; one from the cache by its pixels.
    const std::shared_ptr<const DibSurface> picture =
        GetImageFile(folder, file, [this, &key, topLeft](std::int32_t width, std::int32_t height) {
          CheckRoom(key, Measure(width, height, topLeft));
        });
    if (picture == nullptr || picture->bitmap.bits == nullptr) return;
    const std::int32_t imageWidth = picture->bitmap.width, imageHeight = picture->bitmap.height;
    const Shown shown = Measure(imageWidth, imageHeight, topLeft);
    CheckRoom(key, shown);
    const std::int32_t width = shown.width, height = shown.height;
    // Drawn at another size than its own, it is scaled over the pixels it
    // covers.
    if (width != imageWidth || height != imageHeight)
      WorkMeter::ChargeEach(1 + static_cast<std::uint64_t>(width) *
                                    static_cast<std::uint64_t>(height) / kTexturePixelsPerUnit,
                            1);
    const std::int32_t alpha = args_.Count() > 7 ? std::clamp(args_.Int(7), 0, 255) : 255;
    const IntRect& place = shown.place;

    // Made whole before the screen changes: past the run's work the upload
    // does not return, and the new view is then deleted with nothing shown.
    // The texture of the same file shown under the name and never seen is
    // taken over as it is.
    if (TextureObject* same = softEdge ? nullptr : TakeSameTexture(key, picture)) {
      auto view = std::make_unique<ShownPicture>(same, width, height, shown.cover);
      view->source = picture;
      Place(std::move(view), key, place, layer, alpha, frames);
      return;
    }
    // A picture whose texture finds no room in the texture budget is shown
    // as a missing file is: not at all.
    TextureObject* texture = CreateTextureObject(imageWidth, imageHeight, TextureFrom::Picture);
    if (texture->refused) {
      PictureTextureOrNone(texture, FindDataFile(folder + "/" + file));
      return;
    }
    auto view = std::make_unique<ShownPicture>(texture, width, height, shown.cover);
    const IntRect whole{0, 0, imageWidth, imageHeight};
    if (softEdge) {
      DibSurface face = CopyOf(*picture);
      ApplySoftEdge(face, FaceColourKey());
      UploadDibRaw(whole, face, view->image);
      face.Release();
    } else {
      UploadDibRaw(whole, *picture, view->image);
      view->source = picture;
    }
    Place(std::move(view), key, place, layer, alpha, frames);
  }

 private:
  // Shows the view under the name in the place of what it had, fading in.
  void Place(std::unique_ptr<ShownPicture> view, const std::string& key, const IntRect& rect,
             std::int32_t layer, std::int32_t alpha, std::int32_t frames) {
    view->rect = rect;
    view->layer = layer;
    view->alpha = alpha;
    ReplaceImages(key, frames);
    auto* fade = new FrontViewAttach;
    fade->Init(picturecmd::Window(runner_), view.get(), picturecmd::Frames(frames));
    runner_.effects.images.emplace(key, ShownView{view.release(), fade});
  }

  // The texture of a picture under the name that goes at once and holds the
  // same decoded file, taken from its view (which still counts its bytes
  // until it goes); null when there is none.
  TextureObject* TakeSameTexture(const std::string& key,
                                 const std::shared_ptr<const DibSurface>& picture) {
    const auto [first, last] = runner_.effects.images.equal_range(key);
    for (auto it = first; it != last; ++it) {
      auto* shown = static_cast<ShownPicture*>(it->second.view);
      if (!GoesAtOnce(it->second) || shown->image == nullptr || shown->source.lock() != picture)
        continue;
      TextureObject* texture = shown->image;
      shown->image = nullptr;
      return texture;
    }
    return nullptr;
  }

  // The size the picture is shown at: its own, or the script's width and
  // height.
  std::pair<std::int32_t, std::int32_t> ShownSize(std::int32_t width, std::int32_t height) const {
    if (args_.Count() <= 6) return {width, height};
    return {ScaledSide(args_.Int(5), width), ScaledSide(args_.Int(6), height)};
  }

  // A width × height picture as the script shows it: its size and place on
  // the screen, and what it counts against the bounds.
  struct Shown {
    std::int32_t width = 0;
    std::int32_t height = 0;
    IntRect place;
    std::int64_t bytes = 0;
    std::int64_t cover = 0;
  };
  Shown Measure(std::int32_t width, std::int32_t height, bool topLeft) const {
    Shown shown;
    std::tie(shown.width, shown.height) = ShownSize(width, height);
    shown.place = PlaceImage(topLeft, args_.Int(1), args_.Int(2), shown.width, shown.height);
    shown.bytes = ShownPicture::Bytes(width, height, shown.width, shown.height);
    shown.cover = ShownPicture::Cover(shown.place, shown.width != width || shown.height != height);
    return shown;
  }

  // The pictures shown with one more past kMostPictureBytes, or covering
  // more than kMostPictureScreens, end a running script here, before
  // anything is shown or changed. What the new picture replaces at once
  // makes room for it.
  void CheckRoom(const std::string& key, const Shown& shown) {
    if (!WorkMeter::IsOpen()) return;
    std::int64_t freedBytes = 0, freedCover = 0;
    const auto [first, last] = runner_.effects.images.equal_range(key);
    for (auto it = first; it != last; ++it) {
      if (!GoesAtOnce(it->second)) continue;
      const auto* view = static_cast<const ShownPicture*>(it->second.view);
      freedBytes += view->Bytes();
      freedCover += view->Cover();
    }
    if (ShownPicture::LiveBytes() - freedBytes + shown.bytes >
        static_cast<std::int64_t>(kMostPictureBytes))
      throw ScriptLimitError(ScriptLimitError::Kind::Pictures,
                             static_cast<std::int64_t>(kMostPictureBytes));
    const std::int64_t screen = std::int64_t{ScreenWidth} * ScreenHeight;
    if (ShownPicture::LiveCover() - freedCover + shown.cover > kMostPictureScreens * screen)
      throw ScriptLimitError(ScriptLimitError::Kind::PictureScreens, kMostPictureScreens);
  }

  // The pictures shown under the name leave for the new one: one never seen
  // goes at once, the others fade out as hideImage would fade them, over the
  // frames the new one fades in, so that one picture takes the other's
  // place.
  void ReplaceImages(const std::string& key, std::int32_t frames) {
    GameWindow* window = picturecmd::Window(runner_);
    auto& images = runner_.effects.images;
    const auto [first, last] = images.equal_range(key);
    for (auto it = first; it != last; ++it) {
      const bool atOnce = GoesAtOnce(it->second);
      StopFadeIn(it->second, picturecmd::Task(runner_));
      if (atOnce) {
        window->RemoveFrontView(it->second.view);
        delete it->second.view;
        continue;
      }
      auto* fade = new FrontViewAttach;
      fade->Init(window, it->second.view, -picturecmd::Frames(frames));
    }
    images.erase(first, last);
  }

  EventRunner& runner_;
  const ScriptArgs& args_;
};

}  // namespace

void ShowScriptImage(EventRunner& runner, const ScriptArgs& args, const std::string& folder,
                     bool topLeft, bool softEdge) {
  ImageShow(runner, args).Show(folder, topLeft, softEdge);
}

void HideScriptImages(EventRunner& runner, const std::string& key, std::int32_t frames) {
  GameWindow* window = picturecmd::Window(runner);
  auto& images = runner.effects.images;
  const auto [first, last] = images.equal_range(key);
  for (auto it = first; it != last; ++it) {
    StopFadeIn(it->second, picturecmd::Task(runner));
    if (window == nullptr) {
      delete it->second.view;
      continue;
    }
    auto* fade = new FrontViewAttach;
    fade->Init(window, it->second.view, -picturecmd::Frames(frames));
  }
  images.erase(first, last);
}
