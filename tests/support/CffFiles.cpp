/*
 * Builds CFF and CFF2 font tables byte by byte from a CffFont description, and whole OpenType
 * fonts around them. The table builders work in two passes: every offset in a DICT has a fixed
 * width, so the DICT's size is measured with zeros, the parts behind it are laid out while their
 * positions are noted, and the DICT is then written with the real values. Any change in the order
 * or size of a part must therefore be made in the position arithmetic too. Charstring turns
 * readable operator text into glyph programs, and CffTableOf finds the table again in a finished
 * font.
 */
#include "support/CffFiles.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "support/TrueTypeFiles.h"

namespace testsupport {

namespace {

// Keeps the low 8 bits, so wider and negative values can be passed and are cut down here; Put16
// and Put32 rely on that.
void Put8(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
}

// High byte first, as all numbers in these tables are stored.
void Put16(std::string& out, std::uint32_t value) {
  Put8(out, value >> 8);
  Put8(out, value);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value >> 16);
  Put16(out, value & 0xFFFF);
}

// A DICT integer always 5 bytes long, so that offsets can be filled in later.
std::string DictInt(std::uint32_t value) {
  // The byte 29 announces a four-byte integer. With one operator byte an entry takes 6 bytes
  // whatever its value.
  std::string out(1, '\x1d');
  Put32(out, value);
  return out;
}

// A real number in a DICT's nibbles: digits, point, exponent, minus.
std::string DictReal(const std::string& text) {
  // Collects one nibble per char and packs them in pairs at the end. "0.001" gives 0 a 0 0 1 f and
  // is written as 1e 0a 00 1f.
  std::string nibbles;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') nibbles += static_cast<char>(c - '0');
    if (c == '.') nibbles += '\x0a';
    if (c == '-') nibbles += '\x0e';
    if (c == 'E' || c == 'e') {
      // A negative exponent has a nibble of its own, so the minus is skipped here; otherwise it
      // would be written a second time as a sign.
      if (i + 1 < text.size() && text[i + 1] == '-') {
        nibbles += '\x0c';
        ++i;
      } else {
        nibbles += '\x0b';
      }
    }
  }
  nibbles += '\x0f';
  // One f ends the number; a second fills the last byte when the count is odd.
  if (nibbles.size() % 2 != 0) nibbles += '\x0f';
  std::string out(1, '\x1e');
  for (std::size_t i = 0; i < nibbles.size(); i += 2)
    out += static_cast<char>(nibbles[i] << 4 | nibbles[i + 1]);
  return out;
}

// Operators of two bytes are given as 0x100 plus their second byte: 0x124 is written as 12, 36.
std::string DictOp(int op) {
  std::string out;
  if (op >= 0x100) Put8(out, 12);
  Put8(out, op & 0xFF);
  return out;
}

// A Private DICT with its local subroutines after it; subrs is the offset
// of those from the DICT's start (filled in once the DICT's size is known).
std::string PrivateDict(bool withSubrs, std::uint32_t subrs) {
  if (!withSubrs) return "\x8b\x14";  // defaultWidthX 0
  // Five bytes of integer and one of operator make 6, the offset callers pass, since the
  // subroutines come straight after the DICT.
  return DictInt(subrs) + DictOp(19);
}

// The FDSelect: format 3 ranges.
std::string FdSelect(const CffFont& font, std::size_t glyphs) {
  std::string out;
  Put8(out, 3);
  std::vector<std::pair<std::uint16_t, std::uint8_t>> ranges = font.fdRanges;
  std::uint16_t sentinel = font.fdSentinel;
  // Ranges given by the font are written as they stand, with its own sentinel, whether or not they
  // fit the glyphs. Otherwise they are derived: fonts {0, 0, 1} for four glyphs give ranges at 0,
  // 2 and 3 and the sentinel 4.
  if (ranges.empty()) {
    for (std::size_t g = 0; g < glyphs; ++g) {
      // Glyphs past the end of the list belong to font 0.
      const std::uint8_t fd = g < font.fontOfGlyph.size() ? font.fontOfGlyph[g] : 0;
      if (ranges.empty() || ranges.back().second != fd)
        ranges.emplace_back(static_cast<std::uint16_t>(g), fd);
    }
    sentinel = static_cast<std::uint16_t>(glyphs);
  }
  Put16(out, static_cast<std::uint32_t>(ranges.size()));
  for (const auto& [first, fd] : ranges) {
    Put16(out, first);
    Put8(out, fd);
  }
  Put16(out, sentinel);
  return out;
}

