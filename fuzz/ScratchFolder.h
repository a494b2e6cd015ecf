#pragma once

// The folder where a fuzz program writes the files of its inputs. It lies
// in memory (/dev/shm) where the system has one: on a disk's file system
// every replaced file is written back to the disk and a save is synced,
// which costs several times the reading of a small input. It is named at
// the first call, with the process id, so that fuzz programs running side
// by side (-jobs, -workers) keep to their own files; it is removed at a normal
// exit (a crash leaves it with the file of the input that crashed).

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

inline const std::filesystem::path& ScratchFolder(const std::string& name) {
  static const std::filesystem::path folder = [&] {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base = std::filesystem::is_directory(memory, error)
                                           ? memory
                                           : std::filesystem::temp_directory_path();
    std::filesystem::path made = base / (name + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(made);
    return made;
  }();
  // Registered once the path is made, so that the removal runs before the
  // path itself is destroyed at exit.
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code ignored;
                                      std::filesystem::remove_all(folder, ignored);
                                    }) == 0;
  (void)removedAtExit;
  return folder;
}
