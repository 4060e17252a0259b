#pragma once
// The local file's picture, fitted whole (letter-boxed), with a small row of its own playback
// controls (play or pause, and the position) over it while `controls` is on. The frames come
// from the player's own video sink, set before it plays (a sink set later gets none), and are
// painted here rather than in a native video window, which would cover the row.

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QMediaPlayer;
class QSlider;

class FilePlayback final : public QWidget {
public:
  explicit FilePlayback(QWidget* parent = nullptr);
  ~FilePlayback() override;

  // Takes the player's picture; none lets go of the previous one.
  void update(QMediaPlayer* player, bool controls);
  QMediaPlayer* player() const { return shown; }
  bool controlsShown() const;
  // Frames received so far, for checks that the picture moves.
  qint64 frames() const { return received; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void layoutControls();

  QPointer<QMediaPlayer> shown;
  QImage frame;
  qint64 received = 0;
  QWidget* row = nullptr;
  QAbstractButton* playButton = nullptr;
  QSlider* scrubber = nullptr;
  std::vector<QMetaObject::Connection> links;
};
