/*
 * Paints the frames a shared player pushes and steers that player from a small row of controls.
 * Attaching writes four callbacks into the player and detaching clears them. The player is held
 * only weakly, so this widget never keeps it alive, and the button and the slider lock the pointer
 * anew on each use.
 */
#include "video/FilePlayback.h"

#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSlider>

FilePlayback::FilePlayback(QWidget* parent) : QWidget(parent) {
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
    const auto player = shown.lock();
    if (!player) return;
    if (player->playing())
      player->pause();
    else
      player->play();
  });
  // sliderMoved comes only from the user's drag, so the setValue calls that follow playback do not
  // seek the player back.
  connect(scrubber, &QSlider::sliderMoved, this, [this](int ms) {
    if (const auto player = shown.lock()) player->setPosition(ms);
  });
  row->hide();
}

// The callbacks capture this widget and the player may outlive it, so they are cleared before the
// members go.
FilePlayback::~FilePlayback() {
  update(nullptr, false);
}

// isVisibleTo reads the row's own state even while this widget is hidden; isVisible would then be
// false whatever was asked for.
bool FilePlayback::controlsShown() const {
  return row->isVisibleTo(this);
}

void FilePlayback::update(const std::shared_ptr<MoviePlayer>& player, bool controls) {
  // By owner, so that a player gone since counts as another one than none.
  const bool same = !shown.owner_before(player) && !player.owner_before(shown);
  if (!same) {
    // The old player is still reachable through `shown` here; assigning first would leave its
    // callbacks in place.
    letGo();
    shown = player;
    // Drops the last picture, so that the previous movie does not stay up until a new frame
    // arrives.
    frame = QImage();
    if (player) {
      player->frame = [this](const QImage& picture) {
        ++received;
        frame = picture;
        // Qualified because the two-argument update() of this class hides QWidget's.
        QWidget::update();
      };
      player->playingChanged = [this] { showState(); };
      player->durationChanged = [this](qint64 ms) { scrubber->setRange(0, int(ms)); };
      player->positionChanged = [this](qint64 ms) {
        // While the user holds the handle, playback does not pull it away.
        if (!scrubber->isSliderDown()) scrubber->setValue(int(ms));
      };
      // A player that already knows its duration may not report it again, so it is read once here.
      scrubber->setRange(0, int(player->duration()));
      showState();
    }
    QWidget::update();
  }
  // Outside the block above, so that the controls can be switched for the same player without
  // attaching again.
  if (controls != controlsShown()) row->setVisible(controls);
}

void FilePlayback::letGo() {
  if (const auto player = shown.lock()) {
    player->frame = nullptr;
    player->playingChanged = nullptr;
    player->durationChanged = nullptr;
    player->positionChanged = nullptr;
  }
  shown.reset();
}

void FilePlayback::showState() {
  const auto player = shown.lock();
  const bool playing = player && player->playing();
  auto* play = static_cast<PlainButton*>(playButton);
  play->symbol(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), 14);
  play->setAccessibleName(playing ? ::tr(QStringLiteral("Pause")) : ::tr(QStringLiteral("Play")));
  play->update();
}

void FilePlayback::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutControls();
}

void FilePlayback::layoutControls() {
  const int height = 34;
  // The row is in no layout of this widget, so each resize places it by hand.
  row->setGeometry(10, this->height() - height - 10, width() - 20, height);
}

void FilePlayback::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), playerGround());
  if (frame.isNull()) return;
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // A 1920 × 1080 frame in an 800 × 600 widget becomes 800 × 450, with 75 points of ground above
  // and below.
  QSizeF fitted = QSizeF(frame.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
  const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
  p.drawImage(target, frame);
}
