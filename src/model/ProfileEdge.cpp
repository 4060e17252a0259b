/*
 * Finds the X profile or post behind a browser's front tab, and reads handles out of typed text. A
 * tab read goes through the running, script and front checks, then the permission step, then runs
 * the script and hands its string to match(). The process-wide blockedBrowser is set just before
 * the permission step and cleared only once the script has answered with the browser still in
 * front, so an exit in between leaves it naming that browser. Both handle() and manualHandle()
 * leave the verdict on a handle to xHandle.
 */
#include "model/ProfileEdge.h"

#include "model/DEXInput.h"
#include "model/UrlParts.h"
#include "model/WebHosts.h"
#include "model/XHandle.h"
#include "platform/BrowserScripts.h"
#include "platform/Browsers.h"
#include "platform/Regex.h"
#include "platform/ScriptRunner.h"
#include "platform/Text.h"
#include "platform/Translation.h"

#include <QHash>

#include <algorithm>

namespace {

// Anchored at both ends: "/Ada/status/123456789012345678" passes, with or without a final slash,
// but the same path with "/photo/1" after it does not.
const Regex postPath(QStringLiteral("^/[A-Za-z0-9_]{1,15}/status/[0-9]{15,20}/?$"));

const QString safari = QStringLiteral("com.apple.Safari");

// The error numbers of an event that is not permitted, that needs the user's consent, and of a
// privilege error.
bool refusal(int number) {
  return number == -1743 || number == -1744 || number == -10004;
}

// Dereferences the workspace, so the caller must have checked it. Process ids are compared, not
// identifiers, so another instance of the same browser does not count. An ownPID of 0 never
// matches.
bool inFront(const DesktopServices& desktop, const RunningApplication& app, bool explicitly) {
  const std::optional<RunningApplication> front = desktop.workspace->frontmostApplication();
  if (!front) return false;
  return front->pid == app.pid || (explicitly && desktop.ownPID != 0 && front->pid == desktop.ownPID);
}

}  // namespace

