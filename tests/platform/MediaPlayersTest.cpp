/*
 * Feeds the artwork loader addresses and checks that it yields a picture only for a local regular
 * file or an https reply within its limits, and that it answers at all for everything else. Files
 * come from a temporary folder, and network requests end at a fake client that records them and
 * returns one preset reply. Answers arrive through a callback while the test runs the event loop,
 * so a load that blocks shows up as a missing answer instead of stopping the test.
 */
#include "platform/HttpClient.h"
#include "platform/MediaPlayers.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Answers every request with one reply and keeps what was asked.
struct OneReply final : HttpClient {
  std::vector<HttpRequest> asked;
  HttpResponse reply;
  QCoro::Task<HttpResponse> send(HttpRequest request, CancelToken) override {
    asked.push_back(request);
    co_return reply;
  }
};

// PNG loses nothing, so one pixel of the flat picture is enough to recognise it after decoding.
QByteArray png(QRgb colour) {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return out;
}

// `players` is declared last because it is built from the workspace and the client, and so it is
// destroyed before them.
struct Artwork : ::testing::Test {
  QTemporaryDir dir;
  FakeWorkspace workspace;
  OneReply http;
  std::unique_ptr<MediaPlayers> players = MediaPlayers::createSystem(workspace, http);

  // The answer and how long it took; none answered within 5 s counts as a hang.
  std::pair<std::optional<std::optional<QImage>>, qint64> fetch(const QString& url) {
    // The outer optional tells whether the callback ran, the inner one whether it brought a
    // picture. A refusal is therefore an engaged outer value around an empty one.
    std::optional<std::optional<QImage>> answer;
    QElapsedTimer took;
    took.start();
    players->artwork(url, [&](std::optional<QImage> image) { answer = std::move(image); });
    (void)QTest::qWaitFor([&] { return answer.has_value(); }, 5000);
    return {answer, took.elapsed()};
  }
  QString file(const QString& name, const QByteArray& data) {
    QFile out(dir.filePath(name));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(data);
    return QUrl::fromLocalFile(dir.filePath(name)).toString();
  }
};

TEST_F(Artwork, OnlyRegularFilesAndHttpsUnderTheCapAreRead) {
  const auto [cover, took] = fetch(file("cover.png", png(qRgb(200, 0, 0))));
  ASSERT_TRUE(cover && *cover);
  EXPECT_EQ((*cover)->pixel(0, 0), qRgb(200, 0, 0));

  ASSERT_EQ(::mkfifo(dir.filePath("pipe").toLocal8Bit().constData(), 0600), 0);
  // A real picture with 2 MiB of zeros behind it: its start would decode, so the refusal has to
  // come from the size.
  const QString big = file("big.png", png(qRgb(1, 2, 3)) + QByteArray(2 * 1024 * 1024, '\0'));
  const QString refused[] = {
      QUrl::fromLocalFile(dir.filePath("pipe")).toString(),  // no writer: reading would wait for ever
      "file:///dev/zero",
      QUrl::fromLocalFile(dir.path()).toString(),
      big,
      file("text.png", "not a picture"),
      "file://example.org" + dir.filePath("cover.png"),
      "http://127.0.0.1:9/cover.png",
      "data:image/png;base64," + png(qRgb(1, 2, 3)).toBase64(),
      "cover.png",
      "",
  };
  for (const QString& url : refused) {
    const auto [answer, ms] = fetch(url);
    ASSERT_TRUE(answer) << url.toStdString() << " never answered";
    EXPECT_FALSE(*answer) << url.toStdString();
    EXPECT_LT(ms, 2500) << url.toStdString();
  }
  EXPECT_TRUE(http.asked.empty()) << "only https goes to the network";
}

// A cover swapped for a pipe between the reader's look at it and its open: an open that waited
// for a writer would hold a thread of the pool for good, and the pool has two.
TEST_F(Artwork, ACoverSwappedForAPipeHoldsNoThread) {
  file("swapped", png(qRgb(200, 0, 0)));
  const QByteArray swapped = dir.filePath("swapped").toLocal8Bit(), pipe = dir.filePath("pipe").toLocal8Bit();
  ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
  std::atomic<bool> stop = false;
  std::atomic<int> swaps = 0;
  std::thread swapper([&] {
    // The exchange is atomic, so the name always leads to either the picture or the pipe and a
    // reader never finds it missing.
    for (; !stop; ++swaps) ::renameat2(AT_FDCWD, swapped.constData(), AT_FDCWD, pipe.constData(), RENAME_EXCHANGE);
  });
  const QString url = QUrl::fromLocalFile(QString::fromLocal8Bit(swapped)).toString();
  constexpr int reads = 500;
  int answered = 0;
  for (int i = 0; i < reads; ++i) players->artwork(url, [&](std::optional<QImage>) { ++answered; });
  (void)QTest::qWaitFor([&] { return answered == reads; }, 5000);
  stop = true;
  swapper.join();
  // After an odd number of exchanges the two names are crossed. One more puts the pipe back under
  // its own name, which the loop below opens to release stuck readers.
  if (swaps % 2) ::renameat2(AT_FDCWD, swapped.constData(), AT_FDCWD, pipe.constData(), RENAME_EXCHANGE);

  // Asked while any stuck reader is still stuck; releasing them first would hide a blocked pool.
  const auto [after, took] = fetch(file("after.png", png(qRgb(0, 0, 200))));
  // Readers stuck in the pipe get a writer and its end, so that later tests find the pool free.
  for (int i = 0, fd; i < 100 && (fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK)) >= 0; ++i) {
    ::close(fd);
    QTest::qWait(20);
  }
  EXPECT_EQ(answered, reads);
  ASSERT_TRUE(after && *after) << "the pool is held";
  EXPECT_EQ((*after)->pixel(0, 0), qRgb(0, 0, 200));
}

TEST_F(Artwork, HttpsIsAskedWithinTwoSecondsAndTwoMebibytes) {
  http.reply.status = 200;
  http.reply.body = png(qRgb(0, 0, 200));
  const auto [cover, took] = fetch("https://covers.example.org/a.png");
  ASSERT_TRUE(cover && *cover);
  EXPECT_EQ((*cover)->pixel(0, 0), qRgb(0, 0, 200));
  ASSERT_EQ(http.asked.size(), 1u);
  EXPECT_EQ(http.asked[0].timeout, Seconds(2));
  // The cap of 2,097,152 bytes travels with the request, so the client can stop a large body
  // before it is all in memory.
  EXPECT_EQ(http.asked[0].maxBytes, 2 * 1024 * 1024);
  // A redirect could lead to an address that never went through the check for https.
  EXPECT_FALSE(http.asked[0].followRedirects);

  // The body is still the good picture, so the status alone must cause the refusal.
  http.reply.status = 404;
  EXPECT_FALSE(*fetch("https://covers.example.org/a.png").first);
}

}  // namespace
