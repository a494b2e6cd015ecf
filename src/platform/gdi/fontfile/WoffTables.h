#pragma once

// The tables of a WOFF file, unpacked: each is stored as it is or
// compressed with zlib, and the file tells what each unpacks to, so that
// what unpacking costs is known before any of it is done.

#include <cstdint>
#include <vector>

#include "platform/gdi/fontfile/SfntFaces.h"
#include "platform/gdi/fontfile/WeighingBudget.h"

namespace platform {

// file: a whole file starting with "wOFF". Registered with the tables in
// unpacked (which tables point into); TooLarge when they would unpack past
// kMostFontFileBytes, ListTooCostly when unpacking them would pass what is
// left of the budget (charged before any is unpacked), Damaged when the
// file is not what it says.
FontFileOutcome UnpackWoff(FontBytes file, std::vector<std::uint8_t>& unpacked,
                           std::vector<SfntTable>& tables, WeighingBudget& budget);

}  // namespace platform
