// Script variables, and the pair numbers kept in them under two power ids.

#include "script/GameData.h"
#include "script/vars/RelationKeys.h"

void GameData::SetVarString(Text name, std::string text, bool replace) {
  variables_.SetString(name, std::move(text), replace);
}

void GameData::SetVar(Text name, std::int32_t number, bool replace) {
  variables_.Set(name, number, replace);
}

void GameData::EraseVarValues(Text name, std::optional<Text> text) {
  variables_.EraseValues(name, text);
}

void GameData::EraseVarValue(Text name, std::optional<Text> text) {
  variables_.EraseValue(name, text);
}

bool GameData::HasVar(Text name) const {
  return variables_.Has(name);
}

VarValue& GameData::GetVar(Text name) {
  return variables_.Get(name);
}

const std::vector<VarValue*>& GameData::GetVarList(Text name) {
  return variables_.List(name);
}

const std::vector<VarValue*>& GameData::FindVarValues(Text name, Text text) {
  return variables_.Find(name, text);
}

void GameData::ReleaseErasedVariables() {
  variables_.ReleaseErased();
}

// Rests on the pair's variable being there; the number kept in it plays no part.
bool GameData::HasFriendship(Text idA, Text idB) const {
  return HasVar(PairKey("frd", idA, idB));
}

// PairKey gets the prefix first, as in SetPairVar, so a read must use the prefix the number was
// set with.
std::int32_t GameData::GetPairVar(Text idA, Text idB, Text prefix) {
  return GetVar(PairKey(prefix, idA, idB)).number;
}

// Passes true for replace, a choice SetVar leaves to its caller. The names built here are of the
// same form as the one HasFriendship asks for with "frd".
void GameData::SetPairVar(Text idA, Text idB, Text prefix, std::int32_t value) {
  SetVar(PairKey(prefix, idA, idB), value, true);
}
