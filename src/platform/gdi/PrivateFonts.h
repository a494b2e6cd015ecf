#pragma once

// The registry of a scenario's own font files, shared by the font code. A
// file is read once, when it is registered: fonts are drawn from the copy
// its weighing wrote (fontfile/FontFileWeigher.h), never from the file on
// disk, which may have changed since.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct PrivateFont {
  // The copy the font library reads: a font file, or a collection.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  std::uint32_t face = 0;  // in bytes
  std::string file;        // the file on disk it was weighed from
  // What opening the face costs the font library (the bytes it reads of
  // the copy and allocates), and what it keeps while the face is open at a
  // height, as measured when the file was registered (fontfile/FaceCheck.h).
  std::uint64_t openingBytes = 0;
  std::uint64_t heldBytes = 0;
};

// The registered face one of whose family names is familyUtf8 (ASCII case
// ignored); the most recently registered file wins. A look-up costs the
// name's letters and a comparison whatever is registered
// (FontNameIndex.h).
std::optional<PrivateFont> FindPrivateFont(const std::string& familyUtf8);
// The file on disk of that face.
std::optional<std::string> FindPrivateFontFile(const std::string& familyUtf8);

// Every family name of the registered faces (UTF-8), the most recently
// registered file's first; a copy's once, however many files share it.
std::vector<std::string> PrivateFontFamilies();

// How many times a file was read and weighed to be registered, ever: a
// file registered again as it was is not weighed again, nor a link to it.
std::uint64_t PrivateFontFilesWeighed();

// What the registered files' copies hold in all, with their names.
std::uint64_t PrivateFontBytes();

// How many names the look-ups compared with the one asked for, ever.
std::uint64_t PrivateFontNamesCompared();

}  // namespace platform
