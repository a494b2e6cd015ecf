#include "world/skill/SkillData.h"

#include <utility>

SkillData::SkillData() {
  Init();
}

void SkillData::Init() {
  // The member initialisers are the defaults; the texts, lists, sets, maps,
  // the flash frames and the back pointer are carried over untouched.
  SkillData fresh(*this, 0);
  *this = std::move(fresh);
}

SkillData::SkillData(SkillData& keep, int) {
  name = std::move(keep.name);
  sound = std::move(keep.sound);
  talent = std::move(keep.talent);
  next = std::move(keep.next);
  next2 = std::move(keep.next2);
  next3 = std::move(keep.next3);
  next4 = std::move(keep.next4);
  pairNext = std::move(keep.pairNext);
  justNext = std::move(keep.justNext);
  attr = std::move(keep.attr);
  offset = std::move(keep.offset);
  add = std::move(keep.add);
  add2 = std::move(keep.add2);
  collision = std::move(keep.collision);
  afterdeath = std::move(keep.afterdeath);
  afterhit = std::move(keep.afterhit);
  gunDelayText = std::move(keep.gunDelayText);
  cutin = std::move(keep.cutin);
  yorozu = std::move(keep.yorozu);
  flashFrames = keep.flashFrames;
  gameData = keep.gameData;
}