// Writes a store with one axis and the given number of identical regions. It holds no delta items:
// the blend operator needs the region count and takes its deltas from the charstring.
std::string VariationStore(std::uint16_t regions) {
  std::string store;
  Put16(store, 1);   // format
  Put32(store, 12);  // region list, after this header and one data offset
  Put16(store, 1);   // item variation data
  // The header takes 12 bytes and the region list 4 plus 6 per region, so with two regions the
  // data starts at 28.
  Put32(store, 12 + 4 + 6 * regions);
  Put16(store, 1);  // axes
  Put16(store, regions);
  for (std::uint16_t r = 0; r < regions; ++r) {
    Put16(store, 0);
    Put16(store, 0x4000);  // peak at 1.0
    Put16(store, 0x4000);
  }
  Put16(store, 0);  // items
  Put16(store, 0);  // short deltas
  Put16(store, regions);
  for (std::uint16_t r = 0; r < regions; ++r) Put16(store, r);
  std::string out;
  // CFF2 puts the length in front of the store; the offsets inside count from after these two
  // bytes.
  Put16(out, static_cast<std::uint32_t>(store.size()));
  return out + store;
}

std::string Cff1Table(const CffFont& font) {
  // A font with subroutines per Font DICT is written as a CID-keyed one, and its plain localSubrs
  // are then not used.
  const bool cid = !font.fontLocalSubrs.empty();
  const std::size_t glyphs = font.charstrings.size();
  // The length is given because the literal contains a zero byte, which would otherwise end the
  // string.
  std::string header("\x01\x00\x04\x04", 4);
  header += CffIndex({"Probe"}, false);
  // Top DICT entries, each of fixed size; offsets filled in below.
  const auto topDict = [&](std::uint32_t charset, std::uint32_t charstrings,
                           std::uint32_t privateSize, std::uint32_t privateAt,
                           std::uint32_t fdArray, std::uint32_t fdSelect) {
    std::string dict;
    // ROS has to be the first operator, as it marks the font as CID-keyed. Its three operands are
    // all 0.
    if (cid) dict += "\x8b\x8b\x8b" + DictOp(0x11E);  // ROS
    if (!font.fontMatrix.empty()) {
      for (const std::string& number : font.fontMatrix) dict += DictReal(number);
      dict += DictOp(0x107);
    }
    dict += DictInt(charset) + DictOp(15);
    dict += DictInt(charstrings) + DictOp(17);
    if (cid) {
      dict += DictInt(fdArray) + DictOp(0x124);
      dict += DictInt(fdSelect) + DictOp(0x125);
    } else {
      dict += DictInt(privateSize) + DictInt(privateAt) + DictOp(18);
    }
    return dict;
  };
  // Zeros serve for measuring: the integers have a fixed width, so the real offsets give an INDEX
  // of the same size.
  const std::size_t topSize = CffIndex({topDict(0, 0, 0, 0, 0, 0)}, false).size();
  // The first, empty INDEX is the String INDEX, which must be present before the global
  // subroutines even without strings.
  std::string rest = CffIndex({}, false) + CffIndex(font.globalSubrs, false);
  const std::uint32_t restAt = static_cast<std::uint32_t>(header.size() + topSize);

  std::string body;
  // The position in the table of the next byte added to body. It has to be read before the part is
  // appended.
  const auto at = [&]() { return static_cast<std::uint32_t>(restAt + rest.size() + body.size()); };
  const std::uint32_t charsetAt = at();
  Put8(body, 0);
  // Glyph 0 is implied and not listed, so entry g - 1 belongs to glyph g. Glyphs without a given
  // name id use their own number.
  for (std::size_t g = 1; g < glyphs; ++g)
    Put16(body, g - 1 < font.sids.size() ? font.sids[g - 1] : static_cast<std::uint32_t>(g));
  const std::uint32_t charstringsAt = at();
  body += CffIndex(font.charstrings, false);
  std::uint32_t privateAt = 0, privateSize = 0, fdArrayAt = 0, fdSelectAt = 0;
  if (!cid) {
    privateAt = at();
    const std::string priv = PrivateDict(!font.localSubrs.empty(), 6);
    privateSize = static_cast<std::uint32_t>(priv.size());
    body += priv;
    if (!font.localSubrs.empty()) body += CffIndex(font.localSubrs, false);
  } else {
    // The Font DICTs hold Private offsets: lay out the privates first,
    // after a Font DICT INDEX of known size.
    std::vector<std::string> dicts(font.fontLocalSubrs.size(),
                                   DictInt(0) + DictInt(0) + DictOp(18));
    fdArrayAt = at();
    // Filling in the offsets later does not change this size, since each placeholder DICT already
    // has its final 11 bytes.
    const std::size_t fdIndexSize = CffIndex(dicts, false).size();
    std::string privates;
    const std::uint32_t privatesAt = fdArrayAt + static_cast<std::uint32_t>(fdIndexSize);
    for (std::size_t i = 0; i < dicts.size(); ++i) {
      const bool withSubrs = !font.fontLocalSubrs[i].empty();
      const std::string priv = PrivateDict(withSubrs, 6);
      // The position is taken before this Private DICT is appended, so it points at its first
      // byte; the size leaves out the subroutines that follow it.
      dicts[i] = DictInt(static_cast<std::uint32_t>(priv.size())) +
                 DictInt(privatesAt + static_cast<std::uint32_t>(privates.size())) + DictOp(18);
      privates += priv;
      if (withSubrs) privates += CffIndex(font.fontLocalSubrs[i], false);
    }
    // The Font DICTs must come first, because privatesAt was computed as the end of their INDEX.
    body += CffIndex(dicts, false) + privates;
    fdSelectAt = at();
    body += FdSelect(font, glyphs);
  }
  return header +
         CffIndex(
             {topDict(charsetAt, charstringsAt, privateSize, privateAt, fdArrayAt, fdSelectAt)},
             false) +
         rest + body;
}

