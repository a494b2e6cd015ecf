#include "script/reader/ScriptLoader.h"

#include <algorithm>
#include <deque>

#include "core/Sjis.h"
#include "core/TextHelpers.h"
#include "core/loop/Options.h"
#include "platform/sys/Files.h"
#include "platform/sys/RealPaths.h"
#include "platform/window/MessageBox.h"
#include "script/reader/ParseException.h"
#include "script/reader/ScriptFileReader.h"
#include "script/tree/ScriptDatabase.h"

namespace {

[[noreturn]] void FailLoading(const std::string& file, std::int32_t line,
                              const std::string& message) {
  ShowScriptSyntaxError(file, line, message);
  throw ParseException(FormatScriptSyntaxError(file, line, message), file, line, message);
}

// The folder that holds a folder given with its closing slash ("./" for the
// current folder).
std::string ParentFolder(const std::string& folder) {
  const std::size_t end = folder.find_last_not_of('/');
  if (end == std::string::npos) return folder;
  const std::size_t slash = folder.find_last_of('/', end);
  return slash == std::string::npos ? std::string("./") : folder.substr(0, slash + 1);
}

// Whether the folder, its links resolved, lies within the folder that holds
// it (the scenario's); false for a folder that is not there.
bool StaysInItsParent(const std::string& folder) {
  return platform::LiesWithin(folder, platform::RealRoots({ParentFolder(folder)}));
}

// Reads the script files of a folder (path ending in "/"). A folder that is
// there but leads out of the scenario is named with the reason, as a file
// the loader will not read is: "no file" would send the author looking for
// files that are there.
void ReadPass(ScriptFileReader& reader, const std::string& folder) {
  if (platform::PathExists(folder) && !StaysInItsParent(folder)) {
    FailLoading(folder, 0, Sjis("フォルダを読み込めません: シナリオのフォルダの外を指しています"));
  }
  const std::vector<std::string> files = ListScriptFiles(folder);
  if (files.empty()) {
    FailLoading("no file", reader.LineCount(), Sjis("ファイルがありません"));
  }
  for (const std::string& file : files) {
    if (ParseMessage message = reader.ParseFile(file)) {
      FailLoading(file, reader.LineCount(), *message);
    }
  }
}

struct AttributeDefault {
  const char* key;
  const char* text;  // UTF-8
  std::int32_t number;
};

constexpr AttributeDefault kAttributeDefaults[] = {
    {"poi", "毒", 1},       {"para", "麻痺", 2},    {"ill", "幻覚", 3},    {"conf", "混乱", 4},
    {"sil", "沈黙", 5},     {"stone", "石化", 6},   {"fear", "恐慌", 7},   {"suck", "吸血", 8},
    {"magsuck", "魔吸", 9}, {"drain", "ﾄﾞﾚｲﾝ", 10}, {"death", "即死", 11}, {"wall", "城壁", 100},
};

void AddAttributeDefaults(ScriptDatabase& database) {
  ScriptTagMap* attributes = database.EditKind("attribute");
  auto definition = attributes->find("attribute");
  if (definition == attributes->end()) return;
  for (const AttributeDefault& entry : kAttributeDefaults) {
    StoreFirst(definition->second, entry.key,
               std::make_unique<ScriptData>(Sjis(entry.text), entry.number));
  }
}

}  // namespace

bool ComparePaths(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

std::vector<std::string> ListScriptFiles(const std::string& folder) {
  std::vector<std::string> result;
  std::deque<std::string> queue{folder};
  // A script folder that is itself a link out of the folder that holds it
  // (the scenario's) is not read.
  if (!StaysInItsParent(folder)) return result;
  // Folders are remembered by where they lie on disk, so that a link back
  // into the tree is not walked again; links out of the folder, to folders
  // or files, are not followed.
  platform::FolderWalkGuard walk({folder});
  while (!queue.empty()) {
    std::string current = std::move(queue.front());
    queue.pop_front();
    if (!walk.Enter(current)) continue;

    std::vector<platform::DirEntry> entries = platform::ListDirectory(current);
    std::vector<std::string> files;
    for (const auto& entry : entries) {
      if (!entry.isDirectory && platform::WildcardMatch("*.dat", entry.name) &&
          walk.Holds(current + entry.name)) {
        files.push_back(current + entry.name);
      }
    }
    std::sort(files.begin(), files.end(), ComparePaths);
    result.insert(result.end(), files.begin(), files.end());

    for (const auto& entry : entries) {
      if (entry.isDirectory && entry.name == "main") queue.push_back(current + "main/");
    }
    for (const auto& entry : entries) {
      if (entry.isDirectory && entry.name != "main") {
        queue.push_back(current + entry.name + "/");
      }
    }
  }
  return result;
}

std::string FormatScriptSyntaxError(const std::string& file, std::int32_t line,
                                    const std::string& message) {
  return ConcatStrList({Sjis("スクリプトテキストに構文エラーがあります\n\n"), Sjis("ファイル名："),
                        file, "\n", Sjis("行："), IntToStr(line), "\n", message});
}

void ShowScriptSyntaxError(const std::string& file, std::int32_t line, const std::string& message) {
  platform::ShowMessage(FormatScriptSyntaxError(file, line, message));
}

void LoadAllScripts(ScriptDatabase& database) {
  ScriptFileReader reader(database);
  reader.SetReparseMode(false);
  if (platform::IsDirectory(ScenarioFolder + "script2")) {
    reader.BeginPass(false);
    ReadPass(reader, ScenarioFolder + "script2/");
    reader.BeginPass(true);
    ReadPass(reader, DefaultFolder + "script/");
  } else {
    reader.BeginPass(false);
    ReadPass(reader, ScenarioFolder + "script/");
  }
  AddAttributeDefaults(database);
}

void ReparseScripts(ScriptDatabase& database) {
  ScriptFileReader reader(database);
  reader.SetReparseMode(true);
  reader.BeginPass(false);
  std::vector<std::string> files(database.ReparseFiles().begin(), database.ReparseFiles().end());
  std::sort(files.begin(), files.end(), ComparePaths);
  std::string done;
  for (const std::string& file : files) {
    if (ParseMessage message = reader.ParseFile(file)) {
      ShowScriptSyntaxError(file, reader.LineCount(), *message);
      return;
    }
    done += file + ", ";
  }
  platform::ShowMessage(done + Sjis("の再解析が終了しました"));
}
