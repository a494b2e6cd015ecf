#pragma once

// Title cards: a line of heavy text in an 80-px band across the screen.
// MessageSheet fades the band in and then starts the next sheet or ends the
// chain; FadeMessageSheet fades it in, holds it until the player has read
// it, and fades it out again.

#include <string>

#include "ui/sheet/Sheet.h"

class MessageSheet : public Sheet {
 public:
  static constexpr std::int32_t kBandHeight = 80;
  // The band centre of the ending cards, whose band's top lies at 0.4 of the
  // screen's height.
  static std::int32_t EndingBandCentre();

  // The band is centred on bandCentre; the text is drawn once, in the face
  // of the context setting "font_title" (empty: the default face), weight
  // 900, a black shadow 2 px right and down under white. A duration of 0 or
  // less is taken as 1.
  MessageSheet(Sheet* next, const std::string& text, GameMngBase& root, std::int32_t bandCentre,
               std::int32_t duration, std::int32_t fontHeight);
  void Act() override;

 protected:
  // One frame of the fade-in; may start the next sheet or end the chain.
  void FadeInStep();
};

class FadeMessageSheet : public MessageSheet {
 public:
  using MessageSheet::MessageSheet;
  // Also sets the message-wait flag: the card holds until it is cleared.
  void Start(std::int32_t frames) override;
  void Act() override;
};
