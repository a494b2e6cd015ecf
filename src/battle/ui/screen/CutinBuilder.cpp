/*
 * Paces a list of records into pictures: once started, each Act counts a frame, and every
 * kInterval frames the next record goes to Cutin::ShowRecordPicture, until the list runs out.
 */
#include "battle/ui/screen/CutinBuilder.h"

#include <utility>

#include "battle/ui/screen/Cutin.h"
#include "core/loop/GameTask.h"

CutinBuilder::CutinBuilder(GameWindow* window, GameTask* task, GameData& data,
                           std::vector<UnitData*> records, bool fromRight)
    : window_(window),
      task_(task),
      data_(data),
      records_(std::move(records)),
      fromRight_(fromRight) {}

void CutinBuilder::Start() {
  if (task_ != nullptr) task_->AddTask(this);
}

void CutinBuilder::Act() {
  if (done_) return;
  // counter_ starts at 10, so the first call reaches 11 and passes; later ones pass at 10.
  if (++counter_ < kInterval) return;
  counter_ = 0;
  if (next_ < records_.size()) {
    if (UnitData* record = records_[next_]) {
      // Kind 8: from the left edge (first 1) or from the right (first 0).
      Cutin::ShowRecordPicture(window_, task_, data_, *record, 8, fromRight_ ? 0 : 1, 0);
    }
    ++next_;
  }
  if (next_ >= records_.size()) {
    done_ = true;
    if (task_ != nullptr) task_->RemoveTask(this, true);
  }
}
