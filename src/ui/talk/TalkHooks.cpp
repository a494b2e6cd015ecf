/*
 * Keeps the hooks shared by the talk windows and turns a script's face word into a picture.
 */
#include "ui/talk/TalkHooks.h"

#include "core/image/FaceBitmaps.h"
#include "script/GameData.h"
#include "ui/text/NameRefs.h"
#include "world/ContextSettings.h"

TalkHooks& TheTalkHooks() {
  static TalkHooks hooks;
  return hooks;
}

void ResetTalkHooks() {
  TheTalkHooks() = TalkHooks{};
  PortraitEffectCut = 0;
}

std::string EvaluateFaceWord(const std::string& word) {
  if (word.empty() || word[0] != '@') return word;
  // Without a lookup, or for an unknown local, the word becomes empty, and FindTalkFace then
  // returns null.
  const auto& lookup = TheNameRefHooks().localVariable;
  if (!lookup) return {};
  return lookup(std::string_view(word).substr(1)).value_or(std::string());
}

// Tries the hook's file, or else the script's property, then the name itself as a file, and last
// "Face".
platform::BitmapPtr FindTalkFace(const std::string& name, GameData* data) {
  if (name.empty()) return nullptr;
  const TalkHooks& hooks = TheTalkHooks();
  std::string file;
  if (hooks.unitFace) {
    if (auto face = hooks.unitFace(name)) file = *face;
  }
  if (file.empty() && data != nullptr) file = data->GetUnitOrClassProperty(name, "face").text;
  if (!file.empty()) {
    if (auto bitmap = GetFaceBitmap(file)) return bitmap;
  }
  if (auto bitmap = GetFaceBitmap(name)) return bitmap;
  return GetFaceBitmap("Face");
}
