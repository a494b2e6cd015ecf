#include "script/ChainLookupMemo.h"

#include "core/WorkMeter.h"

namespace {

void AppendSized(std::string& out, std::string_view text) {
  const auto size = static_cast<std::uint32_t>(text.size());
  out.append(reinterpret_cast<const char*>(&size), sizeof size);
  out.append(text);
}

}  // namespace

bool ChainLookupMemo::Find(std::uint64_t stamp, Way way, std::string_view kind,
                           std::string_view key, std::string_view name,
                           const ScriptElement*& answer) {
  if (stamp != stamp_) {
    Clear();
    stamp_ = stamp;
  }
  // The lookup's key is built and hashed (its parts' bytes), and probed in
  // a table of thousands of answers, a wait on memory (a unit more).
  WorkMeter::ChargeBytes(kind.size() + key.size() + name.size());
  WorkMeter::Charge(1);
  // Sized parts, so that no two lookups share a key whatever bytes they hold.
  lookup_.clear();
  lookup_ += static_cast<char>(way);
  AppendSized(lookup_, kind);
  AppendSized(lookup_, key);
  lookup_.append(name);
  auto it = answers_.find(std::string_view(lookup_));
  if (it == answers_.end()) return false;
  answer = it->second;
  return true;
}

void ChainLookupMemo::Remember(const ScriptElement* answer) {
  const std::size_t bytes = lookup_.size() + kAnswerRoom;
  if (bytes_ + bytes > kMostBytes) Clear();
  if (answers_.emplace(lookup_, answer).second) bytes_ += bytes;
}

void ChainLookupMemo::Clear() {
  // Forgetting frees every answer: a full memo's hundreds of thousands of
  // nodes take milliseconds, charged by what they hold.
  if (!answers_.empty()) WorkMeter::ChargeBytes(bytes_);
  answers_.clear();
  bytes_ = 0;
}
