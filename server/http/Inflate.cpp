#include "server/http/Inflate.h"

#include <zlib.h>

#include <array>
#include <new>

namespace server {
namespace {

// 32 on top of the window size: zlib tells a gzip header from a zlib one by itself.
constexpr int AnyHeaderWindowBits = 32 + MAX_WBITS;

class Inflater {
 public:
  Inflater() {
    if (inflateInit2(&_stream, AnyHeaderWindowBits) != Z_OK) throw std::bad_alloc();
  }
  ~Inflater() { inflateEnd(&_stream); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  z_stream* operator->() { return &_stream; }
  z_stream* get() { return &_stream; }

 private:
  z_stream _stream{};
};

}  // namespace

Inflated Inflate(std::string_view compressed, std::size_t limit) {
  Inflater inflater;
  // zlib reads through a non-const pointer but never writes the input.
  inflater->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  inflater->avail_in = static_cast<uInt>(compressed.size());
  Inflated result;
  std::array<char, 16 * 1024> chunk;
  int status = Z_OK;
  while (status == Z_OK) {
    inflater->next_out = reinterpret_cast<Bytef*>(chunk.data());
    inflater->avail_out = static_cast<uInt>(chunk.size());
    status = inflate(inflater.get(), Z_NO_FLUSH);
    const std::size_t got = chunk.size() - inflater->avail_out;
    if (got > limit - result.text.size()) return {Inflated::Outcome::TooLarge, {}};
    result.text.append(chunk.data(), got);
  }
  // Z_BUF_ERROR here: the input ended before the stream did.
  if (status != Z_STREAM_END) return {Inflated::Outcome::Malformed, {}};
  return result;
}

}  // namespace server
