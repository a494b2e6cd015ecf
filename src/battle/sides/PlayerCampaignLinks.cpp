/*
 * Forwards the campaign windows' requests to the player, the window table and the event runtime,
 * keeping no state of its own. It holds plain references, so the player, flow and data must
 * outlive it.
 */
#include "battle/sides/PlayerCampaignLinks.h"

#include "battle/sides/Player.h"
#include "battle/sides/WindowTable.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "world/skill/SkillData.h"

void PlayerCampaignLinks::ShowError(const std::string& text) {
  player_.ShowError(text);
}

void PlayerCampaignLinks::OpenDialog(const std::string& text, const std::string& replyKey,
                                     std::int32_t kind, std::int32_t value,
                                     const std::string& sound) {
  player_.OpenDialog(text, {}, replyKey, kind, value, sound);
}

void PlayerCampaignLinks::ShowSkillHelp(const std::string& skill, UnitData* unit) {
  // The help text is made for the given unit, then shown through ShowHelp.
  ShowHelp(data_.GetSkill(skill)->GetHelpText(unit));
}

void PlayerCampaignLinks::RedrawCommandMenu() {
  TheWindowTable().commandMenu.Redraw(true);
}

void PlayerCampaignLinks::ShowWorldTalk(UnitData& unit, const std::string& text) {
  // The flow takes the text first and the speaker as a pointer.
  flow_.ShowWorldTalk(text, &unit);
}

void PlayerCampaignLinks::CallPoliticsEvent() {
  flow_.CallEventBlock("politics", 1, true, 0);
}
