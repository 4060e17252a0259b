#pragma once
// A local movie's player: one source at a time, with sound where the machine has an output, and
// each picture handed over as an image for the caller to paint. The decoder (Qt's media backend,
// FFmpeg unless the environment names another) lives in a module of its own, veltrax-media.so
// beside the executable, loaded by the first `make`, so that a run that plays no file maps
// neither it nor the sound and codec libraries it pulls in.
//
// Reports come on the main thread, and a player may be deleted from inside one of its reports.
// Each report has one listener: `loaded` and `failed` are the owner's, the others the view's.

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class MoviePlayer {
public:
  virtual ~MoviePlayer() = default;

  // An empty address lets go of the file.
  virtual void setSource(const QUrl& url) = 0;
  virtual QUrl source() const = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual bool playing() const = 0;
  // In milliseconds; 0 while unknown.
  virtual qint64 duration() const = 0;
  virtual void setPosition(qint64 ms) = 0;
  // Whether the source has a picture; known once it `loaded`.
  virtual bool hasVideo() const = 0;

  // The source was read and can play.
  std::function<void()> loaded;
  // The source cannot be read, or its playback broke off.
  std::function<void()> failed;
  std::function<void(const QImage&)> frame;
  std::function<void()> playingChanged;
  std::function<void(qint64 ms)> durationChanged;
  std::function<void(qint64 ms)> positionChanged;

  // Makes a player; none when the decoder cannot be loaded.
  using Factory = std::function<std::unique_ptr<MoviePlayer>()>;
  // From the module beside the executable, or from the one `useModule` named before the first
  // call. Main thread.
  static std::unique_ptr<MoviePlayer> make();
  static void useModule(const QString& path);
  // Players from the module file `path`, loaded by the first; a module that is missing, does not
  // load, or makes no player makes none.
  static Factory fromModule(const QString& path);
  // What the module exports: `moduleEntry`, called with `moduleVersion`, gives a new player, or
  // none when the module was built against another version of this interface.
  static constexpr int moduleVersion = 1;
  static constexpr const char* moduleEntry = "veltrax_media_create";
  static constexpr const char* moduleName = "veltrax-media.so";
};
