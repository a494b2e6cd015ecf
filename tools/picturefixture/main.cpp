// Writes a JPEG file for a picture case:
//   picture_fixture scans OUT SIDE SCANS
//     a grey progressive picture of SIDE × SIDE: a DC scan, then SCANS
//     scans of the band 1..63 that are only end-of-band runs;
//   picture_fixture progressive IN OUT
//     the picture IN (any file the engine decodes) as the JPEG library
//     writes a progressive colour picture (jpeg_simple_progression).

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/ImageDecoder.h"
#include "support/JpegFiles.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: picture_fixture scans OUT SIDE SCANS\n"
               "       picture_fixture progressive IN OUT\n");
  return 2;
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 4) return Usage();
  const std::string kind = argv[1];
  if (kind == "scans" && argc == 5) {
    const int side = std::atoi(argv[3]);
    const int scans = std::atoi(argv[4]);
    if (side < 1 || side > 65535 || scans < 0) return Usage();
    return Write(argv[2], testsupport::WriteJpeg(testsupport::EmptyScansJpeg(side, side, scans)))
               ? 0
               : 1;
  }
  if (kind == "progressive" && argc == 4) {
    std::ifstream in(argv[2], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    const platform::BitmapPtr bitmap = platform::DecodeImage(bytes.data(), bytes.size(), &error);
    if (!bitmap) {
      std::fprintf(stderr, "picture_fixture: %s: %s\n", argv[2], error.c_str());
      return 1;
    }
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(bitmap->Width()) * bitmap->Height() * 3);
    for (std::int32_t y = 0; y < bitmap->Height(); ++y) {
      for (std::int32_t x = 0; x < bitmap->Width(); ++x) {
        const std::uint32_t pixel = bitmap->At(x, y);
        rgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
        rgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
        rgb.push_back(static_cast<std::uint8_t>(pixel));
      }
    }
    return Write(argv[3],
                 testsupport::EncodeJpeg(bitmap->Width(), bitmap->Height(), 3, true, false, rgb))
               ? 0
               : 1;
  }
  return Usage();
}
