/*
 * Tracks the active window and turns it into an application record by matching its class and
 * process against the desktop entries. An Xlib connection watches the root window: one callback
 * marks a change of _NET_ACTIVE_WINDOW, the other calls Private::refresh, which reads the window
 * again and notifies when the application differs from the last one. A separate xcb connection,
 * X11Windows, serves the list of running applications, their icons and activation. Starting files
 * and programs needs neither connection.
 */
#include "platform/x11/X11Workspace.h"

#include "platform/AppFiles.h"
#include "platform/x11/AnimationPreference.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Windows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>

#include <cstring>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Indexes both atomNames and Private::atoms, so the two lists must keep the same order.
enum AtomIndex { NetActiveWindow, NetWmPid, NetWmName, Utf8String, AtomCount };
const char* const atomNames[AtomCount] = {"_NET_ACTIVE_WINDOW", "_NET_WM_PID", "_NET_WM_NAME", "UTF8_STRING"};

constexpr long maximumPropertyLongs = 1024;  // window class and title fit in 4 KiB
constexpr int iconSize = 64;                 // pixels: a row's 24-point icon on a 2x screen, and more

// The first item of a format-32 property. Xlib hands those over as longs, whatever their size.
std::optional<unsigned long> readCardinal(Display* dpy, Window window, Atom property, Atom type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(dpy, window, property, 0, 1, False, type, &actualType, &format, &items, &remaining, &data);
  std::optional<unsigned long> value;
  // A missing property reports type None and one of another type reports its real type, so both
  // fail here and give no value. That differs from a stored 0, which is returned as a value.
  if (status == Success && data && actualType == type && format == 32 && items >= 1) {
    long first = 0;
    std::memcpy(&first, data, sizeof first);
    value = static_cast<unsigned long>(first);
  }
  // Xlib may allocate the buffer even when the checks above reject it, so it is freed on every
  // path.
  if (data) XFree(data);
  return value;
}

// Reads at most 1024 units of 4 bytes, so a longer value is cut at 4096 bytes. A missing property,
// another type or an error gives an empty array.
QByteArray readBytes(Display* dpy, Window window, Atom property, Atom type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(dpy, window, property, 0, maximumPropertyLongs, False, type, &actualType,
                                        &format, &items, &remaining, &data);
  QByteArray value;
  if (status == Success && data && actualType == type && format == 8)
    value = QByteArray(reinterpret_cast<const char*>(data), qsizetype(items));
  if (data) XFree(data);
  return value;
}

// A client no desktop entry describes is an application of its own, named by its class.
void describeWithoutEntry(RunningApplication& app, const QString& instance, const QString& className,
                          const QString& title) {
  // The class is preferred to the instance. With neither, the title becomes the name and
  // bundlePath stays empty, so there is no path to file a name or an icon under.
  const QString windowClass = !className.isEmpty() ? className : instance;
  app.name = !windowClass.isEmpty() ? windowClass : title;
  if (windowClass.isEmpty()) return;
  app.bundlePath = AppFiles::windowClassPath(windowClass);
  AppFiles::rememberNames({{app.bundlePath, app.name}});
}

// Windows of one process are one application; without a pid the entry (or class) stands in.
bool sameApplication(const RunningApplication& a, const RunningApplication& b) {
  // One known pid is enough to decide: 812 against 0 is a different application, even when the
  // names agree. With no pid on either side the entry's id is compared, or the name where there is
  // no entry.
  if (a.pid > 0 || b.pid > 0) return a.pid == b.pid;
  auto key = [](const RunningApplication& app) {
    return app.bundleIdentifier.isEmpty() ? app.name : app.bundleIdentifier;
  };
  return key(a) == key(b);
}

}  // namespace

struct X11Workspace::Private {
  explicit Private(DesktopEntries desktopEntries) : entries(std::move(desktopEntries)) {}

  void refresh(X11Workspace& owner, bool notify);
  std::optional<RunningApplication> readActive();
  RunningApplication resolve(const X11Windows::Client& client) const;

  DesktopEntries entries;
  std::unique_ptr<X11Connection> connection;
  // May be null while connection is open. The active window is then still followed, but listing
  // and activating applications give up.
  std::unique_ptr<X11Windows> windows;
  Window root = 0;
  Atom atoms[AtomCount] = {};
  QString hostName = QSysInfo::machineHostName();
  // Set by the event callback and cleared by the second one, so several changes in a row lead to
  // one refresh.
  bool activeWindowChanged = false;
  // Empty while no window is active. lastSent keeps its value then, so going to the bare desktop
  // and back to the same application sends nothing.
  std::optional<RunningApplication> frontmost;
  std::optional<RunningApplication> lastSent;
  AnimationPreference animation;
  // Windows whose icon was already asked for, with or without a result. Mutable because
  // runningApplications() is const and updates it.
  mutable QSet<quint32> iconsRead;
};

