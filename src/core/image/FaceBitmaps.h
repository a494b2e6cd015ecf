#pragma once

// Faces: "face/" + name, cached by the name up to its first ".", and drawn
// centred into a rect.

#include <cstdint>
#include <optional>
#include <string>

#include "core/IntRect.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DrawContext.h"

// The face's bitmap, or null when the file cannot be loaded (not cached).
platform::BitmapPtr GetFaceBitmap(const std::string& name);

// The transparent colour of faces: the context list "face_colorkey" when it
// holds exactly three numbers red, green and blue, as a colour value; none
// otherwise. Read on every call.
std::optional<std::uint32_t> FaceColourKey();

// Draws the face centred in the rect (left, top, right, bottom). With noClip
// the whole face is drawn even where it passes the rect; otherwise a face
// larger than the rect is cut to it, centred. Where the face has the face
// colour key it is transparent. Returns the drawn rect; empty for no face.
IntRect DrawFace(const platform::BitmapPtr& face, platform::DrawContext& target, bool noClip,
                 std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

void ClearFaceBitmaps();
