#include "battle/sides/StrategyWindowServices.h"

#include "battle/sides/Player.h"

void StrategyWindowServices::AskDecision(const std::string& text, const std::string& replyKey) {
  player_.OpenDialog(text, {}, replyKey, 2, 50);
}

void StrategyWindowServices::ShowError(const std::string& text) {
  player_.ShowError(text);
}

void StrategyWindowServices::ShowNotice(const std::string& text, std::int32_t value,
                                        const std::string& sound) {
  player_.OpenDialog(text, {}, {}, 1, value, sound);
}

void StrategyWindowServices::CloseStrategyWindows() {
  player_.CloseStrategyWindows(false);
}
