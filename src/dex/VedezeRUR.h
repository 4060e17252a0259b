#pragma once
// The browser bridge. The companion extension hands the app one token or one video clip: the
// browser starts this executable as a native-messaging host (`host`), which checks the one
// framed message and relays it over the local message port to the copy of the app already
// running for this user, whose listener (`listen`) opens it.

#include "model/YouTubeClip.h"
#include "platform/LocalPort.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace VedezeRUR {

// The host name registered with the browser, the manifest's file name and the port name's start.
extern const QString name;
// "chrome-extension://" + the companion extension's ID (a build setting) + "/": the only caller
// the host serves.
extern const QString origin;

// Messages are at most this long, and the port carries them under this message ID.
inline constexpr qsizetype maxMessage = 96;
inline constexpr quint32 messageID = 1;

// This executable's resolved path, from /proc/self/exe; fixed for the process.
const QString& path();

// `name`, the user ID and the first 8 bytes of SHA-256 of `path` in hex, joined by dots. Copies
// at different paths, and different users, get different ports.
QString portName();
QString portName(const QString& executablePath);

// The manifest that tells the browser where the host is: compact JSON with sorted keys and
// forward slashes escaped, the same bytes on every call.
QByteArray manifest();
// Where the manifest goes: the browser's per-user native-messaging folder.
QString file();
// Whether the file at `at` holds exactly the bytes of `manifest`.
bool connected(const QString& at = file());
// Switches the bridge: removes the manifest at `at` when it is ours, otherwise writes it there
// (atomically, with its folders), never over another host's manifest. The error's text when the
// file could not be changed.
std::optional<QString> toggle(const QString& at = file());

// The token value of a token message {"asset": value}, when the value is already canonical.
std::optional<QString> asset(const QByteArray& payload);

// Reads one framed message from `fd` and forwards it to the running app. True only when the
// app acknowledged it.
bool relay(int fd);

// Host mode: relays standard input when the first argument is `origin`, answers the browser
// on standard output and ends the process with status 0.
[[noreturn]] void host();

// What the listener does with one request: the reply (one byte of value 1) for an accepted
// message, none for a refused one.
std::optional<QByteArray> receive(quint32 id, const QByteArray& data, const std::function<bool()>& portHeld,
                                  const std::function<void(QString)>& openSelectedAsset,
                                  const std::function<void(YouTubeClip)>& openMovie);

// Starts the listener on `portName`; none when another live copy holds the port or no safe
// folder exists. `portHeld` tells whether the app still keeps the returned port; dropping the
// port stops listening.
std::unique_ptr<LocalPort> listen(std::function<bool()> portHeld, std::function<void(QString)> openSelectedAsset,
                                  std::function<void(YouTubeClip)> openMovie);

}  // namespace VedezeRUR
