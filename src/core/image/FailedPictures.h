#pragma once

// Picture files that were read whole and could not be decoded (a header
// that claims a large picture over too few bytes, a damaged stream), known
// by where they lie on disk and their size. A window asks for the face or
// flag it shows at every redraw, and each failed decode of such a file
// costs as much as a good one: it is not tried again until the file
// changes.

#include <string>

// True when the file at path failed to decode and is still the same file.
bool IsKnownUndecodable(const std::string& path);
// Remembers that the file at path, as it now lies, could not be decoded.
void RememberUndecodable(const std::string& path);
// Forgets every file (the bitmap caches emptied, tests).
void ForgetUndecodable();
