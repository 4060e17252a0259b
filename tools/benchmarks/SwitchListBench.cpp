// Loading the Switch list with 200 desktop entries and 50 windows of 25 applications, on the
// display in $DISPLAY (tools/bench gives it an Xvfb with openbox). Prints the median of 20 loads:
// the part the panel's first frame would wait for (apps listed) and the whole load (windows in).
#include "dex/DEXLookup.h"
#include "dex/Market.h"
#include "model/Model.h"
#include "model/fake/FakeAppActions.h"
#include "platform/fake/FakeClock.h"
#include "platform/x11/X11Accessibility.h"
#include "platform/x11/X11Workspace.h"
#include "scanner/ScannerModel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <vector>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr int entries = 200, apps = 25, windowsPerApp = 2, runs = 20;

void writeEntries(const QString& folder) {
  QDir().mkpath(folder);
  for (int i = 0; i < entries; ++i) {
    QFile file(folder + QStringLiteral("/bench-app-%1.desktop").arg(i));
    if (!file.open(QIODevice::WriteOnly)) std::exit(1);
    QByteArray text = "[Desktop Entry]\nType=Application\nName=Bench App " + QByteArray::number(i) + "\n";
    // Entries carry their translations, as installed ones do.
    for (const char* lang : {"de", "fr", "es", "it", "ja", "pt_BR", "ru", "zh_CN", "nl", "pl"})
      text += "Name[" + QByteArray(lang) + "]=Bench App " + QByteArray::number(i) + " " + lang + "\n";
    text += "Exec=bench-app-" + QByteArray::number(i) + " %U\nIcon=bench-app\nStartupWMClass=BenchApp" +
            QByteArray::number(i) + "\nCategories=Utility;\n";
    file.write(text);
  }
}

std::vector<Window> mapWindows(Display* dpy) {
  std::vector<Window> made;
  const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
  for (int a = 0; a < apps; ++a)
    for (int w = 0; w < windowsPerApp; ++w) {
      const Window window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 40, 30, 0, 0, 0);
      const long pid = 3'000'000 + a;  // beyond any real pid: no process to look at
      XChangeProperty(dpy, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&pid), 1);
      const QByteArray cls = QByteArray("benchapp") + '\0' + "BenchApp" + QByteArray::number(a * 8) + '\0';
      XChangeProperty(dpy, window, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(cls.constData()), int(cls.size()));
      const QByteArray title = "Document " + QByteArray::number(w) + " of app " + QByteArray::number(a);
      XStoreName(dpy, window, title.constData());
      XMapWindow(dpy, window);
      made.push_back(window);
    }
  XSync(dpy, False);
  return made;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir data;
  writeEntries(data.filePath(QStringLiteral("applications")));
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  qputenv("XDG_DATA_DIRS", data.path().toUtf8());
  QApplication app(argc, argv);

  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  mapWindows(dpy);

  QElapsedTimer indexTimer;
  indexTimer.start();
  DesktopEntries index({data.path()}, QStringLiteral("de_DE.UTF-8"));
  index.prepare();
  const double indexMs = indexTimer.nsecsElapsed() / 1e6;

  X11Workspace workspace(std::move(index));
  // The bench has no accessibility bus; the load is what is timed, not the trust check.
  X11Accessibility accessibility({}, [] { return true; });
  // The window manager lists the clients once it has mapped them.
  for (int i = 0; i < 500 && workspace.runningApplications().size() < size_t(apps); ++i) QThread::msleep(10);
  if (workspace.runningApplications().size() < size_t(apps)) {
    std::fprintf(stderr, "the window manager did not list the windows\n");
    return 1;
  }

  MemorySettingsStore store;
  store.set(QStringLiteral("windows"), true);
  FakeClock clock;
  FakeAppActions actions;
  Model m(false, ModelParts{store, clock, actions, std::make_shared<ScannerModel>(store, false),
                            std::make_shared<Market>(), std::make_shared<DEXLookup>(), std::make_shared<EventStore>(),
                            DesktopServices{&workspace, &accessibility, nullptr, nullptr,
                                            QCoreApplication::applicationPid()}});

  std::vector<double> listed, complete;
  for (int run = 0; run < runs + 1; ++run) {
    // Past the accessibility snapshot's life, so that every load reads the desktop afresh.
    QThread::msleep(250);
    QElapsedTimer t;
    t.start();
    m.load();
    const double appsMs = t.nsecsElapsed() / 1e6;
    while (m.extra->size() < apps * windowsPerApp && t.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double allMs = t.nsecsElapsed() / 1e6;
    if (m.apps->size() != apps || m.extra->size() != apps * windowsPerApp) {
      std::fprintf(stderr, "load listed %lld apps and %lld windows\n", (long long)m.apps->size(),
                   (long long)m.extra->size());
      return 1;
    }
    if (run == 0) continue;  // the first load fills the name cache
    listed.push_back(appsMs);
    complete.push_back(allMs);
  }
  std::printf("desktop-entry index of %d entries (built once, off the drawing path): %.2f ms\n", entries, indexMs);
  std::printf("Switch list, %d entries and %d windows, median of %d: apps listed %.2f ms, windows in %.2f ms\n",
              entries, apps * windowsPerApp, runs, median(listed), median(complete));
  QThreadPool::globalInstance()->waitForDone();
  XCloseDisplay(dpy);
  return 0;
}