namespace ProfileEdge {

const QStringList& chromium() {
  static const QStringList list{QStringLiteral("com.google.Chrome"), QStringLiteral("com.brave.Browser"),
                                QStringLiteral("com.microsoft.edgemac"), QStringLiteral("com.vivaldi.Vivaldi")};
  return list;
}

std::optional<QString> script(const QString& bundleIdentifier, bool explicitly) {
  // Every other identifier stops here, which is how permission() and readTab() tell an unsupported
  // application.
  if (bundleIdentifier != safari && !chromium().contains(bundleIdentifier)) return std::nullopt;
  return BrowserScripts::frontTabURL(bundleIdentifier, explicitly);
}

Match match(QStringView url) {
  if (const std::optional<QString> profile = handle(url)) return Match{Match::Kind::profile, *profile, {}};
  // Reached only when the URL is no profile link. The author is lowercased for the test, so "I" is
  // turned away like "i".
  if (const std::optional<DEXInput> input = DEXInput::parse(url))
    if (const auto* post = std::get_if<DEXInput::Post>(&input->value); post && post->handle.toLower() != u"i")
      return Match{Match::Kind::post, post->handle, post->id};
  return Match{};
}

QCoro::Task<int> permission(ScriptRunner* runner, QString bundleIdentifier, bool ask) {
  if (!script(bundleIdentifier) || !runner) co_return -1743;
  co_return co_await runner->permission(std::move(bundleIdentifier), ask);
}

// The parameters are taken by value because the coroutine still uses them after it has been
// suspended.
QCoro::Task<Match> readTab(DesktopServices desktop, RunningApplication app, bool explicitly) {
  const Match other{}, changed{Match::Kind::changed, {}, {}}, denied{Match::Kind::denied, {}, {}};
  const QString bundle = bundleIdentifier(app);
  if (!desktop.workspace || bundle.isEmpty() || app.pid <= 0) co_return other;
  const std::vector<RunningApplication> running = desktop.workspace->runningApplications();
  // `app` is a snapshot and its process may have ended since, so its pid is looked up among those
  // running now.
  if (std::none_of(running.begin(), running.end(), [&](const RunningApplication& r) { return r.pid == app.pid; }))
    co_return other;
  const std::optional<QString> source = script(bundle, explicitly);
  if (!source || !desktop.scripts || !desktop.scripts->makes(*source)) co_return other;
  if (!inFront(desktop, app, explicitly)) co_return changed;

  // Set before the first suspension, so that a refusal or a failed script leaves the browser's
  // identifier behind.
  blockedBrowser = bundle;
  if (co_await permission(desktop.scripts, bundle) != 0) co_return denied;
  const ScriptResult result = co_await desktop.scripts->run(*source);
  // A failure without an error number counts as 0, which refusal() does not list, so it ends as
  // `other`; -1743 ends as `denied`.
  if (result.status != ScriptResult::Status::done) co_return refusal(result.errorNumber.value_or(0)) ? denied : other;
  // The user may have switched applications while the permission check or the script was awaited,
  // so the first front test no longer proves anything.
  if (!inFront(desktop, app, explicitly)) co_return changed;
  // Cleared before the URL is judged: a page that is neither profile nor post is still a
  // successful read.
  blockedBrowser.reset();
  const std::optional<QString> url = result.value ? result.value->stringValue() : std::nullopt;
  co_return url ? match(*url) : other;
}

QCoro::Task<Match> read(DesktopServices desktop) {
  const std::optional<RunningApplication> front =
      desktop.workspace ? desktop.workspace->frontmostApplication() : std::nullopt;
  if (!front) co_return Match{};
  co_return co_await readTab(desktop, *front, false);
}

QString name(const QString& bundleIdentifier) {
  static const QHash<QString, QString> names{{QStringLiteral("com.google.Chrome"), QStringLiteral("Chrome")},
                                             {safari, QStringLiteral("Safari")},
                                             {QStringLiteral("com.brave.Browser"), QStringLiteral("Brave")},
                                             {QStringLiteral("com.microsoft.edgemac"), QStringLiteral("Edge")},
                                             {QStringLiteral("com.vivaldi.Vivaldi"), QStringLiteral("Vivaldi")}};
  return names.value(bundleIdentifier, ::tr(QStringLiteral("Browser")));
}

QString bundleIdentifier(const RunningApplication& app) {
  const QString browser = Browsers::bundleIdentifierOfDesktopID(app.bundleIdentifier);
  return browser.isEmpty() ? app.bundleIdentifier : browser;
}

std::optional<QString> handle(QStringView text) {
  if (auto strict = xHandle(text)) return strict;
  auto parts = UrlParts::split(text);
  if (!parts || parts->user || parts->password || parts->port) return std::nullopt;
  QList<QStringView> pieces = QStringView(parts->path).split(u'/');
  // A final slash leaves an empty last piece. "/Ada/media/" splits into "", "Ada", "media" and "",
  // and dropping the last leaves the three pieces wanted.
  if (!pieces.isEmpty() && pieces.last().isEmpty()) pieces.removeLast();
  if (pieces.size() != 3 || !pieces[0].isEmpty()) return std::nullopt;
  const QStringView tab = pieces[2];
  if (tab != u"with_replies" && tab != u"media" && tab != u"highlights" && tab != u"articles") return std::nullopt;
  // `pieces` and `tab` are views into this path, so they must not be used after the assignment.
  // The link is rebuilt as a plain profile link, "/Ada/media" becoming "/Ada", so that xHandle
  // applies its usual rules to the rest.
  parts->path = u'/' + pieces[1].toString();
  return xHandle(parts->text());
}

std::optional<QString> manualHandle(QStringView text) {
  // Measured before trimming, so surrounding blanks count towards the limit.
  if (utf8Size(text) > 512) return std::nullopt;
  const QStringView trimmed = text.trimmed();
  if (auto typed = xHandle(trimmed, true)) return typed;
  const QString link = trimmed.contains(u"://") ? trimmed.toString() : QStringLiteral("https://") + trimmed.toString();
  if (auto profile = handle(link)) return profile;
  // A post link typed without its scheme is as good as one with it.
  const auto parts = UrlParts::split(link);
  if (!parts || !parts->scheme || parts->scheme->toLower() != u"https") return std::nullopt;
  if (parts->user || parts->password || parts->port || !parts->host) return std::nullopt;
  if (!WebHosts::current().isXWebHost(parts->host->toLower())) return std::nullopt;
  if (!allows(postPath.matches(parts->path))) return std::nullopt;
  // The pattern has ensured a leading slash and a name after it, so the first piece of
  // "Ada/status/123456789012345678" is the author.
  const QStringView author = QStringView(parts->path).mid(1).split(u'/').first();
  return xHandle(author, true);
}

}  // namespace ProfileEdge