std::string Cff2Table(const CffFont& font) {
  const std::size_t glyphs = font.charstrings.size();
  std::vector<std::vector<std::string>> fonts = font.fontLocalSubrs;
  // CFF2 reaches its Private DICTs through Font DICTs even when there is a single font, so the
  // plain local subroutines become font 0.
  if (fonts.empty()) fonts.push_back(font.localSubrs);
  const bool select = fonts.size() > 1;
  const auto topDict = [&](std::uint32_t charstrings, std::uint32_t fdArray, std::uint32_t fdSelect,
                           std::uint32_t store) {
    std::string dict = DictInt(charstrings) + DictOp(17) + DictInt(fdArray) + DictOp(0x124);
    // The selector is written just for several fonts; with one, every glyph uses it anyway.
    if (select) dict += DictInt(fdSelect) + DictOp(0x125);
    if (font.variationRegions > 0) dict += DictInt(store) + DictOp(24);
    return dict;
  };
  // Unlike in CFF, the Top DICT stands bare and not in an INDEX, so its own length is what counts.
  const std::size_t topSize = topDict(0, 0, 0, 0).size();
  const std::string globals = CffIndex(font.globalSubrs, true);
  std::string body;
  // Five header bytes, the Top DICT and the global subroutines come before the body.
  const std::uint32_t bodyAt = static_cast<std::uint32_t>(5 + topSize + globals.size());
  const auto at = [&]() { return static_cast<std::uint32_t>(bodyAt + body.size()); };
  std::uint32_t storeAt = 0;
  if (font.variationRegions > 0) {
    storeAt = at();
    body += VariationStore(font.variationRegions);
  }
  const std::uint32_t charstringsAt = at();
  body += CffIndex(font.charstrings, true);
  std::vector<std::string> dicts(fonts.size(), DictInt(0) + DictInt(0) + DictOp(18));
  const std::uint32_t fdArrayAt = at();
  const std::uint32_t privatesAt =
      fdArrayAt + static_cast<std::uint32_t>(CffIndex(dicts, true).size());
  std::string privates;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const bool withSubrs = !fonts[i].empty();
    const std::string priv = PrivateDict(withSubrs, 6);
    dicts[i] = DictInt(static_cast<std::uint32_t>(priv.size())) +
               DictInt(privatesAt + static_cast<std::uint32_t>(privates.size())) + DictOp(18);
    privates += priv;
    if (withSubrs) privates += CffIndex(fonts[i], true);
  }
  body += CffIndex(dicts, true) + privates;
  std::uint32_t fdSelectAt = 0;
  if (select) {
    fdSelectAt = at();
    body += FdSelect(font, glyphs);
  }
  // The header size of 5 includes the two-byte Top DICT length added next.
  std::string out("\x02\x00\x05", 3);
  Put16(out, static_cast<std::uint32_t>(topSize));
  return out + topDict(charstringsAt, fdArrayAt, fdSelectAt, storeAt) + globals + body;
}

}  // namespace

