#include "platform/network/BodyDecoder.h"

#include <QList>
#include <zlib.h>

#include <algorithm>

namespace {

// Decoded bytes made at one call of inflate, so that a body near the cap grows in steps.
constexpr qsizetype kStep = 256 * 1024;

// RFC 1950's two header bytes: method 8 with a window of at most 32 KiB, and the check.
bool zlibHeader(unsigned char cmf, unsigned char flg) {
  return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0;
}

}  // namespace

struct BodyDecoder::Stream {
  z_stream z{};
  bool open = false;
  ~Stream() {
    if (open) inflateEnd(&z);
  }
};

std::optional<BodyDecoder::Coding> BodyDecoder::coding(QByteArrayView contentEncoding) {
  std::optional<Coding> found;
  for (const QByteArray& item : contentEncoding.toByteArray().split(',')) {
    const QByteArray name = item.trimmed().toLower();
    if (name.isEmpty() || name == "identity") continue;
    // x-gzip is gzip's old name, which recipients take as gzip.
    const std::optional<Coding> one = name == "gzip" || name == "x-gzip" ? std::optional(Coding::gzip)
                                      : name == "deflate"                ? std::optional(Coding::deflate)
                                                                         : std::nullopt;
    if (!one || found) return std::nullopt;
    found = one;
  }
  return found.value_or(Coding::identity);
}

qint64 BodyDecoder::encodedLimit(qint64 cap) {
  return cap + cap / 1024 + (64 << 10);
}

BodyDecoder::BodyDecoder(Coding coding, qint64 cap) : kind(coding), cap(cap), stream(std::make_unique<Stream>()) {}

BodyDecoder::~BodyDecoder() = default;

BodyDecoder::Outcome BodyDecoder::fail(const QString& reason) {
  why = QStringLiteral("the reply's body does not decompress: ") + reason;
  return Outcome::failed;
}

// Opens the stream for the body that begins with `head`; deflate comes both zlib-wrapped, as the
// coding is defined, and raw, as some servers send it.
bool BodyDecoder::start(QByteArrayView head) {
  int windowBits = MAX_WBITS;
  if (kind == Coding::gzip)
    windowBits += 16;
  else if (!zlibHeader(uchar(head[0]), uchar(head[1])))
    windowBits = -MAX_WBITS;
  stream->open = inflateInit2(&stream->z, windowBits) == Z_OK;
  return stream->open;
}

BodyDecoder::Outcome BodyDecoder::feed(QByteArrayView piece, QByteArray& body) {
  if (piece.isEmpty()) return Outcome::reading;
  any = true;
  QByteArray joined;
  if (!stream->open) {
    if (kind == Coding::deflate && held.size() + piece.size() < 2) {
      held.append(piece);
      return Outcome::reading;
    }
    if (!held.isEmpty()) {
      joined = held;
      joined.append(piece);
      held.clear();
      piece = joined;
    }
    if (!start(piece)) return fail(QStringLiteral("zlib could not start"));
  }

  z_stream& z = stream->z;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
  z.avail_in = uInt(piece.size());
  for (;;) {
    if (ended) {
      if (z.avail_in == 0) return Outcome::reading;
      // RFC 1952: a gzip body is a series of members; anything else after the end is not the body.
      if (kind != Coding::gzip) return fail(QStringLiteral("bytes follow the end of the stream"));
      if (inflateReset(&z) != Z_OK) return fail(QStringLiteral("zlib could not start"));
      ended = false;
    }
    const qsizetype at = body.size();
    const qsizetype room = std::min<qint64>(kStep, cap + 1 - at);
    body.resize(at + room);
    z.next_out = reinterpret_cast<Bytef*>(body.data() + at);
    z.avail_out = uInt(room);
    const int result = inflate(&z, Z_NO_FLUSH);
    body.resize(at + room - qsizetype(z.avail_out));
    if (body.size() > cap) return Outcome::tooLarge;
    switch (result) {
      case Z_STREAM_END:
        ended = true;
        continue;
      case Z_OK:
        if (z.avail_in == 0 && z.avail_out > 0) return Outcome::reading;
        continue;
      case Z_BUF_ERROR:  // no progress without more input
        if (z.avail_in == 0) return Outcome::reading;
        break;
      default:
        break;
    }
    return fail(z.msg ? QString::fromLatin1(z.msg) : QStringLiteral("zlib error %1").arg(result));
  }
}

bool BodyDecoder::finish() {
  if (!any || ended) return true;
  fail(QStringLiteral("the body ends before its compressed stream does"));
  return false;
}
