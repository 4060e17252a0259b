#pragma once
// One running copy of the app per user and display. The copy holds the instance lock for its
// whole life, taken before anything else starts; a later process started with a URL, for the
// Services entry or plainly, hands its request to that copy over the user's private local port
// and ends, or ends saying why it could not. The running copy checks each request as if it had
// come from the desktop itself.
//
// Requests carry UTF-8 text: the URLs of one open request separated by line breaks, or the
// selected text. The reply is one byte, 1 when taken; a refused selection adds its message.

#include "platform/LocalPort.h"
#include "platform/ProcessLock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class Controller;
struct ServicePasteboard;

namespace Instance {

enum Message : quint32 { openURLs = 1, openInVeltrax = 2, reopen = 3 };

// Longest request: a selection may hold up to 12000 bytes of text the grammar reads.
inline constexpr quint32 maxRequest = 16 * 1024;

// The display this process shows on, as the instance lock and the port tell copies apart.
QString display();
QString portName();
QString lockName();

// The arguments that are URLs of the app's own scheme, as written.
QStringList urlArguments(const QStringList& arguments);

// The selected text as it travels: whole, or cut to the whole characters just past what the
// grammar reads, which it refuses as over-long just as it would the whole text.
QByteArray selectionPayload(const QString& text);

// Starts answering later processes for `controller`; none when the port cannot be opened.
std::unique_ptr<LocalPort> listen(Controller& controller);

// What the listener does with one request; none refuses it.
std::optional<QByteArray> receive(Controller& controller, quint32 message, const QByteArray& payload);

struct HandOff {
  bool delivered = false;        // a running copy took the request
  std::optional<QString> error;  // its answer to a refused selection
};
// Blocking, for the short-lived process before it has an event loop.
HandOff send(Message message, const QByteArray& payload);

struct Start {
  std::unique_ptr<ProcessLock> lock;  // held: this process is the running copy
  HandOff handOff;                    // otherwise what the running copy answered
  QString reason;                     // neither: why this process must end
};
// Takes the instance lock, or hands the request to the copy that holds it. A copy that is still
// starting gets up to `patience` to answer; when it ends meanwhile, this process takes the lock.
Start start(Message message, const QByteArray& payload,
            std::chrono::milliseconds patience = std::chrono::milliseconds(10000));

}  // namespace Instance
