#pragma once

// One memory budget for everything a scenario makes the process hold. The
// whole is shared out among the kinds a scenario brings (its scripts and
// their data, units, sounds and music, battle maps, pictures and textures,
// fonts, a save being written) beside the engine's own base, and each kind's
// bounds are worked out from its share: a file or a script's request past
// its kind's bound is refused with that kind's own error, as before. Every
// kind at its bound at once then stays within the whole, which the sum
// below checks and bench/BoundScenarioBench.cpp measures (a scenario with
// every kind at its bound, played watched and in a battle).
//
// Fixed shares, not one pool that every kind draws on: what a scenario may
// hold of one kind does not depend on what it holds of another, so the same
// file is taken or refused whatever else the scenario brings, in whatever
// order it comes, and a refusal can name its kind's bound. A pool would let
// one kind take room the others leave, which no scenario needs: a large
// scenario holds a tenth to a half of each share (NOTES.md, "One memory
// budget").
//
// A share is resident memory at the kind's bound, as measured; a bound in
// the kind's own measure (script bytes, units, bytes counted as the kind
// counts them) is the share over what one of it was measured to cost.

#include <cstdint>

namespace memshare {

inline constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// What the process may hold at most for a scenario, base included, in the
// megabytes the engine's measurements give (resident kilobytes / 1024).
inline constexpr std::uint64_t kWhole = 1000 * kMiB;

// The engine's own: the program, its libraries, the renderer's screen and
// vertex buffers, the window table's surfaces at their layouts' sizes, the
// system fonts and the music synthesizer's sound font. The unchanged game
// peaks at 318 MB watched and 343 MB in a battle (--seed 3, 2,000 frames
// drawn), of which its own scripts, pictures and textures (some 45 MB)
// count in their shares below.
inline constexpr std::uint64_t kBase = 312 * kMiB;

// The script database, as its reader counts what it holds (its arena and
// the texts of the tokens taken): memory held 1.24 times what was counted
// for densely written script (calls of ten one-letter arguments, 45 bytes
// of memory a byte of file), 1.4 times for the default scenario's own kind
// of script (15 bytes a byte of file).
inline constexpr std::uint64_t kScripts = 88 * kMiB;
inline constexpr std::uint64_t kScriptsCounted = kScripts * 5 / 7;

// The script variables, as ScriptVariables::Bytes counts them (each value
// its name, text and 128 bytes of room), and the event-local lists as
// LocalVariables counts them (each text its length and 32 bytes): both at
// their bounds, with the save of them, held 36 MB, less than counted.
inline constexpr std::uint64_t kVariables = 32 * kMiB;
inline constexpr std::uint64_t kVariablesCounted = kVariables;
inline constexpr std::uint64_t kLocalLists = 16 * kMiB;
inline constexpr std::uint64_t kLocalListsCounted = kLocalLists;

// The texts and lists of the world's records as they are counted.
inline constexpr std::uint64_t kRecords = 16 * kMiB;

// The world's units: a soldier made by a script held some 1.5 KB with its
// troop, names, skills and place.
inline constexpr std::uint64_t kUnits = 24 * kMiB;
inline constexpr std::uint64_t kBytesPerUnit = 1536;

// A save being written: the file's bytes, held once while they are made
// (the variables, the records and the units as the file writes them): the
// save of a world at every bound is 17.5 MB.
inline constexpr std::uint64_t kSave = 18 * kMiB;

// The decoded pictures kept (core/image/PictureBudget.h), and the decoder's
// own surface while a picture of the most pixels (4096 × 4096) decodes.
inline constexpr std::uint64_t kPictures = 72 * kMiB;
inline constexpr std::uint64_t kPictureDecode = 64 * kMiB;
// The textures made from pictures, with their copies
// (core/texture/TextureBudget.h): a shown picture of 4096 × 4096 (88 MiB
// with its copies) beside the default scenario's own (34 MiB), or the map
// picture at its bound (78 MiB of tiles at most) beside a large scenario's
// atlases, pictures and cut-ins (44 MiB).
inline constexpr std::uint64_t kTextures = 128 * kMiB;

// The scenario's fonts: the copies registered, the faces open, their glyph
// images, and a file being read while its copy is written. A large
// scenario may bring a CJK collection: the largest common one, Noto Serif
// CJK Bold (five faces), is 27.3 MB (26.0 MiB), and its copy as large; a
// CJK face keeps some 2.7 MB open at a height.
inline constexpr std::uint64_t kFontCopies = 28 * kMiB;
inline constexpr std::uint64_t kFontFaces = 8 * kMiB;
inline constexpr std::uint64_t kFontGlyphs = 32 * kMiB;
inline constexpr std::uint64_t kFontFileRead = 28 * kMiB;
inline constexpr std::uint64_t kFonts = kFontCopies + kFontFaces + kFontGlyphs + kFontFileRead;

// The sound effects loaded: the sound of a file is held twice while it is
// loaded (read, then converted for the mixer).
inline constexpr std::uint64_t kSounds = 32 * kMiB;
inline constexpr std::uint64_t kSoundsLoaded = kSounds / 2;

// The music: a MIDI piece's events as the synthesizer keeps them (1 MiB of
// the densest, half a million events, took some 50 MB), an Ogg piece's
// stream (MIDI pieces of 1 MiB with an Ogg of 8 channels at 192 kHz added
// 15 MB to a game's peak).
inline constexpr std::uint64_t kMusic = 24 * kMiB;
inline constexpr std::uint64_t kSynthBytesPerMidiByte = 48;

// The picture windows at their largest (ui/picture/PictureWnd.h): each a
// surface and its texture.
inline constexpr std::uint64_t kWindows = 24 * kMiB;

// A battle map: its records and the map objects made of them: a map of
// 260,100 records of 62-byte names held 120 MB in a battle, some 480 bytes a
// record.
inline constexpr std::uint64_t kMaps = 32 * kMiB;
inline constexpr std::uint64_t kBytesPerMapRecord = 480;

// The units of a battle, half for each side (battle/units/BattleWeight.h):
// a unit as deployed and fighting, with its skills, took 9.5 to 11 KB
// besides its record; a healer's list of its side's units 16 bytes a unit.
inline constexpr std::uint64_t kBattleUnits = 16 * kMiB;
inline constexpr std::uint64_t kBytesPerBattleUnit = 12 * 1024;
inline constexpr std::uint64_t kBytesPerHealEntry = 16;

// The battle's effect objects, every pool at its bound at once (a pool
// keeps what it made until the program ends): the watched battle's
// missiles, the unwatched battle's, and the healing effects. An object was
// measured with its pool's slot and its place on the free list
// (bench/EffectPoolBench.cpp: 620 bytes a missile, 268 a healing effect);
// the count adds its places in the world's lists. A missile reads its
// skill's lists from the skill and holds no copy of them. The share was
// taken from the save's, which a save at every bound (17.5 MB) leaves.
inline constexpr std::uint64_t kEffects = 6 * kMiB;
inline constexpr std::uint64_t kMissiles = 5 * kMiB / 2;
inline constexpr std::uint64_t kSimpleMissiles = 5 * kMiB / 2;
inline constexpr std::uint64_t kHealEffects = kEffects - kMissiles - kSimpleMissiles;
inline constexpr std::uint64_t kBytesPerMissile = 672;
inline constexpr std::uint64_t kBytesPerHealEffect = 320;

inline constexpr std::uint64_t kShares =
    kScripts + kVariables + kLocalLists + kRecords + kUnits + kSave + kPictures + kPictureDecode +
    kTextures + kFonts + kSounds + kMusic + kMaps + kWindows + kBattleUnits + kEffects;
static_assert(kBase + kShares <= kWhole, "every kind at its bound at once must fit in the whole");

}  // namespace memshare
