// The lens of the built app on a real desktop: Xvfb, openbox and a session bus with the
// accessibility bus, zenity showing tokens. Alt+Shift+D reads the screen under the pointer, a
// dialog in the desktop's own font on a black and on a light desktop, and an xterm, which shows
// no accessible text; a table of pointer places on a dialog's address, in either case, on black,
// grey and white desktops; a resting pointer reads zenity's label through accessibility, and a click on
// that automatic card leaves the active window where it was, while the DEX page that the hot key's
// card opens takes the keys over from it. Every wait is bounded.
#include "platform/AccessibilityTrust.h"
#include "platform/x11/X11Accessibility.h"
#include "support/ChildProcess.h"
#include "support/Openbox.h"
#include "support/QtPrinters.h"
#include "support/SessionBus.h"
#include "support/XTestPointer.h"
#include "support/XvfbServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <iostream>

// Xlib last: its macros (None, Bool, Status) clash with Qt.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int waitMs = 20000;
const QString address = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");

class EndToEndLens : public ::testing::Test {
protected:
  void SetUp() override {
    binary = qEnvironmentVariable("VELTRAX_BINARY");
    if (binary.isEmpty() || !QFile::exists(binary)) GTEST_SKIP() << "VELTRAX_BINARY is not set";
    for (const char* tool : {"Xvfb", "openbox", "dbus-daemon", "zenity", "xdotool"})
      if (ChildProcess::find(tool).isEmpty()) {
        if (qEnvironmentVariableIsSet("CI")) FAIL() << tool << " is not installed";
        GTEST_SKIP() << tool << " is missing";
      }
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(server.start(screen));
    ASSERT_TRUE(wm.start(server.name));
    ASSERT_TRUE(bus.start(server.name));
    qputenv("DISPLAY", server.name);
    dpy = XOpenDisplay(server.name.constData());
    ASSERT_TRUE(dpy);
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    AccessibilityTrust::enable();
    ASSERT_TRUE(QTest::qWaitFor([] { return AccessibilityTrust::trusted(); }, waitMs)) << "no accessibility bus";

    QDir(home.path()).mkpath("run");
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(home.path()).mkpath("config/veltrax");
    QDir(home.path()).mkpath("data/applications");
    // Without a desktop entry an app has no id, and an app without one is never read.
    QFile entry(home.filePath("data/applications/zenity.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Zenity\nExec=zenity\nStartupWMClass=zenity\n");
    entry.close();
    env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromLatin1(server.name));
    env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromLatin1(bus.address));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    env.insert("XDG_DATA_DIRS", home.filePath("data") + ":/usr/share");
    env.remove("VELTRAX_DEMO");
  }

  void TearDown() override {
    app.stop();
    zenity.stop();
    term.stop();
    if (dpy) XCloseDisplay(dpy);
  }

  void startApp(const QByteArray& settings) {
    QFile file(home.filePath("config/veltrax/settings.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(settings);
    file.close();
    ASSERT_TRUE(app.start(binary, {"--background"}, env));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !QDir(home.filePath("run")).entryList({"veltrax.*"}, QDir::System).isEmpty(); }, waitMs));
  }

  std::optional<unsigned long> cardinal(Window w, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, name, False), 0, 1, False, AnyPropertyType, &type, &format, &items,
                           &remaining, &data) == Success &&
        data && format == 32 && items == 1)
      value = *reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul;
    if (data) XFree(data);
    return value;
  }

  // The mapped windows of process `pid` directly under the root, with their frames: with
  // `overrideRedirect` the lens's own windows, which no window manager takes.
  std::vector<std::pair<Window, QRect>> windowsOf(qint64 pid, bool overrideRedirect) {
    std::vector<std::pair<Window, QRect>> out;
    Window root = DefaultRootWindow(dpy), parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &children, &count)) return out;
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes a{};
      if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable) continue;
      if (bool(a.override_redirect) != overrideRedirect ||
          cardinal(children[i], "_NET_WM_PID") != std::optional<unsigned long>(pid))
        continue;
      out.push_back({children[i], QRect(a.x, a.y, a.width, a.height)});
    }
    if (children) XFree(children);
    return out;
  }

  // The client areas of the mapped managed windows of process `pid`, in root coordinates, with
  // the windows, in the window manager's order.
  std::vector<std::pair<Window, QRect>> clientsOf(qint64 pid) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<std::pair<Window, QRect>> found;
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "_NET_CLIENT_LIST", False), 0, 1024, False,
                           XA_WINDOW, &type, &format, &items, &remaining, &data) == Success &&
        data) {
      const auto* windows = reinterpret_cast<unsigned long*>(data);
      for (unsigned long i = 0; i < items; ++i) {
        XWindowAttributes a{};
        int x = 0, y = 0;
        Window child = 0;
        if (cardinal(windows[i], "_NET_WM_PID") == std::optional<unsigned long>(pid) &&
            XGetWindowAttributes(dpy, windows[i], &a) && a.map_state == IsViewable &&
            XTranslateCoordinates(dpy, windows[i], DefaultRootWindow(dpy), 0, 0, &x, &y, &child))
          found.emplace_back(windows[i], QRect(x, y, a.width, a.height));
      }
    }
    if (data) XFree(data);
    return found;
  }

  // The first of them, and with `window` that window.
  std::optional<QRect> clientOf(qint64 pid, Window* window = nullptr) {
    const auto all = clientsOf(pid);
    if (all.empty()) return std::nullopt;
    if (window) *window = all.front().first;
    return all.front().second;
  }

  // Presses Alt+Shift+D until the lens shows its windows. The hot key is taken a moment after the
  // app listens; a scan changes nothing, so pressing again until the lens answers is safe.
  std::vector<std::pair<Window, QRect>> scan() {
    std::vector<std::pair<Window, QRect>> lens;
    QElapsedTimer waited;
    waited.start();
    // A press starts the read again, so the next press waits for a read that the debug build
    // makes slowly on a loaded machine; it is pressed again only for a key the app did not hear.
    while (waited.elapsed() < 2 * waitMs) {
      if (!xdotool({"key", "alt+shift+d"})) break;
      if (QTest::qWaitFor([&] { return !(lens = windowsOf(app.pid(), true)).empty(); }, waitMs)) break;
    }
    return lens;
  }

  bool xdotool(const QStringList& arguments) {
    QProcess run;
    run.setProcessEnvironment(env);
    run.start("xdotool", arguments);
    return run.waitForFinished(10000) && run.exitCode() == 0;
  }

  // The root window's colour, the desktop around the windows.
  void paintRoot(unsigned long rgb) {
    XSetWindowBackground(dpy, DefaultRootWindow(dpy), rgb);
    XClearWindow(dpy, DefaultRootWindow(dpy));
    XSync(dpy, False);
  }

  // The name a screen reader gives the app's control at `point` (root pixels), read as the
  // screen reader reads it.
  QString nameAt(QPoint point) {
    X11Accessibility reader(server.name);
    std::promise<QString> promise;
    auto future = promise.get_future();
    reader.perform([&] {
      const auto e = reader.elementAtPosition(app.pid(), QPointF(point));
      const auto title = e ? reader.attribute(*e, "AXTitle") : std::nullopt;
      const auto* text = title ? std::get_if<QString>(&*title) : nullptr;
      promise.set_value(text ? *text : QString());
    });
    if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) return QString();
    return future.get();
  }

  // The screen extents of zenity's label (top-left), read as a screen reader reads them; with
  // `textOnly` those of `needle` inside it, since a label may stand taller than its line.
  std::optional<QRect> labelOf(const QString& needle, bool textOnly = false) {
    X11Accessibility reader(server.name);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < waitMs) {
      // Inside the dialog, once it is mapped: a dialog still starting answers each question late,
      // and a walk over the whole screen would take minutes.
      const auto dialog = clientOf(zenity.pid());
      if (!dialog) {
        QTest::qWait(100);
        continue;
      }
      const QRect within = *dialog;
      std::promise<std::optional<QRect>> promise;
      auto future = promise.get_future();
      reader.perform([&] {
        for (int y = within.top() + 4; y < within.bottom(); y += 8)
          for (int x = within.left() + 4; x < within.right(); x += 12) {
            const auto e = reader.elementAtPosition(zenity.pid(), QPointF(x, y));
            if (!e) continue;
            const auto v = reader.attribute(*e, "AXValue");
            const auto* s = v ? std::get_if<QString>(&*v) : nullptr;
            if (!s || !s->contains(needle)) continue;
            if (textOnly) {
              const auto b =
                  reader.parameterizedAttribute(*e, "AXBoundsForRange", AXRange{s->indexOf(needle), needle.size()});
              const auto* bounds = b ? std::get_if<QRectF>(&*b) : nullptr;
              promise.set_value(bounds ? std::optional<QRect>(bounds->toRect()) : std::nullopt);
              return;
            }
            const auto p = reader.attribute(*e, "AXPosition");
            const auto z = reader.attribute(*e, "AXSize");
            promise.set_value(QRectF(std::get<QPointF>(*p), std::get<QSizeF>(*z)).toRect());
            return;
          }
        promise.set_value(std::nullopt);
      });
      if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) return std::nullopt;
      if (const auto r = future.get()) return r;
      QTest::qWait(300);
    }
    return std::nullopt;
  }

  // The glyphs' ink inside `box` (root pixels): the rows and columns that differ from the box's
  // top-left pixel, its background.
  std::optional<QRect> inkIn(const QRect& box) {
    XImage* shot = XGetImage(dpy, DefaultRootWindow(dpy), box.x(), box.y(), unsigned(box.width()),
                             unsigned(box.height()), AllPlanes, ZPixmap);
    if (!shot) return std::nullopt;
    const auto grey = [&](int x, int y) { return qGray(QRgb(XGetPixel(shot, x, y))); };
    const int paper = grey(0, 0);
    QRect ink;
    for (int y = 0; y < box.height(); ++y)
      for (int x = 0; x < box.width(); ++x)
        if (std::abs(grey(x, y) - paper) > 80) ink = ink.united(QRect(x, y, 1, 1));
    XDestroyImage(shot);
    if (ink.isEmpty()) return std::nullopt;
    return ink.translated(box.topLeft());
  }

  QSize screen{640, 480};
  QString binary;
  QTemporaryDir home;
  XvfbServer server;
  Openbox wm;
  SessionBus bus;
  QProcessEnvironment env;
  ChildProcess app, zenity, term;
  Display* dpy = nullptr;
};

