/*
 * Puts the state decoders share back to closed, with looping off.
 */
#include "platform/audio/PCMDecoder.h"

namespace platform {

void PCMDecoder::Clear() {
  loop_ = false;
  ready_ = false;
  fileName_.clear();
  channels_ = 0;
  samplesPerSecond_ = 0;
  bitsPerSample_ = 0;
}

}  // namespace platform
