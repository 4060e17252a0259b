#pragma once
// The music players of the desktop session, for the overview's music card: what one plays, its
// three keys, its artwork and opening the music app. The system form speaks MPRIS 2 on the
// session bus. Every call is asynchronous and answers on the main thread, within about 2 s; none
// starts a player that is not running.

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class HttpClient;
class Workspace;

// What is kept of a player's answer, whatever the player sends: the texts up to their first 256
// characters; a track id or an artwork address longer than its bound counts as none, since a cut
// one would name another track or file.
inline constexpr qsizetype maxPlayerTextCharacters = 256;
inline constexpr qsizetype maxTrackIDLength = 1024;  // UTF-16 units
// UTF-16 units: room for the longest file path, each byte percent-encoded.
inline constexpr qsizetype maxArtUrlLength = 16384;

struct NowPlaying {
  QString title;   // at most maxPlayerTextCharacters
  QString artist;  // the artists joined by ", ", at most maxPlayerTextCharacters
  bool playing = false;
  double position = 0;  // seconds
  double length = 0;    // seconds
  QString trackID;      // the player's name for the track; empty when it gives none
  QString artUrl;       // empty when it gives none
};

struct PlayerReply {
  enum class State {
    notRunning,  // no such player on the bus
    failed,      // the player did not answer in time, or answered with an error
    answered,
  };
  State state = State::notRunning;
  std::optional<NowPlaying> track;  // none while the player is stopped
};

enum class PlayerCommand { none, playPause, previous, next };

class MediaPlayers {
public:
  virtual ~MediaPlayers() = default;

  // Sends `command` to the player, then reads its state. `player` names it by the end of its bus
  // name ("vlc" for org.mpris.MediaPlayer2.vlc); empty takes the first player by name.
  virtual void send(const QString& player, PlayerCommand command, std::function<void(PlayerReply)> done) = 0;
  // The picture at an artwork address: a file:// address of a regular file or an https://
  // address, at most 2 MiB, within 2 s, read and decoded off the main thread under the
  // thumbnail rules. None for anything else.
  virtual void artwork(const QString& url, std::function<void(std::optional<QImage>)> done) = 0;
  // Opens the music app: the desktop entry `app` names (a desktop-file id), else the default
  // application for MP3 files. `done` gets false when there is none or it did not start.
  virtual void openApp(const QString& app, std::function<void(bool started)> done) = 0;

  // The session bus's MPRIS players; apps are opened through `workspace`, https artwork comes
  // through `http`.
  static std::unique_ptr<MediaPlayers> createSystem(Workspace& workspace, HttpClient& http);
};
