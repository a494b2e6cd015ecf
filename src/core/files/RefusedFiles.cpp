#include "core/files/RefusedFiles.h"

#include <mutex>
#include <set>

#include "core/Sjis.h"
#include "core/loop/Options.h"
#include "platform/window/MessageBox.h"

namespace {

// A scenario can hold any number of refused files; past this many the
// author has seen enough to start mending.
constexpr std::size_t kMostReported = 32;

struct Reported {
  std::mutex lock;  // the loading thread reads files too
  std::set<std::string> paths;
};

Reported& TheReported() {
  static Reported reported;
  return reported;
}

}  // namespace

void ReportRefusedFile(const std::string& path, const std::string& whyCp932) {
  ReportRefusedFiles({path}, whyCp932);
}

void ReportRefusedFiles(const std::vector<std::string>& paths, const std::string& whyCp932) {
  if (!DebugMode) return;
  Reported& reported = TheReported();
  std::string named;
  {
    std::lock_guard<std::mutex> hold(reported.lock);
    for (const std::string& path : paths) {
      if (reported.paths.size() >= kMostReported) break;
      if (reported.paths.insert(path).second) named += "\n" + path;
    }
  }
  if (named.empty()) return;
  platform::ShowMessage(Sjis("ファイルを読み込めません: ") + whyCp932 + named);
}

void ResetRefusedFiles() {
  Reported& reported = TheReported();
  std::lock_guard<std::mutex> hold(reported.lock);
  reported.paths.clear();
}
