#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// The repository's root folder (where a_default/ and a_system/ lie).
std::filesystem::path SourceDir();

// Copies a folder tree (for example a fixture scenario) into dest.
void CopyTree(const std::filesystem::path& from, const std::filesystem::path& dest);

// Reads a whole file into a byte string; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);

}  // namespace testsupport
