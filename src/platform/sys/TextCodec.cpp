#include "platform/sys/TextCodec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace platform {

namespace {

// One conversion direction. iconv descriptors keep shift state and are not
// safe to share between threads, so every thread gets its own pair.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // skipInvalid tells how many input bytes to drop at a sequence that cannot
  // be converted; each such sequence becomes one "?".
  template <typename Skip>
  std::string Convert(const std::string& text, Skip skipInvalid) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(text.size() * 3 / 2 + 8);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[512];
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (rc != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) continue;
      // EILSEQ (invalid or unmappable) or EINVAL (cut off at the end).
      out.push_back('?');
      const std::size_t skip = std::min(inLeft, skipInvalid(in, inLeft));
      in += skip;
      inLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return out;
  }

 private:
  iconv_t cd_;
};

std::size_t SkipCp932(const char* in, std::size_t left) {
  const auto c = static_cast<unsigned char>(in[0]);
  // A lead byte with a trail byte that maps to nothing drops the pair; a
  // lead byte followed by a byte that cannot be a trail byte drops only
  // itself.
  if (IsCp932LeadByte(c) && left >= 2) {
    const auto t = static_cast<unsigned char>(in[1]);
    if ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC)) return 2;
  }
  return 1;
}

std::size_t SkipUtf8(const char* in, std::size_t left) {
  const auto c = static_cast<unsigned char>(in[0]);
  std::size_t length = 1;
  if (c >= 0xF0 && c <= 0xF7) {
    length = 4;
  } else if (c >= 0xE0) {
    length = c <= 0xEF ? 3 : 1;
  } else if (c >= 0xC2) {
    length = 2;
  }
  // A broken character is dropped up to its first byte that cannot continue
  // it (and a character cut off at the end is dropped whole), so that it
  // gives one "?" and the next character survives.
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= left) return left;
    if ((static_cast<unsigned char>(in[i]) & 0xC0) != 0x80) return i;
  }
  return length;
}

}  // namespace

std::size_t Utf8CharacterAt(std::string_view text, std::size_t i, std::uint32_t& code) {
  const auto c = static_cast<unsigned char>(text[i]);
  std::size_t length;
  std::uint32_t least;
  if (c < 0x80) {
    code = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    length = 2, least = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3, least = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - i < length) return 0;
  code = c & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto t = static_cast<unsigned char>(text[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    code = (code << 6) | (t & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

std::string Cp932ToUtf8(const std::string& text) {
  thread_local Converter converter("UTF-8", "CP932");
  return converter.Convert(text, SkipCp932);
}

std::string Utf8ToCp932(const std::string& text) {
  thread_local Converter converter("CP932", "UTF-8");
  return converter.Convert(text, SkipUtf8);
}

}  // namespace platform
