#pragma once
// A scripted movie player: what it is told is recorded, and the test plays the backend's part by
// reporting the source loaded or failed and by handing over pictures.

#include "platform/MoviePlayer.h"

#include <vector>

class FakeMoviePlayer final : public MoviePlayer {
public:
  void setSource(const QUrl& url) override { current = url; }
  QUrl source() const override { return current; }
  void play() override { setPlaying(true); }
  void pause() override { setPlaying(false); }
  bool playing() const override { return isPlaying; }
  qint64 duration() const override { return length; }
  void setPosition(qint64 ms) override { positions.push_back(ms); }
  bool hasVideo() const override { return picture; }

  // Each may delete the player, as the real one's reports may.
  void load() { report(loaded); }
  void fail() { report(failed); }
  void show(const QImage& image) {
    if (auto f = frame) f(image);
  }

  QUrl current;
  bool isPlaying = false;
  qint64 length = 0;
  bool picture = true;
  std::vector<qint64> positions;

private:
  static void report(const std::function<void()>& r) {
    if (auto f = r) f();
  }
  void setPlaying(bool on) {
    if (on == isPlaying) return;
    isPlaying = on;
    report(playingChanged);
  }
};