X11Workspace::X11Workspace(DesktopEntries entries, const QByteArray& displayName)
    : d(std::make_unique<Private>(std::move(entries))) {
  d->connection = X11Connection::open(displayName);
  // Everything below needs the display. The object stays usable without it, with available()
  // false.
  if (!d->connection) return;
  d->windows = X11Windows::open(displayName);
  Display* dpy = d->connection->display();
  d->root = DefaultRootWindow(dpy);
  XInternAtoms(dpy, const_cast<char**>(atomNames), AtomCount, False, d->atoms);
  // Watch before the first read, so that no change falls in between.
  XSelectInput(dpy, d->root, PropertyChangeMask);
  d->connection->setHandlers(
      [this](XEvent& event) {
        if (event.type == PropertyNotify && event.xproperty.window == d->root &&
            event.xproperty.atom == d->atoms[NetActiveWindow])
          d->activeWindowChanged = true;
      },
      [this] {
        if (!std::exchange(d->activeWindowChanged, false)) return;
        d->refresh(*this, true);
      });
  // Quiet, but it sets lastSent: the application active at the start is not announced, and the
  // next different one is.
  d->refresh(*this, false);
  // Waiting for the replies above can pull events into Xlib's own queue, where the socket no
  // longer signals them.
  d->connection->drainQueuedSoon();
}

X11Workspace::~X11Workspace() = default;

bool X11Workspace::available() const {
  return d->connection && d->connection->alive();
}

std::optional<RunningApplication> X11Workspace::frontmostApplication() const {
  // A lost connection gives no answer rather than the last one seen, which nothing would update
  // any more.
  if (!available()) return std::nullopt;
  return d->frontmost;
}

bool X11Workspace::reduceMotion() const {
  return d->animation.reduceMotion();
}

void X11Workspace::rebuildApplicationIndex() {
  // Before the refresh, so that the active window is matched against the new entries. With a known
  // pid the record is updated without a signal; without one, a window that gains an entry changes
  // its key from name to id and is sent.
  d->entries.rebuild();
  if (!available()) return;
  d->refresh(*this, true);
  d->connection->drainQueuedSoon();
}

std::optional<RunningApplication> X11Workspace::Private::readActive() {
  Display* dpy = connection->display();
  const std::optional<unsigned long> active = readCardinal(dpy, root, atoms[NetActiveWindow], XA_WINDOW);
  // The property holds 0 (None) when no window has the focus.
  if (!active || *active == 0) return std::nullopt;
  const Window window = *active;

  // A window that is gone answers every read with an error, which our connection drops.
  const QList<QByteArray> wmClass = readBytes(dpy, window, XA_WM_CLASS, XA_STRING).split('\0');
  const QString instance = QString::fromLatin1(wmClass.value(0));
  const QString className = QString::fromLatin1(wmClass.value(1));
  QString title = QString::fromUtf8(readBytes(dpy, window, atoms[NetWmName], atoms[Utf8String]));
  if (title.isEmpty()) title = QString::fromLatin1(readBytes(dpy, window, XA_WM_NAME, XA_STRING));
  const std::optional<unsigned long> pid = readCardinal(dpy, window, atoms[NetWmPid], XA_CARDINAL);
  // All four empty is what a window closed since the first read looks like. It counts as no active
  // application.
  if (!pid && instance.isEmpty() && className.isEmpty() && title.isEmpty()) return std::nullopt;
  const QString machine = QString::fromLatin1(readBytes(dpy, window, XA_WM_CLIENT_MACHINE, XA_STRING));

  RunningApplication app;
  app.windowID = window;
  // A pid from another machine means nothing here.
  if (pid && *pid > 0 && X11Windows::isLocalMachine(machine, hostName)) app.pid = qint64(*pid);
  const std::optional<DesktopEntry> entry =
      entries.match(className, instance, DesktopEntries::executableOfProcess(app.pid));
  if (entry) {
    app.name = entry->name;
    app.bundleIdentifier = entry->id;
    app.bundlePath = entry->path;
  } else {
    describeWithoutEntry(app, instance, className, title);
  }
  return app;
}

void X11Workspace::Private::refresh(X11Workspace& owner, bool notify) {
  frontmost = readActive();
  if (!frontmost) return;
  // Moving between two windows of one process updates frontmost but sends nothing.
  const bool changed = !lastSent || !sameApplication(*lastSent, *frontmost);
  // Stored before the send, so a receiver that causes another refresh does not get the same
  // application announced again.
  lastSent = frontmost;
  // Last: a receiver may ask for anything, frontmostApplication included.
  if (changed && notify) owner.didActivateApplication.send(*frontmost);
}

// The X11 implementation of the factory that Workspace declares; it uses the default display.
std::unique_ptr<Workspace> Workspace::createSystem(DesktopEntries entries) {
  return std::make_unique<X11Workspace>(std::move(entries));
}

