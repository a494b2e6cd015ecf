#pragma once

// The input reader of the scenes until the full mouse and keyboard reader
// arrives: it drains the platform's input buffers once a frame and keeps only
// the state of the Escape key, which closes the program.

#include "core/InputReader.h"

class KeyboardReader : public InputReader {
 public:
  void Reset() override;
  void Poll() override;
  bool IsEscapeDown() const override { return escapeDown_; }
  void ClearButtons() override {}
  void Flush() override;

 private:
  bool escapeDown_ = false;
};
