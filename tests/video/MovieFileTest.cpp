/*
 * Checks which movie files are accepted, first by their bytes and then with a real decoder. Small
 * builders nest boxes into movies in memory, and contained() hands these to
 * MovieFile::selfContained, so the box rules are tested without files or a decoder. The fixture
 * then runs MovieFile::validatedAsset on the movies in MovieMedia's folder. That check answers
 * later through a callback, so the fixture runs the event loop until the answer comes and turns it
 * into a string to compare.
 */
#include "support/QtPrinters.h"
#include "video/MovieFile.h"
#include "video/MovieMedia.h"

#include <QBuffer>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The big-endian size counts its own four bytes and the type's four: a body of 64 bytes gives 72,
// an empty one 8. `type` must have at least four characters, as exactly four are read.
QByteArray box(const char* type, const QByteArray& body) {
  QByteArray out(4, '\0');
  qToBigEndian<quint32>(quint32(body.size() + 8), out.data());
  return out + QByteArray(type, 4) + body;
}
// A box body that opens with a version in the top byte and flags in the lower 24 bits.
QByteArray full(quint32 versionAndFlags, const QByteArray& body) {
  QByteArray head(4, '\0');
  qToBigEndian<quint32>(versionAndFlags, head.data());
  return head + body;
}
// One `url ` entry. Flag 1 says the media is in the same file, so no location follows; with 0 the
// entry names another file. The length 14 is given so that the closing zero is kept.
QByteArray dref(quint32 entryFlags) {
  QByteArray count(4, '\0');
  qToBigEndian<quint32>(1, count.data());
  return box("dref",
             full(0, count + box("url ",
                                 full(entryFlags, entryFlags & 1 ? QByteArray() : QByteArray("file:///x.mov\0", 14)))));
}
QByteArray movie(const QByteArray& dinf) {
  return box("ftyp", "isom\0\0\0\0isom") +
         box("moov", box("mvhd", QByteArray(100, '\0')) + box("trak", box("mdia", box("minf", box("dinf", dinf))))) +
         box("mdat", QByteArray(64, '\x55'));
}
// A movie whose user data holds an ISO `meta` with its own data information.
QByteArray userData(const QByteArray& dinf) {
  // `meta` is built with full(), so its child boxes start four bytes into its body, after the
  // version and flags.
  const QByteArray meta = box("meta", full(0, box("hdlr", QByteArray(25, '\0')) + box("dinf", dinf)));
  return box("ftyp", "isom\0\0\0\0isom") + box("moov", box("mvhd", QByteArray(100, '\0')) + box("udta", meta)) +
         box("mdat", QByteArray(64, '\x55'));
}
QByteArray boxes(int count) {
  QByteArray out;
  for (int i = 0; i < count; ++i) out += box("free", {});
  return out;
}
bool contained(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  return MovieFile::selfContained(buffer);
}

