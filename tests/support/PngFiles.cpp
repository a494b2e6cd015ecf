/*
 * Makes PNG files for tests with libpng and rewrites finished ones chunk by chunk. WritePngFile
 * renders a plan into a byte vector through a write callback. The editing functions walk the
 * chunks with Chunks, copy the untouched ones byte for byte and build new ones with PngChunk,
 * which computes their checksums. To change the rows' stream, the image data is joined and
 * inflated, encoded again as a new zlib stream, and put back by WithImageData.
 */
#include "support/PngFiles.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>

namespace testsupport {

namespace {

// libpng calls this for each piece of output. The io pointer is the vector handed to
// png_set_write_fn, so that vector must outlive the writing.
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The vector needs no flushing, but a null flush function would make libpng use its default, which
// treats the io pointer as a FILE.
void NoFlush(png_structp) {}

std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

struct Chunk {
  std::size_t at;  // where the chunk starts
  std::size_t length;
  std::string type;
};

std::vector<Chunk> Chunks(const std::vector<std::uint8_t>& png) {
  std::vector<Chunk> chunks;
  // Starts past the 8-byte signature. A chunk takes at least 12 bytes (length, type and checksum),
  // so the walk ends when fewer remain.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = Be32(png.data() + at);
    chunks.push_back({at, length, std::string(png.begin() + at + 4, png.begin() + at + 8)});
    // The length counts the data alone: an IHDR of 13 data bytes at 8 puts the next chunk at 8 +
    // 12 + 13 = 33.
    at += 12 + length;
  }
  return chunks;
}

// One zlib stream may be cut anywhere into IDAT chunks, so their data has to be joined before it
// can be inflated.
std::vector<std::uint8_t> ImageData(const std::vector<std::uint8_t>& png) {
  std::vector<std::uint8_t> data;
  for (const Chunk& c : Chunks(png)) {
    if (c.type == "IDAT")
      data.insert(data.end(), png.begin() + c.at + 8, png.begin() + c.at + 8 + c.length);
  }
  return data;
}

// The file with its image data chunks replaced by the stream, in chunks of
// at most a megabyte (the PNG library warns of longer ones).
std::vector<std::uint8_t> WithImageData(const std::vector<std::uint8_t>& png,
                                        const std::string& stream) {
  constexpr std::size_t kMostChunkBytes = std::size_t{1} << 20;
  std::vector<std::uint8_t> out(png.begin(), png.begin() + 8);
  bool written = false;
  for (const Chunk& c : Chunks(png)) {
    if (c.type == "IDAT") {
      // The whole new stream goes where the first IDAT stood; later ones are dropped.
      if (written) continue;
      std::size_t at = 0;
      // A stream of 2.5 MiB gives chunks of 1, 1 and 0.5 MiB. The test comes last so that an empty
      // stream still yields one empty IDAT.
      do {
        const std::size_t piece = std::min(stream.size() - at, kMostChunkBytes);
        const std::vector<std::uint8_t> chunk = PngChunk("IDAT", stream.substr(at, piece));
        out.insert(out.end(), chunk.begin(), chunk.end());
        at += piece;
      } while (at < stream.size());
      written = true;
      continue;
    }
    out.insert(out.end(), png.begin() + c.at, png.begin() + c.at + 12 + c.length);
  }
  return out;
}

}  // namespace

// The type must be four bytes, because the length field counts only the data and readers find the
// data by that fixed width.
std::vector<std::uint8_t> PngChunk(const std::string& type, const std::string& data) {
  std::vector<std::uint8_t> out(4);
  const auto length = static_cast<std::uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  // The checksum covers type and data but not the length, hence the skip of 4 bytes.
  const uLong crc = crc32(0, out.data() + 4, static_cast<uInt>(out.size() - 4));
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * i)));
  return out;
}

