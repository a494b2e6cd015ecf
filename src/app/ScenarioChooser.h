#pragma once

#include <functional>

// Finding the scenario folders and letting the user choose one in the main
// window.

// Sets ScenarioFolder when exactly one scenario folder exists; with more than
// one, shows the chooser list and returns true. False when no list was made.
bool FindScenarioFolders();

// Waits until the user has picked a scenario and confirmed it (at once when
// ScenarioFolder is already set), then removes the list. False when the
// program was told to quit meanwhile. whenIdle, when given, is called each
// time every queued message has been read without a choice, before waiting.
bool ChooseScenario(const std::function<void()>& whenIdle = {});

// A double click (or Enter) on a row of the list: that row becomes the
// scenario folder, still to be confirmed.
void OnScenarioListDoubleClick();
