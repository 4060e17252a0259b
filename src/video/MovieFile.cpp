#include "video/MovieFile.h"

#include "platform/Background.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

#include <memory>

namespace {

constexpr qint64 largestMovieBox = 64 << 20;
constexpr int probeMs = 15000;
// Real movies hold some thousands of boxes outside their media data; a file of far more is refused
// as a malformed one is, so that the check's time stays bounded.
constexpr int mostBoxes = 100000;

const QList<QByteArray>& firstBoxes() {
  static const QList<QByteArray> boxes{"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot"};
  return boxes;
}

// Boxes whose content is more boxes and that may hold a data reference: a `meta`, with its own
// `dinf`, may also stand in a `udta`.
bool container(const QByteArray& type) {
  static const QList<QByteArray> kinds{"moov", "trak", "mdia", "minf", "dinf", "meta", "udta"};
  return kinds.contains(type);
}

struct Box {
  QByteArray type;
  qint64 header = 0;
  qint64 size = 0;  // the whole box
};

// The box header at `at` of `bytes` (of which `end` count); none when it does not read.
std::optional<Box> header(const char* data, qint64 at, qint64 end) {
  if (end - at < 8) return std::nullopt;
  Box box;
  box.size = qFromBigEndian<quint32>(data + at);
  box.type = QByteArray(data + at + 4, 4);
  box.header = 8;
  if (box.size == 1) {
    if (end - at < 16) return std::nullopt;
    box.size = qint64(qFromBigEndian<quint64>(data + at + 8));
    box.header = 16;
  } else if (box.size == 0) {
    box.size = end - at;
  }
  if (box.size < box.header || box.size > end - at) return std::nullopt;
  return box;
}

// A `dref`'s entries must each carry the self-reference flag. `left` counts down the boxes the
// check may still read.
bool selfReferences(const char* data, qint64 at, qint64 end, int& left) {
  if (end - at < 8) return false;
  const quint32 count = qFromBigEndian<quint32>(data + at + 4);
  qint64 p = at + 8;
  for (quint32 i = 0; i < count; ++i) {
    if (--left < 0) return false;
    const auto entry = header(data, p, end);
    if (!entry || entry->size < entry->header + 4) return false;
    const quint32 flags = qFromBigEndian<quint32>(data + p + entry->header) & 0xFFFFFF;
    if (!(flags & 1)) return false;
    p += entry->size;
  }
  return true;
}

// `userData`: QuickTime lets a `udta` end in a 32-bit zero after its last box.
bool clean(const char* data, qint64 at, qint64 end, int depth, int& left, bool userData = false) {
  if (depth > 16) return false;
  while (at < end) {
    if (userData && end - at == 4 && qFromBigEndian<quint32>(data + at) == 0) break;
    if (--left < 0) return false;
    const auto box = header(data, at, end);
    if (!box) return false;
    const qint64 body = at + box->header;
    const qint64 next = at + box->size;
    if (box->type == "rmra") return false;
    if (box->type == "dref" && !selfReferences(data, body, next, left)) return false;
    if (container(box->type)) {
      qint64 inner = body;
      // ISO's `meta` opens with a version and flags (zero); QuickTime's holds boxes at once.
      if (box->type == "meta" && next - body >= 4 && qFromBigEndian<quint32>(data + body) == 0) inner += 4;
      if (!clean(data, inner, next, depth + 1, left, box->type == "udta")) return false;
    }
    at = next;
  }
  return true;
}

}  // namespace

const QStringList& MovieFile::extensions() {
  static const QStringList list{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v")};
  return list;
}

QStringList MovieFile::types() {
  QStringList out;
  const QMimeDatabase db;
  for (const QString& extension : extensions()) {
    const QMimeType type = db.mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    if (type.isValid() && !type.isDefault()) out << type.name();
  }
  return out;
}

bool MovieFile::selfContained(QIODevice& file) {
  const qint64 size = file.size();
  qint64 at = 0;
  bool first = true;
  int left = mostBoxes;
  while (at < size) {
    if (--left < 0 || !file.seek(at)) return false;
    const qint64 remaining = size - at;
    const QByteArray head = file.read(16);
    if (head.size() != std::min<qint64>(16, remaining)) return false;
    const auto box = header(head.constData(), 0, remaining);
    if (!box) return false;
    if (first && !firstBoxes().contains(box->type)) return false;
    first = false;
    if (box->type == "moov" || box->type == "meta" || box->type == "udta") {
      if (box->size > largestMovieBox || !file.seek(at)) return false;
      const QByteArray whole = file.read(box->size);
      if (whole.size() != box->size || !clean(whole.constData(), 0, whole.size(), 0, left)) return false;
    } else if (box->type == "rmra") {
      return false;
    }
    at += box->size;
  }
  return !first;
}

namespace {

// The player that reads a movie for the check, owned beside the check's context.
class Probe final : public QObject {
public:
  using QObject::QObject;
  std::unique_ptr<MoviePlayer> player;
};

}  // namespace

void MovieFile::validatedAsset(const QUrl& url, CancelToken token, QObject* context, MoviePlayer::Factory makePlayer,
                               std::function<void(std::optional<QUrl>)> done) {
  QPointer<QObject> guard(context);
  auto finish = [guard, token, done](std::optional<QUrl> result) {
    if (guard && !token.cancelled()) done(std::move(result));
  };
  const QString path = url.toLocalFile();
  if (!url.isLocalFile() || !url.host().isEmpty() || !extensions().contains(QFileInfo(path).suffix().toLower())) {
    QTimer::singleShot(0, context, [finish] { finish(std::nullopt); });
    return;
  }
  Background::run<bool>(
      [path] {
        QFile file(path);
        return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) && selfContained(file);
      },
      context,
      [guard, token, url, finish, makePlayer = std::move(makePlayer)](bool contained) {
        if (!guard || token.cancelled()) return;
        if (!contained) return finish(std::nullopt);
        // The backend's own reading of the movie: any error, or no picture, fails it.
        std::unique_ptr<MoviePlayer> player = makePlayer ? makePlayer() : nullptr;
        if (!player) return finish(std::nullopt);
        auto* probe = new Probe(guard.data());
        MoviePlayer* reader = player.get();
        probe->player = std::move(player);
        auto settled = std::make_shared<bool>(false);
        auto end = [probe, settled, finish, url](bool passed) {
          if (std::exchange(*settled, true)) return;
          probe->deleteLater();
          finish(passed ? std::optional<QUrl>(url) : std::nullopt);
        };
        reader->failed = [end] { end(false); };
        reader->loaded = [reader, end] { end(reader->hasVideo()); };
        QTimer::singleShot(probeMs, probe, [end] { end(false); });
        CancelToken held = token;
        held.onCancel([weak = QPointer<Probe>(probe), settled] {
          if (std::exchange(*settled, true) || !weak) return;
          weak->deleteLater();
        });
        reader->setSource(url);
      });
}
