#pragma once

// What the engine's own picture decodes may cost together. Each decode is
// bounded by kMostDecodeWeight (core/image/ImageFile.h), but the faces,
// flags, icons, chips, the map picture and the pictures windows and
// cut-ins show are decoded for the engine's own drawing, free to scripts,
// and a scenario may hold any number of files that each weigh up to the
// bound: every face and flag drawn at the first frame of the map would be
// decoded at once. Their weighing and decoding draw on a reserve of
// weight that every frame fills by kWeightPerFrame, saving up to
// kMostWeightSaved (one decode at the bound), so that over any number of
// frames they cost at most that much a frame on average and one decode at
// the bound at once. A loading (the start-up's, a scene's set-up) draws on
// a reserve of its own, kLoadingWeight, made afresh for it: what it loads
// is the same whatever was drawn before it.
//
// A decode the reserve cannot pay now is not done: its picture is missing
// for now, and the file is not read again until the reserve holds what its
// weighing found it needs (core/image/FailedPictures.h); debug mode names
// it once. A script pays for the pictures it reads by their weight through
// its own work (WorkMeter, ImageCharge::Script) instead.
//
// The frames are those the game loop runs (WorkMeter::Frames), never the
// drawing's. Before the game runs (tools, and tests that decode without
// frames) the decodes are bounded one by one only.

#include <cstdint>

#include "core/image/ImageFile.h"

namespace decodes {

// A few ordinary pictures a frame: 13 faces of 96 × 96, a picture of
// 240 × 320 (some 4 million); over 2,000 frames 8.4 × 10^9 at most, some
// ten seconds at the decoders' costliest.
inline constexpr std::int64_t kWeightPerFrame = std::int64_t{1} << 22;
inline constexpr std::int64_t kMostWeightSaved = kMostDecodeWeight;
// Two decodes at the bound: the start-up's skins, atlases and chips, or a
// scene's map picture or backdrop with room to spare.
inline constexpr std::int64_t kLoadingWeight = 2 * kMostDecodeWeight;

// From now on the engine's own decodes draw on the reserve, full at the
// frame the game loop is at (the game's run begins; a new run, a test).
void StartPacing();
// Back to decodes bounded one by one only.
void StopPacing();
bool Pacing();

// The weight this thread's decodes may take now: what the loading that
// lives on this thread has left, else what the frames' reserve holds; no
// bound when not pacing.
std::int64_t Available();
// Takes the weight of what was weighed or decoded (what a weighing did
// past what was there is owed, and taken from the frames that follow).
void Take(std::int64_t weight);

// While one lives on a thread, that thread's decodes draw on a reserve of
// kLoadingWeight of its own (the one made last, when they nest).
class Loading {
 public:
  Loading();
  ~Loading();
  Loading(const Loading&) = delete;
  Loading& operator=(const Loading&) = delete;

 private:
  friend std::int64_t Available();
  friend void Take(std::int64_t weight);

  std::int64_t left_ = kLoadingWeight;
  Loading* outer_ = nullptr;
};

}  // namespace decodes
