// The player's local files: the chooser, the check of the chosen file, its playback and its end.
#include "platform/Translation.h"
#include "video/MovieWindow.h"
#include "video/SideMovie.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

QString cannotPlay() {
  return ::tr(QStringLiteral("Cannot play this file."));
}

}  // namespace

void SideMovie::chooseFile() {
  // One chooser at a time: a second request while one is open, or while a file is being read, does
  // nothing.
  if (sourceBusy() || openPanel || !window) return;
  auto* chooser = new QFileDialog(window.get(), ::tr(QStringLiteral("Open video file")));
  chooser->setFileMode(QFileDialog::ExistingFile);
  chooser->setAcceptMode(QFileDialog::AcceptOpen);
  QStringList patterns;
  // Both cases are listed because a name filter can be case-sensitive: `mp4` gives `*.mp4 *.MP4`.
  for (const QString& extension : MovieFile::extensions())
    patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
  chooser->setNameFilter(QStringLiteral("MP4 · MOV · M4V (%1)").arg(patterns.join(u' ')));
  chooser->setAttribute(Qt::WA_DeleteOnClose);
  openPanel = chooser;
  QPointer<SideMovie> weak(this);
  QPointer<QFileDialog> held(chooser);
  connect(chooser, &QDialog::finished, this, [weak, held](int result) {
    // cancelFileRequest() clears `openPanel` before it rejects the dialog, so a chooser dismissed
    // that way stops here.
    if (!weak || !held || weak->openPanel != held) return;
    weak->openPanel = nullptr;
    const QList<QUrl> urls = held->selectedUrls();
    if (result == QDialog::Accepted && !urls.isEmpty()) weak->playFile(urls.first());
  });
  chooser->open();
}

void SideMovie::playFile(const QUrl& url) {
  if (!window || choosing.get()) return;
  // A new file replaces one still being checked: the old token is cancelled, and its late answer
  // returns at the first test of the callback.
  cancelFileRequest();
  hint = QString();
  readingFile = true;
  CancelToken token;
  fileRequest = token;
  QPointer<SideMovie> weak(this);
  parts.checkFile(url, token, [weak, token](std::optional<QUrl> asset) {
    if (!weak || token.cancelled() || !weak->window) return;
    SideMovie& m = *weak;
    m.fileRequest.reset();
    m.readingFile = false;
    // A decoder that cannot be loaded fails the file as the check would, before anything ends.
    std::shared_ptr<MoviePlayer> player = asset ? m.parts.makePlayer() : nullptr;
    if (!player) {
      m.hint = cannotPlay();
      return;
    }
    // What was playing goes on until the new player exists. It has to end before `filePlayer` is
    // set, because discardPlayer() calls stopFile(), which would clear the new player too.
    m.stopWindow();
    m.discardPlayer();
    m.editing = false;
    m.large = false;
    m.link = QString();
    player->setSource(*asset);
    m.filePlayer = player;
    // The callback holds a raw pointer, since a shared one stored inside the player would keep it
    // alive for good.
    MoviePlayer* item = player.get();
    item->failed = [weak, item] {
      if (weak) weak->fileDidFail(item);
    };
    m.position();
    item->play();
  });
}

void SideMovie::fileDidFail(MoviePlayer* item) {
  // The pointer is only compared, so a report from a player that has been replaced changes
  // nothing.
  if (!filePlayer.get() || filePlayer->get() != item) return;
  stopFile();
  editing = true;
  hint = cannotPlay();
  position();
}

void SideMovie::cancelFileRequest() {
  if (openPanel) {
    QPointer<QFileDialog> chooser = openPanel;
    openPanel = nullptr;
    chooser->reject();
  }
  if (fileRequest) {
    fileRequest->cancel();
    fileRequest.reset();
  }
  if (readingFile.get()) readingFile = false;
}

void SideMovie::stopFile() {
  cancelFileRequest();
  if (std::shared_ptr<MoviePlayer> player = filePlayer.get()) {
    // The callback is removed before the source is emptied, so that an error from that step is not
    // shown as a file that cannot play.
    player->failed = nullptr;
    player->pause();
    player->setSource(QUrl());
    filePlayer = nullptr;
  }
}

std::optional<QString> SideMovie::fileTitle() const {
  if (!filePlayer.get()) return std::nullopt;
  const QUrl source = filePlayer.get()->source();
  if (!source.isLocalFile()) return std::nullopt;
  // Only the last suffix is dropped: `trip.day1.mp4` gives `trip.day1`, while a file named just
  // `.mp4` has no title.
  const QString name = QFileInfo(source.toLocalFile()).completeBaseName();
  if (name.isEmpty()) return std::nullopt;
  return name;
}