std::vector<std::uint8_t> WritePngFile(const PngPlan& plan) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<std::uint8_t> out;
  const int channels = plan.colourType == 2   ? 3
                       : plan.colourType == 4 ? 2
                       : plan.colourType == 6 ? 4
                                              : 1;
  // Rows are padded to whole bytes: 10 grey pixels of depth 1 give (10 + 7) / 8 = 2 bytes.
  const std::size_t rowBytes =
      (static_cast<std::size_t>(plan.width) * plan.depth * channels + 7) / 8;
  std::vector<std::uint8_t> pixels(rowBytes * plan.height);
  if (plan.noise) {
    // The fixed seed gives the same noise on every run.
    std::mt19937 random(11);
    for (std::uint8_t& b : pixels) b = static_cast<std::uint8_t>(random());
  } else {
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = static_cast<std::uint8_t>(i % rowBytes);
  }
  std::vector<png_bytep> rows(plan.height);
  for (int y = 0; y < plan.height; ++y) rows[y] = pixels.data() + rowBytes * y;
  // A palette of every index the depth can hold.
  std::vector<png_color> palette(std::size_t{1} << std::min(plan.depth, 8));
  // The products wrap at 256: entry 100 becomes 44, 244, 188. With 2^depth entries, even noise
  // holds no index outside the palette.
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = {static_cast<png_byte>(i * 3), static_cast<png_byte>(i * 5),
                  static_cast<png_byte>(i * 7)};
  // Everything with a destructor is made before the library may jump back.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("the PNG library could not write the test picture");
  }
  png_set_write_fn(png, &out, AppendToVector, NoFlush);
  png_set_compression_level(png, plan.noise ? 1 : 6);
  if (plan.paeth) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
  png_set_IHDR(png, info, plan.width, plan.height, plan.depth, plan.colourType,
               plan.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette must be set before png_write_info, which writes the chunks that precede the image
  // data.
  if (plan.colourType == 3)
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  // Takes full rows even for an interlaced picture; libpng picks out the pixels of each pass
  // itself.
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint8_t> WithChunkBeforeData(const std::vector<std::uint8_t>& png,
                                              const std::string& type, const std::string& data) {
  // Returns at the first IDAT, so the new chunk goes in once and the rest of the file follows
  // unchanged.
  for (const Chunk& c : Chunks(png)) {
    if (c.type != "IDAT") continue;
    std::vector<std::uint8_t> out(png.begin(), png.begin() + c.at);
    const std::vector<std::uint8_t> chunk = PngChunk(type, data);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + c.at, png.end());
    return out;
  }
  throw std::runtime_error("no image data in the test picture");
}

std::vector<std::uint8_t> WithDataPastRows(const std::vector<std::uint8_t>& png,
                                           std::int64_t extra) {
  std::vector<std::uint8_t> raw = InflatedImageData(png);
  // Zeroed allocator fields make zlib use its default allocation.
  z_stream stream{};
  deflateInit(&stream, 9);
  std::string compressed;
  std::vector<std::uint8_t> buffer(1 << 16);
  const std::vector<std::uint8_t> zeros(1 << 20, 0);
  auto feed = [&](const std::uint8_t* data, std::size_t size, int flush) {
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    // A full output buffer may mean that more is waiting, so deflate runs again until it leaves
    // room. By then the input is used up too.
    do {
      stream.next_out = buffer.data();
      stream.avail_out = static_cast<uInt>(buffer.size());
      deflate(&stream, flush);
      compressed.append(reinterpret_cast<const char*>(buffer.data()),
                        buffer.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  };
  feed(raw.data(), raw.size(), Z_NO_FLUSH);
  // Feeds the zeros from one shared block: an extra of 2.5 MiB goes in as 1, 1 and 0.5 MiB. Zero
  // or less adds nothing.
  for (std::int64_t left = extra; left > 0; left -= static_cast<std::int64_t>(zeros.size()))
    feed(zeros.data(), static_cast<std::size_t>(std::min<std::int64_t>(left, zeros.size())),
         Z_NO_FLUSH);
  // Finishing writes out what deflate still holds and the stream's closing checksum.
  feed(nullptr, 0, Z_FINISH);
  deflateEnd(&stream);
  return WithImageData(png, compressed);
}

std::vector<std::uint8_t> WithEmptyBlocksBeforeRows(const std::vector<std::uint8_t>& png,
                                                    EmptyBlock kind, std::int64_t blocks) {
  const std::vector<std::uint8_t> stream =
      ZlibWithEmptyBlocks(InflatedImageData(png), kind, blocks);
  return WithImageData(png, std::string(stream.begin(), stream.end()));
}

std::vector<std::uint8_t> InflatedImageData(const std::vector<std::uint8_t>& png) {
  const std::vector<std::uint8_t> data = ImageData(png);
  z_stream stream{};
  inflateInit(&stream);
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> buffer(1 << 16);
  int result = Z_OK;
  // Ends at the stream's end or at an error. Nothing is thrown: a damaged or cut stream returns
  // the bytes decoded so far.
  while (result == Z_OK) {
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(buffer.size());
    result = inflate(&stream, Z_NO_FLUSH);
    out.insert(out.end(), buffer.begin(), buffer.end() - stream.avail_out);
    if (result == Z_BUF_ERROR) break;
  }
  inflateEnd(&stream);
  return out;
}

}  // namespace testsupport
