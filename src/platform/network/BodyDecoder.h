#pragma once
// Undoes a reply body's gzip or deflate coding as the body arrives, holding no more of it decoded
// than the caller's cap and one byte. A body is whole only where its compressed stream ends: a
// stream cut short under good HTTP framing, bytes after its end (other than a further gzip
// member) and a corrupt stream are all failures, whatever the status.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

class BodyDecoder {
public:
  enum class Coding { identity, gzip, deflate };
  // The coding a Content-Encoding value names; none for any other, and for codings applied in
  // turn, since only gzip and deflate are asked for.
  static std::optional<Coding> coding(QByteArrayView contentEncoding);
  // The most bytes an encoded body that decodes within `cap` may take: deflate adds 5 bytes to a
  // stored block of 16 KiB at worst, and gzip headers may carry names and extra fields.
  static qint64 encodedLimit(qint64 cap);

  // `coding` is gzip or deflate.
  BodyDecoder(Coding coding, qint64 cap);
  ~BodyDecoder();
  BodyDecoder(const BodyDecoder&) = delete;
  BodyDecoder& operator=(const BodyDecoder&) = delete;

  enum class Outcome { reading, tooLarge, failed };
  // Decodes the next piece onto `body`; after anything but `reading`, feed no more.
  Outcome feed(QByteArrayView piece, QByteArray& body);
  // The body ended; true when it ended where its stream does. A body of no bytes at all is empty,
  // as a HEAD or 204 reply is.
  bool finish();
  // Why the body was refused.
  const QString& error() const { return why; }

private:
  Outcome fail(const QString& reason);
  bool start(QByteArrayView head);

  struct Stream;
  Coding kind;
  qint64 cap;
  std::unique_ptr<Stream> stream;
  // A deflate body's first byte, until the second shows whether it is zlib-wrapped.
  QByteArray held;
  bool any = false;
  bool ended = false;
  QString why;
};
