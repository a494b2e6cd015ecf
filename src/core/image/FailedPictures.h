#pragma once

// Picture files that were read whole and could not be decoded (a header
// that claims a large picture over too few bytes, a damaged stream), known
// by where they lie on disk and their size. A window asks for the face or
// flag it shows at every redraw, and each failed decode of such a file
// costs as much as a good one: it is not tried again until the file
// changes. The same for a file whose decode the engine's own reserve of
// decode weight could not pay (core/image/DecodeReserve.h): the weight it
// was found to need at least is kept, and the file is not read again
// while the reserve holds less.

#include <cstdint>
#include <string>

// True when the file at path failed to decode and is still the same file.
bool IsKnownUndecodable(const std::string& path);
// Remembers that the file at path, as it now lies, could not be decoded.
void RememberUndecodable(const std::string& path);
// The least weight the file at path, as it now lies, is known to need to
// be weighed and decoded (0 when nothing is known), and that weight
// remembered.
std::int64_t KnownDecodeNeed(const std::string& path);
void RememberDecodeNeed(const std::string& path, std::int64_t weight);
// Forgets every file (the bitmap caches emptied, tests).
void ForgetUndecodable();