TEST_F(EndToEndLens, TheHotKeyShowsTheTokenUnderThePointerInsideItsLabel) {
  ASSERT_TRUE(
      zenity.start(ChildProcess::find("zenity"), {"--info", "--text", "<span font='15'>" + address + "</span>"}, env));
  const auto label = labelOf(address.left(10));
  ASSERT_TRUE(label) << "zenity's label never showed on the accessibility bus";
  startApp("{}");
  ASSERT_TRUE(xdotool({"mousemove", QString::number(label->center().x()), QString::number(label->center().y())}));
  const auto lens = scan();
  ASSERT_FALSE(lens.empty()) << "no highlight";
  // The highlight is the find grown by 4 points: the find lies in the label grown by 3.
  const QRect found = lens[0].second.adjusted(4, 4, -4, -4);
  EXPECT_TRUE(label->adjusted(-3, -3, 3, 3).contains(found))
      << found.x() << "," << found.y() << " " << found.width() << "x" << found.height();
}

// A GTK dialog in the desktop's default font, its light window on a black desktop and on a light
// one: the strip under the pointer mixes both, and the hot key's card names the address, read in
// its checksum's case on the one and in lower case on the other.
TEST_F(EndToEndLens, TheHotKeyReadsADialogOnADarkAndOnALightDesktop) {
  const struct {
    const char* desktop;
    unsigned long rgb;
    QString shown;
  } cases[] = {{"black", 0x000000, QStringLiteral("0x0Bd7D308f8E1639FAb988df18A8011f41EAcAD73")},
               {"light grey", 0xd4d4d4, address}};
  startApp("{}");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.desktop);
    paintRoot(c.rgb);
    ASSERT_TRUE(zenity.start(ChildProcess::find("zenity"), {"--info", "--no-wrap", "--text", c.shown}, env));
    const auto label = labelOf(c.shown, true);
    ASSERT_TRUE(label) << "zenity's label never showed on the accessibility bus";
    ASSERT_TRUE(xdotool({"mousemove", QString::number(label->center().x()), QString::number(label->center().y())}));
    // The highlight lies on the address; a read that found nothing shows a note card alone.
    const auto lens = scan();
    ASSERT_FALSE(lens.empty()) << "no highlight";
    const QRect found = lens[0].second.adjusted(4, 4, -4, -4);
    EXPECT_TRUE(label->adjusted(-3, -3, 3, 3).contains(found))
        << found.x() << "," << found.y() << " " << found.width() << "x" << found.height();
    // The card beside it takes the keys, so the window manager holds it; its main button sits at
    // its left end and is named for the whole address.
    std::optional<QRect> card;
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(card = clientOf(app.pid())); }, waitMs)) << "no card";
    EXPECT_EQ(nameAt(QPoint(card->left() + 30, card->center().y())), "DEX " + c.shown);
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowsOf(app.pid(), true).empty() && !clientOf(app.pid()); }, waitMs))
        << "the lens stayed";
    const qint64 dialog = zenity.pid();
    zenity.stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clientOf(dialog); }, waitMs)) << "the dialog stayed";
  }
}

