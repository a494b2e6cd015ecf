/*
 * Plays the short battle effect over a territory's icon. SetBattle centres the picture, lists it
 * and takes a lock on the root's task list; Act counts sixteen frames, then unlists it and gives
 * the lock back. On the first frame a skill named in the game's data may replace the picture, and
 * the count then goes on from the task list. The chips are shared by all icons and looked up again
 * after ResetFireChips.
 */
#include <array>
#include <optional>
#include <string>

#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "campaign/map/SpotParts.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "script/GameData.h"

namespace {

constexpr const char* kFireLock = "spot_fire";

// The sixteen built-in effect chips, looked up on first use.
std::optional<std::array<ChipUV, 16>> fireChips;

const std::array<ChipUV, 16>& FireChips() {
  if (!fireChips) {
    fireChips.emplace();
    for (std::size_t i = 0; i < 8; ++i) {
      (*fireChips)[i] = GetChipUV("o_charge" + std::to_string(i));
      (*fireChips)[i + 8] = GetChipUV("o_flash" + std::to_string(i));
    }
  }
  return *fireChips;
}

}  // namespace

void ResetFireChips() {
  fireChips.reset();
}

void SpotFire::Setup(GameWindow* window, Spot* icon) {
  Chara::Setup(window, 0, 0, 128, 128);
  parent = icon;
  attacker = true;
  frame = 0;
  playing = false;
  skillFired = false;
}

void SpotFire::SetBattle(bool attack) {
  attacker = attack;
  // An attacker's flag is away while the effect starts; Act brings it back at frame 12.
  if (attack && parent->shown) parent->flag.Hide();
  frame = 0;
  rect = {0, 0, 128, 128};
  SetCenter(parent->CentreX(), parent->CentreY());
  if (owner != nullptr) {
    owner->RemoveChara(this, false);
    owner->AddChara(this);
  }
  playing = true;
  if (GameMngBase* root = TheMapContext().root) root->task.TakeLock(kFireLock);
}

void SpotFire::FireSkill() {
  const MapContext& context = TheMapContext();
  if (context.data == nullptr || !context.fireSpotSkill) return;
  const std::string& skill =
      context.data->GetContextString(attacker ? "spot_fire1" : "spot_fire2", "");
  // Without a skill name skillFired stays false, and the built-in picture plays to the end.
  if (skill.empty()) return;
  context.fireSpotSkill(skill, rect.left + Width() / 2, rect.top + Height() / 2);
  // The skill is the effect now: the picture leaves the map and the effect
  // keeps counting on the task list alone.
  skillFired = true;
  if (owner != nullptr) owner->RemoveChara(this, false);
  if (context.root != nullptr) context.root->task.AddTask(this);
}

void SpotFire::Act() {
  if (!playing) return;
  // A pending dialog holds the count where it is, and the lock stays taken meanwhile.
  if (TheMapContext().DialogPending()) return;
  ++frame;
  const MapContext& context = TheMapContext();
  GameMngBase* root = context.root;
  if (frame == 1) FireSkill();
  if (frame == 1 && root != nullptr) root->PlaySe(attacker ? "charge" : "defense", &rect);
  if (attacker && frame == 12 && parent->shown) parent->flag.Refresh();
  if (frame >= 16) {
    playing = false;
    // Which list to leave depends on FireSkill, so the mark is cleared only after this choice.
    if (skillFired) {
      // Only on the task list since the skill took the picture's place.
      if (root != nullptr) root->task.RemoveTask(this, false);
    } else if (owner != nullptr) {
      owner->RemoveChara(this, false);
    }
    skillFired = false;
    if (root != nullptr) root->task.ReleaseLock(kFireLock);
  }
}

CharaImage SpotFire::GetChip() {
  if (frame >= 32) return {};
  // Each chip lasts two frames, and the defender's set starts at 8: frame 5 gives chip 2 for an
  // attacker, 10 for a defender.
  return CharaImage::Chip(&FireChips()[frame / 2 + (attacker ? 0 : 8)]);
}
