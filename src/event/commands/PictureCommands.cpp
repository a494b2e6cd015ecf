// The commands that put images on the screen or change its look: the scene
// background, fades to and from black, a coloured darkness, a two-colour
// gradient, shake, the fog, free images and faces, map sprites, the large
// pictures beside the talk box, a skill fired for show and cut-ins.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/ScriptLimitError.h"
#include "core/Unset.h"
#include "core/WorkMeter.h"
#include "core/files/DataFile.h"
#include "core/image/DibSurface.h"
#include "core/image/FaceBitmaps.h"
#include "core/image/PictureCache.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/texture/TextureUpload.h"
#include "core/view/GameView.h"
#include "event/EventRunner.h"
#include "event/ScriptArgs.h"
#include "event/StatementBudget.h"
#include "event/commands/CommandGroups.h"
#include "event/commands/ImageSoftEdge.h"
#include "event/commands/ShownPicture.h"
#include "event/services/ScreenServices.h"
#include "event/services/StageServices.h"
#include "script/GameData.h"
#include "ui/picture/PictureWnd.h"
#include "ui/sheet/FadeSheet.h"
#include "ui/sheet/FrontViewAttach.h"
#include "ui/sheet/SheetSkins.h"

namespace {

constexpr std::int32_t kImageFrames = 20;
constexpr std::int32_t kPictureFadeFrames = 20;
constexpr std::int32_t kDarknessFrames = 16;
constexpr std::int32_t kDarknessLayer = -1000;

std::int32_t RoundHalfUp(double value) {
  return static_cast<std::int32_t>(std::floor(value + 0.5));
}

// Script frame counts of 0 or less are read as 1: a fade-in task given a
// negative count would fade the view out and delete it while the image map
// still holds it.
std::int32_t Frames(std::int32_t frames) {
  return std::max(frames, 1);
}

class PictureCommands {
 public:
  PictureCommands(EventRunner& runner, const ScriptArgs& args) : runner_(runner), args_(args) {}

  std::optional<bool> Run(std::int32_t code) {
    // An image shown is charged by its pixels where it is decoded and
    // uploaded; its view and fade by a record's floor.
    if (ShowsImage(code)) runner_.statementBudget.Charge(StatementBudget::kRecordMade);
    if (MakesPicture(code)) runner_.statementBudget.Charge(StatementBudget::kFileOrPicture);
    switch (code) {
      case 18:
        runner_.Stage().SetBackground(FindDataFile("image/" + args_.Literal(0)));
        return false;
      case 20:
        return FadeOut();
      case 21:
        return FadeIn();
      case 22:
        Darkness();
        return false;
      case 23:
        Gradient();
        return false;
      case 25:
        if (GameView* view = View())
          view->Shake(args_.Count() > 0 ? args_.Number(0) : 50,
                      args_.Count() > 1 ? args_.Number(1) : 8);
        return false;
      case 26:
        runner_.Stage().SetBlindMode(Lower(args_.Name()) == "showblind" ? 2 : 0);
        return false;
      case 47:
        if (args_.Count() < 3) {
          HideImages(args_.Text(0), args_.Count() > 1 ? args_.Int(1) : kImageFrames);
        } else {
          ShowImage(FolderOf(args_.Name()), false, false);
        }
        return false;
      case 48:
        ShowImage("face", false, true);
        return false;
      case 49:
        ShowImage(FolderOf(args_.Name()), true, false);
        return false;
      case 50:
        HideImages(args_.Text(0), args_.Count() > 1 ? args_.Int(1) : kImageFrames);
        return false;
      case 51:
        ShowChara();
        return false;
      case 52:
        runner_.Stage().HideChara(args_.Text(0));
        return false;
      case 53:
        runner_.Stage().ReverseChara(args_.Text(0));
        return false;
      case 54:
        ShowPicture();
        return false;
      case 55:
        runner_.Screen().HidePicture(args_.Text(0));
        return false;
      case 56:
        FireSkill();
        return false;
      case 74:
        Cutin();
        return false;
      default:
        return std::nullopt;
    }
  }

 private:
  // The commands that show an image file under a script name.
  bool ShowsImage(std::int32_t code) const {
    return code == 48 || code == 49 || (code == 47 && args_.Count() >= 3);
  }

  // The commands that read a background or make a sheet, picture window,
  // sprite or skill on the screen: a flat charge for what is not sized.
  static bool MakesPicture(std::int32_t code) {
    switch (code) {
      case 18:
      case 20:
      case 21:
      case 22:
      case 23:
      case 51:
      case 54:
      case 56:
      case 74:
        return true;
      default:
        return false;
    }
  }

