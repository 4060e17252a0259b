#pragma once
// One running copy of the app per user and executable. A later process started with a URL or for
// the Services entry hands its request to the running copy over the user's private local port
// and ends; the running copy checks each request as if it had come from the desktop itself.
//
// Requests carry UTF-8 text: the URLs of one open request separated by line breaks, or the
// selected text. The reply is one byte, 1 when taken; a refused selection adds its message.

#include "platform/LocalPort.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Controller;
struct ServicePasteboard;

namespace Instance {

enum Message : quint32 { openURLs = 1, openInVeltrax = 2, reopen = 3 };

// Longest request: a selection may hold up to 12000 bytes of text the grammar reads.
inline constexpr quint32 maxRequest = 16 * 1024;

QString portName();

// The arguments that are URLs of the app's own scheme, as written.
QStringList urlArguments(const QStringList& arguments);

// Starts answering later processes for `controller`; none when another copy already answers.
std::unique_ptr<LocalPort> listen(Controller& controller);

// What the listener does with one request; none refuses it.
std::optional<QByteArray> receive(Controller& controller, quint32 message, const QByteArray& payload);

struct HandOff {
  bool delivered = false;       // a running copy took the request
  std::optional<QString> error;  // its answer to a refused selection
};
// Blocking, for the short-lived process before it has an event loop.
HandOff send(Message message, const QByteArray& payload);

}  // namespace Instance
