#pragma once

// A program folder with a scenario "scen/" and the default folder
// "a_default/", the current folder while a test runs, with a helper that
// writes PNG images into it. Every image cache and system image starts and
// ends empty.

#include <gtest/gtest.h>

#include "core/ContextListHook.h"
#include "core/image/AtlasChips.h"
#include "core/image/PictureCache.h"
#include "core/image/SystemImages.h"
#include "core/loop/Options.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

class ImageAssetTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    ScenarioFolder = "scen/";
    temp_.MakeDir("scen");
    temp_.MakeDir("a_default");
    Reset();
  }
  void TearDown() override {
    Reset();
    ResetOptions();
  }
  static void Reset() {
    FreeSystemImages();
    ResetAtlasChips();
    SetContextListReader(nullptr);
    FullbodyDetail = false;
  }
  // Writes a PNG of the given pixels (0xAARRGGBB, rows top-down).
  void Png(const std::string& path, int w, int h, const std::vector<std::uint32_t>& pixels) {
    testsupport::WriteImage(temp_.Path() / path, testsupport::ImageKind::Png, w, h, pixels);
  }
  void SolidPng(const std::string& path, int w, int h, std::uint32_t argb) {
    Png(path, w, h, testsupport::SolidPixels(w, h, argb));
  }

  testsupport::TempDir temp_;
  testsupport::ScopedCurrentDir cwd_{temp_.Path()};
};
