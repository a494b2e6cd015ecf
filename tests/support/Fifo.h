#pragma once

// Named pipes (FIFOs) where the engine expects data files. Opening one for
// reading waits for a writer, so code that opens whatever it finds would hang
// on it; these helpers let such a test fail instead of hanging.

#include <filesystem>
#include <functional>
#include <vector>

namespace testsupport {

// Makes a named pipe at path, creating parent folders.
void MakeFifo(const std::filesystem::path& path);

// Runs work on its own thread. When it has not finished after a few seconds
// it is taken to be waiting on one of the pipes: each is opened for writing
// and closed again until the work ends (a reader waiting on a pipe then sees
// it empty). True when the work finished without that help.
bool FinishesWithoutWaitingOn(const std::vector<std::filesystem::path>& fifos,
                              const std::function<void()>& work);

}  // namespace testsupport