// Offsets count from the byte before the data, so the first is 1, and there is one more of them
// than items. For CFF, {"ab", "c"} gives 00 02, 01, 01 03 04 and then "abc". An offSize other than
// 0 is used as given, even if wider than needed.
std::string CffIndex(const std::vector<std::string>& items, bool cff2, int offSize) {
  std::string out;
  if (cff2)
    Put32(out, static_cast<std::uint32_t>(items.size()));
  else
    Put16(out, static_cast<std::uint32_t>(items.size()));
  // An empty INDEX is the count alone, without an offset size or offsets.
  if (items.empty()) return out;
  std::size_t data = 0;
  for (const std::string& item : items) data += item.size();
  // The last offset, data + 1, decides the width: 254 bytes of data still fit one-byte offsets,
  // 255 need two.
  if (offSize == 0)
    offSize = data + 1 < 0x100 ? 1 : data + 1 < 0x10000 ? 2 : data + 1 < 0x1000000 ? 3 : 4;
  Put8(out, static_cast<std::uint32_t>(offSize));
  std::size_t offset = 1;
  const auto putOffset = [&](std::size_t value) {
    for (int i = offSize - 1; i >= 0; --i) Put8(out, static_cast<std::uint32_t>(value >> (8 * i)));
  };
  putOffset(offset);
  for (const std::string& item : items) {
    offset += item.size();
    putOffset(offset);
  }
  for (const std::string& item : items) out += item;
  return out;
}

std::string CffTable(const CffFont& font) {
  return font.cff2 ? Cff2Table(font) : Cff1Table(font);
}

std::string OpenTypeCffFont(const CffFont& font) {
  // The TrueType writer's face, its outlines given as the CFF table.
  TrueTypeFace face;
  face.family = "Probe Serif";
  face.version = 0x4F54544F;  // "OTTO"
  face.headBox = TrueTypeFace::Box{0, -200, 1000, 800};
  for (std::size_t g = 1; g < font.charstrings.size(); ++g) {
    TrueTypeGlyph glyph;
    // Glyph 1 is reached by A and glyph 26 by Z; later glyphs get no character.
    if (g <= 26) glyph.characters.push_back(static_cast<char32_t>('A' + g - 1));
    face.glyphs.push_back(glyph);
  }
  // The TrueType outline tables are given empty, as the outlines are in the CFF table. The tag of
  // the older format ends in a space to fill its four characters.
  face.tables = {{"glyf", ""}, {"loca", ""}, {font.cff2 ? "CFF2" : "CFF ", CffTable(font)}};
  return TrueTypeFont(face);
}

std::string CffFontHolding(std::size_t subroutineBytes) {
  CffFont font;
  // Neither glyph calls this subroutine; it is there to give the table the wanted size.
  font.globalSubrs = {std::string(subroutineBytes, '\x0b')};  // return
  font.charstrings = {Charstring("endchar"),
                      Charstring("0 0 rmoveto 500 0 rlineto 0 500 rlineto -500 0 rlineto endchar")};
  return OpenTypeCffFont(font);
}

// The view points into file, so the string must outlive it. It runs from the table's start to the
// end of the file, not just to the table's end. Without such a table it throws and leaves cff2
// alone.
std::string_view CffTableOf(const std::string& file, bool& cff2) {
  const auto be = [&](std::size_t at, int bytes) {
    std::uint32_t value = 0;
    // The cast keeps bytes from 0x80 up from being sign-extended into the higher bits.
    for (int i = 0; i < bytes; ++i) value = value << 8 | static_cast<std::uint8_t>(file[at + i]);
    return value;
  };
  const std::uint32_t count = be(4, 2);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Table records start after the 12-byte header and take 16 bytes each, with the offset at byte
    // 8.
    const std::size_t record = 12 + 16 * i;
    const std::string_view tag = std::string_view(file).substr(record, 4);
    if (tag == "CFF " || tag == "CFF2") {
      cff2 = tag == "CFF2";
      return std::string_view(file).substr(be(record + 8, 4));
    }
  }
  throw std::invalid_argument("no CFF table");
}

