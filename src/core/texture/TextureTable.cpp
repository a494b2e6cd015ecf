/*
 * Keeps two process-wide lists of record pointers: the listed textures, and those of them that
 * wait for reuse. RegisterTexture fills the first; ReleaseTexture either parks a record on the
 * second, still listed, or frees its texture and unlists it. TakeFromReuseList ends the wait, and
 * ReleaseAllTextures empties both.
 */
#include "core/texture/TextureTable.h"

#include <algorithm>

#include "core/texture/TextureObject.h"
#include "core/texture/TextureUpload.h"

namespace {

struct Table {
  std::vector<TextureObject*> entries;
  std::vector<TextureObject*> reuse;
};

// Never destroyed: global sprites (the button flash mark, the windows) give
// their textures back from their destructors at exit, whatever the order
// of static destruction.
Table& TheTable() {
  static Table& table = *new Table;
  return table;
}

}  // namespace

void RegisterTexture(TextureObject* object) {
  TheTable().entries.push_back(object);
}

void ReleaseTexture(TextureObject* object) {
  Table& table = TheTable();
  auto entry = std::find(table.entries.begin(), table.entries.end(), object);
  if (object == nullptr || entry == table.entries.end()) return;
  if (object->reusable) {
    table.reuse.push_back(object);
    return;
  }
  object->texture.reset();
  table.entries.erase(entry);
}

void ReleaseTextureObject(TextureObject*& object) {
  if (object == nullptr) return;
  ReleaseTexture(object);
  // ReleaseTexture leaves the record itself alive in both of its outcomes, so the flag can still
  // be read here.
  if (!object->reusable) delete object;
  object = nullptr;
}

void ReleaseAllTextures() {
  Table& table = TheTable();
  // Parked records are still in entries, so this one pass frees their textures too.
  for (TextureObject* object : table.entries) object->texture.reset();
  table.entries.clear();
  table.reuse.clear();
  ReleaseStagingSurface();
}

const std::vector<TextureObject*>& TextureTableEntries() {
  return TheTable().entries;
}

const std::vector<TextureObject*>& TextureReuseList() {
  return TheTable().reuse;
}

bool TakeFromReuseList(TextureObject* object) {
  Table& table = TheTable();
  auto entry = std::find(table.reuse.begin(), table.reuse.end(), object);
  if (entry == table.reuse.end()) return false;
  table.reuse.erase(entry);
  return true;
}