// Does for a listed window what readActive() does for the active one, from properties that
// describe() has already fetched and with the pid already checked for locality.
RunningApplication X11Workspace::Private::resolve(const X11Windows::Client& client) const {
  RunningApplication app;
  app.pid = client.pid;
  app.windowID = client.window;
  app.regular = client.regular;
  const std::optional<DesktopEntry> entry =
      entries.match(client.className, client.instance, DesktopEntries::executableOfProcess(client.pid));
  if (entry) {
    app.name = entry->name;
    app.bundleIdentifier = entry->id;
    app.bundlePath = entry->path;
    AppFiles::rememberNames({{entry->path, entry->name}});
    return app;
  }
  describeWithoutEntry(app, client.instance, client.className, client.title);
  // Its icon is the window's own, read once per window: some send a 256-pixel one.
  if (!app.bundlePath.isEmpty() && !iconsRead.contains(client.window)) {
    // Marked before the read, so a window that offers no icon is not asked again on each listing.
    iconsRead.insert(client.window);
    const QImage image = windows->icon(client.window, iconSize);
    if (!image.isNull()) AppFiles::rememberIcon(app.bundlePath, QIcon(QPixmap::fromImage(image)));
  }
  return app;
}

std::vector<RunningApplication> X11Workspace::runningApplications() const {
  if (!available() || !d->windows) return {};
  std::vector<RunningApplication> apps;
  // Maps to an index, not a pointer, because apps reallocates as it grows. Two windows of process
  // 812 share the key "812"; the "class:" prefix keeps a class named "812" apart from them.
  QHash<QString, size_t> byKey;  // one record per process; windows without one group by class
  const std::vector<quint32> clients = d->windows->clientList();
  // Windows that are gone take their ids with them.
  d->iconsRead.intersect(QSet<quint32>(clients.begin(), clients.end()));
  for (const X11Windows::Client& client : d->windows->describe(clients)) {
    const QString key = client.pid > 0 ? QString::number(client.pid)
                                       : QStringLiteral("class:") + client.className + u'/' + client.instance;
    auto it = byKey.constFind(key);
    if (it != byKey.constEnd()) {
      // An app with any ordinary window is an ordinary app.
      apps[*it].regular = apps[*it].regular || client.regular;
      continue;
    }
    byKey.insert(key, apps.size());
    // The first window in the client list stands for the application: its id, class and title are
    // the ones used, and later windows can change nothing but regular.
    apps.push_back(d->resolve(client));
  }
  return apps;
}

bool X11Workspace::activateApplication(const RunningApplication& app) {
  if (!available() || !d->windows) return false;
  const std::vector<quint32> stack = d->windows->frontToBack();
  if (app.pid > 0) {
    const std::vector<qint64> owners = d->windows->pids(stack);
    // The list runs front to back, so the first match is the application's frontmost window. True
    // means that the request was sent.
    for (size_t i = 0; i < stack.size(); ++i)
      if (owners[i] == app.pid) return d->windows->requestActivation(stack[i]);
    return false;
  }
  // The id comes from an earlier read, so it has to be among the managed windows still.
  if (std::find(stack.begin(), stack.end(), quint32(app.windowID)) == stack.end()) return false;
  return d->windows->requestActivation(quint32(app.windowID));
}

namespace {

// The program and arguments that start `path`: its Exec line for an application entry, else the
// user's default handler for the file. Empty when there is nothing to start.
QStringList commandFor(const QString& path, QString& workingDirectory) {
  // An entry that does not parse falls through to the default handler below. One that parses but
  // gives no command yields an empty list, so nothing is started.
  if (path.endsWith(u".desktop")) {
    if (std::optional<DesktopEntry> entry =
            DesktopEntries::parse(path, QFileInfo(path).fileName(), DesktopEntries::messagesLocale())) {
      std::optional<QStringList> command = DesktopEntries::launchCommand(*entry);
      if (!command) return {};
      // A relative directory is ignored and workingDirectory stays empty, which makes the new
      // process inherit ours.
      if (QDir::isAbsolutePath(entry->workingDirectory)) workingDirectory = entry->workingDirectory;
      if (entry->terminal) {
        const QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
        if (terminal.isEmpty()) return {};
        // Prepended in reverse: a command of "htop" becomes "-e", "htop", then the terminal's path
        // goes in front of both.
        command->prepend(QStringLiteral("-e"));
        command->prepend(terminal);
      }
      return *command;
    }
  }
  return {QStringLiteral("xdg-open"), path};
}

}  // namespace

void X11Workspace::open(const QString& path, std::function<void(bool)> done) {
  bool started = false;
  // A relative path, a URL or a file that does not exist starts nothing, and done gets false.
  if (QDir::isAbsolutePath(path) && QFileInfo::exists(path)) {
    QString workingDirectory;
    QStringList command = commandFor(path, workingDirectory);
    if (!command.isEmpty()) {
      // Takes the program off the front, leaving its arguments in command.
      const QString program = command.takeFirst();
      // Started directly, never through a shell: the entry's words stay words.
      started = QProcess::startDetached(program, command, workingDirectory);
    }
  }
  // Every outcome, failure included, is reported on a later turn of the event loop, so the caller
  // is not called back from inside open(). The timer hangs on the application object and captures
  // nothing of this one, so the workspace may be gone by then. done must be callable. True says
  // that the process started, not that it succeeded.
  QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done), started] { done(started); });
}
