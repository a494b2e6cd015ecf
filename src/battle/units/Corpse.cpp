/*
 * Animates what is left of a fallen unit, then reports the loss. Start copies the unit's place and
 * look, picks one of three animations by the sign of lost_corpse and joins the window; Act
 * advances it a frame at a time, waits out the linger frames and calls End, which opens the dialog
 * and leaves the window. The unit is kept by pointer and read again in End.
 */
#include "battle/units/Corpse.h"

#include <cmath>
#include <cstdlib>

#include "battle/units/Unit.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitText.h"
#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"

std::int32_t Corpse::DurationFor(std::int32_t lost, std::int32_t width, std::int32_t height) {
  // Width 32 with 0 gives 40 frames, the last few at no width; height 32 with 50 gives 64, half a
  // pixel a frame; -5 gives 51.
  if (lost == 0) return width + 8;
  if (lost > 0) return units::RoundHalf(height / (lost / 100.0));
  return units::RoundHalf(255.0 / std::abs(static_cast<double>(lost)));
}

void Corpse::Start(Unit& owner, const ChipUV* image, std::uint16_t cornerOrder,
                   std::int32_t lingerFrames, bool hideWithoutLostCorpse) {
  unit = &owner;
  Setup(owner.owner, owner.rect.left, owner.rect.top, owner.Width(), owner.Height());
  alpha = owner.alpha;
  if (image != nullptr) chip = *image;
  uvOrder = cornerOrder;
  startHeight = Height();
  texHeight = chip.vExtent;
  lostCorpse = owner.data != nullptr && owner.data->gameData != nullptr
                   ? owner.data->GetValue("lost_corpse").number
                   : 0;
  if (hideWithoutLostCorpse && lostCorpse == 0) chip = ChipUV{};
  duration = DurationFor(lostCorpse, Width(), startHeight);
  frame = lingerCount = 0;
  linger = lingerFrames;
  layer = lostCorpse == 0 ? 3 : 0;
  depth = kDepth;
  viewFilter = owner.viewFilter;
  // Paired with the decrement in End, which goes through the same unit's gameEvent.
  if (owner.gameEvent != nullptr) ++owner.gameEvent->corpseCount;
  if (owner.owner != nullptr) {
    owner.owner->AddChara(this);
    shown = true;
    if (owner.owner->owner != nullptr && owner.data != nullptr && owner.data->gameData != nullptr) {
      owner.owner->owner->PlaySe(owner.data->GetScreamSound(), &owner.rect);
    }
  }
}

void Corpse::Act() {
  if (!shown) return;
  ++frame;
  // Here duration is at least 2, so the divisions below cannot meet 0.
  if (frame < duration) {
    if (lostCorpse == 0) {
      // The remains squash: narrower and taller about the same centre.
      ResizeCentered(std::max(Width() - 1, 0), Height() + 1);
    } else if (lostCorpse > 0) {
      // They sink: the bottom stays, the image is cut from below.
      const double f = static_cast<double>(duration - frame) / duration;
      // Sizes are taken from the starting height, not the last frame, so rounding does not add up:
      // at frame 20 of 80, a height of 40 becomes 30.
      const std::int32_t bottom = rect.bottom;
      rect.top = bottom - units::RoundHalf(f * startHeight);
      chip.bottom = chip.top + static_cast<float>(texHeight * f);
      chip.vExtent = chip.bottom - chip.top;
    } else {
      alpha = units::RoundHalf(255.0 * (duration - frame) / duration);
    }
    return;
  }
  ++lingerCount;
  if (lingerCount > linger) End();
}

void Corpse::End() {
  if (unit != nullptr && unit->data != nullptr && unit->data->gameData != nullptr) {
    const UnitData& record = *unit->data;
    UnitLinks& links = TheUnitLinks();
    const std::string name = record.GetName();
    if (record.hero) {
      if (record.dead) {
        links.OpenDialog(name + Sjis("は戦死しました"), "decide3");
      } else {
        // The penalty and cost are only announced here, not applied; the product is formed in 64
        // bits so that it cannot overflow.
        const std::int32_t penalty = record.gameData->GetContextInt("dead_penalty", 50);
        const std::int64_t cost =
            static_cast<std::int64_t>(record.GetValue("medical").number) * record.level;
        links.OpenDialog(name + Sjis("は戦場から離脱しました\n経験値が") + std::to_string(penalty) +
                             Sjis("％に減らされ\n") + std::to_string(cost) +
                             Sjis("の治療費がマイナスされます"),
                         "");
      }
    } else if (record.IsMasterOrTalent() && record.dead) {
      links.OpenDialog(name + Sjis("は戦死しました"), "decide3");
    }
  }
  if (unit != nullptr && unit->gameEvent != nullptr) --unit->gameEvent->corpseCount;
  if (shown && owner != nullptr) owner->RemoveChara(this, false);
  shown = false;
}
