/*
 * Limits how much of each kind a load may take from a stream. A SaveReadBounds object hangs itself
 * into a slot of the stream, where TakeSaveBound finds it and adds to its totals. Objects nest:
 * each puts its predecessor back when destroyed, so they must end in reverse order and before the
 * stream.
 */
#include "script/save/SaveReadBounds.h"

#include "core/Sjis.h"

namespace {

// The stream's slot that holds its bounds.
int BoundsSlot() {
  static const int slot = std::ios_base::xalloc();
  return slot;
}

}  // namespace

std::string SaveBoundReason(SaveBound bound) {
  static const std::array<const char*, kSaveBoundKinds> what = {
      "変数", "記録のリストの項目", "ユニット", "領地", "勢力", "ターンの順番", "地図の要素"};
  return Sjis("セーブデータの") + Sjis(what[static_cast<std::size_t>(bound)]) +
         Sjis("が多すぎます");
}

SaveReadBounds::SaveReadBounds(std::istream& in, const Amounts& most)
    : in_(in), previous_(in.pword(BoundsSlot())), most_(most) {
  in_.pword(BoundsSlot()) = this;
}

SaveReadBounds::~SaveReadBounds() {
  in_.pword(BoundsSlot()) = previous_;
}

std::uint64_t SaveReadBounds::Taken(SaveBound bound) const {
  return taken_[static_cast<std::size_t>(bound)];
}

void TakeSaveBound(std::istream& in, SaveBound bound, std::uint64_t amount) {
  auto* bounds = static_cast<SaveReadBounds*>(in.pword(BoundsSlot()));
  // A stream without bounds is not limited.
  if (bounds == nullptr) return;
  const auto kind = static_cast<std::size_t>(bound);
  const std::uint64_t most = bounds->most_[kind];
  std::uint64_t& taken = bounds->taken_[kind];
  // Comparing by subtraction avoids an overflowing sum: with most 10 and 7 taken, 3 passes and 4
  // throws, leaving the total as it was.
  if (amount > most || taken > most - amount) throw SaveBoundExceeded(SaveBoundReason(bound));
  taken += amount;
}

void TakeSaveListEntry(std::size_t held, std::size_t most, std::string_view whatUtf8) {
  // Meant to be called before the entry is added: with most 5, the sixth throws.
  if (held >= most) {
    throw SaveBoundExceeded(Sjis("セーブデータの") + Sjis(whatUtf8) + Sjis("が長すぎます"));
  }
}
