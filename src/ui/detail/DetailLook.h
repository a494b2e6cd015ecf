#pragma once

// The look the detail windows share: the font of the long descriptions (a
// face the context setting "font_detail" names, made the first time a
// window is attached and kept; else the 16-px interface font) and the three
// colours "color_detail1" (names), "color_detail2" (help lines and
// headings) and "color_detail3" (descriptions). A colour list that does not
// hold exactly three numbers leaves the colour as it was; a colour never
// set is black. Each window keeps its own copy.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class Font;
}

class GameData;

class DetailLook {
 public:
  void Read(GameData& data);
  const std::shared_ptr<platform::Font>& Font() const;

  std::uint32_t nameColour = 0;
  std::uint32_t helpColour = 0;
  std::uint32_t textColour = 0;

 private:
  std::shared_ptr<platform::Font> ownFont_;
};

// The description of the "detail" definition under the key (its form for
// the current scenario first); empty when there is none.
std::string DetailText(const GameData& data, const std::string& key);