  static std::string Lower(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
  }

  // "image", "face", "picture" by the command's name.
  static std::string FolderOf(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower.find("face") != std::string::npos) return "face";
    if (lower.find("pict") != std::string::npos) return "picture";
    return "image";
  }

  GameWindow* Window() const { return runner_.root != nullptr ? &runner_.root->window : nullptr; }
  GameTask* Task() const { return runner_.root != nullptr ? &runner_.root->task : nullptr; }
  GameView* View() const { return Window() != nullptr ? Window()->view : nullptr; }

  bool FadeOut() {
    GameMngBase* root = runner_.root;
    if (root == nullptr) return true;
    auto* sheet = new FadeOutSheet(kStayScene, *root);
    sheet->Start(args_.Count() > 0 ? args_.Number(0) : kPictureFadeFrames);
    runner_.effects.lastFadeOut = sheet;
    return true;
  }

  bool FadeIn() {
    GameMngBase* root = runner_.root;
    if (root == nullptr) return true;
    if (Sheet* last = runner_.effects.lastFadeOut) {
      // The sheet itself goes with the scene, as every finished fade does.
      last->RemoveSkin();
      runner_.effects.lastFadeOut = nullptr;
    }
    auto* sheet = new FadeInSheet(*root);
    sheet->Start(args_.Count() > 0 ? args_.Number(0) : kPictureFadeFrames);
    return true;
  }

  void Darkness() {
    GameWindow* window = Window();
    ShownView& darkness = runner_.effects.darkness;
    if (window == nullptr) return;
    if (args_.Count() == 0) {
      if (darkness.view != nullptr) {
        StopFadeIn(darkness, Task());
        auto* fade = new FrontViewAttach;
        fade->Init(window, darkness.view, -kDarknessFrames);
        darkness.view = nullptr;
      }
      return;
    }
    const bool replaced = darkness.view != nullptr;
    if (replaced) {
      StopFadeIn(darkness, Task());
      window->RemoveFrontView(darkness.view);
      delete darkness.view;
      darkness.view = nullptr;
    }
    const auto byte = [this](std::size_t i) {
      return args_.Count() > i ? static_cast<std::uint32_t>(args_.Number(i)) & 0xFF : 0u;
    };
    auto* view = new FadeSheetSkin(window, (byte(1) << 16) | (byte(2) << 8) | byte(3));
    view->alpha = std::clamp(args_.Number(0), 0, 255);
    view->layer = kDarknessLayer;
    view->rect = {0, 0, ScreenWidth, ScreenHeight};
    darkness.view = view;
    const std::int32_t frames = args_.Count() > 4 ? args_.Number(4) : kDarknessFrames;
    if (replaced || frames == 0) {
      if (View() != nullptr) View()->AddFrontView(view);
    } else {
      darkness.fadeIn = new FrontViewAttach;
      darkness.fadeIn->Init(window, view, Frames(frames));
    }
  }

  void Gradient() {
    GameWindow* window = Window();
    FrontView*& gradient = runner_.effects.gradient;
    if (window == nullptr) return;
    if (gradient != nullptr) {
      window->RemoveFrontView(gradient);
      delete gradient;
      gradient = nullptr;
    }
    // Reading stops at the first missing argument.
    std::int32_t values[6] = {4, 0, 0, 0, 255, 100};
    for (std::size_t i = 0; i < 6 && i < args_.Count(); ++i) values[i] = args_.Number(i);
    auto* view = new DungeonSheetSkin(DigitColour(values[1]), values[3], values[4], window,
                                      values[0], DigitColour(values[2]), values[5]);
    view->rect = {0, 0, ScreenWidth, ScreenHeight};
    gradient = view;
    if (View() != nullptr) View()->AddFrontView(view);
  }

