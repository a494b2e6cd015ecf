/*
 * Turns the driver's argument words into one DriverOptions, and makes the names of the screenshot
 * files. ParseDriverOptions walks the words once, checking each value by itself, and only
 * afterwards checks which options go together, so their order on the command line does not matter
 * for those rules. Lists of frames are read by ParseFrameList into a FrameList, which answers
 * later whether a given frame is in it. A failed parse may leave the options partly filled; the
 * error text then tells the reason.
 */
#include "DriverOptions.h"

#include <algorithm>
#include <cstdio>

#include "ParseNumber.h"

namespace {

// "--new-game" takes a power only when the next word is not an option.
void ParseNewGame(int argc, const char* const* argv, int& i, DriverOptions& options) {
  // The index is the caller's own, so a power taken here is skipped by its loop. "--new-game P1
  // --seed 5" takes P1, while "--new-game --seed 5" leaves the power empty and --seed to be read
  // as an option.
  options.newGame = true;
  if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
    options.newGamePower = argv[++i];
}

}  // namespace

void FrameList::AddRange(std::int32_t first, std::int32_t last, std::int32_t step) {
  // A range that names one frame is looked up as one.
  if (last - first < step) {
    // For 10-15/8 the distance 5 is less than the step 8, so frame 10 is the only one in the
    // range.
    Add(first);
  } else {
    // The ends are kept as given: last need not be a frame of the range itself, as in 10-15/2,
    // which ends at 14.
    ranges_.push_back({first, last, step});
  }
}

bool FrameList::contains(std::int32_t frame) const {
  if (singles_.contains(frame)) return true;
  return std::any_of(ranges_.begin(), ranges_.end(), [frame](const Range& range) {
    // With 140-170/2, frame 142 is in (2 % 2 is 0) and 141 is not (1 % 2 is 1). A step of at least
    // 1 is needed here, or the remainder would divide by zero.
    return frame >= range.first && frame <= range.last && (frame - range.first) % range.step == 0;
  });
}

// Adds to what frames already holds, so a second --shot-at extends the first. Items before a bad
// one stay in frames when this returns false.
bool ParseFrameList(const std::string& text, FrameList& frames) {
  std::size_t start = 0;
  // The comparison includes the size so that an empty text, or the nothing after a trailing comma,
  // is still looked at as an item. The last item moves start to size + 1, which ends the loop.
  while (start <= text.size()) {
    // Without a further comma find gives npos, the largest value, and min cuts it down to the end
    // of the text.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    start = comma + 1;
    // These are set anew for each item, so a step given to one range does not carry over to the
    // next.
    std::int32_t first = 0, last = 0, step = 1;
    const std::size_t dash = item.find('-');
    if (dash == std::string::npos) {
      if (!ParseNumber(item, first) || first < 1) return false;
      frames.Add(first);
      continue;
    }
    // In "140-170/2" the dash is at 3 and the slash at 7, so the upper end is the 7 - 3 - 1 = 3
    // characters "170". Without a slash, npos as the length takes all the rest.
    const std::size_t slash = item.find('/', dash);
    const std::string to =
        item.substr(dash + 1, slash == std::string::npos ? slash : slash - dash - 1);
    // These checks and the one on the step below give AddRange the order and the step it relies
    // on.
    if (!ParseNumber(item.substr(0, dash), first) || !ParseNumber(to, last) || first < 1 ||
        last < first) {
      return false;
    }
    if (slash != std::string::npos && (!ParseNumber(item.substr(slash + 1), step) || step < 1)) {
      return false;
    }
    frames.AddRange(first, last, step);
  }
  return true;
}

