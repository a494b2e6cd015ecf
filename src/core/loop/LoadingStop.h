#pragma once

// Whether the program was asked to close while the scenario loads (the
// window's close button, the system's request; also any close request the
// platform noted, platform/sys/CloseRequest.h): the loading's long loops
// over a scenario's files look at it between one file and the next, so that
// the program ends within a few seconds of the request whatever the
// scenario lists. Set by the start-up's message handling, read by any
// subsystem's loading code.

void RequestLoadingStop();
bool IsLoadingStopRequested();
// Back to no request (a new loading, a test's reset); the platform's note
// is reset with the engine's state.
void ResetLoadingStop();
