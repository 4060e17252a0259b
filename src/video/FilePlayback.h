#pragma once
// The local file's picture, fitted whole (letter-boxed), with a small row of its own playback
// controls (play or pause, and the position) over it while `controls` is on. The player hands
// its pictures over, and they are painted here rather than in a native video window, which would
// cover the row.

#include "platform/MoviePlayer.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QSlider;

class FilePlayback final : public QWidget {
public:
  explicit FilePlayback(QWidget* parent = nullptr);
  ~FilePlayback() override;

  // Takes the player's picture; none lets go of the previous one.
  void update(const std::shared_ptr<MoviePlayer>& player, bool controls);
  std::shared_ptr<MoviePlayer> player() const { return shown.lock(); }
  bool controlsShown() const;
  // Frames received so far, for checks that the picture moves.
  qint64 frames() const { return received; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void layoutControls();
  void showState();
  // Stops hearing the player shown.
  void letGo();

  std::weak_ptr<MoviePlayer> shown;
  QImage frame;
  qint64 received = 0;
  QWidget* row = nullptr;
  QAbstractButton* playButton = nullptr;
  QSlider* scrubber = nullptr;
};
