#pragma once

// What the scene set-ups need of the pieces around the game flow that other
// subsystems build: the human side, the title menu entries, the scenario
// discs, the music, the new game and the save files, the strategy-map
// objects and windows, the light layer, the turn controller and the battle.
// Each has a default that does nothing, so that a scene can be set up with
// whatever exists; the application installs the real pieces.

#include <cstdint>
#include <memory>
#include <string>

#include "flow/scene/SceneLayout.h"

class Actionable;
class SpotData;
class SpotElm;

class SceneParts {
 public:
  virtual ~SceneParts() = default;

  // ---- The human side ----
  // Resets the side for the new scene; the object the task list runs, or
  // null when there is none.
  virtual Actionable* ResetHumanSide() { return nullptr; }
  virtual void ResetInputState() {}
  // The view's top-left corner to the map point.
  virtual void JumpTo(std::int32_t /*x*/, std::int32_t /*y*/) {}

  // ---- Title ----
  // The size of the title entry's picture (0 x 0 when it has none).
  virtual EntrySize TitleEntrySize(std::int32_t /*index*/) { return {}; }
  virtual void ShowTitleEntry(std::int32_t /*index*/, std::int32_t /*x*/, std::int32_t /*y*/) {}
  // "title_bgm" with its loop start and volume (0: the player's default),
  // looping, without a cross-fade.
  virtual void PlayTitleMusic(const std::string& /*name*/, std::int32_t /*loopStart*/,
                              std::int32_t /*volume*/) {}
  virtual void FadeOutMusic() {}
  // The window caption.
  virtual void SetCaption(const std::string& /*caption*/) {}

  // ---- Scenario selection ----
  // Each disc's counters and hover reset, registered for drawing and added
  // to the task list once more.
  virtual void EnterDiscs() {}

  // ---- Loading ----
  // Throw on failure; the message of the exception is shown to the player.
  virtual void NewGame(const std::string& /*scenario*/) {}
  virtual void LoadGame(const std::string& /*file*/) {}
  // Shows why the new game or the load failed, before the title returns.
  virtual void ShowLoadFailure(const std::string& /*message*/) {}

  // ---- The strategy map ----
  // A territory icon made from the spot record; null when none can be made.
  virtual std::unique_ptr<SpotElm> MakeSpot(SpotData& /*spot*/) { return nullptr; }
  // Builds and updates the light layer; with enlist it joins the scene when
  // lit (on the opening screen always).
  virtual void BuildLightLayer(bool /*always*/) {}
  // The next BuildLightLayer builds the layer afresh (a loaded world, a
  // new scenario).
  virtual void InvalidateLightLayer() {}
  // A notice with one confirm button and an empty reply key.
  virtual void QueueNotice(const std::string& /*text*/, std::int32_t /*value*/,
                           const std::string& /*sound*/, const std::string& /*face*/,
                           const std::string& /*answerVariable*/) {}
  // The powers list in its compact form.
  virtual void OpenPowersList() {}
  // The turn controller, run by the task list on the strategy map; null
  // when there is none.
  virtual Actionable* TurnController() { return nullptr; }
  // A territory's battle effect, as attacker or defender.
  virtual void StartSpotBattleEffect(const std::string& /*spot*/, bool /*attacker*/) {}
  // The hero flag reset and attached to the lone hero when there is one,
  // and the leader flags reset.
  virtual void ResetHeroFlags() {}
  virtual void SelectWorldMusic() {}

  // ---- Battle ----
  // A dungeon floor's backdrop (its "color" gradient) in front of the view;
  // none for a floor without one.
  virtual void ShowDungeonBackdrop() {}
};
