#pragma once
// The right screen edge's X profile follow: the browsers it reads, the front-tab script, the
// permission check, the read of the frontmost browser's front tab and what its URL shows; and the
// system's shared readers of X profile and post links.
//
// Browsers go by the bundle identifiers of Browsers.h ("com.google.Chrome"); a running
// application's own identifier is its desktop-file id, which that table maps.

#include "platform/DesktopServices.h"
#include "platform/Task.h"
#include "platform/Workspace.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace ProfileEdge {

// What the front tab shows.
struct Match {
  enum class Kind {
    profile,  // an X profile: `handle` as written in the link
    post,     // a single X post: its author's `handle` and the decimal `id`
    other,    // nothing to open
    denied,   // the browser may not be read
    changed,  // the frontmost application changed during the read
  };
  Kind kind = Kind::other;
  QString handle{};
  QString id{};
  bool operator==(const Match&) const = default;
};

// The Chromium family, in order: Chrome, Brave, Edge, Vivaldi.
const QStringList& chromium();

// The front-tab URL script for a supported browser (Safari or the Chromium family); none for any
// other application. Unless `explicitly`, a browser that is not frontmost answers "".
std::optional<QString> script(const QString& bundleIdentifier, bool explicitly = false);

// What a URL shows: an X profile, a single X post (not under "i"), or nothing.
Match match(QStringView url);

// 0 when this process may read that browser's tabs; -1743 for an unsupported application or
// without a runner, without asking anyone.
QCoro::Task<int> permission(ScriptRunner* runner, QString bundleIdentifier, bool ask = false);

// The front tab of `app`, read with the front-tab script. The front tests (before the script and
// after it) run on the main thread; `explicitly` also accepts this process as the frontmost one.
QCoro::Task<Match> readTab(DesktopServices desktop, RunningApplication app, bool explicitly);
// The front tab of the frontmost application, not explicitly.
QCoro::Task<Match> read(DesktopServices desktop);

// "Chrome", "Safari", "Brave", "Edge", "Vivaldi"; the translated "Browser" for anything else.
QString name(const QString& bundleIdentifier);

// The browser whose last tab read got as far as the permission step and did not finish cleanly.
// Process-wide, main thread only, never stored.
inline std::optional<QString> blockedBrowser;

// The identifier the browser table gives a running application: its browser's, else its own.
QString bundleIdentifier(const RunningApplication& app);

// The handle of an https profile link on the X web hosts, also with one of the profile tabs
// "with_replies", "media", "highlights" or "articles" after it. The handle keeps its case.
std::optional<QString> handle(QStringView text);

// The handle in anything typed for an account: a handle with or without "@", a profile link
// with or without its scheme, or an https post link (its author). Over 512 UTF-8 bytes: nothing.
std::optional<QString> manualHandle(QStringView text);

}  // namespace ProfileEdge
