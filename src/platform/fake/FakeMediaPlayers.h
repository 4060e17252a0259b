#pragma once
// Scripted music players for tests: every call waits until the test answers it, as the bus
// answers later.

#include "platform/MediaPlayers.h"

#include <QStringList>

#include <utility>
#include <vector>

class FakeMediaPlayers final : public MediaPlayers {
public:
  struct Send {
    QString player;
    PlayerCommand command;
    std::function<void(PlayerReply)> done;
  };
  struct Artwork {
    QString url;
    std::function<void(std::optional<QImage>)> done;
  };

  std::vector<Send> sends;
  std::vector<Artwork> artworks;
  QStringList opened;  // the apps asked for, as given
  bool opens = true;

  void send(const QString& player, PlayerCommand command, std::function<void(PlayerReply)> done) override {
    sends.push_back(Send{player, command, std::move(done)});
  }
  void artwork(const QString& url, std::function<void(std::optional<QImage>)> done) override {
    artworks.push_back(Artwork{url, std::move(done)});
  }
  void openApp(const QString& app, std::function<void(bool)> done) override {
    opened << app;
    done(opens);
  }

  // Answers the waiting send at `index` (the oldest by default).
  void answer(PlayerReply reply, size_t index = 0) {
    Send send = std::move(sends.at(index));
    sends.erase(sends.begin() + qsizetype(index));
    send.done(std::move(reply));
  }
  void answerArtwork(std::optional<QImage> image, size_t index = 0) {
    Artwork artwork = std::move(artworks.at(index));
    artworks.erase(artworks.begin() + qsizetype(index));
    artwork.done(std::move(image));
  }
  static PlayerReply playing(NowPlaying track) { return PlayerReply{PlayerReply::State::answered, std::move(track)}; }
};
