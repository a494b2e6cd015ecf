// Rows of the flow table: events and loops, messages and dialogs, fonts,
// pictures, screen effects, music, and the map's icons and roads.

#include "charge/ChargeRows.h"
#include "core/image/PictureCache.h"
#include "ui/font/FontCache.h"

namespace charge {

namespace {

// A row whose pictures are decoded afresh in each run: the cache of decoded
// files is emptied before it, as it is for a file the game shows for the
// first time.
Row Cold(Row row) {
  row.setUp = [] { ClearPictureCache(); };
  return row;
}

void Events(std::vector<Row>& rows) {
  // The event started runs on the stepper's next call.
  rows.push_back(
      Holding(Command("event", kOrdinary, "event(charge_target)"), "yet(charge_target) == 0"));
  rows.push_back(
      Holding(Command("routine", kOrdinary, "routine(charge_target)", 20), "charge_called > 0"));
  rows.push_back(Command("return", kOrdinary, "return()"));
  rows.push_back(Command("break", kOrdinary, "while (1 == 1) {\nbreak()\n}", 20));
  Row next = Holding(Command("continue", kOrdinary, "while (n < 1) {\nadd(n, 1)\ncontinue()\n}"),
                     "n == 1");
  next.before = "set(n, 0)";
  rows.push_back(next);
  rows.push_back(Command("next", kOrdinary, "next()"));
  rows.push_back(Command("wait", kOrdinary, "wait(1)"));
  rows.push_back(Command("battleEvent", kOrdinary, "battleEvent(charge_target)", 50));
  // The whole world written: 2,217 territories and 10,000 units.
  rows.push_back(Command("save", "2,217 spots, 10,000 units", "save()"));
}

void Talk(std::vector<Row>& rows) {
  const std::string text = Word(kMegabyte, 't');
  rows.push_back(Command("msg", kOrdinary, "msg(hello)"));
  rows.push_back(Command("msg", "a text of 1 MB", "msg(" + text + ")"));
  rows.push_back(Command("talk", kOrdinary, "talk(lisette, hello)"));
  rows.push_back(Command("talk", "a text of 1 MB", "talk(lisette, " + text + ")"));
  rows.push_back(Command("font", kOrdinary, "font(IPAPGothic, 20)", 50));
  // Every height a new face: the faces opened go before each run.
  Row heights = Command("font", "400 heights", "font(IPAPGothic, {i})", 400);
  heights.setUp = [] { ClearFontCache(); };
  rows.push_back(heights);
  rows.push_back(Command("fontc", kOrdinary, "fontc(255, 0, 0)", 100));
  rows.push_back(Command("select", kOrdinary, "select(charge_key, hello)"));
  rows.push_back(Command("select", "a text of 1 MB", "select(charge_key, " + text + ")"));
  rows.push_back(Command("choice", kOrdinary, "choice(charge_choice, yes, no)"));
  std::string options;
  for (int i = 0; i < 1000; ++i) options += ", option" + std::to_string(i);
  rows.push_back(Command("choice", "1,000 options", "choice(charge_choice" + options + ")"));
  rows.push_back(Command("erase", kOrdinary, "erase()", 50));
  rows.push_back(Command("dialog", kOrdinary, "dialog(hello)"));
  rows.push_back(Command("dialog", "a text of 1 MB", "dialog(" + text + ")"));
  rows.push_back(Command("title", kOrdinary, "title(hello, 50)"));
  // A card's line is shaped and rendered to its first 8 KB (more shows past
  // any screen): 16 KB and 1 MB make the same mask of some 150,000 × 50
  // pixels, and cost the same.
  rows.push_back(Command("title", "a text of 16 KB", "title(" + Word(16 << 10, 't') + ", 50)"));
  rows.push_back(Command("title", "a text of 1 MB", "title(" + text + ", 50)"));
  rows.push_back(Command("exit", kOrdinary, "exit(hello)"));
}

void Screen(std::vector<Row>& rows) {
  const char* const effects[][2] = {
      {"fadeout", "fadeout(10)"},
      {"fadein", "fadein(10)"},
      {"darkness", "darkness(128, 0, 0, 0, 10)"},
      {"shadow", "shadow(1)"},
      {"shake", "shake(10)"},
      {"showBlind", "showBlind()"},
      {"zoom", "zoom(1)"},
      {"backScroll", "backScroll()"},
      {"scrollSpeed", "scrollSpeed(1)"},
      {"scroll", "scroll(altea_castle)"},
      {"locate", "locate(altea_castle)"},
      {"focus", "focus()"},
      {"playSE", "playSE(hit)"},
      {"playBGM", "playBGM(world1)"},
      {"stopBGM", "stopBGM()"},
      {"volume", "volume(50)"},
      {"loopBGM", "loopBGM(world1, world2)"},
      {"playWorld", "playWorld()"},
      {"playBattle", "playBattle()"},
      {"setWorldMusic", "setWorldMusic()"},
      {"resetWorldMusic", "resetWorldMusic()"},
      {"reloadMenu", "reloadMenu()"},
      {"showPolitics", "showPolitics(on)"},
      {"showCamp", "showCamp(on)"},
      {"resetZone", "resetZone()"},
      {"ppl1", "ppl1()"},
      {"showDungeon", "showDungeon(old_ruins)"},
      {"cutin", "cutin(lisette)"},
      {"doskill", "doskill(fireball, 100, 100, 0)"},
  };
  for (const auto& [name, statement] : effects) {
    Row row = Command(name, kOrdinary, statement);
    // A screen faded out stays dark until a fade-in takes its cover away.
    if (std::string(name) == "fadeout") row.after = "fadein(0)";
    rows.push_back(row);
  }
  // The light layer of the whole map: 2,217 territories.
  rows.push_back(Command("worldskin", "2,217 spots", "worldskin()"));
}

void Pictures(std::vector<Row>& rows) {
  rows.push_back(Cold(Command("setbcg", kOrdinary, "setbcg(title)")));
  rows.push_back(Cold(Command("setbcg", "4096 x 4096", "setbcg(big4k)")));
  rows.push_back(Cold(Command("image", kOrdinary, "image(title, 50, 50)")));
  rows.push_back(Cold(Command("image", "4096 x 4096", "image(big4k, 50, 50)")));
  rows.push_back(Cold(Command("face", kOrdinary, "face(lisette, 50, 50)")));
  rows.push_back(Cold(Command("face2", kOrdinary, "face2(lisette, 50, 50)")));
  rows.push_back(Cold(Command("face2", "4096 x 4096", "face2(big4k, 50, 50)")));
  rows.push_back(Cold(Command("showImage", kOrdinary, "showImage(title, 0, 0)")));
  rows.push_back(Cold(Command("showImage", "4096 x 4096", "showImage(big4k, 0, 0)")));
  // The hiding rows hide what is shown before each run.
  Row hideImage = Command("hideImage", kOrdinary, "hideImage(title)", 20);
  hideImage.before = "image(title, 50, 50)";
  rows.push_back(hideImage);
  rows.push_back(Cold(Command("showChara", kOrdinary, "showChara(soldier, 10, 10)")));
  rows.push_back(Command("reverseChara", kOrdinary, "reverseChara(soldier)", 20));
  Row hideChara = Command("hideChara", kOrdinary, "hideChara(soldier)", 20);
  hideChara.before = "showChara(soldier, 10, 10)";
  rows.push_back(hideChara);
  for (const auto& [scale, picture] : {std::pair{kOrdinary, "lisette"}, {"4096 x 4096", "big4k"}}) {
    Row show = Cold(Command("showPicture", scale, "showPicture(" + std::string(picture) + ", 1)"));
    show.after = "hidePicture(" + std::string(picture) + ")";
    rows.push_back(show);
  }
  Row hidePicture = Command("hidePicture", kOrdinary, "hidePicture(lisette)", 20);
  hidePicture.before = "showPicture(lisette, 1)";
  rows.push_back(hidePicture);
}

void Map(std::vector<Row>& rows) {
  auto mids = Lists({{"mids", "m", kMidSpots}});
  auto spots = GridSpotList();
  rows.push_back(Command("showSpot", kOrdinary, "showSpot(altea_castle)", 20));
  Row show = Command("showSpot", "1,000 spots", "showSpot(@spots)");
  show.lists = spots;
  rows.push_back(show);
  Row hide = Command("hideSpot", "100 spots", "hideSpot(@mids)");
  hide.lists = mids;
  hide.before = "showSpot(@mids)";
  rows.push_back(hide);
  Row shown = Command("showSpot", "100 spots hidden", "showSpot(@mids)");
  shown.lists = mids;
  shown.before = "hideSpot(@mids)";
  rows.push_back(shown);
  rows.push_back(Command("linkSpot", kOrdinary, "linkSpot(g0, g1)", 20));
  Row unlink = Command("hideLink", kOrdinary, "hideLink(m0, m1)");
  unlink.before = "linkSpot(m0, m1)";
  rows.push_back(unlink);
  Row link = Command("linkSpot", "a hidden road", "linkSpot(m0, m1)");
  link.before = "hideLink(m0, m1)";
  rows.push_back(link);
  Row mark = Command("spotmark", "1,000 spots", "spotmark(@spots, 1)");
  mark.lists = spots;
  mark.after = "hideSpotMark()";
  rows.push_back(mark);
  rows.push_back(Command("hideSpotMark", kOrdinary, "hideSpotMark()"));
  Row unmark = Command("hideSpotMark", "1,000 spots marked", "hideSpotMark()");
  unmark.lists = spots;
  unmark.before = "spotmark(@spots, 1)";
  rows.push_back(unmark);
}

}  // namespace

std::vector<Row> FlowRows() {
  std::vector<Row> rows;
  Events(rows);
  Talk(rows);
  Screen(rows);
  Pictures(rows);
  Map(rows);
  return rows;
}

std::vector<Row> EndingRows() {
  std::vector<Row> rows;
  // Each run's ending undone after it, so that the next finds the game as
  // the first did.
  Row erase = Command("erasePower", kOrdinary, "erasePower(lonep)");
  erase.after = "addPower(lonep)\naddSpot(lone, lonep)";
  rows.push_back(erase);
  Row merge = Command("unionPower", kOrdinary, "unionPower(gald, mist)");
  merge.before = "storeSpotOfPower(mist, @spots)\nstoreMasterOfPower(mist, @master)";
  merge.after = "addPower(mist)\naddSpot(@spots, mist)\nchangeMaster(@master)";
  rows.push_back(merge);
  Row player = Command("changePlayer", kOrdinary, "changePlayer(lisette)");
  player.after = "changePlayer()";
  rows.push_back(player);
  // The game's end fades the screen out; a fade-in lights it again.
  Row end = Command("terminate", kOrdinary, "terminate()");
  end.after = "fadein(0)";
  rows.push_back(end);
  rows.push_back(Command("doGameEnding", kOrdinary, "doGameEnding()"));
  rows.push_back(Command("setGameClear", kOrdinary, "setGameClear()"));
  return rows;
}

}  // namespace charge
