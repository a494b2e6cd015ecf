#pragma once

// The tables of a WOFF file, unpacked: each is stored as it is or
// compressed with zlib, and the file tells what each unpacks to, so that
// what unpacking its bytes costs is known before any of it is done; what
// its streams' blocks cost is counted as they begin.

#include <cstdint>
#include <vector>

#include "platform/gdi/fontfile/SfntFaces.h"
#include "platform/gdi/fontfile/WeighingBudget.h"

namespace platform {

// file: a whole file starting with "wOFF". Registered with the tables in
// unpacked (which tables point into); TooLarge when they would unpack past
// kMostFontFileBytes, ListTooCostly when unpacking them would pass what is
// left of the budget (their bytes charged before any is unpacked, each
// deflate block of their streams as it begins: a stream of empty blocks
// costs its blocks, whatever it unpacks to), Damaged when the file is not
// what it says.
FontFileOutcome UnpackWoff(FontBytes file, std::vector<std::uint8_t>& unpacked,
                           std::vector<SfntTable>& tables, WeighingBudget& budget);

}  // namespace platform