// Where the pointer rests on a dialog's address, on black, grey and white desktops, in lower case
// and in its checksum's case: at the line's start, middle and end, high and low on its glyphs. A
// GTK label's box stands taller than its glyphs, so the places come from the glyphs' own ink.
class EndToEndLensTable : public EndToEndLens {
protected:
  EndToEndLensTable() { screen = QSize(1024, 768); }

  // A dialog's address in lower and in mixed case on a desktop of `rgb`, the hot key pressed with
  // the pointer at each corner of the glyphs and at their centre.
  void readEveryPlaceOn(unsigned long rgb) {
    const QString mixed = QStringLiteral("0x0Bd7D308f8E1639FAb988df18A8011f41EAcAD73");
    // Fractions of the glyphs' width and height.
    const QPointF places[] = {{0.02, 0.15}, {0.02, 0.85}, {0.5, 0.5}, {0.98, 0.15}, {0.98, 0.85}};
    startApp("{}");
    paintRoot(rgb);
    for (const QString& shown : {address, mixed}) {
      SCOPED_TRACE(shown == address ? "lower case" : "mixed case");
      ASSERT_TRUE(zenity.start(ChildProcess::find("zenity"), {"--info", "--no-wrap", "--text", shown}, env));
      const auto label = labelOf(shown, true);
      ASSERT_TRUE(label) << "zenity's label never showed on the accessibility bus";
      const auto glyphs = inkIn(label->adjusted(-2, -2, 2, 2));
      ASSERT_TRUE(glyphs) << "no glyphs in the label's text box";
      for (const QPointF& place : places) {
        const QPoint at(glyphs->left() + int(place.x() * (glyphs->width() - 1) + 0.5),
                        glyphs->top() + int(place.y() * (glyphs->height() - 1) + 0.5));
        const std::string where = "pointer at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + ", glyphs " +
                                  std::to_string(glyphs->x()) + "," + std::to_string(glyphs->y()) + " " +
                                  std::to_string(glyphs->width()) + "x" + std::to_string(glyphs->height());
        SCOPED_TRACE(where);
        ASSERT_TRUE(xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())}));
        std::optional<QRect> card;
        // A press the app did not hear shows nothing: it is pressed again.
        for (int press = 0; press < 3 && !card; ++press) {
          if (press > 0) std::cerr << "no card " << waitMs / 1000 << " s after the hot key, " << where << "\n";
          ASSERT_TRUE(xdotool({"key", "alt+shift+d"}));
          if (QTest::qWaitFor([&] { return bool(card = clientOf(app.pid())); }, waitMs)) break;
        }
        ASSERT_TRUE(card) << "no card";
        EXPECT_EQ(nameAt(QPoint(card->left() + 30, card->center().y())), "DEX " + shown);
        ASSERT_TRUE(xdotool({"key", "Escape"}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return windowsOf(app.pid(), true).empty() && !clientOf(app.pid()); }, waitMs))
            << "the lens stayed";
      }
      const qint64 dialog = zenity.pid();
      zenity.stop();
      EXPECT_TRUE(QTest::qWaitFor([&] { return !clientOf(dialog); }, waitMs)) << "the dialog stayed";
    }
  }
};

