#pragma once

// What weighing font files may cost, counted in steps. A step is one step
// of a CFF glyph's charstring as the weighing runs it, 6 to 7 ns measured
// (bench/FontWeighingBench.cpp); every other kind of work registering a
// file does is counted by the bytes it goes over, each kind at a rate that
// makes a step of it cost no more than that. One reading of a scenario's
// list of font files is weighed within one budget
// (kMostFontListWeighingSteps), so that whatever the files hold and however
// many are listed, registering them costs at most the budget and the one
// piece of work under way when it ran out: one face's charstrings at most
// (kMostCharstringWeighingSteps), which are counted once run. Work is
// taken before it is done or spent once done, table by table, face by face
// and family name record by record, and a face's charstrings look every
// kStepsBetweenStops steps whether the weighing was asked to stop: those
// are its points to stop at, none a second of work from the next (the
// longest stretches: reading or unpacking a file at kMostFontFileBytes,
// and weighing its TrueType outlines).

#include <cstdint>

namespace platform {

// Steps a byte costs, by what is done with it: read from the file, and a
// collection's face directories once for each face that lists one (6 to 8
// ns a byte, most of it the fresh memory's first touch); unpacked from a
// WOFF file, counted by what its directory says it unpacks to before any
// of it is (11 ns); a glyf or loca table's bytes weighed as outlines; a
// character map's bytes read, and its bytes written anew; the copy's
// bytes written, each summed and copied; and the bytes the font library
// reads and allocates to open a face when it is checked (these four at
// 0.2 to 3 ns).
inline constexpr std::uint64_t kStepsPerByteRead = 1;
inline constexpr std::uint64_t kStepsPerByteUnpacked = 2;
// Each deflate block of a WOFF table's stream, as it begins
// (platform/gdi/DeflateBlocks.h): a block of codes of its own has its code
// tables built whatever it holds (1 to 5 µs), any other some 20 ns.
inline constexpr std::uint64_t kStepsPerDeflateTables = 1024;
inline constexpr std::uint64_t kStepsPerDeflateBlock = 4;
inline constexpr std::uint64_t kStepsPerOutlineByte = 1;
inline constexpr std::uint64_t kStepsPerCharacterMapByte = 1;
inline constexpr std::uint64_t kStepsPerByteWritten = 1;
inline constexpr std::uint64_t kStepsPerByteOpened = 1;
// Each file a list names, whatever it turns out to be (missing, a link to
// a file registered already, or weighed): its path resolved, its stamp
// read, and its registration kept beside the others', which are looked
// through for each. A list names at most some 950 files.
inline constexpr std::uint64_t kStepsPerFileNamed = std::uint64_t{1} << 20;
// Each character a face's character map covers, written into the map
// anew (2 to 4 ns a character).
inline constexpr std::uint64_t kStepsPerCharacterMapped = 1;
// Each CFF glyph weighed costs at least this besides its charstring's
// steps (finding its charstring and subfont).
inline constexpr std::uint64_t kStepsPerGlyphLooked = 64;
// Each family name record of a name table whose text is decoded (the
// name made and compared with those kept), and each byte of its text:
// the records' own bytes are charged with the table's, but many records
// may give one text.
inline constexpr std::uint64_t kStepsPerFamilyRecord = 16;
inline constexpr std::uint64_t kStepsPerNameByteDecoded = 1;
// Each family name a registered copy adds to the index of names, and each
// of its letters (the name folded, and compared on its way down the tree).
// A file registered with a copy known already (a link) moves the copy's
// names within kStepsPerFileNamed: a step a name, at most 8,192.
inline constexpr std::uint64_t kStepsPerNameIndexed = 64;
inline constexpr std::uint64_t kStepsPerNameLetterIndexed = 1;

class WeighingBudget {
 public:
  // stopAsked: whether the program was asked to close (the loading's stop,
  // which a close request sets): from then on the budget is spent, at the
  // next step taken or spent and at the weighing's other points to stop
  // at (Stopped), so that no file weighs on for seconds after it.
  explicit WeighingBudget(std::uint64_t steps, bool (*stopAsked)() = nullptr)
      : left_(steps), stopAsked_(stopAsked) {}

  // Work about to be done: taken when it fits in what is left (true);
  // otherwise the work is not to be done, and the budget is spent, so that
  // nothing after it is done either (a list's files are weighed in order).
  bool Take(std::uint64_t steps) {
    if (steps > left_ || Stopped()) {
      left_ = 0;
      return false;
    }
    left_ -= steps;
    return true;
  }
  // Work done already: taken from what is left, all of it when it does not
  // fit (false).
  bool Spend(std::uint64_t steps) {
    const bool fits = steps <= left_ && !Stopped();
    left_ = fits ? left_ - steps : 0;
    return fits;
  }
  std::uint64_t Left() const { return left_; }
  // Whether the weighing was asked to stop; the budget is then spent.
  bool Stopped() {
    if (stopAsked_ == nullptr || !stopAsked_()) return false;
    left_ = 0;
    return true;
  }

 private:
  std::uint64_t left_;
  bool (*stopAsked_)();
};

}  // namespace platform
