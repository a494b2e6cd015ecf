#pragma once

// A request to close the program, noted with the time it came: the
// termination signals (SIGTERM, SIGINT; a logout sends them) and the window
// system's close (the close button, its quit request). The message queue
// shows such a request only between two frames; this note is the engine's
// own and can be read from any thread for the price of one atomic load, so
// that the long loops of a frame can end early once a request has come, and
// so that the close guard (CloseGuard.h) can end a process whose frame does
// not return.
//
// Noting is async-signal-safe; so is the clock the note reads.

#include <cstdint>

namespace platform {

// The clock of close requests, in milliseconds: the system's monotonic
// clock, real time even where the engine runs on a virtual clock (the
// headless driver). A test may put in its own (a function that a signal
// handler may call); null puts the system's back.
using CloseClock = std::int64_t (*)();
void SetCloseClock(CloseClock clock);
std::int64_t CloseClockNow();

inline constexpr std::int64_t kNoCloseRequest = -1;

// Notes a request. The first request's time is kept until the note is
// reset; every request wakes the close guard.
void NoteCloseRequest();
bool CloseRequested();
// When the first request came (close clock), or kNoCloseRequest.
std::int64_t CloseRequestTime();

// Installs the handlers of SIGTERM and SIGINT, which note a request and
// leave it for the message pump (TakeCloseSignal). Once a process; later
// calls do nothing. The window system's library is told to install none of
// its own.
void InstallCloseSignals();
// Whether a termination signal came since the last call (main thread).
bool TakeCloseSignal();

// Forgets the note and any signal not yet taken: a new run of the engine in
// the same process, or a test. A guard that has seen the request keeps its
// own time of it.
void ResetCloseRequest();

namespace detail {
// Where a request writes a byte to wake the close guard: the write end of
// its pipe, or -1 while no guard runs.
void SetCloseWakeFd(int fd);
}  // namespace detail

}  // namespace platform
