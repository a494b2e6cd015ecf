#pragma once

// The main window's procedure: connects the window's messages to the loading
// phase, the game's active state and the scenario chooser.

#include "platform/window/Messages.h"

// True when the message was handled completely; false asks for the default
// handling.
bool EngineWindowProcedure(const platform::Message& message);