// Options that stand alone are handled first, each going on to the next word; whatever gets past
// them takes a value. The rules between options come after the loop, when all words are known.
bool ParseDriverOptions(int argc, const char* const* argv, DriverOptions& options,
                        std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The first "--" ends the driver's own options: a --seed after it is a word for the game. The
    // words are joined with single spaces.
    if (arg == "--") {
      for (int j = i + 1; j < argc; ++j) {
        if (!options.commandLine.empty()) options.commandLine += ' ';
        options.commandLine += argv[j];
      }
      break;
    }
    if (arg == "--help" || arg == "-h") {
      // Leaves before the rules below, so --help works without --root. A bad option in front of it
      // is still reported first.
      options.help = true;
      return true;
    }
    if (arg == "--new-game") {
      ParseNewGame(argc, argv, i, options);
      continue;
    }
    if (arg == "--watch") {
      options.watch = true;
      continue;
    }
    if (arg == "--unwatched") {
      options.war.unwatched = true;
      continue;
    }
    if (arg == "--war-player") {
      options.war.player = true;
      continue;
    }
    if (arg == "--blind") {
      options.war.blind = true;
      continue;
    }
    if (arg == "--sounds") {
      options.sounds = true;
      continue;
    }
    if (arg == "--draw-all") {
      options.drawAll = true;
      continue;
    }
    // An option without a value has to be handled above this point, or it would swallow the next
    // word. An unknown option that is the last word is reported here as needing a value.
    if (i + 1 >= argc) {
      error = arg + " needs a value";
      return false;
    }
    // The next word is the value whatever it looks like, even when it starts with "--".
    const std::string value = argv[++i];
    // Stays true for options that accept any text. ParseBattleMapOption sets it through its
    // reference and returns whether the option was one of its own, which is why its branch below
    // is empty.
    bool ok = true;
    if (arg == "--root") {
      options.root = value;
    } else if (arg == "--frames") {
      // The number is parsed into the field first and its range tested after, so a refused value
      // may remain in the options.
      ok = ParseNumber(value, options.frames) && options.frames >= 1;
    } else if (arg == "--seed") {
      ok = ParseNumber(value, options.seed);
    } else if (arg == "--shot-every") {
      ok = ParseNumber(value, options.shotEvery) && options.shotEvery >= 0;
    } else if (arg == "--shot-at") {
      ok = ParseFrameList(value, options.shotFrames);
    } else if (arg == "--out") {
      options.out = value;
    } else if (arg == "--input") {
      options.input = value;
    } else if (ParseBattleMapOption(arg, value, options.battleMap, ok)) {
    } else if (arg == "--save") {
      options.save = value;
    } else if (arg == "--load") {
      options.load = value;
    } else if (arg == "--open") {
      ok = ParseOpenWindow(value, options.openWindows);
    } else if (arg == "--pause") {
      ok = ParseNumber(value, options.pauseFrame) && options.pauseFrame >= 1;
    } else if (arg == "--draw-every") {
      ok = ParseNumber(value, options.drawEvery) && options.drawEvery >= 1;
    } else if (arg == "--draw-skip") {
      // Read into a plain number because the field is optional. Seed 0 still counts as given,
      // since it is the presence of a value that tells, not the value.
      std::uint32_t seed = 0;
      ok = ParseNumber(value, seed);
      options.drawSkipSeed = seed;
    } else if (arg == "--stall") {
      ok = ParseNumber(value, options.stallFrame) && options.stallFrame >= 1;
    } else if (arg == "--turns") {
      ok = ParseNumber(value, options.turns) && options.turns >= 1;
    } else if (arg == "--war") {
      options.war.spot = value;
      // An empty territory has to be refused, since an empty spot is what stands for "no war" in
      // the rules below.
      ok = !value.empty();
    } else if (arg == "--war-from") {
      ok = ParseNumber(value, options.war.from) && options.war.from >= 0;
    } else if (arg == "--attacker") {
      options.war.attacker = value;
      ok = !value.empty();
    } else {
      error = "unknown option " + arg;
      return false;
    }
    if (!ok) {
      // One place reports every refused value: "--frames 0" gives "bad value for --frames: 0".
      error = "bad value for " + arg + ": " + value;
      return false;
    }
  }
  if (options.root.empty()) {
    error = "--root is required";
    return false;
  }
  if (options.newGame && !options.load.empty()) {
    error = "--new-game and --load exclude each other";
    return false;
  }
  if (options.watch && options.newGame) {
    error = "--watch starts its own game (or watches the --load one): no --new-game with it";
    return false;
  }
  // The attacker alone tells here whether --battle-troops was given.
  if (!options.battleMap.attacker.empty() && (options.battleMap.name.empty() || options.newGame ||
                                              !options.load.empty() || options.watch)) {
    error = "--battle-troops needs --battle-map and starts its own game";
    return false;
  }
  // Each of the three counts as 0 or 1, so a sum above 1 means that at least two were given. For
  // --draw-every, above 0 is enough to tell, as a value below 1 was refused in the loop.
  if (int{options.drawAll} + int{options.drawEvery > 0} + int{options.drawSkipSeed.has_value()} >
      1) {
    error = "--draw-all, --draw-every and --draw-skip exclude each other";
    return false;
  }
  if (options.turns > 0 && !options.watch) {
    error = "--turns needs --watch";
    return false;
  }
  // From here on this stands for "--war was given"; the options that only refine a war are refused
  // without it.
  const bool war = !options.war.spot.empty();
  if ((!options.war.attacker.empty() || options.war.unwatched) && !war) {
    error = "--attacker and --unwatched need --war";
    return false;
  }
  // --war-from 0 is the same as the default, so it passes even without --war.
  if ((options.war.player || options.war.blind || options.war.from > 0) && !war) {
    error = "--war-player, --blind and --war-from need --war";
    return false;
  }
  // The player leads the attacking power, so it has to be named: the strongest neighbour as a
  // default will not do here.
  if (options.war.player && options.war.attacker.empty()) {
    error = "--war-player needs --attacker";
    return false;
  }
  if (war && (options.watch || options.newGame || !options.load.empty())) {
    error = "--war starts its own game: no --watch, --new-game or --load with it";
    return false;
  }
  return true;
}

