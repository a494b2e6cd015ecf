#pragma once

// A game loaded as the program's start-up loads it, from a scenario of one
// script file in a temporary folder: the scripts and the engine's own
// files read, every side and service installed. What the app tests that
// look at the loaded set-up share.

#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/GameManager.h"
#include "app/LoadingSteps.h"
#include "core/loop/Options.h"
#include "support/TempDir.h"

class LoadedGameTest : public testing::Test {
 protected:
  // The scenario's script; a test adds its own definitions after it.
  explicit LoadedGameTest(std::string extraScript = {}) : extraScript_(std::move(extraScript)) {}

  void SetUp() override {
    ResetOptions();
    MusicOff = true;
    ScenarioFolder = "scen/";
    cwd_ = std::make_unique<testsupport::ScopedCurrentDir>(dir_.Path());
    dir_.Write("scen/script/main.dat", "scenario s {\n  name = S\n}\n" + extraScript_);
    LoadScriptsStep();
    LoadSystemStep();
  }
  void TearDown() override {
    TheGameManager().Reset();
    cwd_.reset();
    ResetOptions();
  }

  testsupport::TempDir dir_;
  std::unique_ptr<testsupport::ScopedCurrentDir> cwd_;

 private:
  std::string extraScript_;
};
