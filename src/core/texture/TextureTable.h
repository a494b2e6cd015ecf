#pragma once

// The global texture table: every texture the engine makes is listed here in
// creation order, so that shutdown frees all of them, and a short reuse list
// keeps a few released textures alive for the next request of the same size.

#include <cstddef>
#include <vector>

struct TextureObject;

// Appends a newly made texture to the table.
void RegisterTexture(TextureObject* object);

// Gives a texture up. An object not in the table is left alone. A reusable
// one goes to the reuse list (its texture stays alive and listed); any other
// has its texture freed and leaves the table. The caller deletes the record
// afterwards unless it is reusable.
void ReleaseTexture(TextureObject* object);

// What every owner of a record does to let it go: ReleaseTexture, then the
// record deleted unless the table keeps it for reuse, and the pointer set to
// null. Nothing for a null pointer.
void ReleaseTextureObject(TextureObject*& object);

// Shutdown: frees every listed texture (the records stay), empties the table
// and the reuse list.
void ReleaseAllTextures();

const std::vector<TextureObject*>& TextureTableEntries();
const std::vector<TextureObject*>& TextureReuseList();
// Takes an entry out of the reuse list (when a reused texture is taken
// again); false when it is not there.
bool TakeFromReuseList(TextureObject* object);
