// The program's set-up as the loading leaves it, checked for services that
// still answer with their interface's "nothing there" default: for every
// operation of every interface the game installs, the function the
// installed object runs must not be the interface's own. Operations that
// branches in progress are filling stay on an allow-list that names them;
// an entry that no longer names a gap fails too, so the list shrinks as
// they land. Each interface's operations are listed below; the header is
// read to check that the list names all of them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LoadedGameTest.h"
#include "app/GameFlowParts.h"
#include "app/GameManager.h"
#include "app/LoadingLinks.h"
#include "app/LoadingSteps.h"
#include "battle/field/dungeon/DungeonLinks.h"
#include "battle/sides/commander/CommanderLinks.h"
#include "battle/sides/fight/BattleStageScene.h"
#include "battle/sides/fight/BattleStageServices.h"
#include "battle/sides/fight/BattleTroopOrders.h"
#include "battle/sides/fight/UnwatchedBattle.h"
#include "battle/sides/links/PlayerWiring.h"
#include "battle/sides/links/TurnWindows.h"
#include "battle/sides/player/BattleScreenLinks.h"
#include "battle/sides/player/BattleScreenWindows.h"
#include "battle/sides/player/PlayerLinks.h"
#include "battle/sides/player/WindowTable.h"
#include "battle/sides/player/select/SelectionScreens.h"
#include "battle/ui/screen/AllLifeWnd.h"
#include "battle/ui/screen/BattleScreen.h"
#include "battle/ui/screen/MiniMapWnd.h"
#include "battle/units/UnitCombat.h"
#include "battle/units/UnitLinks.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/MapObjectCommands.h"
#include "campaign/select/ChoiceHooks.h"
#include "campaign/select/Discus.h"
#include "campaign/select/ScenarioSelectWnd.h"
#include "campaign/windows/CampaignWindowLinks.h"
#include "campaign/windows/InfoWindowLinks.h"
#include "campaign/windows/RosterLinks.h"
#include "campaign/windows/StrategyCommands.h"
#include "campaign/windows/StrategyWindowLinks.h"
#include "core/loop/Options.h"
#include "event/services/BattleQueries.h"
#include "event/services/MapObjectServices.h"
#include "event/services/MapQueries.h"
#include "event/services/RecordQueries.h"
#include "event/services/ScreenServices.h"
#include "event/services/StageServices.h"
#include "event/services/StrategyWindows.h"
#include "event/services/TroopOrders.h"
#include "event/services/TurnQueries.h"
#include "flow/FlowParts.h"
#include "flow/WarDeclaration.h"
#include "flow/dungeon/DungeonExpedition.h"
#include "flow/scene/SceneParts.h"
#include "flow/turn/ComDecisions.h"
#include "flow/turn/TurnScreens.h"
#include "flow/war/BattleField.h"
#include "flow/war/BattleFight.h"
#include "flow/war/WarScreens.h"
#include "flow/war/WarSupport.h"
#include "support/TempDir.h"
#include "ui/system/SystemWindowLinks.h"
#include "ui/talk/TalkHooks.h"
#include "world/WorldLinks.h"
#include "world/game/GameFlowLinks.h"
#include "world/rules/RuleLinks.h"

namespace {

// Operations that still answer "nothing there" in the program, each with
// the work that is to fill it. Remove a line when it is filled: the test
// then checks the operation.
const std::map<std::string, std::string> kFilledElsewhere = {};

// What the audits hand back to the test. Each Audit adds to gaps while its checks run and to
// miscounted when it is destroyed, so the lists are complete only after the last audit's block has
// closed.
struct AuditResult {
  std::vector<std::string> gaps;
  std::vector<std::string> miscounted;
};

// The number of operations the interface declares in its header (every
// "virtual" but the destructor's).
int DeclaredOperations(const std::string& header, const std::string& name) {
  // A header that cannot be opened leaves the text empty. No class is found in it and the answer
  // is -1, which no number of checks can equal, so a header that has moved shows up as a miscount.
  std::ifstream in(std::string(ENGINE_SOURCE_DIR) + "/" + header);
  std::stringstream text;
  text << in.rdbuf();
  const std::string source = text.str();
  // npos is the largest size_t, so std::min takes any real position over it and keeps the earliest
  // of several matches.
  std::size_t start = std::string::npos;
  for (const char* kind : {"class ", "struct "}) {
    for (const char* after : {" ", " {", "\n"}) {
      // The leading newline means that only a declaration at the start of a line is found, not an
      // indented one or one on the header's first line. The character after the name keeps out
      // forward declarations, where a semicolon follows, and longer names that begin the same way.
      const std::size_t at = source.find(std::string("\n") + kind + name + after);
      if (at != std::string::npos) start = std::min(start, at);
    }
  }
  if (start == std::string::npos) return -1;
  // The class ends at the first closing brace that starts a line and is followed by a semicolon;
  // the indented brace of a nested type does not match. Without such a brace the body runs to the
  // end of the header, as substr cuts an overlong count.
  const std::size_t end = source.find("\n};", start);
  const std::string body = source.substr(start, end - start);
  int count = 0;
  for (std::size_t at = body.find("virtual "); at != std::string::npos;
       at = body.find("virtual ", at + 1)) {
    // "virtual" and its space are eight characters, so at + 8 is the first one after them; a "~"
    // there is the destructor and is left out. The text is matched as it stands: an operation
    // redeclared with only "override" is not counted, and the word followed by a space must not
    // stand in a comment inside the class, where it would be.
    if (body.compare(at + 8, 1, "~") != 0) ++count;
  }
  return count;
}

// The function a virtual call of the operation on the object runs, read
// from the object's virtual table at the slot its member pointer names (the
// Itanium C++ ABI that GCC and Clang share: a virtual member pointer holds
// the slot's byte offset plus one, or on ARM the offset and a flag in the
// adjustment).
template <class I, class P>
const void* VirtualTarget(const I& object, P pmf) {
  // The two words of a member pointer in that ABI. They are copied out with memcpy because the
  // language has no cast that opens a member pointer up.
  struct Representation {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
  };
  // Where member pointers have another size the build stops here, before the words below could be
  // misread.
  static_assert(sizeof(P) == sizeof(Representation));
  Representation rep;
  std::memcpy(&rep, &pmf, sizeof rep);
#if defined(__arm__) || defined(__aarch64__)
  // On ARM the lowest bit of a code address can have a meaning of its own, so the flag sits in
  // adj, and the adjustment is held doubled to make room for it. An adj of 1 is virtual with no
  // adjustment; an adj of 17 is virtual with an adjustment of 8.
  const bool isVirtual = (rep.adj & 1) != 0;
  const std::ptrdiff_t adjust = rep.adj >> 1;
  const std::uintptr_t slot = rep.ptr;
#else
  // Member functions have even addresses under this ABI, so an odd ptr marks a virtual one. With
  // 8-byte slots the third slot has ptr 17: bit 0 is set and the byte offset is 16.
  const bool isVirtual = (rep.ptr & 1) != 0;
  const std::ptrdiff_t adjust = rep.adj;
  const std::uintptr_t slot = rep.ptr - 1;
#endif
  // For a function that is not virtual the pointer is the address itself, whatever the object.
  // Check then finds the same target on both sides and reports a gap.
  if (!isVirtual) return reinterpret_cast<const void*>(rep.ptr);
  // The adjustment leads from the object to the part that declares the operation, and the table's
  // address is the first word there. When the object is reached through one of several bases, the
  // reference already points at that base's part, so the table read is the one for that base.
  const char* base = reinterpret_cast<const char*>(&object) + adjust;
  const char* table = nullptr;
  std::memcpy(&table, base, sizeof table);
  const void* target = nullptr;
  // Each slot holds the address to run. If the installed class, or a class between it and the
  // interface, overrides the operation, the address here differs from the one in the interface's
  // own table.
  std::memcpy(&target, table + slot, sizeof target);
  return target;
}

template <class I>
class Audit {
 public:
  // The name is also what DeclaredOperations looks for in the header, so it must be the class name
  // exactly as written there.
  Audit(AuditResult& result, const char* name, const char* header, I& installed)
      : result_(result), name_(name), header_(header), installed_(installed) {}
  // Only some operations: those another installed object hands on to this
  // one (the count of the interface is not checked).
  Audit(AuditResult& result, const char* name, I& installed)
      : result_(result), name_(name), installed_(installed) {}
  // The count guards the handwritten lists below: an operation added to a header without a Check
  // here makes one more declared than checked. An audit made without a header has an empty header_
  // and skips the comparison.
  ~Audit() {
    if (header_.empty()) return;
    const int declared = DeclaredOperations(header_, name_);
    if (declared != checked_) {
      result_.miscounted.push_back(name_ + ": " + std::to_string(checked_) + " checked, " +
                                   std::to_string(declared) + " declared in " + header_);
    }
  }

  // P is the exact type of the member pointer, so an overloaded operation has to be picked by a
  // cast at the call. Only the tables are read; the operation itself is not run, so it needs no
  // arguments and the loaded game stays as it was. What an override does is not judged: one that
  // returns the same value as the default still passes.
  template <class P>
  void Check(const char* operation, P pmf) {
    // Counted before the comparison, so an operation found to be a gap is still one that was
    // checked.
    ++checked_;
    if (VirtualTarget(installed_, pmf) == VirtualTarget(plain_, pmf))
      result_.gaps.push_back(name_ + "::" + operation);
  }

