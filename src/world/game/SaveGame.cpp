// Writing the world into a save file: the header, the variables, the unit,
// spot and power records, each section ended by "----------", then the
// turn controller's and the strategy-map objects' sections; scrambled, and
// written into a temporary file that replaces the old one only when the
// whole file was written.

#include <sstream>
#include <string>

#include "core/Sjis.h"
#include "core/WorkMeter.h"
#include "core/files/Scramble.h"
#include "core/loop/Options.h"
#include "platform/sys/Files.h"
#include "script/GameData.h"
#include "script/save/SaveException.h"
#include "script/save/SaveStream.h"
#include "world/game/GameFlowLinks.h"
#include "world/game/SaveBounds.h"
#include "world/game/SaveHeader.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// A file written and flushed, what a script's save costs besides its bytes.
constexpr std::int64_t kFileWritten = 100'000;

// A key equal to the section end would end the section early.
template <class Table, class Write>
void WriteSection(std::ostream& out, const Table& table, Write write) {
  for (const auto& [key, record] : table) {
    if (key == kSaveSectionEnd || key.empty() || !IsSaveableText(key)) continue;
    WriteSaveString(out, key);
    write(out, *record);
  }
  WriteSaveString(out, kSaveSectionEnd);
}

// The save's bytes, made in one string reserved for about what the world
// writes. A string stream grew its buffer by doubling and handed out a copy
// of it: a world of 120 MB of variables held some three times its save
// while it was written.
class SaveBytes final : public std::streambuf {
 public:
  explicit SaveBytes(std::size_t expected) { bytes_.reserve(expected); }
  std::string& Bytes() { return bytes_; }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof()))
      bytes_.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    bytes_.append(data, static_cast<std::size_t>(count));
    return count;
  }

 private:
  std::string bytes_;
};

// More than the world's sections take: the variables and the records'
// texts and lists as they are counted (each with room besides its bytes),
// and each record's numbers and markers. Pages reserved and never written
// are never touched.
constexpr std::size_t kRecordNumbers = 512;
constexpr std::size_t kTurnAndMapBytes = std::size_t{1} << 20;

// What of the world would pass the bounds a save is read within, as the
// reader counts it (code page 932), or the empty text. The game keeps the
// world within them; a world past one is not written, so that no save
// the game writes is refused when loaded.
std::string PastSaveBounds(const GameData& data, std::size_t variableBytes) {
  auto past = [](const char* what) { return Sjis(what); };
  if (variableBytes > kMostSavedVariableBytes) return past("変数");
  if (data.RecordBytes() > kMostSavedRecordBytes) return past("ユニット・勢力・領地のリスト");
  if (data.units.size() > kMostUnits) return past("ユニット");
  if (data.spots.size() > kMostSpots) return past("領地");
  if (data.powers.size() > kMostPowers) return past("勢力");
  for (const auto& [id, power] : data.powers) {
    if (power->mercenaries.size() > kMostMercenaries) return past("勢力の傭兵のリスト");
    if (power->staff.size() > kMostStaff) return past("勢力のリーダーにできる種族とクラス");
  }
  for (const auto& [id, unit] : data.units) {
    if (unit->friends.size() > kMostFriends) return past("ユニットの仲間のリスト");
  }
  return {};
}

}  // namespace

std::string GameData::SavePath(Text fileName) {
  // Tools name files by their whole path.
  if (!fileName.empty() && fileName.front() == '/') return std::string(fileName);
  return ScenarioFolder + std::string(fileName);
}

std::string BuildSaveHeader(const GameData& data) {
  std::string leader;
  if (data.playerPower) {
    leader = data.playerPower->id;
  } else if (data.hero) {
    leader = data.hero->id;
  }
  std::ostringstream header;
  WriteSaveHeader(header, data.difficulty, data.ScenarioName(), leader, data.CurrentTurn(),
                  LocalSaveTime());
  return header.str();
}

void GameData::SaveGame(Text fileName, const std::string& header) {
  // The records' count drifts between the engine's recounts: taken afresh.
  RecountRecordBytes();
  if (const std::string past = PastSaveBounds(*this, variables_.Bytes()); !past.empty()) {
    throw SaveException(Sjis("セーブデータが大きすぎて書き込めませんでした（") + past +
                        Sjis("が多すぎます）: ") + std::string(fileName));
  }
  SaveBytes sink(ScrambleHeaderSize + header.size() + variables_.Bytes() + RecordBytes() +
                 (units.size() + spots.size() + powers.size()) * kRecordNumbers + kTurnAndMapBytes);
  std::ostream out(&sink);
  out.write(std::string(ScrambleHeaderSize, '\0').data(), ScrambleHeaderSize);
  out.write(header.data(), static_cast<std::streamsize>(header.size()));

  for (const auto& [name, value] : variables_.Entries()) {
    // A name that would not read back as itself is left out.
    if (name == kSaveSectionEnd || name.empty() || !IsSaveableText(name)) continue;
    WriteSaveString(out, name);
    WriteSaveString(out, value->text);
    WriteSaveInt(out, value->number);
  }
  WriteSaveString(out, kSaveSectionEnd);
  WriteSection(out, units, UnitData::Save);
  WriteSection(out, spots, SpotData::Save);
  WriteSection(out, powers, PowerData::Save);
  GameFlowLinks& links = FlowLinks();
  links.SaveTurnSection(out, *this);
  links.SaveMapObjects(out);

  std::string& bytes = sink.Bytes();
  // A script's save() is charged the records it wrote, a unit a byte (they
  // are written a field at a time), and the file written and flushed.
  WorkMeter::Charge(kFileWritten + static_cast<std::int64_t>(bytes.size()));
  ScrambleData(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
  std::string reason;
  if (!platform::WriteFileReplacing(SavePath(fileName), bytes.data(), bytes.size(), &reason)) {
    // The player has to know what to mend: a full disk, a folder that may
    // not be written.
    throw SaveException(Sjis("セーブデータを書き込めませんでした: ") + std::string(fileName) +
                        "\n" + reason);
  }
}

void GameData::AutoSave() {
  SaveGame("auto.sav", BuildSaveHeader(*this));
  autoSaveTurn = CurrentTurn();
}