TEST(MovieFile, OnlyAMovieThatNeedsNoOtherFileReachesTheDecoder) {
  QByteArray huge = box("ftyp", "isom");
  // A size field of 1 means that the real size follows the type in eight bytes. The lengths are
  // spelled out because the literal starts with zero bytes.
  huge += QByteArray("\0\0\0\x01mdat", 8) + QByteArray(8, '\0');  // 64-bit size of 0: too short
  // The opening `ftyp` counts towards the box limit: with 99999 more there are 100000 and the file
  // passes, with 100000 more it is refused. The same number inside `moov` is refused too, so
  // nesting does not get round the limit.
  const struct {
    const char* what;
    QByteArray bytes;
    bool contained;
  } cases[] = {
      {"an ISO movie", movie(dref(1)), true},
      {"a QuickTime movie opening with wide", box("wide", {}) + box("mdat", "x") + box("moov", box("mvhd", "y")), true},
      {"an external data reference", movie(dref(0)), false},
      {"user data referring to itself", userData(dref(1)), true},
      {"user data referring to another file", userData(dref(0)), false},
      {"a QuickTime movie whose user data ends in a zero",
       box("ftyp", "qt  ") + box("moov", box("udta", box("\xA9too", "x") + QByteArray(4, '\0'))), true},
      {"as many boxes as a movie may hold", box("ftyp", "isom") + boxes(99999), true},
      {"more boxes than any movie", box("ftyp", "isom") + boxes(100000), false},
      {"more boxes than any movie, inside the movie box", box("ftyp", "isom") + box("moov", boxes(100000)), false},
      {"a reference movie", box("ftyp", "qt  ") + box("moov", box("rmra", box("rmda", {}))), false},
      {"a playlist", "#EXTM3U\n#EXTINF:3,\nclip.mp4\n", false},
      {"text", "This is not a movie.\n", false},
      {"nothing", {}, false},
      {"a box running past the end", box("ftyp", "isom").left(10), false},
      {"a broken 64-bit size", huge, false},
      {"a box too short for its header",
       QByteArray("\0\0\0\x04"
                  "ftyp",
                  8),
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(contained(c.bytes), c.contained) << c.what;
  EXPECT_EQ(MovieFile::extensions(), (QStringList{"mp4", "mov", "m4v"}));
}

class MovieFileCheck : public ::testing::Test {
protected:
  void SetUp() override {
    // A skip or fatal failure in SetUp keeps the test body from running.
    if (MovieMedia::folder().isEmpty()) {
      if (qEnvironmentVariableIsSet("CI")) FAIL() << "ffmpeg could not make the test movies";
      GTEST_SKIP() << "ffmpeg is missing";
    }
  }
  // The check's answer, or "none" for a refusal; "late" when it did not come in 20 s.
  QString check(const QUrl& url) {
    // The outer optional says whether an answer came, the inner one whether the movie was
    // accepted.
    std::optional<std::optional<QUrl>> answer;
    QObject context;
    MovieFile::validatedAsset(url, CancelToken(), &context, makePlayer,
                              [&answer](std::optional<QUrl> r) { answer = r; });
    // Runs the event loop while it waits, so that a queued answer can arrive.
    if (!QTest::qWaitFor([&] { return answer.has_value(); }, 20000)) return QStringLiteral("late");
    return *answer ? (*answer)->fileName() : QStringLiteral("none");
  }
  // The real decoder, from the build's module.
  MoviePlayer::Factory makePlayer = [] { return MoviePlayer::make(); };
};

TEST_F(MovieFileCheck, PlayableMoviesWithAPicturePass) {
  // The name's case does not matter, as CLIP.MOV shows. A file URL that names a host is refused
  // even though its path is that of a good movie.
  const struct {
    QUrl url;
    QString result;
  } cases[] = {
      {QUrl::fromLocalFile(MovieMedia::path("clip.mp4")), "clip.mp4"},
      {QUrl::fromLocalFile(MovieMedia::path("CLIP.MOV")), "CLIP.MOV"},
      {QUrl::fromLocalFile(MovieMedia::path("audio.mp4")), "none"},
      {QUrl::fromLocalFile(MovieMedia::path("text.mp4")), "none"},
      {QUrl::fromLocalFile(MovieMedia::path("playlist.mp4")), "none"},
      {QUrl::fromLocalFile(MovieMedia::path("external.mp4")), "none"},
      {QUrl::fromLocalFile(MovieMedia::path("x.mp4")), "none"},
      {QUrl::fromLocalFile(MovieMedia::path("clip.webm")), "none"},
      {QUrl::fromLocalFile(MovieMedia::path("missing.mp4")), "none"},
      {QUrl(QStringLiteral("file://elsewhere") + MovieMedia::path("clip.mp4")), "none"},
      {QUrl(QStringLiteral("https://example.com/clip.mp4")), "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(check(c.url), c.result) << c.url;
}

TEST_F(MovieFileCheck, ACancelledCheckNeverAnswers) {
  bool answered = false;
  CancelToken token;
  QObject context;
  MovieFile::validatedAsset(QUrl::fromLocalFile(MovieMedia::path("clip.mp4")), token, &context, makePlayer,
                            [&answered](std::optional<QUrl>) { answered = true; });
  // Cancelled before the event loop runs again; the wait then gives a late answer time to show
  // itself.
  token.cancel();
  QTest::qWait(1500);
  EXPECT_FALSE(answered);
}

TEST_F(MovieFileCheck, WithoutTheDecoderEveryMovieFails) {
  // check() reads this member when called, so it is replaced first. The same clip passes with the
  // real decoder, which leaves the module as the reason for "none".
  makePlayer = MoviePlayer::fromModule(QStringLiteral("/nonexistent/veltrax-media.so"));
  EXPECT_EQ(check(QUrl::fromLocalFile(MovieMedia::path("clip.mp4"))), "none");
}

}  // namespace
