/*
 * Packs the leading bytes of a text into one integer, larger for texts that come earlier.
 */
#include "campaign/windows/SortKeys.h"

#include "core/Sjis.h"

std::int32_t NameSortKey(std::string_view text) {
  if (text.empty()) return 2147483647;
  const auto b0 = static_cast<std::uint8_t>(text[0]);
  if (b0 < 0x80) return 2147483647 - b0;
  const std::uint8_t b1 = text.size() > 1 ? static_cast<std::uint8_t>(text[1]) : 0;
  // Two bytes a character, in code page 932.
  const std::string& table = Sjis(
      "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺアイウエオカガキギクグケゲコゴサザシジス"
      "ズ"
      "セゼソゾタダチヂツヅテデトドナニヌネノハバパヒビピフブプヘベペホボポマミムメモヤユヨラリルレ"
      "ロワ"
      "ヲン東西南北");
  // p counts bytes, so Ａ gives 2147483391 and Ｂ 2147483389, all below the lowest single-byte key,
  // 2147483520.
  for (std::size_t p = 0; p + 1 < table.size(); p += 2) {
    if (static_cast<std::uint8_t>(table[p]) == b0 && static_cast<std::uint8_t>(table[p + 1]) == b1)
      return 2147483391 - static_cast<std::int32_t>(p);
  }
  return 2147479551 - (b0 + 256 * b1);
}

std::int32_t TextSortKey(std::string_view text) {
  std::uint32_t b[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < 4 && i < text.size(); ++i) b[i] = static_cast<std::uint8_t>(text[i]);
  const std::uint32_t key =
      ((127 - (b[0] % 128)) << 24) + ((255 - b[1]) << 16) + ((255 - b[2]) << 8) + (255 - b[3]);
  return static_cast<std::int32_t>(key);
}
