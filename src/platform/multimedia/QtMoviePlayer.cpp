// The movie player on Qt's media backend, built as its own module: Qt Multimedia and what it
// loads (the sound server's client, the codec libraries) cost a run nothing until a file plays.
#include "platform/MoviePlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

// The report is copied first: the listener may delete the player, and with it the report.
template <typename Report, typename... Args>
void tell(const Report& report, Args&&... args) {
  if (Report copy = report) copy(std::forward<Args>(args)...);
}

class QtMoviePlayer final : public MoviePlayer {
public:
  QtMoviePlayer() : player(new QMediaPlayer), relay(new QObject(player)) {
    // Qt's FFmpeg backend writes to a missing audio device and crashes: a machine without one
    // plays the picture alone.
    if (!QMediaDevices::audioOutputs().isEmpty()) player->setAudioOutput(new QAudioOutput(player));
    // Set before it plays: a sink set later gets no frames.
    auto* sink = new QVideoSink(player);
    player->setVideoSink(sink);
    QObject::connect(sink, &QVideoSink::videoFrameChanged, relay, [this](const QVideoFrame& picture) {
      if (frame) tell(frame, picture.toImage());
    });
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, relay, [this](QMediaPlayer::MediaStatus status) {
      if (status == QMediaPlayer::LoadedMedia) tell(loaded);
      if (status == QMediaPlayer::InvalidMedia) tell(failed);
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, relay, [this] { tell(failed); });
    QObject::connect(player, &QMediaPlayer::playbackStateChanged, relay, [this] { tell(playingChanged); });
    QObject::connect(player, &QMediaPlayer::durationChanged, relay, [this](qint64 ms) { tell(durationChanged, ms); });
    QObject::connect(player, &QMediaPlayer::positionChanged, relay, [this](qint64 ms) { tell(positionChanged, ms); });
  }
  ~QtMoviePlayer() override {
    // No report reaches a player that is gone; the backend's player may be inside a report.
    delete relay;
    player->deleteLater();
  }

  void setSource(const QUrl& url) override { player->setSource(url); }
  QUrl source() const override { return player->source(); }
  void play() override { player->play(); }
  void pause() override { player->pause(); }
  bool playing() const override { return player->playbackState() == QMediaPlayer::PlayingState; }
  qint64 duration() const override { return player->duration(); }
  void setPosition(qint64 ms) override { player->setPosition(ms); }
  bool hasVideo() const override { return player->hasVideo(); }

private:
  QMediaPlayer* player;
  QObject* relay;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) MoviePlayer* veltrax_media_create(int version) {
  if (version != MoviePlayer::moduleVersion) return nullptr;
  // The desktop's default backend lacks the common movie codecs; the choice holds from the first
  // media object of the process on.
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
  return new QtMoviePlayer;
}