// --war SPOT alone gives true and with --war-player false; --watch gives true by itself. A game
// from --new-game or --load without --watch counts as attended.
bool IsUnattendedRun(const DriverOptions& options) {
  return options.watch || (!options.war.spot.empty() && !options.war.player);
}

// The pieces form one string literal that lives as long as the program, so nobody frees it. The
// defaults named in it (100 frames, seed 1) are written out by hand and must be changed together
// with those in DriverOptions.
const char* DriverUsage() {
  return "usage: driver --root DIR [options] [-- command-line words of the game]\n"
         "\n"
         "Starts the engine in DIR as the game program does, without a display, and\n"
         "runs a fixed number of frames against a virtual clock.\n"
         "\n"
         "  --root DIR        the folder to run in (holding the scenario folders)\n"
         "  --frames N        frames to run (default 100), then the window is closed\n"
         "  --seed S          seeds and fixes the random generator (default 1)\n"
         "  --shot-every K    a PNG screenshot every K frames; one after the last frame;\n"
         "                    with it every progress frame of the loading screen too\n"
         "  --shot-at LIST    screenshots of these frames too: numbers and ranges\n"
         "                    A-B or A-B/STEP, separated by commas (40,140-170/2)\n"
         "  --out DIR         where screenshots go (default .): frame_000010.png\n"
         "  --input FILE      input events to replay, one a line (see README.md)\n"
         "  --battle-map NAME show stage/NAME.map of the root's scenario as a battle field\n"
         "  --battle-view V   that map's view: flat or quarter (default: the scenario's)\n"
         "  --battle-troops A,D  a new game, and the troops of powers A (attacking) and D\n"
         "                    (defending) deployed on that map, charging at each other\n"
         "  --new-game [POWER] after loading, a new game of the root's scenario, the\n"
         "                    player leading POWER (watching without one); the world\n"
         "                    only: the screen stays on the title\n"
         "  --load FILE       after loading, the save FILE loaded instead (the world only)\n"
         "  --save FILE       after the last frame, the world saved into FILE\n"
         "  --watch           after loading, a new game of the root's scenario (or the\n"
         "                    --load one) watched by nobody on the strategy map: its\n"
         "                    turns run, notices close by themselves, messages\n"
         "                    advance, questions take their first option and title\n"
         "                    cards go on after 150 frames, saved at every new turn;\n"
         "                    it stops 50 frames after the game's ending (any\n"
         "                    ending; its last line) shows\n"
         "  --turns N         with --watch, stop after N new turns, counted from the\n"
         "                    loaded turn with --load (at most --frames)\n"
         "  --open WINDOW:UNIT@FRAME  after frame FRAME, opens the window (hiring,\n"
         "                    spot-hiring or shop) for the unit of that id; at the end\n"
         "                    the unit's money, troop and skills are told\n"
         "  --pause FRAME     after frame FRAME, a running battle is paused as the\n"
         "                    pause key pauses it (the pause panel opens)\n"
         "  --sounds          tells every sound effect played (driver: sound NAME at\n"
         "                    frame F) and every piece of music a channel starts\n"
         "                    (driver: music FILE at frame F)\n"
         "  --draw-all        every frame is drawn as the game draws it (by default only\n"
         "                    the frames shot are); the number drawn is told at the end\n"
         "  --draw-every N    as --draw-all, but only the frames whose number is a\n"
         "                    multiple of N (2: every other frame, as the game draws at\n"
         "                    100 frames a second)\n"
         "  --draw-skip SEED  as --draw-all, but each frame is left undrawn at even\n"
         "                    chances, as on a machine that drops frames; the choice\n"
         "                    comes from a generator of the driver's own seeded SEED\n"
         "  --stall FRAME     frame FRAME never ends (it waits in real time), to try\n"
         "                    that a request to close still ends the program\n"
         "  --war SPOT        after loading, a new game watched by nobody goes to the\n"
         "                    strategy map and a power attacks the territory SPOT with\n"
         "                    the troops of its neighbouring territories; the battle is\n"
         "                    watched; at its end the winner and the losses are told\n"
         "                    and the driver ends; its questions are answered as\n"
         "                    --watch answers them\n"
         "  --attacker POWER  with --war, the attacking power (default: the strongest\n"
         "                    power next to SPOT)\n"
         "  --unwatched       with --war, the battle is fought unwatched\n"
         "  --war-player      with --war and --attacker, the new game is led by the\n"
         "                    attacker: the player takes part in the war\n"
         "  --blind           with --war, the new game has the fog of war on\n"
         "  --war-from FRAME  with --war, the war is declared no earlier than FRAME\n"
         "  --help            this text\n"
         "\n"
         "Without --watch or --war (or with --war-player) every question and title card\n"
         "waits for the input, as the game waits for a person.\n"
         "\n"
         "Exit codes: 0 normal end; the program's own code when start-up or a frame\n"
         "failed; 2 bad options (also a power or a war the scenario cannot serve), a\n"
         "bad input file, or a scenario list left waiting; 3 a screenshot could not be\n"
         "written; 4 a save file could not be loaded or written. A war that has not\n"
         "ended at the last frame ends with the run (0, and a note on standard error).\n";
}

std::string LoadingShotName(std::int32_t index, std::int32_t percent) {
  // The widths in the format are minimums. Two numbers of 11 characters at worst make 8 + 11 + 1 +
  // 11 + 4 = 35 characters and the closing zero, which fit.
  char name[40];
  std::snprintf(name, sizeof name, "loading_%02d_%03d.png", static_cast<int>(index),
                static_cast<int>(percent));
  return name;
}

std::string ScreenshotName(std::int32_t frame) {
  char name[32];
  // The zeros in front keep the files in frame order when sorted by name, up to frame 999999.
  std::snprintf(name, sizeof name, "frame_%06d.png", static_cast<int>(frame));
  return name;
}