  // name, x, y [, layer [, frames [, w, h [, alpha]]]]: centred at (x, y)
  // in percent of the screen, or with the top-left at (x, y) in pixels
  // (negative: percent) for the "show" forms. The file is decoded once and
  // shared through the picture cache; each picture shown has its own
  // texture. A picture shown under a name already on the screen takes its
  // place (ReplaceImages).
  void ShowImage(const std::string& folder, bool topLeft, bool softEdge) {
    const std::string key = args_.Text(0);
    const std::string file = key.substr(0, key.find('@'));
    const std::int32_t x = args_.Int(1), y = args_.Int(2);
    const std::int32_t layer = args_.Count() > 3 ? args_.Int(3) : 0;
    const std::int32_t frames = args_.Count() > 4 ? args_.Int(4) : kImageFrames;
    GameWindow* window = Window();
    if (window == nullptr) return;
    // A file not yet decoded is held to the bound by its header's size, so
    // that a picture that cannot be shown is never decoded; one from the
    // cache by its pixels.
    const std::shared_ptr<const DibSurface> picture =
        GetImageFile(folder, file, [this, &key](std::int32_t width, std::int32_t height) {
          CheckPictureBytes(key, width, height);
        });
    if (picture == nullptr || picture->bitmap.bits == nullptr) return;
    const std::int32_t imageWidth = picture->bitmap.width, imageHeight = picture->bitmap.height;
    CheckPictureBytes(key, imageWidth, imageHeight);
    std::int32_t width = imageWidth, height = imageHeight;
    if (args_.Count() > 6) {
      width = ScaledSide(args_.Int(5), imageWidth);
      height = ScaledSide(args_.Int(6), imageHeight);
    }
    const std::int32_t alpha = args_.Count() > 7 ? std::clamp(args_.Int(7), 0, 255) : 255;

    std::int32_t left = 0, top = 0;
    if (topLeft) {
      left = x < 0 ? RoundHalfUp(-x * ScreenWidth * 0.01) : x;
      top = y < 0 ? RoundHalfUp(-y * ScreenHeight * 0.01) : y;
    } else {
      const std::int32_t cx = RoundHalfUp(x * ScreenWidth * 0.01);
      const std::int32_t cy = RoundHalfUp(y * ScreenHeight * 0.01);
      left = cx - width / 2;
      top = cy - height / 2;
      if (left + width > ScreenWidth) left = ScreenWidth - width;
      if (top + height > ScreenHeight) top = ScreenHeight - height;
      left = std::max(left, 0);
      top = std::max(top, 0);
    }
    // Made whole before the screen changes: past the run's work the upload
    // does not return, and the new view is then deleted with nothing shown.
    // The texture of the same file shown under the name and never seen is
    // taken over as it is.
    if (TextureObject* same = softEdge ? nullptr : TakeSameTexture(key, picture)) {
      auto view = std::make_unique<ShownPicture>(same);
      view->source = picture;
      Place(std::move(view), key, IntRect{left, top, left + width, top + height}, layer, alpha,
            frames);
      return;
    }
    auto view = std::make_unique<ShownPicture>(CreateTextureObject(imageWidth, imageHeight));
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
    Place(std::move(view), key, IntRect{left, top, left + width, top + height}, layer, alpha,
          frames);
  }

