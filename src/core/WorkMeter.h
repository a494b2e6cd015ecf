#pragma once

// The work a script statement does, wherever it is done. The event runtime
// opens the meter for the statements of one run and closes it after; the
// code that a statement reaches (the game data's lookups, the world's
// records, the map searches, pictures and fonts) charges what it costs
// here, in units of about one short text copied or compared (32 bytes, a
// record looked at), so that a statement's time follows its charge at any
// size of its inputs. Past the run's work the meter calls the runtime's
// handler, which does not return (it ends the script at the running
// statement). Closed, every charge is free: the engine's own use of the
// same code is not a script's work.
//
// The count is work, never time: a script stops at the same statement on
// every machine, build and load. Work that goes on over many frames is
// bounded by frames, counted here as the frame pump runs them
// (GameTask::RunTasks), never by a clock.

#include <cstddef>
#include <cstdint>
#include <string_view>

class WorkMeter {
 public:
  // Bytes a unit stands for when texts are copied, compared or looked up.
  static constexpr std::int64_t kBytesPerUnit = 32;

  // Past the work: ends the script; never returns.
  using Overrun = void (*)(void* context);

  // Opens the meter with the run's work; the handler gets the context.
  static void Open(std::int64_t work, Overrun overrun, void* context);
  static void Close();
  static bool IsOpen() { return state_.open; }
  static std::int64_t Left() { return state_.left; }

  // Work done: units as they are; bytes by the unit's 32, rounded up, with
  // one unit at least (a text is looked at even when it is empty).
  static void Charge(std::int64_t units) {
    if (!state_.open) return;
    state_.left -= units;
    if (state_.left < 0) state_.overrun(state_.context);
  }
  static void ChargeBytes(std::size_t bytes) {
    Charge(1 + static_cast<std::int64_t>(bytes / kBytesPerUnit));
  }
  static void ChargeText(std::string_view text) { ChargeBytes(text.size()); }
  // A text copied into memory of its own. Past what the allocator keeps for
  // reuse (32 MiB) every copy takes fresh pages from the system, which cost
  // several times the copy itself: a unit more for each 8 bytes.
  static constexpr std::size_t kFreshPagesFrom = std::size_t{32} << 20;
  static void ChargeCopy(std::size_t bytes) {
    ChargeBytes(bytes);
    if (bytes > kFreshPagesFrom) Charge(static_cast<std::int64_t>(bytes / 8));
  }
  // A count of things times what each costs, saturated (a charge of a
  // product of two sizes cannot wrap).
  static void ChargeEach(std::uint64_t count, std::int64_t units);

  // The frames the game has run since the process started: the frame pump
  // passes one at each task pass (tests and benchmarks, which run scripts
  // without the pump, pass what they stand for).
  static void PassFrames(std::uint64_t frames = 1) { frames_ += frames; }
  static std::uint64_t Frames() { return frames_; }

  // While one lives the meter is closed: the step's work was charged whole
  // before it began (a record built with its parts), and a stop within it
  // would leave it half done.
  class Prepaid {
   public:
    Prepaid() : open_(state_.open) { state_.open = false; }
    ~Prepaid() { state_.open = open_; }
    Prepaid(const Prepaid&) = delete;
    Prepaid& operator=(const Prepaid&) = delete;

   private:
    bool open_;
  };

 private:
  struct State {
    bool open;
    std::int64_t left;
    Overrun overrun;
    void* context;
  };
  static inline State state_{false, 0, nullptr, nullptr};
  static inline std::uint64_t frames_ = 0;
};
