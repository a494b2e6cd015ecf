#include "ui/text/NameRefs.h"

#include "core/WorkMeter.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"

namespace {

std::optional<std::string> Ask(const NameRefHooks::Lookup& lookup, std::string_view name) {
  return lookup ? lookup(name) : std::nullopt;
}

std::string_view BeforePlus(std::string_view text) {
  return text.substr(0, text.find('+'));
}

std::string Resolve(std::string_view key, GameData& data, const NameRefHooks& hooks) {
  std::string_view local = key;
  if (!local.empty() && local.front() == '@') local.remove_prefix(1);
  const std::string resolved = Ask(hooks.localVariable, local).value_or("");

  if (auto name = Ask(hooks.unitName, resolved)) return *name;
  if (auto name = Ask(hooks.spotName, BeforePlus(resolved))) return *name;
  if (auto name = Ask(hooks.powerName, BeforePlus(resolved))) return *name;
  for (const char* kind : {"class", "race", "skill"}) {
    if (data.HasProperty(kind, std::string_view("name"), resolved))
      return data.GetProperty(resolved, "name", kind).text;
  }
  return std::to_string(data.GetVar(key).number);
}

// The next reference from the start: the position of its opening "&" and of
// its closing one; npos when there is none (double-byte characters are
// stepped over whole).
std::pair<std::size_t, std::size_t> FindReference(const std::string& text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (platform::IsCp932LeadByte(c)) {
      if (pos + 1 >= text.size()) break;
      pos += 2;
      continue;
    }
    if (c == '&') {
      const std::size_t close = text.find('&', pos + 1);
      if (close == std::string::npos) break;
      return {pos, close};
    }
    ++pos;
  }
  return {std::string::npos, std::string::npos};
}

}  // namespace

NameRefHooks& TheNameRefHooks() {
  static NameRefHooks hooks;
  return hooks;
}

void ResetNameRefHooks() {
  TheNameRefHooks() = NameRefHooks{};
}

void ExpandNameRefs(std::string& text, GameData& data, const NameRefHooks& hooks) {
  // A script's text is copied into the window that shows it (the caller's
  // copy, charged here with the rest), then read a byte at a time for
  // references, from the start again after each one replaced (a name may
  // bring references of its own), and moved behind each replacement.
  WorkMeter::ChargeCopy(text.size());
  for (std::int32_t replaced = 0; replaced < kMaxNameRefReplacements; ++replaced) {
    const auto [open, close] = FindReference(text);
    WorkMeter::ChargeEach(
        2, 1 + static_cast<std::int64_t>((open == std::string::npos ? text.size() : close) /
                                         WorkMeter::kBytesPerUnit));
    if (open == std::string::npos) return;
    const std::string key = text.substr(open + 1, close - open - 1);
    WorkMeter::ChargeBytes(text.size() - close);
    text.replace(open, close - open + 1, Resolve(key, data, hooks));
  }
}
