/*
 * Shows two marks that climb from a unit's centre, fade and start over: SickFlash with the icon of
 * the lowest status code held, RetreatVoice with a message picked anew for each climb. Attach must
 * come first, since it sets the unit and the window the other methods work with. SickFlash then
 * stays up while its set holds a code, and RetreatVoice runs from Start to Stop.
 */
#include "battle/units/StatusMarks.h"

#include <algorithm>

#include "battle/units/Unit.h"
#include "core/Random.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameModel.h"

namespace {

constexpr const char* kStatusIcons[7] = {"t_stone",    "t_paralysis", "t_confusion", "t_silence",
                                         "t_illusion", "t_poison",    "t_fear"};

// The centre of the unit's sprite.
IntPoint CentreOf(const Unit& unit) {
  return {unit.rect.left + unit.Width() / 2, unit.rect.top + unit.Height() / 2};
}

}  // namespace

// ---- SickFlash ----

void SickFlash::Attach(Unit& owner) {
  unit = &owner;
  Setup(owner.owner, 0, 0, 0, 0);
  shownMark = Unset;
  statuses.clear();
  viewFilter = owner.viewFilter;
}

void SickFlash::AddStatus(std::int32_t code) {
  // The code indexes kStatusIcons, so anything outside 0 to 6 is dropped.
  if (unit == nullptr || code < 0 || code > 6) return;
  statuses.insert(code);
  viewFilter = unit->viewFilter;
  // The set is sorted, so its first entry is the mark to show: adding stone (0) to poison (5)
  // switches the icon to stone.
  const std::int32_t shown = *statuses.begin();
  chip = GetChipUV(kStatusIcons[shown]);
  // Fear shows through the fog.
  if (shown == StatusCode::Fear) viewFilter = 0;
  const ChipRect r = GetChipRect(kStatusIcons[shown]);
  const std::int32_t width = r.right - r.left;
  const std::int32_t height = r.bottom - r.top;
  // Only the first status places the mark and adds it to the window. Later ones resize it where it
  // is, so the climb goes on unbroken.
  if (shownMark == Unset) {
    shownMark = 0;
    const IntPoint centre = CentreOf(*unit);
    rect = {centre.x - width / 2, centre.y - height / 2, centre.x - width / 2 + width,
            centre.y - height / 2 + height};
    alpha = 255;
    if (owner != nullptr) owner->AddChara(this);
  } else {
    ResizeCentered(width, height);
  }
}

void SickFlash::RemoveStatus(std::int32_t code) {
  statuses.erase(code);
  if (statuses.empty()) {
    if (shownMark != Unset) {
      shownMark = Unset;
      if (owner != nullptr) owner->RemoveChara(this, false);
    }
    return;
  }
  // Adding a code already held leaves the set alone and just refreshes icon, size and fog filter.
  AddStatus(*statuses.begin());
}

void SickFlash::Act() {
  if (unit == nullptr) return;
  ++shownMark;
  // One cycle climbs for 40 frames, 80 pixels in all, with alpha going from 255 to 95; the next
  // frame returns the mark to the unit's present centre.
  if (shownMark > 40) {
    shownMark = 0;
    const IntPoint centre = CentreOf(*unit);
    if (owner != nullptr) owner->SetCharaCenter(this, centre.x, centre.y, true);
    alpha = 255;
    return;
  }
  if (owner != nullptr) owner->MoveCharaBy(this, 0, -2);
  alpha = std::max(alpha - 4, 0);
}

// ---- RetreatVoice ----

void RetreatVoice::Attach(Unit& owner) {
  unit = &owner;
  Setup(owner.owner, 0, 0, 0, 0);
  timer = 0;
  running = false;
}

void RetreatVoice::Start(std::int32_t start) {
  // A start of -30 waits 30 calls of Act. Starting again while running resets the timer without
  // adding the task twice.
  timer = start;
  if (!running && owner != nullptr && owner->owner != nullptr) {
    owner->owner->task.AddTask(this);
    running = true;
  }
}

void RetreatVoice::Stop() {
  if (!running) return;
  running = false;
  if (owner != nullptr) owner->RemoveChara(this, false);
}

void RetreatVoice::Act() {
  if (unit == nullptr) return;
  if (timer < 0) {
    ++timer;
    return;
  }
  if (timer == 0) {
    if (unit->data == nullptr || unit->data->gameData == nullptr) return;
    const std::string message = unit->data->PickRetreatMessage();
    chip = GetChipUV(message);
    const ChipRect r = GetChipRect(message);
    const IntPoint centre = CentreOf(*unit);
    const std::int32_t width = r.right - r.left;
    const std::int32_t height = r.bottom - r.top;
    // The rect changes while the mark is out of the model, so it is added back under its new
    // place.
    if (owner != nullptr && owner->model != nullptr) owner->model->RemoveObject(this);
    rect = {centre.x - width / 2, centre.y - height / 2, centre.x - width / 2 + width,
            centre.y - height / 2 + height};
    if (owner != nullptr && owner->model != nullptr) owner->model->AddObject(this);
    alpha = 255;
    timer = 1;
    return;
  }
  ++timer;
  // The climb lasts 63 frames, 126 pixels, and alpha ends at 3. The timer then returns to 0, and
  // the next call picks another message.
  if (timer > 64) {
    timer = 0;
    return;
  }
  if (owner != nullptr) owner->MoveCharaBy(this, 0, -2);
  alpha = std::max(alpha - 4, 0);
}
