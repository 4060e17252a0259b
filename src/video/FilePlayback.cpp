#include "video/FilePlayback.h"

#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/Theme.h"
#include "video/MovieFile.h"

#include <QHBoxLayout>
#include <QMediaPlayer>
#include <QPainter>
#include <QSlider>
#include <QVideoFrame>
#include <QVideoSink>

FilePlayback::FilePlayback(QWidget* parent) : QWidget(parent) {
  MovieFile::useMediaBackend();
  row = new QWidget(this);
  row->setAttribute(Qt::WA_StyledBackground);
  row->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(css(playerBar())));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(8, 4, 10, 4);
  layout->setSpacing(8);
  auto* play = new PlainButton(row);
  play->symbol(QStringLiteral("pause.fill"), 14);
  play->setAccessibleName(::tr(QStringLiteral("Pause")));
  playButton = play;
  scrubber = new QSlider(Qt::Horizontal, row);
  scrubber->setAccessibleName(::tr(QStringLiteral("Position")));
  scrubber->setRange(0, 0);
  // The style's own groove is lost on the dark ground.
  scrubber->setStyleSheet(
      QStringLiteral("QSlider::groove:horizontal { height: 4px; background: %1; border-radius: 2px; }"
                     "QSlider::sub-page:horizontal { background: %2; border-radius: 2px; }"
                     "QSlider::handle:horizontal { width: 12px; margin: -4px 0; border-radius: 6px; background: %3; }")
          .arg(css(playerGroove()), css(ember()), css(paper())));
  layout->addWidget(play);
  layout->addWidget(scrubber, 1);
  connect(play, &QAbstractButton::clicked, this, [this] {
    if (!shown) return;
    if (shown->playbackState() == QMediaPlayer::PlayingState)
      shown->pause();
    else
      shown->play();
  });
  connect(scrubber, &QSlider::sliderMoved, this, [this](int ms) {
    if (shown) shown->setPosition(ms);
  });
  row->hide();
}

FilePlayback::~FilePlayback() {
  update(nullptr, false);
}

bool FilePlayback::controlsShown() const {
  return row->isVisibleTo(this);
}

void FilePlayback::update(QMediaPlayer* player, bool controls) {
  if (player != shown) {
    for (const auto& link : links) disconnect(link);
    links.clear();
    shown = player;
    frame = QImage();
    if (player && player->videoSink()) {
      links.push_back(connect(player->videoSink(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& f) {
        ++received;
        frame = f.toImage();
        QWidget::update();
      }));
      auto* play = static_cast<PlainButton*>(playButton);
      auto state = [this, play] {
        const bool playing = shown && shown->playbackState() == QMediaPlayer::PlayingState;
        play->symbol(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), 14);
        play->setAccessibleName(playing ? ::tr(QStringLiteral("Pause")) : ::tr(QStringLiteral("Play")));
        play->update();
      };
      links.push_back(connect(player, &QMediaPlayer::playbackStateChanged, this, state));
      links.push_back(
          connect(player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) { scrubber->setRange(0, int(ms)); }));
      links.push_back(connect(player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
        if (!scrubber->isSliderDown()) scrubber->setValue(int(ms));
      }));
      scrubber->setRange(0, int(player->duration()));
      state();
    }
    QWidget::update();
  }
  if (controls != controlsShown()) row->setVisible(controls);
}

void FilePlayback::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutControls();
}

void FilePlayback::layoutControls() {
  const int height = 34;
  row->setGeometry(10, this->height() - height - 10, width() - 20, height);
}

void FilePlayback::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), playerGround());
  if (frame.isNull()) return;
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QSizeF fitted = QSizeF(frame.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
  const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
  p.drawImage(target, frame);
}