// Gives levels + 1 subroutines, where each but the last calls the next one calls times. The work
// multiplies while the font stays small: 3 levels of 10 calls make 10 + 100 + 1000 calls from the
// first subroutine.
std::vector<std::string> CallChain(int levels, int calls) {
  std::vector<std::string> subrs;
  for (int level = 0; level < levels; ++level) {
    std::string body;
    // The operand is the subroutine's number less the bias of 107, which holds for fewer than 1240
    // subroutines; number 1 is written as -106.
    for (int i = 0; i < calls; ++i) body += std::to_string(level + 1 - 107) + " callgsubr ";
    subrs.push_back(Charstring(body + "return"));
  }
  subrs.push_back(Charstring("return"));
  return subrs;
}

// Translates words separated by spaces: operator names, plain integers in their shortest form, and
// the prefixes x:, s: and f: for a raw byte or a forced encoding. The result is not checked as a
// program, so broken charstrings can be written too.
std::string Charstring(std::string_view text) {
  static const std::map<std::string, int, std::less<>> kOperators = {
      {"hstem", 1},      {"vstem", 3},      {"vmoveto", 4},     {"rlineto", 5},
      {"hlineto", 6},    {"vlineto", 7},    {"rrcurveto", 8},   {"callsubr", 10},
      {"return", 11},    {"endchar", 14},   {"vsindex", 15},    {"blend", 16},
      {"hstemhm", 18},   {"hintmask", 19},  {"cntrmask", 20},   {"rmoveto", 21},
      {"hmoveto", 22},   {"vstemhm", 23},   {"rcurveline", 24}, {"rlinecurve", 25},
      {"vvcurveto", 26}, {"hhcurveto", 27}, {"callgsubr", 29},  {"vhcurveto", 30},
      {"hvcurveto", 31}, {"and", 0x103},    {"or", 0x104},      {"not", 0x105},
      {"abs", 0x109},    {"add", 0x10A},    {"sub", 0x10B},     {"div", 0x10C},
      {"neg", 0x10E},    {"eq", 0x10F},     {"drop", 0x112},    {"put", 0x114},
      {"get", 0x115},    {"ifelse", 0x116}, {"random", 0x117},  {"mul", 0x118},
      {"sqrt", 0x11A},   {"dup", 0x11B},    {"exch", 0x11C},    {"index", 0x11D},
      {"roll", 0x11E},   {"hflex", 0x122},  {"flex", 0x123},    {"hflex1", 0x124},
      {"flex1", 0x125}};
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string token(text.substr(at, end - at));
    at = end;
    // Spaces at the end of the text leave an empty last word.
    if (token.empty()) continue;
    if (const auto op = kOperators.find(token); op != kOperators.end()) {
      if (op->second >= 0x100) Put8(out, 12);
      Put8(out, static_cast<std::uint32_t>(op->second & 0xFF));
    } else if (token.rfind("x:", 0) == 0) {
      // A raw byte in hex, such as the mask that follows hintmask.
      Put8(out, static_cast<std::uint32_t>(std::stoi(token.substr(2), nullptr, 16)));
    } else if (token.rfind("s:", 0) == 0) {
      // Forces the three-byte form even on small numbers: s:5 gives 1c 00 05.
      Put8(out, 28);
      Put16(out, static_cast<std::uint32_t>(std::stoi(token.substr(2))));
    } else if (token.rfind("f:", 0) == 0) {
      // A 16.16 fixed number: f:0.5 becomes 32768 and is written as ff 00 00 80 00.
      Put8(out, 255);
      Put32(out, static_cast<std::uint32_t>(
                     static_cast<std::int32_t>(std::lround(std::stod(token.substr(2)) * 65536))));
    } else {
      // A word that does not begin with a number, such as a misspelt operator, makes stoi throw
      // instead of being dropped.
      const int v = std::stoi(token);
      if (v >= -107 && v <= 107) {
        Put8(out, static_cast<std::uint32_t>(v + 139));
      } else if (v >= 108 && v <= 1131) {
        // Two bytes cover 108 to 1131: 500 leaves 392 after the 108, which is written as 248, 136.
        Put8(out, static_cast<std::uint32_t>((v - 108) / 256 + 247));
        Put8(out, static_cast<std::uint32_t>((v - 108) % 256));
      } else if (v <= -108 && v >= -1131) {
        // The same for negative numbers with a first byte from 251: -500 is written as 252, 136.
        Put8(out, static_cast<std::uint32_t>((-v - 108) / 256 + 251));
        Put8(out, static_cast<std::uint32_t>((-v - 108) % 256));
      } else {
        Put8(out, 28);
        // Just 16 bits are kept, so numbers here must lie between -32768 and 32767.
        Put16(out, static_cast<std::uint32_t>(v));
      }
    }
  }
  return out;
}

}  // namespace testsupport
