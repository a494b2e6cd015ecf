/*
 * Keeps a list of loaded fonts by path and mixer, holding them weakly so that the list alone keeps
 * none in memory. Acquire looks up and loads under one mutex, so two callers asking at once do not
 * load a font twice. Whoever borrows through Lend has to keep the shared pointer until after
 * Withdraw, because the destructor deletes the font.
 */
#include "platform/audio/SharedSoundFont.h"

#include <mutex>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/sys/Files.h"
#include "platform/sys/OneThreadTeam.h"

namespace platform {

namespace {

struct Loaded {
  std::string path;
  const Mixer* mixer = nullptr;
  std::weak_ptr<SharedSoundFont> font;
};

std::mutex loadedMutex;
std::vector<Loaded> loaded;

}  // namespace

std::shared_ptr<SharedSoundFont> SharedSoundFont::Acquire(const std::string& path,
                                                          const Mixer& mixer) {
  std::lock_guard<std::mutex> lock(loadedMutex);
  std::erase_if(loaded, [](const Loaded& entry) { return entry.font.expired(); });
  for (const Loaded& entry : loaded) {
    if (entry.path == path && entry.mixer == &mixer) return entry.font.lock();
  }
  if (!IsRegularFile(path)) return nullptr;
  // The constructor is private, so make_shared cannot be used. From here on an early return
  // destroys what has been made so far.
  std::shared_ptr<SharedSoundFont> font(new SharedSoundFont());
  font->settings_ = new_fluid_settings();
  if (font->settings_ == nullptr) return nullptr;
  fluid_settings_setnum(font->settings_, "synth.sample-rate", mixer.Rate());
  font->owner_ = new_fluid_synth(font->settings_);
  if (font->owner_ == nullptr) return nullptr;
  // On this thread alone: see OneThreadTeam.
  const OneThreadTeam team;
  const int id = fluid_synth_sfload(font->owner_, path.c_str(), 1);
  if (id == FLUID_FAILED) return nullptr;
  font->font_ = fluid_synth_get_sfont_by_id(font->owner_, id);
  if (font->font_ == nullptr) return nullptr;
  loaded.push_back({path, &mixer, font});
  return font;
}

SharedSoundFont::~SharedSoundFont() {
  // The synthesizer takes its font with it, and goes before the settings it was built from.
  if (owner_ != nullptr) delete_fluid_synth(owner_);
  if (settings_ != nullptr) delete_fluid_settings(settings_);
}

bool SharedSoundFont::Lend(fluid_synth_t* synth) const {
  return fluid_synth_add_sfont(synth, font_) != FLUID_FAILED;
}

void SharedSoundFont::Withdraw(fluid_synth_t* synth) const {
  fluid_synth_remove_sfont(synth, font_);
}

}  // namespace platform