TEST_F(EndToEndLensTable, TheHotKeyFindsADialogsAddressWhereverThePointerRestsOnItsGlyphsOnBlack) {
  readEveryPlaceOn(0x000000);
}

TEST_F(EndToEndLensTable, TheHotKeyFindsADialogsAddressWhereverThePointerRestsOnItsGlyphsOnGrey) {
  readEveryPlaceOn(0x808080);
}

TEST_F(EndToEndLensTable, TheHotKeyFindsADialogsAddressWhereverThePointerRestsOnItsGlyphsOnWhite) {
  readEveryPlaceOn(0xffffff);
}

// The hot key's card holds the keys, and the DEX page its button opens takes them over from it:
// Escape closes the panel, not the dialog being read, and the panel closes once another window
// takes the focus, as a click on it does.
TEST_F(EndToEndLens, TheDEXPageOfTheHotKeysCardHoldsTheKeys) {
  ASSERT_TRUE(zenity.start(ChildProcess::find("zenity"), {"--info", "--no-wrap", "--text", address}, env));
  const auto label = labelOf(address, true);
  ASSERT_TRUE(label) << "zenity's label never showed on the accessibility bus";
  Window dialog = 0;
  ASSERT_TRUE(clientOf(zenity.pid(), &dialog));
  startApp("{}");
  const auto ours = [&] {
    const auto active = cardinal(DefaultRootWindow(dpy), "_NET_ACTIVE_WINDOW");
    return active && cardinal(Window(*active), "_NET_WM_PID") == std::optional<unsigned long>(app.pid());
  };
  for (const char* leave : {"Escape", "another window"}) {
    SCOPED_TRACE(leave);
    Window cardWindow = 0;
    // The card's main button sits at its left end.
    const auto click = [&](const QRect& on) {
      return xdotool({"mousemove", QString::number(on.left() + 30), QString::number(on.center().y())}) &&
             xdotool({"click", "1"});
    };
    const auto page = [&] {
      const auto all = clientsOf(app.pid());
      return std::any_of(all.begin(), all.end(), [](const auto& c) { return c.second.width() == 420; });
    };
    // What the app shows, for a failure's message.
    const auto shown = [&] {
      const auto geometry = [](const QRect& r) {
        return " " + std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
               std::to_string(r.y());
      };
      std::string out = "the app's windows:";
      for (const auto& [window, r] : clientsOf(app.pid())) out += geometry(r);
      out += "; its windows no window manager takes:";
      for (const auto& [window, r] : windowsOf(app.pid(), true)) out += geometry(r);
      return out;
    };
    const auto cardUp = [&] {
      const auto all = clientsOf(app.pid());
      return std::any_of(all.begin(), all.end(), [&](const auto& c) { return c.first == cardWindow; });
    };
    // Now and then on a loaded machine the first card after a start is given no pointer event at
    // all, however often it is clicked, until it expires: the user then asks for it again.
    bool opened = false;
    for (int asked = 0; asked < 2 && !opened; ++asked) {
      ASSERT_TRUE(xdotool({"mousemove", QString::number(label->center().x()), QString::number(label->center().y())}));
      ASSERT_FALSE(scan().empty()) << "no highlight";
      std::optional<QRect> card;
      ASSERT_TRUE(QTest::qWaitFor([&] { return bool(card = clientOf(app.pid(), &cardWindow)); }, waitMs)) << "no card";
      ASSERT_TRUE(click(*card));
      // The card leaves as it takes the click, and the page comes once the app has made and shown
      // it, which a loaded machine may keep waiting. A click the card was not yet taking is lost
      // and leaves the card up: the user clicks again.
      for (int press = 1; press < 3 && !QTest::qWaitFor([&] { return page() || !cardUp(); }, 5000); ++press) {
        std::cerr << "the card was clicked again: it stayed up 5 s after the click; " << shown() << "\n";
        if (const auto still = clientOf(app.pid()); still && cardUp()) {
          ASSERT_TRUE(click(*still));
        }
      }
      opened = QTest::qWaitFor(page, waitMs);
      if (!opened) std::cerr << "the card took no click; the hot key is pressed again. " << shown() << "\n";
    }
    ASSERT_TRUE(opened) << "the DEX page did not open; " << shown();
    EXPECT_TRUE(QTest::qWaitFor(ours, waitMs)) << "the panel did not take the keys";
    if (QByteArray(leave) == "Escape")
      ASSERT_TRUE(xdotool({"key", "Escape"}));
    else
      ASSERT_TRUE(xdotool({"windowactivate", QString::number(dialog)}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clientOf(app.pid()); }, waitMs)) << "the panel stayed";
    EXPECT_TRUE(clientOf(zenity.pid())) << "the dialog closed";
    // The dialog holds the keys again for the next round.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          xdotool({"windowactivate", QString::number(dialog)});
          return cardinal(DefaultRootWindow(dpy), "_NET_ACTIVE_WINDOW") == std::optional<unsigned long>(dialog);
        },
        waitMs));
  }
}

