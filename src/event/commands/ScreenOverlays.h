#pragma once

// The commands that lay something over the whole screen: fades to and from
// black, a coloured darkness and a two-colour gradient. What they leave on
// the screen is kept in the runner's ScreenEffects.

class EventRunner;
class ScriptArgs;

// fadeout [frames]: a fade to black that stays black; stops the script
// for the frame.
bool FadeToBlack(EventRunner& runner, const ScriptArgs& args);
// fadein [frames]: takes away the black of the last fade to black and fades
// from black; stops the script for the frame.
bool FadeFromBlack(EventRunner& runner, const ScriptArgs& args);
// darkness [alpha, red, green, blue [, frames]]: a darkness of that colour
// fades in, or without arguments the one shown fades out. A darkness shown
// over another takes its place at once.
void ShowDarkness(EventRunner& runner, const ScriptArgs& args);
// shadow [type [, colour 1 [, colour 2 [, alpha 1 [, alpha 2 [, percent]]]]]]:
// the dungeon backdrop's gradient in front of the screen, in place of the
// last.
void ShowGradient(EventRunner& runner, const ScriptArgs& args);
