#pragma once

// A sprite with a texture of its own (text boards, flags, fog, menus). The
// renderer keeps it in its own-texture lists rather than in the atlas
// batches.

#include "core/view/Chara.h"

class A_Chara : public Chara {
 public:
  A_Chara() = default;
  // Releases the texture through the texture table and deletes the record
  // unless the table keeps it for reuse.
  ~A_Chara() override;

  // The own texture (null until the object has made it).
  CharaImage GetChip() override;
  bool HasOwnTexture() override { return true; }

  // Releases the texture as the destructor does and leaves the pointer null.
  void ReleaseOwnTexture();

  TextureObject* texture = nullptr;  // owned
};