 private:
  AuditResult& result_;
  std::string name_;
  std::string header_;
  I& installed_;
  // An object of the interface itself, so its table holds the defaults that the installed object
  // is compared with.
  I plain_;
  int checked_ = 0;
};

// What the flow asks of the battle units and sides and hands on to the
// units' queries.
void CheckUnitOperations(Audit<BattleQueries>& a) {
  // The list is used twice: on the flow's BattleQueries, where these thirteen checks count towards
  // the header's total, and on the object behind it, where no total is checked. An operation taken
  // out of this list has to go into the flow's own block instead, or the flow's count comes out
  // one short.
  a.Check("FindUnit", &BattleQueries::FindUnit);
  a.Check("FindUnitByDefinition", &BattleQueries::FindUnitByDefinition);
  a.Check("FindUnitsByDefinition", &BattleQueries::FindUnitsByDefinition);
  a.Check("LivingUnits", &BattleQueries::LivingUnits);
  a.Check("UnitsInRect", &BattleQueries::UnitsInRect);
  a.Check("AddUnitSkill", &BattleQueries::AddUnitSkill);
  a.Check("RemoveUnitSkill", &BattleQueries::RemoveUnitSkill);
  a.Check("IsSideDefeated", &BattleQueries::IsSideDefeated);
  a.Check("SideUnitCount", &BattleQueries::SideUnitCount);
  a.Check("IsAnyUnitBusy", &BattleQueries::IsAnyUnitBusy);
  a.Check("PendingReinforcements", &BattleQueries::PendingReinforcements);
  a.Check("SkillsInFlight", &BattleQueries::SkillsInFlight);
  a.Check("ToStage", &BattleQueries::ToStage);
}

// Adds nothing to LoadedGameTest but a name of its own for the tests below.
class InstalledServicesTest : public LoadedGameTest {};

// Goes through the installed objects interface by interface, each in a block of its own, so that
// its Audit is destroyed and its count compared before the report at the end. Gaps and miscounts
// are only collected on the way, so one run can name them all. A failed ASSERT leaves the test at
// once, and what was collected until then is not reported.
TEST_F(InstalledServicesTest, NoInstalledServiceAnswersWithItsDefault) {
  GameManager& game = TheGameManager();
  // gameEvent hands its parts out as FlowParts. The cast gets the concrete object, which is
  // audited below under several more interfaces and leads to the player and the wiring.
  auto* flowParts = dynamic_cast<GameFlowParts*>(&game.gameEvent.Parts());
  ASSERT_NE(flowParts, nullptr);
  GameFlowParts& parts = *flowParts;
  ASSERT_NE(parts.HumanSide(), nullptr);
  ASSERT_NE(parts.Wiring(), nullptr);
  Player& player = *parts.HumanSide();
  PlayerWiring& wiring = *parts.Wiring();
  WindowTable& table = TheWindowTable();
  // The audits further down follow these pointers, so a null one ends the test here with a message
  // and not with a crash there. The casts to const void* give the list a single element type.
  for (const void* link :
       {static_cast<const void*>(table.campaignLinks), static_cast<const void*>(table.infoLinks),
        static_cast<const void*>(table.strategyLinks), static_cast<const void*>(table.rosterLinks),
        static_cast<const void*>(table.menuLinks.commands),
        static_cast<const void*>(wiring.flowLink.windows)}) {
    ASSERT_NE(link, nullptr);
  }
  // Wholly abstract: whatever is installed answers. (The runtime's music
  // output is not listed: its base plays through the root's music player.)
  EXPECT_NE(GetWorldLinks(), nullptr);
  EXPECT_NE(GetRuleLinks(), nullptr);

  // One result for all the audits of this test, declared outside their blocks so that it outlives
  // each of them.
  AuditResult audit;
  {
    // The fifteen checks must equal the number of operations the header declares. If one were
    // added there and not here, the report would read "FlowParts: 15 checked, 16 declared in
    // src/flow/FlowParts.h".
    Audit<FlowParts> a(audit, "FlowParts", "src/flow/FlowParts.h", game.gameEvent.Parts());
    a.Check("SetUpTitleMenu", &FlowParts::SetUpTitleMenu);
    a.Check("BuildScenarioDiscs", &FlowParts::BuildScenarioDiscs);
    a.Check("InitBattleGraphics", &FlowParts::InitBattleGraphics);
    a.Check("CreateSides", &FlowParts::CreateSides);
    a.Check("ReleaseUnits", &FlowParts::ReleaseUnits);
    a.Check("ClearBattleParts", &FlowParts::ClearBattleParts);
    a.Check("LoadingStep", &FlowParts::LoadingStep);
    a.Check("AfterLoad", &FlowParts::AfterLoad);
    a.Check("EnterScene", &FlowParts::EnterScene);
    a.Check("IsPauseRequested", &FlowParts::IsPauseRequested);
    a.Check("ChosenBattleSpeed", &FlowParts::ChosenBattleSpeed);
    a.Check("OpenPauseWindow", &FlowParts::OpenPauseWindow);
    a.Check("ClosePauseWindows", &FlowParts::ClosePauseWindows);
    a.Check("StartBattleScreen", &FlowParts::StartBattleScreen);
    a.Check("CloseStrategyWindows", &FlowParts::CloseStrategyWindows);
  }
  {
    // The same object as in the block before, now seen as SceneParts. The cast makes the reference
    // point at that interface's part of the object, so the table read is the one for SceneParts
    // and not the one for FlowParts.
    Audit<SceneParts> a(audit, "SceneParts", "src/flow/scene/SceneParts.h",
                        static_cast<SceneParts&>(parts));
    a.Check("ResetHumanSide", &SceneParts::ResetHumanSide);
    a.Check("ResetInputState", &SceneParts::ResetInputState);
    a.Check("JumpTo", &SceneParts::JumpTo);
    a.Check("TitleEntrySize", &SceneParts::TitleEntrySize);
    a.Check("ShowTitleEntry", &SceneParts::ShowTitleEntry);
    a.Check("PlayTitleMusic", &SceneParts::PlayTitleMusic);
    a.Check("FadeOutMusic", &SceneParts::FadeOutMusic);
    a.Check("SetCaption", &SceneParts::SetCaption);
    a.Check("EnterDiscs", &SceneParts::EnterDiscs);
    a.Check("NewGame", &SceneParts::NewGame);
    a.Check("LoadGame", &SceneParts::LoadGame);
    a.Check("ShowLoadFailure", &SceneParts::ShowLoadFailure);
    a.Check("MakeSpot", &SceneParts::MakeSpot);
    a.Check("BuildLightLayer", &SceneParts::BuildLightLayer);
    a.Check("InvalidateLightLayer", &SceneParts::InvalidateLightLayer);
    a.Check("QueueNotice", &SceneParts::QueueNotice);
    a.Check("OpenPowersList", &SceneParts::OpenPowersList);
    a.Check("TurnController", &SceneParts::TurnController);
    a.Check("StartSpotBattleEffect", &SceneParts::StartSpotBattleEffect);
    a.Check("ResetHeroFlags", &SceneParts::ResetHeroFlags);
    a.Check("SelectWorldMusic", &SceneParts::SelectWorldMusic);
    a.Check("ShowDungeonBackdrop", &SceneParts::ShowDungeonBackdrop);
  }
  {
    // OpenPowersList is checked here although SceneParts has one too. Each interface has a slot of
    // its own, so a filled slot in one is no proof for the other. A gap is reported with its
    // interface in front, as SelectionScreens::OpenPowersList, which keeps the two apart.
    Audit<SelectionScreens> a(audit, "SelectionScreens",
                              "src/battle/sides/player/select/SelectionScreens.h",
                              static_cast<SelectionScreens&>(parts));
    a.Check("HitTitleEntry", &SelectionScreens::HitTitleEntry);
    a.Check("PointTitleEntry", &SelectionScreens::PointTitleEntry);
    a.Check("TitleEntryHelp", &SelectionScreens::TitleEntryHelp);
    a.Check("ClickTitleEntry", &SelectionScreens::ClickTitleEntry);
    a.Check("SetGameMode", &SelectionScreens::SetGameMode);
    a.Check("OpenLoadWindow", &SelectionScreens::OpenLoadWindow);
    a.Check("IsLoadWindowOpen", &SelectionScreens::IsLoadWindowOpen);
    a.Check("OpenToolWindow", &SelectionScreens::OpenToolWindow);
    a.Check("IsHelpOpen", &SelectionScreens::IsHelpOpen);
    a.Check("ShowHelp", &SelectionScreens::ShowHelp);
    a.Check("CloseHelp", &SelectionScreens::CloseHelp);
    a.Check("HideFlash", &SelectionScreens::HideFlash);
    a.Check("DiscCount", &SelectionScreens::DiscCount);
    a.Check("HitDisc", &SelectionScreens::HitDisc);
    a.Check("SetDiscHover", &SelectionScreens::SetDiscHover);
    a.Check("ChooseDisc", &SelectionScreens::ChooseDisc);
    a.Check("IsPrologueSettled", &SelectionScreens::IsPrologueSettled);
    a.Check("WheelPrologue", &SelectionScreens::WheelPrologue);
    a.Check("ScrollPrologue", &SelectionScreens::ScrollPrologue);
    a.Check("UpKey", &SelectionScreens::UpKey);
    a.Check("DownKey", &SelectionScreens::DownKey);
    a.Check("SpotAt", &SelectionScreens::SpotAt);
    a.Check("HoverSpot", &SelectionScreens::HoverSpot);
    a.Check("PulseSpot", &SelectionScreens::PulseSpot);
    a.Check("MarkPowerSpots", &SelectionScreens::MarkPowerSpots);
    a.Check("ShowSpotInfo", &SelectionScreens::ShowSpotInfo);
    a.Check("OpenSpotDetail", &SelectionScreens::OpenSpotDetail);
    a.Check("CloseDetails", &SelectionScreens::CloseDetails);
    a.Check("IsPowerPanelSettled", &SelectionScreens::IsPowerPanelSettled);
    a.Check("ShowPowerPanel", &SelectionScreens::ShowPowerPanel);
    a.Check("OpenPersonList", &SelectionScreens::OpenPersonList);
    a.Check("IsPersonListSettled", &SelectionScreens::IsPersonListSettled);
    a.Check("ClosePersonList", &SelectionScreens::ClosePersonList);
    a.Check("OpenPowersList", &SelectionScreens::OpenPowersList);
    a.Check("IsPowersListSettled", &SelectionScreens::IsPowersListSettled);
    a.Check("ClosePowersList", &SelectionScreens::ClosePowersList);
    a.Check("OpenSpotHiring", &SelectionScreens::OpenSpotHiring);
  }
  {
    // ShowHelp, CloseHelp, CloseDetails and ClosePowersList were checked for SelectionScreens and
    // come again as operations of ChoiceHooks. If the signatures agree, one function in the shared
    // object overrides both; if they differ, each interface needs a function of its own, and this
    // block finds the one left out.
    Audit<ChoiceHooks> a(audit, "ChoiceHooks", "src/campaign/select/ChoiceHooks.h",
                         static_cast<ChoiceHooks&>(parts));
    a.Check("AskDecision", &ChoiceHooks::AskDecision);
    a.Check("ShowHelp", &ChoiceHooks::ShowHelp);
    a.Check("CloseHelp", &ChoiceHooks::CloseHelp);
    a.Check("CloseDetails", &ChoiceHooks::CloseDetails);
    a.Check("ShowPowerDetails", &ChoiceHooks::ShowPowerDetails);
    a.Check("ShowUnitDetails", &ChoiceHooks::ShowUnitDetails);
    a.Check("HomeIconCentre", &ChoiceHooks::HomeIconCentre);
    a.Check("PlaySe", &ChoiceHooks::PlaySe);
    a.Check("ClosePowersList", &ChoiceHooks::ClosePowersList);
    a.Check("ShowPersonPreview", &ChoiceHooks::ShowPersonPreview);
    a.Check("CloseHoverStatus", &ChoiceHooks::CloseHoverStatus);
    a.Check("ClosePictures", &ChoiceHooks::ClosePictures);
  }
  {
    // The count starts at the class named here and ends at its closing brace, so any other class
    // declared in Discus.h does not disturb it. Four operations are expected.
    Audit<DiscusHooks> a(audit, "DiscusHooks", "src/campaign/select/Discus.h",
                         static_cast<DiscusHooks&>(parts));
    a.Check("ShowPrologue", &DiscusHooks::ShowPrologue);
    a.Check("ClosePrologue", &DiscusHooks::ClosePrologue);
    a.Check("PlaySe", &DiscusHooks::PlaySe);
    a.Check("ChooseScenario", &DiscusHooks::ChooseScenario);
  }
  {
    // The header is named after a window and not after the interface, which is why name and path
    // are given to the audit apart.
    Audit<ScenarioListHooks> a(audit, "ScenarioListHooks",
                               "src/campaign/select/ScenarioSelectWnd.h",
                               static_cast<ScenarioListHooks&>(parts));
    a.Check("HelpClosed", &ScenarioListHooks::HelpClosed);
    a.Check("StartScenario", &ScenarioListHooks::StartScenario);
  }
  {
    // From here the object is the one the player holds and no longer parts. The audit asks the
    // player for it, as code that uses the player would, so an object that is complete but was not
    // handed to the player would not hide a gap.
    Audit<BattleScreenLinks> a(audit, "BattleScreenLinks",
                               "src/battle/sides/player/BattleScreenLinks.h",
                               player.BattleScreen());
    a.Check("AttachBattleWindows", &BattleScreenLinks::AttachBattleWindows);
    a.Check("OpenBattleWindows", &BattleScreenLinks::OpenBattleWindows);
    a.Check("EndBattleWindows", &BattleScreenLinks::EndBattleWindows);
    a.Check("IsLifeListOpen", &BattleScreenLinks::IsLifeListOpen);
    a.Check("IsLifeListWindow", &BattleScreenLinks::IsLifeListWindow);
    a.Check("RefreshLifeList", &BattleScreenLinks::RefreshLifeList);
    a.Check("IsLifeListEnabled", &BattleScreenLinks::IsLifeListEnabled);
    a.Check("SetLifeListEnabled", &BattleScreenLinks::SetLifeListEnabled);
    a.Check("OpenLifeList", &BattleScreenLinks::OpenLifeList);
    a.Check("CloseLifeList", &BattleScreenLinks::CloseLifeList);
    a.Check("ToggleMiniMap", &BattleScreenLinks::ToggleMiniMap);
    a.Check("MiniMapRect", &BattleScreenLinks::MiniMapRect);
    a.Check("OpenUnitStatus", &BattleScreenLinks::OpenUnitStatus);
    a.Check("CloseUnitStatus", &BattleScreenLinks::CloseUnitStatus);
    a.Check("IsPictureCutinShown", &BattleScreenLinks::IsPictureCutinShown);
    a.Check("ShowRecordPicture", &BattleScreenLinks::ShowRecordPicture);
    a.Check("RetractPictureCutin", &BattleScreenLinks::RetractPictureCutin);
    a.Check("IsHiddenByFog", &BattleScreenLinks::IsHiddenByFog);
    a.Check("ToggleGameSpeed", &BattleScreenLinks::ToggleGameSpeed);
    a.Check("CutSpeechShort", &BattleScreenLinks::CutSpeechShort);
  }
  {
    // Taken from the window table and not from the player. Operations that sound like work, such
    // as Setup or AttachSimulation, can be listed like the others, because the check looks up
    // their slots without running them.
    Audit<BattleScreenWindows> a(audit, "BattleScreenWindows",
                                 "src/battle/sides/player/BattleScreenWindows.h", table.Battle());
    a.Check("Setup", &BattleScreenWindows::Setup);
    a.Check("SetupSimulation", &BattleScreenWindows::SetupSimulation);
    a.Check("Instance", &BattleScreenWindows::Instance);
    a.Check("AttachSimulation", &BattleScreenWindows::AttachSimulation);
    a.Check("AttachCorpsAndTroopPanel", &BattleScreenWindows::AttachCorpsAndTroopPanel);
    a.Check("AttachGroupPanel", &BattleScreenWindows::AttachGroupPanel);
    a.Check("OpenSelectionWindows", &BattleScreenWindows::OpenSelectionWindows);
    a.Check("ShowSelection", &BattleScreenWindows::ShowSelection);
    a.Check("RedrawTroopPanel", &BattleScreenWindows::RedrawTroopPanel);
    a.Check("RebuildCorpsBar", &BattleScreenWindows::RebuildCorpsBar);
    a.Check("ClearRangeCircles", &BattleScreenWindows::ClearRangeCircles);
    a.Check("SelectGroup", &BattleScreenWindows::SelectGroup);
    a.Check("CorpsSelectsTroops", &BattleScreenWindows::CorpsSelectsTroops);
    a.Check("CorpsExcludesPlayerUnits", &BattleScreenWindows::CorpsExcludesPlayerUnits);
  }
  {
    // This pointer is tested here and not with the ones at the top, since only this block follows
    // it. A null stops the whole test, so the blocks after it are not reached either.
    ASSERT_NE(parts.Unwatched(), nullptr);
    Audit<UnwatchedBattle> a(audit, "UnwatchedBattle", "src/battle/sides/fight/UnwatchedBattle.h",
                             *parts.Unwatched());
    a.Check("Start", &UnwatchedBattle::Start);
    a.Check("IsSimulating", &UnwatchedBattle::IsSimulating);
    a.Check("Commander", &UnwatchedBattle::Commander);
    a.Check("DefeatDelay", &UnwatchedBattle::DefeatDelay);
  }
  {
    // The life list's clicks reach the player's selection, and the
    // mini-map's orders the player's move order.
    auto* screen = dynamic_cast<BattleScreen*>(TheMiniMapWnd().links);
    // The cast gives null both for a null pointer and for an object that is not a BattleScreen.
    // The one assertion therefore also covers the use of the mini-map's links further down in this
    // block.
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(TheAllLifeWnd().links, nullptr);
    // Two audits share this block, each with a count of its own: six operations for the life list
    // and seven for the mini-map. They are destroyed in reverse order, the mini-map's first, which
    // decides no more than the order in which miscounts are listed.
    Audit<LifeListLinks> life(audit, "LifeListLinks", "src/battle/ui/screen/AllLifeWnd.h",
                              *TheAllLifeWnd().links);
    life.Check("PlayerTroops", &LifeListLinks::PlayerTroops);
    life.Check("SelectOnly", &LifeListLinks::SelectOnly);
    life.Check("ToggleUnit", &LifeListLinks::ToggleUnit);
    life.Check("SelectTroop", &LifeListLinks::SelectTroop);
    life.Check("SelectionChanged", &LifeListLinks::SelectionChanged);
    life.Check("DismissStatus", &LifeListLinks::DismissStatus);
    // HiddenInFog belongs to the mini-map's own interface. IsHiddenByFog, checked above for
    // BattleScreenLinks, is a separate slot in another table, so the one being filled does not
    // vouch for the other.
    Audit<MiniMapLinks> map(audit, "MiniMapLinks", "src/battle/ui/screen/MiniMapWnd.h",
                            *TheMiniMapWnd().links);
    map.Check("BattleRuns", &MiniMapLinks::BattleRuns);
    map.Check("PlayerTakesPart", &MiniMapLinks::PlayerTakesPart);
    map.Check("PlayerHasPower", &MiniMapLinks::PlayerHasPower);
    map.Check("CentreViewOn", &MiniMapLinks::CentreViewOn);
    map.Check("OrderMoveTo", &MiniMapLinks::OrderMoveTo);
    map.Check("HiddenInFog", &MiniMapLinks::HiddenInFog);
    map.Check("IsAttacker", &MiniMapLinks::IsAttacker);
  }
  {
    // Back to parts, this time as ReplyTargets. In a list of 26 a forgotten line is hard to see by
    // eye; the comparison with PlayerLinks.h notices it, though it gives the two numbers and not
    // the name of the operation.
    Audit<ReplyTargets> a(audit, "ReplyTargets", "src/battle/sides/player/PlayerLinks.h",
                          static_cast<ReplyTargets&>(parts));
    a.Check("DelegateTurn", &ReplyTargets::DelegateTurn);
    a.Check("RetreatSelected", &ReplyTargets::RetreatSelected);
    a.Check("StartWar", &ReplyTargets::StartWar);
    a.Check("OpenSortie", &ReplyTargets::OpenSortie);
    a.Check("SetupBattle", &ReplyTargets::SetupBattle);
    a.Check("DismissUnit", &ReplyTargets::DismissUnit);
    a.Check("MakeDirectVassal", &ReplyTargets::MakeDirectVassal);
    a.Check("Propose", &ReplyTargets::Propose);
    a.Check("AnswerProposal", &ReplyTargets::AnswerProposal);
    a.Check("PenalizeBrokenSupport", &ReplyTargets::PenalizeBrokenSupport);
    a.Check("CollectSupport", &ReplyTargets::CollectSupport);
    a.Check("RaiseArmies", &ReplyTargets::RaiseArmies);
    a.Check("ChangeAskerFriendship", &ReplyTargets::ChangeAskerFriendship);
    a.Check("RequestAlliedSupport", &ReplyTargets::RequestAlliedSupport);
    a.Check("AcceptEmployOffer", &ReplyTargets::AcceptEmployOffer);
    a.Check("HeroName", &ReplyTargets::HeroName);
    a.Check("HeroIsFreeAgent", &ReplyTargets::HeroIsFreeAgent);
    a.Check("HeroArbeit", &ReplyTargets::HeroArbeit);
    a.Check("SetHeroArbeit", &ReplyTargets::SetHeroArbeit);
    a.Check("Roam", &ReplyTargets::Roam);
    a.Check("RaiseFlag", &ReplyTargets::RaiseFlag);
    a.Check("EnterDungeon", &ReplyTargets::EnterDungeon);
    a.Check("ReleasePlayer", &ReplyTargets::ReleasePlayer);
    a.Check("StartNewGame", &ReplyTargets::StartNewGame);
    a.Check("TakeOffItem", &ReplyTargets::TakeOffItem);
    a.Check("EraseSelectedPolitics", &ReplyTargets::EraseSelectedPolitics);
  }
  {
    // PlayerLinks.h serves five audits: ReplyTargets, ScreenInput, PlayerFlow, DialogQueue and
    // TalkWindows. Since each count is cut out by class name, an operation moved from one of these
    // classes to another changes two counts and has to move here as well.
    Audit<ScreenInput> a(audit, "ScreenInput", "src/battle/sides/player/PlayerLinks.h",
                         static_cast<ScreenInput&>(parts));
    a.Check("HandleTitleMenu", &ScreenInput::HandleTitleMenu);
    a.Check("HandleStrategyInput", &ScreenInput::HandleStrategyInput);
    a.Check("HandleBattleInput", &ScreenInput::HandleBattleInput);
    a.Check("HandleBattleKeys", &ScreenInput::HandleBattleKeys);
    a.Check("HandleScenarioSelect", &ScreenInput::HandleScenarioSelect);
    a.Check("HandlePowerSelect", &ScreenInput::HandlePowerSelect);
    a.Check("ForgetSpots", &ScreenInput::ForgetSpots);
    a.Check("ReleaseSpots", &ScreenInput::ReleaseSpots);
    a.Check("LetPanelPictureTakeInput", &ScreenInput::LetPanelPictureTakeInput);
    a.Check("MoveViewDot", &ScreenInput::MoveViewDot);
    a.Check("SizeViewDot", &ScreenInput::SizeViewDot);
  }
  {
    // Flow() is asked of the player, so this shows what the player would really reach. Operations
    // such as Battle, CurrentTurn or HeroTurn are looked up in the table and not called, so no
    // battle or turn has to be under way for the check.
    Audit<PlayerFlow> a(audit, "PlayerFlow", "src/battle/sides/player/PlayerLinks.h",
                        player.Flow());
    a.Check("PlayMode", &PlayerFlow::PlayMode);
    a.Check("IsBattleRunning", &PlayerFlow::IsBattleRunning);
    a.Check("IsMessageWaiting", &PlayerFlow::IsMessageWaiting);
    a.Check("Battle", &PlayerFlow::Battle);
    a.Check("FindBattleUnit", &PlayerFlow::FindBattleUnit);
    a.Check("SetMessageWaiting", &PlayerFlow::SetMessageWaiting);
    a.Check("IsEventBusy", &PlayerFlow::IsEventBusy);
    a.Check("CurrentTurn", &PlayerFlow::CurrentTurn);
    a.Check("FieldRect", &PlayerFlow::FieldRect);
    a.Check("HasPlayerPower", &PlayerFlow::HasPlayerPower);
    a.Check("HasHero", &PlayerFlow::HasHero);
    a.Check("IsGameCleared", &PlayerFlow::IsGameCleared);
    a.Check("ClearSpotMarks", &PlayerFlow::ClearSpotMarks);
    a.Check("ResetHeroFlags", &PlayerFlow::ResetHeroFlags);
    a.Check("ResetEventStack", &PlayerFlow::ResetEventStack);
    a.Check("ReloadScripts", &PlayerFlow::ReloadScripts);
    a.Check("AutoSave", &PlayerFlow::AutoSave);
    a.Check("AutoSaveTurn", &PlayerFlow::AutoSaveTurn);
    a.Check("HeroBgm", &PlayerFlow::HeroBgm);
    a.Check("TalkPicture", &PlayerFlow::TalkPicture);
    a.Check("ContextString", &PlayerFlow::ContextString);
    a.Check("ContextInt", &PlayerFlow::ContextInt);
    a.Check("IsPowerTurnShown", &PlayerFlow::IsPowerTurnShown);
    a.Check("ShowPowerTurn", &PlayerFlow::ShowPowerTurn);
    a.Check("IsHeroTurnShown", &PlayerFlow::IsHeroTurnShown);
    a.Check("StartHeroTurn", &PlayerFlow::StartHeroTurn);
    a.Check("HeroTurn", &PlayerFlow::HeroTurn);
    a.Check("SetGovernor", &PlayerFlow::SetGovernor);
    a.Check("ShowHeroTurn", &PlayerFlow::ShowHeroTurn);
    a.Check("EndTurn", &PlayerFlow::EndTurn);
    a.Check("IsTurnDelegated", &PlayerFlow::IsTurnDelegated);
    a.Check("TrainingLevel", &PlayerFlow::TrainingLevel);
    a.Check("CloseStrategyWindows", &PlayerFlow::CloseStrategyWindows);
    a.Check("IsOwnDefence", &PlayerFlow::IsOwnDefence);
  }
  {
    // Operations are judged one by one and not the object as a whole: an object that overrides
    // nine of these ten passes nine checks and has the tenth reported by name.
    Audit<DialogQueue> a(audit, "DialogQueue", "src/battle/sides/player/PlayerLinks.h",
                         player.Dialog());
    a.Check("Window", &DialogQueue::Window);
    a.Check("Attach", &DialogQueue::Attach);
    a.Check("Request", &DialogQueue::Request);
    a.Check("IsPending", &DialogQueue::IsPending);
    a.Check("HasWaitingAnswer", &DialogQueue::HasWaitingAnswer);
    a.Check("WaitingAnswer", &DialogQueue::WaitingAnswer);
    a.Check("TakeAnswer", &DialogQueue::TakeAnswer);
    a.Check("PressConfirm", &DialogQueue::PressConfirm);
    a.Check("IsAsking", &DialogQueue::IsAsking);
    a.Check("AnswerFirst", &DialogQueue::AnswerFirst);
  }
  {
    // Names that resemble each other, such as Attach and AttachPicture or ShowName and
    // ShowPicture, are separate slots. The first argument is only a label for the report; the
    // member pointer decides what is checked. The two have to be kept in step by hand when a line
    // is added, because the count only sees that there was a check, not which operation it named.
    Audit<TalkWindows> a(audit, "TalkWindows", "src/battle/sides/player/PlayerLinks.h",
                         player.Talk());
    a.Check("MessageWindow", &TalkWindows::MessageWindow);
    a.Check("NameLabel", &TalkWindows::NameLabel);
    a.Check("Attach", &TalkWindows::Attach);
    a.Check("SetMessage", &TalkWindows::SetMessage);
    a.Check("HasNextPage", &TalkWindows::HasNextPage);
    a.Check("ShowsUnreadTalk", &TalkWindows::ShowsUnreadTalk);
    a.Check("CloseMessage", &TalkWindows::CloseMessage);
    a.Check("ShowName", &TalkWindows::ShowName);
    a.Check("CloseName", &TalkWindows::CloseName);
    a.Check("MessageHomeRect", &TalkWindows::MessageHomeRect);
    a.Check("PictureCount", &TalkWindows::PictureCount);
    a.Check("PictureWindow", &TalkWindows::PictureWindow);
    a.Check("PictureFlags", &TalkWindows::PictureFlags);
    a.Check("PictureName", &TalkWindows::PictureName);
    a.Check("AttachPicture", &TalkWindows::AttachPicture);
    a.Check("ShowPicture", &TalkWindows::ShowPicture);
    a.Check("SetPictureClickable", &TalkWindows::SetPictureClickable);
    a.Check("ClosePicture", &TalkWindows::ClosePicture);
    a.Check("SetPictureAnchor", &TalkWindows::SetPictureAnchor);
  }
  {
    // Here the audits turn to the services that gameEvent hands out. The count is 24, although the
    // list takes up more lines, because two of the checks run over two lines.
    Audit<RecordQueries> a(audit, "RecordQueries", "src/event/services/RecordQueries.h",
                           game.gameEvent.Records());
    a.Check("IsAlive", &RecordQueries::IsAlive);
    a.Check("MasterOf", &RecordQueries::MasterOf);
    a.Check("SpotCount", &RecordQueries::SpotCount);
    a.Check("SumSpotStrength", &RecordQueries::SumSpotStrength);
    a.Check("Income", &RecordQueries::Income);
    // Money is declared once for a PowerData and once for a UnitData. A bare &RecordQueries::Money
    // would name both, so the cast picks one by its parameter, and the two checks count as two
    // operations. They carry the same label: a gap in either reads RecordQueries::Money, and gaps
    // in both end up as one line.
    a.Check("Money", static_cast<std::int32_t (RecordQueries::*)(const PowerData&) const>(
                         &RecordQueries::Money));
    a.Check("Money", static_cast<std::int32_t (RecordQueries::*)(const UnitData&) const>(
                         &RecordQueries::Money));
    a.Check("UnitNames", &RecordQueries::UnitNames);
    a.Check("Spots", &RecordQueries::Spots);
    a.Check("PowerOf", &RecordQueries::PowerOf);
    a.Check("LeaderOf", &RecordQueries::LeaderOf);
    a.Check("IsMaster", &RecordQueries::IsMaster);
    a.Check("IsLeader", &RecordQueries::IsLeader);
    a.Check("IsRetainer", &RecordQueries::IsRetainer);
    a.Check("HasRoamingSpot", &RecordQueries::HasRoamingSpot);
    a.Check("IsMasterOrTalent", &RecordQueries::IsMasterOrTalent);
    a.Check("EnableTurn", &RecordQueries::EnableTurn);
    a.Check("ActedTurn", &RecordQueries::ActedTurn);
    a.Check("SpotOf", &RecordQueries::SpotOf);
    a.Check("EquipItem", &RecordQueries::EquipItem);
    a.Check("OwnerOf", &RecordQueries::OwnerOf);
    a.Check("Gain", &RecordQueries::Gain);
    a.Check("MemberNames", &RecordQueries::MemberNames);
    a.Check("AutoSave", &RecordQueries::AutoSave);
  }
  {
    // A question and its setter are checked apart. An object that overrides IsGameClear but leaves
    // SetGameClear to the interface has the setter reported, and the setter alone.
    Audit<TurnQueries> a(audit, "TurnQueries", "src/event/services/TurnQueries.h",
                         game.gameEvent.Turn());
    a.Check("IsGameClear", &TurnQueries::IsGameClear);
    a.Check("IsPeace", &TurnQueries::IsPeace);
    a.Check("IsNewTurn", &TurnQueries::IsNewTurn);
    a.Check("IsPlayerTurn", &TurnQueries::IsPlayerTurn);
    a.Check("IsPlayerEnd", &TurnQueries::IsPlayerEnd);
    a.Check("IsComTurn", &TurnQueries::IsComTurn);
    a.Check("CurrentPower", &TurnQueries::CurrentPower);
    a.Check("Phase", &TurnQueries::Phase);
    a.Check("DominantPower", &TurnQueries::DominantPower);
    a.Check("AppendPower", &TurnQueries::AppendPower);
    a.Check("SetGameClear", &TurnQueries::SetGameClear);
    a.Check("ShowEnding", &TurnQueries::ShowEnding);
    a.Check("ClearHalt", &TurnQueries::ClearHalt);
  }
  {
    // NearestSpotWithRoom comes up again for DungeonObjectLinks below; each of the two is judged
    // by the table of its own installed object.
    Audit<MapQueries> a(audit, "MapQueries", "src/event/services/MapQueries.h",
                        game.gameEvent.Map());
    a.Check("SpotsWithinHops", &MapQueries::SpotsWithinHops);
    a.Check("BordersPower", &MapQueries::BordersPower);
    a.Check("ReachableSpots", &MapQueries::ReachableSpots);
    a.Check("IsSpotConnected", &MapQueries::IsSpotConnected);
    a.Check("NearestSpotWithRoom", &MapQueries::NearestSpotWithRoom);
    a.Check("SortieSpots", &MapQueries::SortieSpots);
    a.Check("MoveStopSpot", &MapQueries::MoveStopSpot);
    a.Check("IsFlagMoving", &MapQueries::IsFlagMoving);
  }
  {
    // For RebuildLightLayer this shows only that the installed class overrides it. Whether the
    // callback of nearly the same name is set on that object is a matter for the next test, which
    // looks at rebuildLightLayer directly.
    Audit<MapObjectServices> a(audit, "MapObjectServices", "src/event/services/MapObjectServices.h",
                               game.gameEvent.MapObjects());
    a.Check("ShowSpots", &MapObjectServices::ShowSpots);
    a.Check("HideSpots", &MapObjectServices::HideSpots);
    a.Check("LinkSpots", &MapObjectServices::LinkSpots);
    a.Check("HideLink", &MapObjectServices::HideLink);
    a.Check("SpotIconRect", &MapObjectServices::SpotIconRect);
    a.Check("MarkSpot", &MapObjectServices::MarkSpot);
    a.Check("ClearSpotMarks", &MapObjectServices::ClearSpotMarks);
    a.Check("StartSpotBattle", &MapObjectServices::StartSpotBattle);
    a.Check("RefreshSpotFlag", &MapObjectServices::RefreshSpotFlag);
    a.Check("SetSpotImage", &MapObjectServices::SetSpotImage);
    a.Check("RebuildLightLayer", &MapObjectServices::RebuildLightLayer);
  }
  {
    // The two parts of the list make up the total together: thirteen checks from
    // CheckUnitOperations and thirteen written out here, 26 in all. Both go through the same
    // Audit, so its counter runs on from the one to the other.
    Audit<BattleQueries> a(audit, "BattleQueries", "src/event/services/BattleQueries.h",
                           game.gameEvent.Battle());
    CheckUnitOperations(a);
    a.Check("ReinforcementPowers", &BattleQueries::ReinforcementPowers);
    a.Check("FrameCount", &BattleQueries::FrameCount);
    a.Check("RemainingTime", &BattleQueries::RemainingTime);
    a.Check("SetRemainingTime", &BattleQueries::SetRemainingTime);
    a.Check("ResetBattleTime", &BattleQueries::ResetBattleTime);
    a.Check("WarSpotName", &BattleQueries::WarSpotName);
    a.Check("IsDungeonRunning", &BattleQueries::IsDungeonRunning);
    a.Check("DungeonName", &BattleQueries::DungeonName);
    a.Check("DungeonFloor", &BattleQueries::DungeonFloor);
    a.Check("DungeonFloorName", &BattleQueries::DungeonFloorName);
    a.Check("StartBattle", &BattleQueries::StartBattle);
    a.Check("ResolveBattle", &BattleQueries::ResolveBattle);
    a.Check("UpdateBattle", &BattleQueries::UpdateBattle);
  }
  {
    // Fetched by a free function and not from gameEvent, so the audit sees whatever
    // TheDungeonObjectLinks() gives once the game is loaded. If that were a plain object of the
    // interface, its table would be the same as that of plain_, and all seven operations would be
    // reported.
    Audit<DungeonObjectLinks> a(audit, "DungeonObjectLinks",
                                "src/battle/field/dungeon/DungeonLinks.h", TheDungeonObjectLinks());
    a.Check("IsBattleRunning", &DungeonObjectLinks::IsBattleRunning);
    a.Check("SetFloorCleared", &DungeonObjectLinks::SetFloorCleared);
    a.Check("Notice", &DungeonObjectLinks::Notice);
    a.Check("Talk", &DungeonObjectLinks::Talk);
    a.Check("ScrollToCentre", &DungeonObjectLinks::ScrollToCentre);
    a.Check("PlaySe", &DungeonObjectLinks::PlaySe);
    a.Check("NearestSpotWithRoom", &DungeonObjectLinks::NearestSpotWithRoom);
  }
  {
    // Even a list of one is held to its count: a second operation in the header gives "1 checked,
    // 2 declared". ReplyTargets has a SetupBattle as well, with a slot of its own.
    Audit<WarDeclaration> a(audit, "WarDeclaration", "src/flow/WarDeclaration.h",
                            TheWarDeclaration());
    a.Check("SetupBattle", &WarDeclaration::SetupBattle);
  }
  {
    // Reached through gameEvent.dungeon, one step further in than the services around it. An
    // object that builds floors but leaves RemoveFloorObjects to the interface is reported for the
    // second operation alone.
    Audit<DungeonFloors> a(audit, "DungeonFloors", "src/flow/dungeon/DungeonExpedition.h",
                           game.gameEvent.dungeon.Floors());
    a.Check("BuildFloor", &DungeonFloors::BuildFloor);
    a.Check("RemoveFloorObjects", &DungeonFloors::RemoveFloorObjects);
  }
  {
    // The flow hands what it is asked of the battle units and sides on to
    // the units' queries: those must answer too.
    Audit<BattleQueries> a(audit, "BattleQueries (the units' queries)",
                           game.gameEvent.BattleAnswers().Units());
    // This audit was made without a header, so its thirteen checks are not held against the 26
    // operations of BattleQueries. Its longer name goes into the gaps, so a FindUnit left open
    // behind the flow reads differently from one left open in the flow itself.
    CheckUnitOperations(a);
  }
  {
    // ScrollTo and ScrollToCentre, like JumpTo and JumpToCentre, are slots of their own. A slot
    // left to the interface is a gap even if the default there did something useful by calling its
    // neighbour, since only addresses are compared. Interfaces whose defaults are meant to stay in
    // use therefore do not belong in this test.
    Audit<ScreenServices> a(audit, "ScreenServices", "src/event/services/ScreenServices.h",
                            game.gameEvent.Screen());
    a.Check("IsDialogPending", &ScreenServices::IsDialogPending);
    a.Check("EndMessage", &ScreenServices::EndMessage);
    a.Check("IsMessageFinished", &ScreenServices::IsMessageFinished);
    a.Check("JumpTo", &ScreenServices::JumpTo);
    a.Check("JumpToCentre", &ScreenServices::JumpToCentre);
    a.Check("ScrollTo", &ScreenServices::ScrollTo);
    a.Check("ScrollToCentre", &ScreenServices::ScrollToCentre);
    a.Check("ViewOrigin", &ScreenServices::ViewOrigin);
    a.Check("SetScrollEasing", &ScreenServices::SetScrollEasing);
    a.Check("SetZoomTarget", &ScreenServices::SetZoomTarget);
    a.Check("IsScrolling", &ScreenServices::IsScrolling);
    a.Check("StartFadeOut", &ScreenServices::StartFadeOut);
    a.Check("StartTitleCard", &ScreenServices::StartTitleCard);
    a.Check("OpenDialog", &ScreenServices::OpenDialog);
    a.Check("OpenDialogEx", &ScreenServices::OpenDialogEx);
    a.Check("OpenSelectDialog", &ScreenServices::OpenSelectDialog);
    a.Check("ShowTalk", &ScreenServices::ShowTalk);
    a.Check("ShowPicture", &ScreenServices::ShowPicture);
    a.Check("HidePicture", &ScreenServices::HidePicture);
    a.Check("MessageRect", &ScreenServices::MessageRect);
    a.Check("PlayHeroBgm", &ScreenServices::PlayHeroBgm);
    a.Check("IsHeroMusicOn", &ScreenServices::IsHeroMusicOn);
    a.Check("SetHeroMusicOn", &ScreenServices::SetHeroMusicOn);
  }
  {
    // Compares the object that gameEvent answers with. If that object hands an operation on to
    // another one, only the outer override is seen here; EveryCallbackHookIsSet follows the
    // hand-over for the shows.
    Audit<StageServices> a(audit, "StageServices", "src/event/services/StageServices.h",
                           game.gameEvent.Stage());
    a.Check("SetBackground", &StageServices::SetBackground);
    a.Check("ShowChara", &StageServices::ShowChara);
    a.Check("HasChara", &StageServices::HasChara);
    a.Check("HideChara", &StageServices::HideChara);
    a.Check("ReverseChara", &StageServices::ReverseChara);
    a.Check("SetBlindMode", &StageServices::SetBlindMode);
    a.Check("FireSkill", &StageServices::FireSkill);
    a.Check("ViewOriginX", &StageServices::ViewOriginX);
    a.Check("ViewOriginY", &StageServices::ViewOriginY);
    a.Check("BattleHome", &StageServices::BattleHome);
    a.Check("ShowCutin", &StageServices::ShowCutin);
    a.Check("ShowPictureSequence", &StageServices::ShowPictureSequence);
    a.Check("IsQuarterView", &StageServices::IsQuarterView);
    a.Check("OpenMiniMap", &StageServices::OpenMiniMap);
    a.Check("CloseMiniMap", &StageServices::CloseMiniMap);
    a.Check("SetGoalOpen", &StageServices::SetGoalOpen);
  }
  {
    // RedrawCommandMenu is asked of four interfaces in this test: here, and again for WarScreens,
    // CampaignWindowLinks and InfoWindowLinks. Each is checked against its own installed object.
    Audit<StrategyWindows> a(audit, "StrategyWindows", "src/event/services/StrategyWindows.h",
                             game.gameEvent.Windows());
    a.Check("RedrawCommandMenu", &StrategyWindows::RedrawCommandMenu);
    a.Check("Refresh", &StrategyWindows::Refresh);
    a.Check("PoliticsGridSpot", &StrategyWindows::PoliticsGridSpot);
    a.Check("ShowPoliticsAgain", &StrategyWindows::ShowPoliticsAgain);
    a.Check("OpenDungeonList", &StrategyWindows::OpenDungeonList);
  }
  {
    // Only the 22 operations of the interface are compared here. The last test casts the same
    // object to BattleTroopOrders to look at its troopAdded hook, which is not an operation and
    // has no slot.
    Audit<TroopOrders> a(audit, "TroopOrders", "src/event/services/TroopOrders.h",
                         game.gameEvent.Troops());
    a.Check("UnitsOf", &TroopOrders::UnitsOf);
    a.Check("AddTroop", &TroopOrders::AddTroop);
    a.Check("Vanish", &TroopOrders::Vanish);
    // UseSkill is declared for a Unit and for a Troop. The cast picks the overload, and each
    // counts as one operation. The shared label makes a gap in either of them read
    // TroopOrders::UseSkill.
    a.Check("UseSkill",
            static_cast<void (TroopOrders::*)(Unit&, const std::string&)>(&TroopOrders::UseSkill));
    a.Check("UseSkill",
            static_cast<void (TroopOrders::*)(Troop&, const std::string&)>(&TroopOrders::UseSkill));
    a.Check("EraseMembers", &TroopOrders::EraseMembers);
    a.Check("SetGoalPoint", &TroopOrders::SetGoalPoint);
    a.Check("MoveInFormation", &TroopOrders::MoveInFormation);
    a.Check("SetGoal", &TroopOrders::SetGoal);
    a.Check("MoveTo", &TroopOrders::MoveTo);
    a.Check("SetOrderMode", &TroopOrders::SetOrderMode);
    a.Check("SetFormationMode", &TroopOrders::SetFormationMode);
    a.Check("Anchor", &TroopOrders::Anchor);
    a.Check("FormationAngle", &TroopOrders::FormationAngle);
    a.Check("Halt", &TroopOrders::Halt);
    a.Check("PopWaypoints", &TroopOrders::PopWaypoints);
    a.Check("SetActive", &TroopOrders::SetActive);
    a.Check("SetNoControl", &TroopOrders::SetNoControl);
    a.Check("Retreat", &TroopOrders::Retreat);
    a.Check("SetSpeed", &TroopOrders::SetSpeed);
    a.Check("SetDestination", &TroopOrders::SetDestination);
    a.Check("ClearPlayerSelection", &TroopOrders::ClearPlayerSelection);
  }
  {
    // The order of the checks has no meaning, since the slot comes from the member pointer and not
    // from the place in this list. A new operation can be added at any point, as long as it is
    // added once.
    Audit<BattleFight> a(audit, "BattleFight", "src/flow/war/BattleFight.h",
                         game.gameEvent.Fight());
    a.Check("ResetSides", &BattleFight::ResetSides);
    a.Check("SetSide", &BattleFight::SetSide);
    a.Check("DeployWar", &BattleFight::DeployWar);
    a.Check("PlaceEventUnits", &BattleFight::PlaceEventUnits);
    a.Check("DeployDungeonParty", &BattleFight::DeployDungeonParty);
    a.Check("RankSkillsAgainst", &BattleFight::RankSkillsAgainst);
    a.Check("StartSides", &BattleFight::StartSides);
    a.Check("IsDefeated", &BattleFight::IsDefeated);
    a.Check("Mode", &BattleFight::Mode);
    a.Check("Merit", &BattleFight::Merit);
    a.Check("EndSides", &BattleFight::EndSides);
    a.Check("VanishStaticUnit", &BattleFight::VanishStaticUnit);
    a.Check("StartSimulation", &BattleFight::StartSimulation);
    a.Check("ShowAutoBattleNotice", &BattleFight::ShowAutoBattleNotice);
  }
  {
    // BattleQueries has a StartBattle too. The member pointer names the class as well as the
    // operation, so this line can only look into the field's table and not into that of the
    // queries.
    Audit<BattleField> a(audit, "BattleField", "src/flow/war/BattleField.h",
                         game.gameEvent.Field());
    a.Check("ResetOverlays", &BattleField::ResetOverlays);
    a.Check("LoadMap", &BattleField::LoadMap);
    a.Check("ShowBackdrop", &BattleField::ShowBackdrop);
    a.Check("BuildFog", &BattleField::BuildFog);
    a.Check("DrawMiniMap", &BattleField::DrawMiniMap);
    a.Check("PlaceMapObjects", &BattleField::PlaceMapObjects);
    a.Check("HomePoint", &BattleField::HomePoint);
    a.Check("ResetRays", &BattleField::ResetRays);
    a.Check("StartBattle", &BattleField::StartBattle);
    a.Check("UpdateCastlers", &BattleField::UpdateCastlers);
    a.Check("ObjectPoint", &BattleField::ObjectPoint);
  }
  {
    // The names of all four operations come back in ComDecisions, which gameCtrl holds. Filling
    // them for WarSupport does not settle them there, so both lists are needed.
    Audit<WarSupport> a(audit, "WarSupport", "src/flow/war/WarSupport.h", game.gameEvent.Support());
    a.Check("GatherAllySupport", &WarSupport::GatherAllySupport);
    a.Check("RequestSupport", &WarSupport::RequestSupport);
    a.Check("GatherHomeDefence", &WarSupport::GatherHomeDefence);
    a.Check("RequestHelp", &WarSupport::RequestHelp);
  }
  {
    // The accessor is called WarMap and not WarScreens. The type argument of the audit decides
    // what is compared: the reference only binds if the accessor gives a WarScreens or something
    // derived from it.
    Audit<WarScreens> a(audit, "WarScreens", "src/flow/war/WarScreens.h", game.gameEvent.WarMap());
    a.Check("IconCentre", &WarScreens::IconCentre);
    a.Check("ShowMark", &WarScreens::ShowMark);
    a.Check("HideMark", &WarScreens::HideMark);
    a.Check("StartBattleEffect", &WarScreens::StartBattleEffect);
    a.Check("RefreshFlag", &WarScreens::RefreshFlag);
    a.Check("StartMarch", &WarScreens::StartMarch);
    a.Check("FindNearestFriendlySpot", &WarScreens::FindNearestFriendlySpot);
    a.Check("ResetInputState", &WarScreens::ResetInputState);
    a.Check("SetStatusText", &WarScreens::SetStatusText);
    a.Check("CloseStatusChildAt", &WarScreens::CloseStatusChildAt);
    a.Check("RedrawCommandMenu", &WarScreens::RedrawCommandMenu);
  }
  {
    // Saving and loading come in pairs here, SaveTurnSection with LoadTurnSection and
    // SaveMapObjects with LoadMapObjects. A class that overrides one half and not the other is
    // reported for the missing half, where a test that only saved would notice nothing.
    Audit<GameFlowLinks> a(audit, "GameFlowLinks", "src/world/game/GameFlowLinks.h", FlowLinks());
    a.Check("ResetTurn", &GameFlowLinks::ResetTurn);
    a.Check("StartTurns", &GameFlowLinks::StartTurns);
    a.Check("SaveTurnSection", &GameFlowLinks::SaveTurnSection);
    a.Check("LoadTurnSection", &GameFlowLinks::LoadTurnSection);
    a.Check("ResumeAfterLoad", &GameFlowLinks::ResumeAfterLoad);
    a.Check("RequestMapRebuild", &GameFlowLinks::RequestMapRebuild);
    a.Check("ResetEventStack", &GameFlowLinks::ResetEventStack);
    a.Check("QueueWorldMessage", &GameFlowLinks::QueueWorldMessage);
    a.Check("SaveMapObjects", &GameFlowLinks::SaveMapObjects);
    a.Check("LoadMapObjects", &GameFlowLinks::LoadMapObjects);
    a.Check("AfterLoad", &GameFlowLinks::AfterLoad);
  }
  {
    // Looked at after the loading like the rest, so what counts is that TheLoadingLinks() still
    // gives an object with both operations overridden at that point.
    Audit<LoadingLinks> a(audit, "LoadingLinks", "src/app/LoadingLinks.h", TheLoadingLinks());
    a.Check("InitWindowLayouts", &LoadingLinks::InitWindowLayouts);
    a.Check("FreeObjectPool", &LoadingLinks::FreeObjectPool);
  }
  {
    // With 29 operations, one forgotten line would read "UnitLinks: 28 checked, 29 declared in
    // src/battle/units/UnitLinks.h". The report cannot say which one it is, so this list then has
    // to be compared with the header.
    Audit<UnitLinks> a(audit, "UnitLinks", "src/battle/units/UnitLinks.h", TheUnitLinks());
    a.Check("IsFogOn", &UnitLinks::IsFogOn);
    a.Check("RevealFog", &UnitLinks::RevealFog);
    a.Check("MoveMiniMapDot", &UnitLinks::MoveMiniMapDot);
    a.Check("RemoveMiniMapDot", &UnitLinks::RemoveMiniMapDot);
    a.Check("OpenDialog", &UnitLinks::OpenDialog);
    a.Check("ShowUnitMessage", &UnitLinks::ShowUnitMessage);
    a.Check("ShowPlayerTalk", &UnitLinks::ShowPlayerTalk);
    a.Check("ShowSkillCutin", &UnitLinks::ShowSkillCutin);
    a.Check("RefreshTroopPanel", &UnitLinks::RefreshTroopPanel);
    a.Check("RebuildCorpsBar", &UnitLinks::RebuildCorpsBar);
    a.Check("RayLayer", &UnitLinks::RayLayer);
    a.Check("IsLockOnPlaced", &UnitLinks::IsLockOnPlaced);
    a.Check("SelectionFacing", &UnitLinks::SelectionFacing);
    a.Check("FormationAngle", &UnitLinks::FormationAngle);
    a.Check("IsFormationOrderPending", &UnitLinks::IsFormationOrderPending);
    a.Check("RefreshSelection", &UnitLinks::RefreshSelection);
    a.Check("RefreshSelectionViews", &UnitLinks::RefreshSelectionViews);
    a.Check("ForgetTroop", &UnitLinks::ForgetTroop);
    a.Check("IsHeroInBattle", &UnitLinks::IsHeroInBattle);
    a.Check("CheckCastleFallBack", &UnitLinks::CheckCastleFallBack);
    a.Check("DungeonExit", &UnitLinks::DungeonExit);
    a.Check("DungeonEntrance", &UnitLinks::DungeonEntrance);
    a.Check("FreeTilesAround", &UnitLinks::FreeTilesAround);
    a.Check("IsMazeBattle", &UnitLinks::IsMazeBattle);
    a.Check("AddSimulatedMissile", &UnitLinks::AddSimulatedMissile);
    a.Check("RemoveSimulatedMissile", &UnitLinks::RemoveSimulatedMissile);
    a.Check("AddSimulatedUnit", &UnitLinks::AddSimulatedUnit);
    a.Check("HoldSimulation", &UnitLinks::HoldSimulation);
    a.Check("FindNearestFriendlySpot", &UnitLinks::FindNearestFriendlySpot);
  }
  {
    // FireSkill is an operation of StageServices as well, checked there on another interface.
    // Taking a member's address and reading a table runs no combat code, so TakeDamage, Flee and
    // the like need no unit on the field.
    Audit<UnitCombat> a(audit, "UnitCombat", "src/battle/units/UnitCombat.h", TheUnitCombat());
    a.Check("UseSkills", &UnitCombat::UseSkills);
    a.Check("HitOnContact", &UnitCombat::HitOnContact);
    a.Check("ChargeOnContact", &UnitCombat::ChargeOnContact);
    a.Check("UseChosenSpecial", &UnitCombat::UseChosenSpecial);
    a.Check("FireSkill", &UnitCombat::FireSkill);
    a.Check("SimulatedContactShot", &UnitCombat::SimulatedContactShot);
    a.Check("LaunchSkill", &UnitCombat::LaunchSkill);
    a.Check("StartRushMissile", &UnitCombat::StartRushMissile);
    a.Check("ShootSkill", &UnitCombat::ShootSkill);
    a.Check("TakeDamage", &UnitCombat::TakeDamage);
    a.Check("CheckMorale", &UnitCombat::CheckMorale);
    a.Check("StartRetreat", &UnitCombat::StartRetreat);
    a.Check("StopRetreat", &UnitCombat::StopRetreat);
    a.Check("Flee", &UnitCombat::Flee);
    a.Check("FallBackToCastle", &UnitCombat::FallBackToCastle);
    a.Check("UpdateCastleFallBack", &UnitCombat::UpdateCastleFallBack);
    a.Check("EndCastleFallBack", &UnitCombat::EndCastleFallBack);
    a.Check("RecoveryTick", &UnitCombat::RecoveryTick);
  }
  {
    // WasCastleBattle and IsCastleBattle differ by one word but are two slots, as the list shows.
    // When a line is copied for a new operation, both the label and the member pointer have to be
    // changed.
    Audit<CommanderLinks> a(audit, "CommanderLinks", "src/battle/sides/commander/CommanderLinks.h",
                            TheCommanderLinks());
    a.Check("IsBattleRunning", &CommanderLinks::IsBattleRunning);
    a.Check("IsDungeonExpedition", &CommanderLinks::IsDungeonExpedition);
    a.Check("HasArmies", &CommanderLinks::HasArmies);
    a.Check("WasCastleBattle", &CommanderLinks::WasCastleBattle);
    a.Check("IsCastleBattle", &CommanderLinks::IsCastleBattle);
    a.Check("CancelCastleBattle", &CommanderLinks::CancelCastleBattle);
    a.Check("BreakStaticUnits", &CommanderLinks::BreakStaticUnits);
    a.Check("ElapsedTime", &CommanderLinks::ElapsedTime);
    a.Check("IsPlayerAffiliated", &CommanderLinks::IsPlayerAffiliated);
    a.Check("IsDispersed", &CommanderLinks::IsDispersed);
    a.Check("LocalNames", &CommanderLinks::LocalNames);
    a.Check("HasRetreatFrom", &CommanderLinks::HasRetreatFrom);
  }
  {
    // The route changes from gameEvent to gameCtrl, which hands out the screens here and the
    // decisions in the next block. SupportMode and SetSupportMode are listed apart, like other
    // questions and setters.
    Audit<TurnScreens> a(audit, "TurnScreens", "src/flow/turn/TurnScreens.h",
                         game.gameCtrl.Screens());
    a.Check("BeginPlayerTurn", &TurnScreens::BeginPlayerTurn);
    a.Check("ResetInputState", &TurnScreens::ResetInputState);
    a.Check("CloseStrategyWindows", &TurnScreens::CloseStrategyWindows);
    a.Check("OpenDialog", &TurnScreens::OpenDialog);
    a.Check("ScrollTo", &TurnScreens::ScrollTo);
    a.Check("AutoSave", &TurnScreens::AutoSave);
    a.Check("IsComPanelFlying", &TurnScreens::IsComPanelFlying);
    a.Check("CloseComPanel", &TurnScreens::CloseComPanel);
    a.Check("ShowComPower", &TurnScreens::ShowComPower);
    a.Check("RefreshComPanel", &TurnScreens::RefreshComPanel);
    a.Check("ShowTurnCounter", &TurnScreens::ShowTurnCounter);
    a.Check("ShowHeroPanel", &TurnScreens::ShowHeroPanel);
    a.Check("AttachHeroFlag", &TurnScreens::AttachHeroFlag);
    a.Check("SpotCentre", &TurnScreens::SpotCentre);
    a.Check("ClearSpotMarks", &TurnScreens::ClearSpotMarks);
    a.Check("MarkPowerSpots", &TurnScreens::MarkPowerSpots);
    a.Check("MarkOnlyPowerSpots", &TurnScreens::MarkOnlyPowerSpots);
    a.Check("QueueCutIn", &TurnScreens::QueueCutIn);
    a.Check("PushPowerNews", &TurnScreens::PushPowerNews);
    a.Check("RingPowerSpots", &TurnScreens::RingPowerSpots);
    a.Check("MarchDefector", &TurnScreens::MarchDefector);
    a.Check("SupportMode", &TurnScreens::SupportMode);
    a.Check("SetSupportMode", &TurnScreens::SetSupportMode);
    a.Check("CollectSupportSpots", &TurnScreens::CollectSupportSpots);
    a.Check("ChosenSupport", &TurnScreens::ChosenSupport);
    a.Check("SupportSpots", &TurnScreens::SupportSpots);
    a.Check("CloseWarWindow", &TurnScreens::CloseWarWindow);
  }
  {
    // AnswerFriendship, AnswerAlliance and AnswerJointFront each have a Propose operation to
    // match. That makes six slots and six checks; the audit does not conclude from an answer that
    // the proposal is filled too.
    Audit<ComDecisions> a(audit, "ComDecisions", "src/flow/turn/ComDecisions.h",
                          game.gameCtrl.Decisions());
    a.Check("RunActorStep", &ComDecisions::RunActorStep);
    a.Check("DeclineSupportRequest", &ComDecisions::DeclineSupportRequest);
    a.Check("RunDiplomacy", &ComDecisions::RunDiplomacy);
    a.Check("ChooseWarTarget", &ComDecisions::ChooseWarTarget);
    a.Check("RunAmbitionStep", &ComDecisions::RunAmbitionStep);
    a.Check("RunNoZoneStep", &ComDecisions::RunNoZoneStep);
    a.Check("RecruitForPower", &ComDecisions::RecruitForPower);
    a.Check("TryInvasion", &ComDecisions::TryInvasion);
    a.Check("RelocateMaster", &ComDecisions::RelocateMaster);
    a.Check("AnswerFriendship", &ComDecisions::AnswerFriendship);
    a.Check("AnswerAlliance", &ComDecisions::AnswerAlliance);
    a.Check("AnswerJointFront", &ComDecisions::AnswerJointFront);
    a.Check("AcceptEmployOffer", &ComDecisions::AcceptEmployOffer);
    a.Check("ProposeFriendship", &ComDecisions::ProposeFriendship);
    a.Check("ProposeAlliance", &ComDecisions::ProposeAlliance);
    a.Check("ProposeJointFront", &ComDecisions::ProposeJointFront);
    a.Check("GatherAllySupport", &ComDecisions::GatherAllySupport);
    a.Check("GatherHomeDefence", &ComDecisions::GatherHomeDefence);
    a.Check("RequestSupport", &ComDecisions::RequestSupport);
    a.Check("RequestHelp", &ComDecisions::RequestHelp);
    a.Check("PenalizeBrokenSupport", &ComDecisions::PenalizeBrokenSupport);
  }
  {
    // campaignLinks was tested for null at the start, so it can be followed here. The audit takes
    // the object by reference, and that matters: a copy made as a CampaignWindowLinks would carry
    // the interface's own table, and each check would report a gap however complete the installed
    // object is.
    Audit<CampaignWindowLinks> a(audit, "CampaignWindowLinks",
                                 "src/campaign/windows/CampaignWindowLinks.h",
                                 *table.campaignLinks);
    a.Check("ShowError", &CampaignWindowLinks::ShowError);
    a.Check("OpenDialog", &CampaignWindowLinks::OpenDialog);
    a.Check("ShowHelp", &CampaignWindowLinks::ShowHelp);
    a.Check("ShowSkillHelp", &CampaignWindowLinks::ShowSkillHelp);
    a.Check("CloseHelp", &CampaignWindowLinks::CloseHelp);
    a.Check("OpenUnitDetail", &CampaignWindowLinks::OpenUnitDetail);
    a.Check("CloseDetails", &CampaignWindowLinks::CloseDetails);
    a.Check("ShowHoverStatus", &CampaignWindowLinks::ShowHoverStatus);
    a.Check("CloseHoverStatus", &CampaignWindowLinks::CloseHoverStatus);
    a.Check("IsStatusOpen", &CampaignWindowLinks::IsStatusOpen);
    a.Check("StatusRect", &CampaignWindowLinks::StatusRect);
    a.Check("StatusShows", &CampaignWindowLinks::StatusShows);
    a.Check("RedrawStatusUnitPage", &CampaignWindowLinks::RedrawStatusUnitPage);
    a.Check("CloseStatus", &CampaignWindowLinks::CloseStatus);
    a.Check("IsPoliticsOpen", &CampaignWindowLinks::IsPoliticsOpen);
    a.Check("PoliticsRect", &CampaignWindowLinks::PoliticsRect);
    a.Check("PoliticsSpot", &CampaignWindowLinks::PoliticsSpot);
    a.Check("IsPersonsCompanionOpen", &CampaignWindowLinks::IsPersonsCompanionOpen);
    a.Check("ListEmployersOf", &CampaignWindowLinks::ListEmployersOf);
    a.Check("ClosePersonsCompanion", &CampaignWindowLinks::ClosePersonsCompanion);
    a.Check("RefreshRoster", &CampaignWindowLinks::RefreshRoster);
    a.Check("ClearRosterSelectionMark", &CampaignWindowLinks::ClearRosterSelectionMark);
    a.Check("ClearRosterDropMark", &CampaignWindowLinks::ClearRosterDropMark);
    a.Check("RedrawCommandMenu", &CampaignWindowLinks::RedrawCommandMenu);
    a.Check("RefreshHeroMenu", &CampaignWindowLinks::RefreshHeroMenu);
    a.Check("RefreshHeroTroop", &CampaignWindowLinks::RefreshHeroTroop);
    a.Check("AttachHeroFlag", &CampaignWindowLinks::AttachHeroFlag);
    a.Check("PruneHeroFlags", &CampaignWindowLinks::PruneHeroFlags);
    a.Check("ShowWorldTalk", &CampaignWindowLinks::ShowWorldTalk);
    a.Check("CallPoliticsEvent", &CampaignWindowLinks::CallPoliticsEvent);
  }
  {
    // The longest list, with 47 operations. Names such as ShowError, ShowHelp and RefreshRoster
    // are shared with CampaignWindowLinks, but infoLinks is a pointer of its own in the window
    // table, so what it points at has to be checked separately.
    Audit<InfoWindowLinks> a(audit, "InfoWindowLinks", "src/campaign/windows/InfoWindowLinks.h",
                             *table.infoLinks);
    a.Check("AskDecision", &InfoWindowLinks::AskDecision);
    a.Check("ShowNotice", &InfoWindowLinks::ShowNotice);
    a.Check("ShowError", &InfoWindowLinks::ShowError);
    a.Check("PlaySe", &InfoWindowLinks::PlaySe);
    a.Check("ShowHelp", &InfoWindowLinks::ShowHelp);
    a.Check("CloseHelp", &InfoWindowLinks::CloseHelp);
    a.Check("SetHelpLayer", &InfoWindowLinks::SetHelpLayer);
    a.Check("ShowSkillHelp", &InfoWindowLinks::ShowSkillHelp);
    a.Check("CloseDetails", &InfoWindowLinks::CloseDetails);
    a.Check("OpenUnitDetail", &InfoWindowLinks::OpenUnitDetail);
    a.Check("OpenUnitPicture", &InfoWindowLinks::OpenUnitPicture);
    a.Check("OpenUnitHelp", &InfoWindowLinks::OpenUnitHelp);
    a.Check("CloseAllPictures", &InfoWindowLinks::CloseAllPictures);
    a.Check("IsWarWindowOpen", &InfoWindowLinks::IsWarWindowOpen);
    a.Check("RosterRect", &InfoWindowLinks::RosterRect);
    a.Check("ClearRosterSelection", &InfoWindowLinks::ClearRosterSelection);
    a.Check("RefreshRoster", &InfoWindowLinks::RefreshRoster);
    a.Check("HeroTroopRect", &InfoWindowLinks::HeroTroopRect);
    a.Check("ClearHeroTroopStatusMark", &InfoWindowLinks::ClearHeroTroopStatusMark);
    a.Check("RefreshHeroTroop", &InfoWindowLinks::RefreshHeroTroop);
    a.Check("IsHiringOpen", &InfoWindowLinks::IsHiringOpen);
    a.Check("OpenHiring", &InfoWindowLinks::OpenHiring);
    a.Check("CloseHiring", &InfoWindowLinks::CloseHiring);
    a.Check("IsSecondHiringOpen", &InfoWindowLinks::IsSecondHiringOpen);
    a.Check("OpenSecondHiring", &InfoWindowLinks::OpenSecondHiring);
    a.Check("RetargetEmployer", &InfoWindowLinks::RetargetEmployer);
    a.Check("CloseSecondHiring", &InfoWindowLinks::CloseSecondHiring);
    a.Check("SecondHiringRect", &InfoWindowLinks::SecondHiringRect);
    a.Check("OpenShop", &InfoWindowLinks::OpenShop);
    a.Check("CloseShop", &InfoWindowLinks::CloseShop);
    a.Check("RebuildShopList", &InfoWindowLinks::RebuildShopList);
    a.Check("RedrawCommandMenu", &InfoWindowLinks::RedrawCommandMenu);
    a.Check("ShowPowerPanel", &InfoWindowLinks::ShowPowerPanel);
    a.Check("ClosePowerPanel", &InfoWindowLinks::ClosePowerPanel);
    a.Check("ClosePersonSelect", &InfoWindowLinks::ClosePersonSelect);
    a.Check("DiplomacyPartner", &InfoWindowLinks::DiplomacyPartner);
    a.Check("SetJointFrontTarget", &InfoWindowLinks::SetJointFrontTarget);
    a.Check("DiplomacyRect", &InfoWindowLinks::DiplomacyRect);
    a.Check("PowersAdjacent", &InfoWindowLinks::PowersAdjacent);
    a.Check("ClearSpotMarks", &InfoWindowLinks::ClearSpotMarks);
    a.Check("MarkSpot", &InfoWindowLinks::MarkSpot);
    a.Check("SpotCentre", &InfoWindowLinks::SpotCentre);
    a.Check("ScrollTo", &InfoWindowLinks::ScrollTo);
    a.Check("IsWatchAllowed", &InfoWindowLinks::IsWatchAllowed);
    a.Check("TurnPhase", &InfoWindowLinks::TurnPhase);
    a.Check("IsGameCleared", &InfoWindowLinks::IsGameCleared);
    a.Check("PlayMode", &InfoWindowLinks::PlayMode);
  }
  {
    // CloseStrategyWindows is met here for the fourth time, after FlowParts, PlayerFlow and
    // TurnScreens. A caller reaches the operation through just one of these interfaces, so a gap
    // in any of them matters to its own callers.
    Audit<StrategyWindowLinks> a(audit, "StrategyWindowLinks",
                                 "src/campaign/windows/StrategyWindowLinks.h",
                                 *table.strategyLinks);
    a.Check("AskDecision", &StrategyWindowLinks::AskDecision);
    a.Check("ShowError", &StrategyWindowLinks::ShowError);
    a.Check("ShowNotice", &StrategyWindowLinks::ShowNotice);
    a.Check("ShowHelp", &StrategyWindowLinks::ShowHelp);
    a.Check("CloseHelp", &StrategyWindowLinks::CloseHelp);
    a.Check("CloseStrategyWindows", &StrategyWindowLinks::CloseStrategyWindows);
    a.Check("CloseSpotWindows", &StrategyWindowLinks::CloseSpotWindows);
    a.Check("IsWarWindowOpen", &StrategyWindowLinks::IsWarWindowOpen);
    a.Check("OpenHiring", &StrategyWindowLinks::OpenHiring);
    a.Check("CloseHiring", &StrategyWindowLinks::CloseHiring);
    a.Check("OpenTools", &StrategyWindowLinks::OpenTools);
    a.Check("OpenUnitDetail", &StrategyWindowLinks::OpenUnitDetail);
    a.Check("CloseUnitDetails", &StrategyWindowLinks::CloseUnitDetails);
    a.Check("ShowStatus", &StrategyWindowLinks::ShowStatus);
    a.Check("CloseStatus", &StrategyWindowLinks::CloseStatus);
    a.Check("StatusUnit", &StrategyWindowLinks::StatusUnit);
    a.Check("OpenHoverStatus", &StrategyWindowLinks::OpenHoverStatus);
    a.Check("CloseHoverStatus", &StrategyWindowLinks::CloseHoverStatus);
    a.Check("OpenPowersList", &StrategyWindowLinks::OpenPowersList);
    a.Check("ClosePowersList", &StrategyWindowLinks::ClosePowersList);
    a.Check("PickedPower", &StrategyWindowLinks::PickedPower);
    a.Check("ShowDragChip", &StrategyWindowLinks::ShowDragChip);
    a.Check("HideDragPicture", &StrategyWindowLinks::HideDragPicture);
    a.Check("ProposeFriendship", &StrategyWindowLinks::ProposeFriendship);
    a.Check("ProposeAlliance", &StrategyWindowLinks::ProposeAlliance);
    a.Check("ProposeJointFront", &StrategyWindowLinks::ProposeJointFront);
    a.Check("SetupHeroBattle", &StrategyWindowLinks::SetupHeroBattle);
    a.Check("DetachHeroFlag", &StrategyWindowLinks::DetachHeroFlag);
  }
  {
    // The table read belongs to whatever rosterLinks points at now, after the loading. An object
    // put in its place later in the game would not be seen by this test.
    Audit<RosterLinks> a(audit, "RosterLinks", "src/campaign/windows/RosterLinks.h",
                         *table.rosterLinks);
    a.Check("ShowError", &RosterLinks::ShowError);
    a.Check("OpenDialog", &RosterLinks::OpenDialog);
    a.Check("ResetInputState", &RosterLinks::ResetInputState);
    a.Check("FindWindowAt", &RosterLinks::FindWindowAt);
    a.Check("GetSpotAtMouse", &RosterLinks::GetSpotAtMouse);
    a.Check("SupportMode", &RosterLinks::SupportMode);
    a.Check("CloseAllPictures", &RosterLinks::CloseAllPictures);
    a.Check("ShowHelp", &RosterLinks::ShowHelp);
    a.Check("CloseHelp", &RosterLinks::CloseHelp);
    a.Check("ShowSpotInfo", &RosterLinks::ShowSpotInfo);
    a.Check("ShowUnitStatus", &RosterLinks::ShowUnitStatus);
    a.Check("StatusUnit", &RosterLinks::StatusUnit);
    a.Check("CloseStatus", &RosterLinks::CloseStatus);
    a.Check("OpenHoverStatus", &RosterLinks::OpenHoverStatus);
    a.Check("CloseHoverStatus", &RosterLinks::CloseHoverStatus);
    a.Check("CloseSecondHiring", &RosterLinks::CloseSecondHiring);
    a.Check("CloseHeroMembers", &RosterLinks::CloseHeroMembers);
    a.Check("CloseDiplomacy", &RosterLinks::CloseDiplomacy);
    a.Check("CloseDungeonList", &RosterLinks::CloseDungeonList);
    a.Check("ClosePolitics", &RosterLinks::ClosePolitics);
  }
  {
    // commands is a pointer inside menuLinks, tested for null at the start together with the
    // table's own pointers. Only the object it points at is audited.
    Audit<StrategyCommands> a(audit, "StrategyCommands", "src/campaign/windows/StrategyCommands.h",
                              *table.menuLinks.commands);
    a.Check("IsWarWindowOpen", &StrategyCommands::IsWarWindowOpen);
    a.Check("OpenHiring", &StrategyCommands::OpenHiring);
    a.Check("OpenDiplomacy", &StrategyCommands::OpenDiplomacy);
    a.Check("OpenTools", &StrategyCommands::OpenTools);
    a.Check("OpenPolitics", &StrategyCommands::OpenPolitics);
    a.Check("OpenDungeonList", &StrategyCommands::OpenDungeonList);
    a.Check("AskDecision", &StrategyCommands::AskDecision);
    a.Check("ShowError", &StrategyCommands::ShowError);
    a.Check("ShowNotice", &StrategyCommands::ShowNotice);
    a.Check("ShowHelp", &StrategyCommands::ShowHelp);
    a.Check("CloseHelp", &StrategyCommands::CloseHelp);
    a.Check("ShowPicture", &StrategyCommands::ShowPicture);
    a.Check("IsPowerSelection", &StrategyCommands::IsPowerSelection);
  }
  {
    // SystemLinks() is bound straight to a reference, so unlike the table's pointers it needs no
    // null test first.
    Audit<SystemWindowLinks> a(audit, "SystemWindowLinks", "src/ui/system/SystemWindowLinks.h",
                               SystemLinks());
    a.Check("PlayMode", &SystemWindowLinks::PlayMode);
    a.Check("CloseWindowsBeforeLoad", &SystemWindowLinks::CloseWindowsBeforeLoad);
    a.Check("SetLoadTarget", &SystemWindowLinks::SetLoadTarget);
    a.Check("OpenDialog", &SystemWindowLinks::OpenDialog);
    a.Check("ShowError", &SystemWindowLinks::ShowError);
    a.Check("OpenPowersList", &SystemWindowLinks::OpenPowersList);
    a.Check("OpenPersonsList", &SystemWindowLinks::OpenPersonsList);
    a.Check("CloseAllPictures", &SystemWindowLinks::CloseAllPictures);
    a.Check("UnitHelpAnchor", &SystemWindowLinks::UnitHelpAnchor);
  }
  {
    // The way leads from the player's wiring through flowLink to windows. Both pointers on it,
    // Wiring() and windows, were tested at the start, so it can be followed here.
    Audit<TurnWindows> a(audit, "TurnWindows", "src/battle/sides/links/TurnWindows.h",
                         *wiring.flowLink.windows);
    a.Check("OpenPolitics", &TurnWindows::OpenPolitics);
    a.Check("OpenHeroMenu", &TurnWindows::OpenHeroMenu);
    a.Check("MoveHeroMenuAway", &TurnWindows::MoveHeroMenuAway);
    a.Check("HeroMenuHomeRect", &TurnWindows::HeroMenuHomeRect);
    a.Check("CloseHeroMenu", &TurnWindows::CloseHeroMenu);
  }
  {
    // The second interface taken from DungeonLinks.h, after DungeonObjectLinks. Each class is
    // searched for by its full name, so the three operations here are not mixed with the seven
    // there.
    Audit<DungeonFloorUnits> a(audit, "DungeonFloorUnits",
                               "src/battle/field/dungeon/DungeonLinks.h", TheDungeonFloorUnits());
    a.Check("MonstersBeaten", &DungeonFloorUnits::MonstersBeaten);
    a.Check("PartyUnitIn", &DungeonFloorUnits::PartyUnitIn);
    a.Check("WithdrawRetreatingIn", &DungeonFloorUnits::WithdrawRetreatingIn);
  }
  // The audits have all been destroyed by now, so miscounted is complete. ADD_FAILURE does not end
  // the test, so miscounts and gaps are printed together in one run.
  for (const std::string& miscount : audit.miscounted) ADD_FAILURE() << miscount;
  // The set sorts the names and merges equal ones, such as those of the two UseSkill checks.
  std::set<std::string> gaps(audit.gaps.begin(), audit.gaps.end());
  for (const std::string& gap : gaps) {
    // The gap has to match a key of the list to the letter, in the form Interface::Operation, for
    // instance TurnQueries::Phase. While the list is empty, each gap fails the test.
    if (kFilledElsewhere.count(gap) == 0) ADD_FAILURE() << gap << " answers with its default";
  }
  for (const auto& [allowed, owner] : kFilledElsewhere) {
    // The map context's hooks are checked below.
    if (allowed.rfind("MapContext::", 0) == 0) continue;
    // The other direction: an entry with no gap behind it fails. That catches an operation that
    // has been filled since, and equally a misspelt entry, which could not match a gap in the
    // first place.
    if (gaps.count(allowed) == 0) {
      ADD_FAILURE() << allowed << " is filled now (" << owner << "): take it off the list";
    }
  }
}

// The strategy map's hooks that the icons, marches and flags call.
TEST_F(InstalledServicesTest, TheMapContextHasEveryHook) {
  // The context is made of pointers and callbacks and not of virtual operations, so there is no
  // default to compare with. What is checked is that each of them is set.
  const MapContext& context = TheMapContext();
  // "worldskin" rebuilds the light layer.
  auto* objects = dynamic_cast<MapObjectCommands*>(&TheGameManager().gameEvent.MapObjects());
  // Stops the test before objects is followed. The cast also gives null if another class than
  // MapObjectCommands answers for the map objects.
  ASSERT_NE(objects, nullptr);
  EXPECT_TRUE(static_cast<bool>(objects->rebuildLightLayer));
  EXPECT_NE(context.turn, nullptr);
  EXPECT_NE(context.root, nullptr);
  EXPECT_NE(context.table, nullptr);
  EXPECT_NE(context.data, nullptr);
  // The flags are taken once, while the map is built; a callback that was not set converts to
  // false. The names have to differ, because a std::map silently drops a second entry with the
  // same key. Nothing counts the hooks as the audits count operations, so a hook added to
  // MapContext has to be added here by hand.
  const std::map<std::string, bool> hooks = {
      {"dialogPending", static_cast<bool>(context.dialogPending)},
      {"viewScrolling", static_cast<bool>(context.viewScrolling)},
      {"scrollToCentre", static_cast<bool>(context.scrollToCentre)},
      {"marchArrived", static_cast<bool>(context.marchArrived)},
      {"setupBattle", static_cast<bool>(context.setupBattle)},
      {"pictureAmount", static_cast<bool>(context.pictureAmount)},
      {"pictureCutInShown", static_cast<bool>(context.pictureCutInShown)},
      {"showMarchPicture", static_cast<bool>(context.showMarchPicture)},
      {"fireSpotSkill", static_cast<bool>(context.fireSpotSkill)},
  };
  for (const auto& [hook, set] : hooks) {
    // Of the four combinations two fail: a hook that is not set and not on the list, and one that
    // is set while still on it. The prefix is the one by which the first test passes over these
    // entries, so both places have to agree on it.
    const bool allowed = kFilledElsewhere.count("MapContext::" + hook) != 0;
    if (!set && !allowed) ADD_FAILURE() << "MapContext::" << hook << " is not set";
    if (set && allowed)
      ADD_FAILURE() << "MapContext::" << hook << " is set now: take it off the list";
  }
}

// The callback hooks of the talk windows, the script's troop commands and
// the battle stage's shows are all set.
TEST_F(InstalledServicesTest, EveryCallbackHookIsSet) {
  // Looks at three objects: the talk hooks, the script's troop orders and the object that runs the
  // stage's shows. The allow-list is not asked here, so a hook that is not set fails in any case.
  GameManager& game = TheGameManager();
  const TalkHooks& talk = TheTalkHooks();
  // The hook is a member of the concrete class and cannot be reached through TroopOrders, hence
  // the cast. It is the object whose operations the first test compares.
  auto* troops = dynamic_cast<BattleTroopOrders*>(&game.gameEvent.Troops());
  // The battle scene answers the stage and hands the shows on.
  StageServices* shows = &game.gameEvent.Stage();
  // If the stage is a BattleStageScene, the shows are taken from its skillShows; otherwise the
  // stage itself is used. Either way the next cast gives null for a null pointer or for another
  // class, and the assertion on stage reports it.
  if (auto* scene = dynamic_cast<BattleStageScene*>(shows)) shows = scene->skillShows;
  auto* stage = dynamic_cast<BattleStageServices*>(shows);
  // Both pointers are followed while the map below is being built, so they have to be tested
  // before it.
  ASSERT_NE(troops, nullptr);
  ASSERT_NE(stage, nullptr);
  // Sixteen hooks: twelve of the talk windows, one of the troop orders and three of the stage. The
  // key names the owner as well as the hook, so a failure says at once which object was left
  // without its callback.
  const std::map<std::string, bool> hooks = {
      {"TalkHooks::unitFace", static_cast<bool>(talk.unitFace)},
      {"TalkHooks::unitLabel", static_cast<bool>(talk.unitLabel)},
      {"TalkHooks::showRecordPicture", static_cast<bool>(talk.showRecordPicture)},
      {"TalkHooks::showNamedPicture", static_cast<bool>(talk.showNamedPicture)},
      {"TalkHooks::resetPlayerInput", static_cast<bool>(talk.resetPlayerInput)},
      {"TalkHooks::masterName", static_cast<bool>(talk.masterName)},
      {"TalkHooks::clearSpotMarks", static_cast<bool>(talk.clearSpotMarks)},
      {"TalkHooks::markPowerSpots", static_cast<bool>(talk.markPowerSpots)},
      {"TalkHooks::showMasterCutin", static_cast<bool>(talk.showMasterCutin)},
      {"TalkHooks::showStatus", static_cast<bool>(talk.showStatus)},
      {"TalkHooks::centreOnPower", static_cast<bool>(talk.centreOnPower)},
      {"TalkHooks::currentPower", static_cast<bool>(talk.currentPower)},
      {"BattleTroopOrders::troopAdded", static_cast<bool>(troops->troopAdded)},
      {"BattleStageServices::showCutin", static_cast<bool>(stage->showCutin)},
      {"BattleStageServices::showPictureSequence", static_cast<bool>(stage->showPictureSequence)},
      {"BattleStageServices::showMiniMap", static_cast<bool>(stage->showMiniMap)},
  };
  for (const auto& [hook, set] : hooks) {
    // Does not end the test, so all hooks that are not set are named, in the map's alphabetical
    // order.
    if (!set) ADD_FAILURE() << hook << " is not set";
  }
}

}  // namespace
