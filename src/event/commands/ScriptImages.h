#pragma once

// Free images and faces shown under script names (image, face, picture,
// face2, showImage …, hideImage): one picture a name, decoded once through
// the picture cache, each with a texture of its own, the pictures on the
// screen together held to kMostPictureBytes (core/ScriptLimitError.h).

#include <cstdint>
#include <string>

class EventRunner;
class ScriptArgs;

// The frames of an image's fade in or out when the script gives none.
inline constexpr std::int32_t kImageFadeFrames = 20;

// name, x, y [, layer [, frames [, w, h [, alpha]]]] from the file of that
// name (before any "@") in the folder: centred at (x, y) in percent of the
// screen and kept on it, or with the top-left at (x, y) in pixels
// (negative: percent); a face softened toward its edges with softEdge. A
// picture shown under a name already on the screen takes its place.
void ShowScriptImage(EventRunner& runner, const ScriptArgs& args, const std::string& folder,
                     bool topLeft, bool softEdge);
// The pictures shown under the name fade out over the frames.
void HideScriptImages(EventRunner& runner, const std::string& key, std::int32_t frames);
