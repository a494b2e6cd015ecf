/*
 * Registers a scenario's font files with the platform layer and reports those it refuses. The
 * names are taken in list order, each resolved under the image folder and passed to the platform
 * with one budget shared by the whole list. A registered file's path goes into the result; any
 * other outcome goes to a reporting step that turns it into a reason in Japanese, or into silence.
 * A request to stop loading ends the loop and also suppresses the report for the file it
 * interrupted.
 */
#include "world/ScenarioFonts.h"

#include "core/Sjis.h"
#include "core/files/DataFile.h"
#include "core/files/RefusedFiles.h"
#include "core/image/ImageFile.h"
#include "core/loop/LoadingStop.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/PrivateFonts.h"
#include "platform/gdi/fontfile/CharstringWeigher.h"

namespace {

// A font refused for a bound is named in debug mode, as every file is that
// the engine will not read; one that is missing or no font is not.
void ReportRefusedFont(const std::string& path, platform::FontFileOutcome outcome) {
  // There is no default case, so a new outcome needs a case of its own here or it passes without a
  // report. The numbers in the texts come from the platform's own constants, so the messages
  // follow when a bound changes.
  switch (outcome) {
    case platform::FontFileOutcome::TooLarge:
      ReportRefusedFile(path, TooLargeReason(platform::kMostFontFileBytes));
      break;
    case platform::FontFileOutcome::TooManyFaces:
      ReportRefusedFile(path, Sjis("フォントの数が多すぎます（") +
                                  std::to_string(platform::kMostFontFaces) + Sjis("個まで）"));
      break;
    case platform::FontFileOutcome::GlyphsTooLarge:
      ReportRefusedFile(path, Sjis("字形が大きすぎます（字の大きさの") +
                                  std::to_string(platform::kMostGlyphBoxEms) + Sjis("倍まで）"));
      break;
    case platform::FontFileOutcome::GlyphsTooComplex:
      ReportRefusedFile(path, Sjis("字形が複雑すぎます（1字") +
                                  std::to_string(platform::kMostGlyphParts) + Sjis("点、入れ子") +
                                  std::to_string(platform::kMostComponentDepth) + Sjis("段まで）"));
      break;
    case platform::FontFileOutcome::CharstringsTooCostly:
      ReportRefusedFile(path, Sjis("字形の手順が多すぎます（1字") +
                                  std::to_string(platform::kMostCharstringSteps) +
                                  Sjis("手まで）"));
      break;
    case platform::FontFileOutcome::OtherKind:
      // The kind is looked up from the file by its path, since the outcome says only that it is
      // not one the engine draws.
      ReportRefusedFile(path, Sjis("この種類のフォントは描けません（") +
                                  platform::OtherFontFileKind(path) +
                                  Sjis("）。TrueType、OpenType、WOFFのフォントを使ってください"));
      break;
    case platform::FontFileOutcome::NoOutlines:
      ReportRefusedFile(path,
                        Sjis("輪郭のない字形（ビットマップ、色の絵）だけのフォントは描けません"));
      break;
    case platform::FontFileOutcome::NeedsHinting:
      ReportRefusedFile(path, Sjis("ヒントの手順なしには描けないフォントです"));
      break;
    case platform::FontFileOutcome::TooManyFonts:
      ReportRefusedFile(path, Sjis("フォントが多すぎます（合わせて") +
                                  std::to_string(platform::kMostRegisteredFontBytes >> 20) +
                                  Sjis("MBまで）"));
      break;
    case platform::FontFileOutcome::OutlinesTooLong:
      ReportRefusedFile(path, Sjis("字形の輪郭が長すぎます（1字の輪郭は字の大きさの") +
                                  std::to_string(platform::kMostGlyphOutlineEms) +
                                  Sjis("倍まで）"));
      break;
    case platform::FontFileOutcome::ListTooCostly:
      ReportRefusedFile(path, Sjis("フォントファイルが多すぎます（調べる手間は合わせて") +
                                  std::to_string(platform::kMostFontListWeighingSteps) +
                                  Sjis("手まで）"));
      break;
    case platform::FontFileOutcome::GlyphsTooLong:
      ReportRefusedFile(path, Sjis("字形のデータが大きすぎます（1字") +
                                  std::to_string(platform::kMostGlyphBytes >> 10) +
                                  Sjis("KBまで）"));
      break;
    case platform::FontFileOutcome::HoldsTooMuch:
      ReportRefusedFile(path, Sjis("開くのに要るメモリが多すぎるフォントです（1書体") +
                                  std::to_string(platform::kMostFaceHeldBytes >> 20) +
                                  Sjis("MBまで）"));
      break;
    case platform::FontFileOutcome::CellTooSmall:
      ReportRefusedFile(path, Sjis("行の高さが低すぎるフォントです（字の大きさは行の高さの") +
                                  std::to_string(platform::kMostEmCells) + Sjis("倍まで）"));
      break;
    // These end without a report: success needs none, and a file that is damaged or no font was
    // not refused for a bound.
    case platform::FontFileOutcome::Registered:
    case platform::FontFileOutcome::NotAFont:
    case platform::FontFileOutcome::Damaged:
      break;
  }
}

}  // namespace

// The result holds resolved paths, not the names as listed, and skipped files leave no gap, so its
// positions need not match those of fontFiles.
std::vector<std::string> RegisterScenarioFonts(const std::vector<std::string>& fontFiles) {
  std::vector<std::string> registered;
  // A request to close ends the list at the next file, and the file being
  // weighed at its next point to stop at.
  platform::WeighingBudget budget(platform::kMostFontListWeighingSteps, &IsLoadingStopRequested);
  for (const std::string& file : fontFiles) {
    // Checked before each file; the fonts registered up to then stay registered and are still
    // returned.
    if (IsLoadingStopRequested()) break;
    // An empty entry would otherwise resolve to the image folder itself.
    if (file.empty()) continue;
    std::string path = ResolveDataPath("image/" + file);
    // The same budget object goes into each call, so the order of the list decides which files are
    // still within it.
    const platform::FontFileOutcome outcome = platform::RegisterPrivateFontFile(path, budget);
    if (outcome == platform::FontFileOutcome::Registered) {
      registered.push_back(path);
    } else if (!IsLoadingStopRequested()) {
      // A file cut short by the request was refused for no bound of its own.
      ReportRefusedFont(path, outcome);
    }
  }
  return registered;
}