  // Shows the view under the name in the place of what it had, fading in.
  void Place(std::unique_ptr<ShownPicture> view, const std::string& key, const IntRect& rect,
             std::int32_t layer, std::int32_t alpha, std::int32_t frames) {
    view->rect = rect;
    view->layer = layer;
    view->alpha = alpha;
    ReplaceImages(key, frames);
    auto* fade = new FrontViewAttach;
    fade->Init(Window(), view.get(), Frames(frames));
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

  // The pictures shown with one more of the size past kMostPictureBytes end
  // a running script here, before anything is shown or changed. What the
  // new picture replaces at once makes room for it.
  void CheckPictureBytes(const std::string& key, std::int32_t width, std::int32_t height) {
    if (!WorkMeter::IsOpen()) return;
    std::int64_t freed = 0;
    const auto [first, last] = runner_.effects.images.equal_range(key);
    for (auto it = first; it != last; ++it)
      if (GoesAtOnce(it->second)) freed += static_cast<ShownPicture*>(it->second.view)->Bytes();
    const std::int64_t bytes =
        ShownPicture::LiveBytes() - freed + ShownPicture::TextureBytes(width, height);
    if (bytes > static_cast<std::int64_t>(kMostPictureBytes))
      throw ScriptLimitError(ScriptLimitError::Kind::Pictures,
                             static_cast<std::int64_t>(kMostPictureBytes));
  }

  // A picture whose fade-in has not yet begun has never been seen: it goes
  // at once when it is replaced.
  static bool GoesAtOnce(const ShownView& shown) {
    return shown.fadeIn != nullptr && shown.fadeIn->counter == 0;
  }

  // The pictures shown under the name leave for the new one: one never seen
  // goes at once, the others fade out as hideImage would fade them, over the
  // frames the new one fades in, so that one picture takes the other's
  // place.
  void ReplaceImages(const std::string& key, std::int32_t frames) {
    GameWindow* window = Window();
    auto& images = runner_.effects.images;
    const auto [first, last] = images.equal_range(key);
    for (auto it = first; it != last; ++it) {
      const bool atOnce = GoesAtOnce(it->second);
      StopFadeIn(it->second, Task());
      if (atOnce) {
        window->RemoveFrontView(it->second.view);
        delete it->second.view;
        continue;
      }
      auto* fade = new FrontViewAttach;
      fade->Init(window, it->second.view, -Frames(frames));
    }
    images.erase(first, last);
  }

  // A picture of its own to change, with the shared one's pixels.
  static DibSurface CopyOf(const DibSurface& picture) {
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

  // 0 keeps the image's size; a negative value is that percentage of it.
  static std::int32_t ScaledSide(std::int32_t value, std::int32_t size) {
    if (value == 0) return size;
    if (value < 0)
      return static_cast<std::int32_t>(std::abs(static_cast<double>(value)) * 0.01 * size + 0.5);
    return value;
  }

  void HideImages(const std::string& key, std::int32_t frames) {
    GameWindow* window = Window();
    auto& images = runner_.effects.images;
    const auto [first, last] = images.equal_range(key);
    for (auto it = first; it != last; ++it) {
      StopFadeIn(it->second, Task());
      if (window == nullptr) {
        delete it->second.view;
        continue;
      }
      auto* fade = new FrontViewAttach;
      fade->Init(window, it->second.view, -Frames(frames));
    }
    images.erase(first, last);
  }

  void ShowChara() {
    const std::string key = args_.Text(0);
    StageServices& stage = runner_.Stage();
    const std::int32_t x = args_.Int(1), y = args_.Int(2);
    if (stage.HasChara(key)) {
      stage.ShowChara(key, x, y, 0, 0);
      return;
    }
    if (args_.Count() == 3) {
      stage.ShowChara(key, x, y, 0, 0);
    } else if (args_.Count() >= 5) {
      stage.ShowChara(key, x, y, args_.Int(3), args_.Int(4));
    }
  }

  void ShowPicture() {
    const std::string name = args_.Text(0);
    const std::int32_t position = args_.Number(1);
    std::int32_t side = 0;
    if (args_.Count() > 2) {
      const std::string& word = args_.Literal(2);
      if (word == "center") side = 1;
      if (word == "right") side = 2;
    }
    ScreenServices& screen = runner_.Screen();
    const IntRect ref = screen.MessageRect();
    const std::int32_t offset =
        RoundHalfUp(std::abs(ref.right - ref.left) * static_cast<double>(position) / 100.0);
    const std::int32_t x = side == 2 ? ref.right - offset : ref.left + offset;
    std::int32_t y = ref.top;
    GameData* data = runner_.data;
    if (data != nullptr && data->GetContextList("picture_center").items.size() > 0) {
      y = RoundHalfUp(data->GetContextInt("picture_center", 0) * ScreenHeight / 100.0);
      PictureWnd::verticalShift = args_.Count() > 3 ? args_.Number(3) : 50;
    } else {
      const std::string floor =
          data != nullptr ? data->GetContextString("picture_floor", "msg") : std::string("msg");
      if (floor == "msg" || floor == "top") {
        y = ref.top;
      } else if (floor == "bottom") {
        y = ref.bottom;
      } else if (floor == "base") {
        y = ScreenHeight;
      } else {
        y = ref.top + RoundHalfUp((ref.bottom - ref.top) * std::atoi(floor.c_str()) / 100.0);
      }
    }
    screen.ShowPicture(y, name, side + 8, x);
  }

  void FireSkill() {
    const std::string skill = args_.Text(0);
    std::int32_t x = args_.Int(1), y = args_.Int(2);
    const double angle = args_.Number(3) * 0.017453293;
    StageServices& stage = runner_.Stage();
    const bool mapPixels = args_.Count() > 4 && args_.Literal(4) != "on";
    if (!mapPixels) {
      x = RoundHalfUp(x * ScreenWidth * 0.01 + stage.ViewOriginX());
      y = RoundHalfUp(y * ScreenHeight * 0.01 + stage.ViewOriginY());
    }
    stage.FireSkill(skill, x, y, angle);
  }

  void Cutin() {
    const auto number = [this](std::size_t i) { return args_.Count() > i ? args_.Int(i) : Unset; };
    runner_.Stage().ShowCutin(args_.Text(0), number(1), number(2), number(3));
  }

  EventRunner& runner_;
  const ScriptArgs& args_;
};

}  // namespace

std::optional<bool> RunPictureCommand(EventRunner& runner, std::int32_t code,
                                      const ScriptArgs& args) {
  return PictureCommands(runner, args).Run(code);
}