TEST_F(EndToEndLens, TheHotKeyReadsATerminalByItsPixels) {
  if (ChildProcess::find("xterm").isEmpty()) {
    if (qEnvironmentVariableIsSet("CI")) FAIL() << "xterm is not installed";
    GTEST_SKIP() << "xterm is missing";
  }
  // The ticker stands a few cells in: a glyph right under the title bar's icon is read together
  // with it, and its box grows into the bar.
  ASSERT_TRUE(term.start(ChildProcess::find("xterm"),
                         {"-fa", "DejaVu Sans Mono", "-fs", "14", "-geometry", "30x3+80+80", "-e", "sh", "-c",
                          "printf 'buy $WETH\\n'; sleep 600"},
                         env));
  std::optional<QRect> client;
  ASSERT_TRUE(QTest::qWaitFor([&] { return bool(client = clientOf(term.pid())); }, waitMs)) << "no xterm";
  startApp("{}");
  // A 14 pt cell is about 12 by 24 pixels: the ticker takes the fifth to ninth cells of the first row.
  const QRect cells(client->left() + 40, client->top(), 90, 28);
  ASSERT_TRUE(xdotool({"mousemove", QString::number(cells.left() + 42), QString::number(cells.top() + 13)}));
  const auto lens = scan();
  ASSERT_FALSE(lens.empty()) << "no highlight";
  const QRect found = lens[0].second.adjusted(4, 4, -4, -4);
  EXPECT_TRUE(cells.contains(found)) << found.x() << "," << found.y() << " " << found.width() << "x" << found.height()
                                     << " outside the ticker's cells at " << cells.x() << "," << cells.y();
}

