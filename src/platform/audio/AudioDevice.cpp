/*
 * Opens the default SDL output and puts one mixer behind it, which the sound buffers made here
 * share. Samples come from SDL's callback or from a caller's Render, and both paths end in the
 * same mixer. Open builds the mixer before the device because the callback reaches it through a
 * plain pointer to this object, so the object must outlive the open device.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <cstring>

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBuffer.h"

namespace platform {

std::unique_ptr<AudioDevice> AudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  std::unique_ptr<AudioDevice> device(new AudioDevice());
  device->mixer_ = std::make_shared<Mixer>(kRate);

  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  device->deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  // The destructor skips a device without an id, so the audio subsystem is released here.
  if (device->deviceId_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  const bool soundCard = driver == nullptr || std::strcmp(driver, "dummy") != 0;
  if (soundCard) {
    device->running_ = true;
    // SDL opens devices paused; this starts the callback.
    SDL_PauseAudioDevice(device->deviceId_, 0);
  }
  return device;
}

AudioDevice::~AudioDevice() {
  if (deviceId_ != 0) {
    // Closing waits for a callback that is running; none starts afterwards.
    SDL_CloseAudioDevice(deviceId_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void AudioDevice::Callback(void* self, std::uint8_t* stream, int length) {
  auto* device = static_cast<AudioDevice*>(self);
  // A frame is two 16-bit samples, so 4096 bytes make 1024 frames.
  const std::size_t frames = static_cast<std::size_t>(length) / (2 * sizeof(std::int16_t));
  device->mixer_->Render(reinterpret_cast<std::int16_t*>(stream), frames);
}

std::shared_ptr<SoundBuffer> AudioDevice::CreateBuffer(const PcmFormat& format,
                                                       std::vector<std::uint8_t> data) const {
  if (!format.IsPlayable()) return nullptr;
  // With 4-byte blocks, 10 bytes are cut to 8.
  data.resize(data.size() - data.size() % format.BlockAlign());
  return std::make_shared<SoundBuffer>(
      mixer_, format, std::make_shared<std::vector<std::uint8_t>>(std::move(data)));
}

std::shared_ptr<SoundBuffer> AudioDevice::CreateBuffer(const PcmFormat& format,
                                                       std::uint32_t bytes) const {
  if (!format.IsPlayable()) return nullptr;
  // Unsigned 8-bit samples rest at the midpoint 0x80, wider signed ones at zero.
  const std::uint8_t silence = format.bitsPerSample == 8 ? 0x80 : 0x00;
  return CreateBuffer(format, std::vector<std::uint8_t>(bytes, silence));
}

std::vector<std::int16_t> AudioDevice::Render(std::size_t frames) {
  std::vector<std::int16_t> out(frames * 2);
  mixer_->Render(out.data(), frames);
  return out;
}

}  // namespace platform
