#pragma once

// The questions that confirm the choice a new game begins with: a power, an
// event, a single person, or watching. Each names the game mode (for
// difficulties 0 to 3) and the scenario and ends "これでよろしいですか？".

#include <cstdint>
#include <string>

// "ゲームモード：  Easy\n" and the like for difficulties 0 to 3; empty for
// any other.
std::string GameModeLine(std::int32_t difficulty);
// The power panel's question; an event power is named as an event.
std::string PowerQuestion(std::int32_t difficulty, const std::string& scenarioName,
                          const std::string& powerName, bool eventPower);
std::string PersonQuestion(std::int32_t difficulty, const std::string& scenarioName,
                           const std::string& personName);
// The question before watching without a power.
std::string WatchQuestion(std::int32_t difficulty, const std::string& scenarioName);