TEST_F(EndToEndLens, AnAutomaticCardLeavesTheActiveWindowAlone) {
  ASSERT_TRUE(zenity.start(ChildProcess::find("zenity"), {"--info", "--text", "<span font='15'>$WETH</span>"}, env));
  const auto label = labelOf("$WETH");
  ASSERT_TRUE(label) << "zenity's label never showed on the accessibility bus";
  startApp(R"({"hoverDEX": {"bool": true}})");
  const std::optional<unsigned long> active = cardinal(DefaultRootWindow(dpy), "_NET_ACTIVE_WINDOW");
  ASSERT_TRUE(active);
  // Moved as a device moves it: a hover rest starts at input, which a warp does not send. Each
  // try comes to the label anew: the app may still be reaching the accessibility bus.
  std::vector<std::pair<Window, QRect>> lens;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        moveWithXTest(server.name, label->center() + QPoint(0, 40));
        moveWithXTest(server.name, label->center());
        return QTest::qWaitFor([&] { return (lens = windowsOf(app.pid(), true)).size() == 2; }, 2000);
      },
      4 * waitMs))
      << "no hover card";
  const QRect card = lens[1].second;
  // The card's main button sits at its left end.
  ASSERT_TRUE(moveWithXTest(server.name, QPoint(card.left() + 30, card.center().y())));
  ASSERT_TRUE(xdotool({"click", "1"}));
  // The open action found zenity still in front: the DEX page opens, without the focus.
  EXPECT_TRUE(QTest::qWaitFor([&] { return bool(clientOf(app.pid())); }, waitMs)) << "the DEX page did not open";
  EXPECT_EQ(cardinal(DefaultRootWindow(dpy), "_NET_ACTIVE_WINDOW"), active);
}

}  // namespace
