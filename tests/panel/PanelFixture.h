#pragma once
// The root view over a model of doubles: the app records the panel actions and moves the page as
// its show does, the test hook catches every opened entry, and the deck shows offscreen at the
// panel's size.

#include "model/ModelFixture.h"
#include "panel/Deck.h"
#include "panel/SwitchRow.h"
#include "panel/Switcher.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <memory>
#include <vector>

struct PanelFixture {
  ModelFixture f;
  Model* m = nullptr;
  std::unique_ptr<Deck> deck;
  QList<Page>& opened = f.app.pages;  // every page the app was asked for
  QList<Item> selected;               // every Model.select
  int& dismissed = f.app.dismissals;
  QList<QUrl> links;

  Model& model(bool test = false) {
    m = &f.make(test);
    f.app.onOpenPage = [this](Page p) { m->page = p; };
    m->testOpen = [this](const Item& item) { selected << item; };
    return *m;
  }

  Deck& show(bool test = false) {
    if (!m) model(test);
    deck = std::make_unique<Deck>(*m);
    deck->openLink = [this](const QUrl& url) { links << url; };
    deck->resize(317, 614);
    deck->show();
    settle();
    return *deck;
  }

  // Runs the queued redraw.
  void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  Item app(const QString& name) { return Item::application(f.entry(name), true); }
  static Item tab(const Item& app, int n, const QString& title) {
    Item tab;
    tab.id = QStringLiteral("t-%1-%2").arg(app.title).arg(n);
    tab.title = title;
    tab.detail = QStringLiteral("example.org");
    tab.path = app.path;
    tab.tab = BrowserTab{QStringLiteral("Safari"), 1, n, title};
    return tab;
  }

  Switcher* switcher() const { return qobject_cast<Switcher*>(deck->pageView(Page::jump)); }

  // Where `w` draws its text and symbols (its light pixels), as it draws without the focus.
  static QRect ink(QWidget& w) {
    const QImage image = w.grab().toImage();
    QRect out;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (QColor(image.pixel(x, y)).lightness() > 100) out |= QRect(x, y, 1, 1);
    return out;
  }

  static void click(QWidget* w, QPoint at = {}) {
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
  }
  // Press, moves along `path` (offsets from the press point) and release, with the left button held.
  static void drag(QWidget* w, QPoint start, const QList<QPoint>& path) {
    auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
      QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), Qt::LeftButton, buttons, {});
      QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    QPoint last = start;
    for (QPoint step : path) send(QEvent::MouseMove, last = start + step, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, last, Qt::NoButton);
  }
};
