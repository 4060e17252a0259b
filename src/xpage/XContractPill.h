#pragma once
// The contract pill: a small dark capsule over the browser page with a chart symbol, "DEX" and the
// one contract's shortened address or the number of contracts, then a divider and a close cross.
// `XContractPill` draws it, `XContractHost` carries it in its window (its shape where nothing
// composites, the first click taken), and the window is the lens's own, which never takes the
// focus from the browser. It never mirrors, and shows outside text only as plain text.

#include "model/DEXInput.h"
#include "platform/LensWindow.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

// The pill's window: borderless, above other windows, never focused, so that a click leaves the
// browser active.
using XContractWindow = LensWindow;

class XContractPill final : public QWidget {
public:
  // What the main button shows after "DEX".
  struct Label {
    enum class Kind { none, address, count };
    Kind kind = Kind::none;
    QString text;
    bool operator==(const Label&) const = default;
  };
  static Label label(const QList<DEXInput::Mention>& items);
  // The capsule's fill and its border's mint opacity, by whether the pointer is over the main
  // button.
  struct Look {
    QColor fill;
    double border = 0;
    bool operator==(const Look&) const = default;
  };
  static Look look(bool hot);

  XContractPill(QList<DEXInput::Mention> items, std::function<void()> open, std::function<void()> dismiss);

  const QList<DEXInput::Mention> items;
  bool hot() const { return pointerOver; }
  QPushButton* main = nullptr;
  QPushButton* close = nullptr;

protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::function<void()> open;
  std::function<void()> dismiss;
  bool pointerOver = false;
};

// The pill's content view: one pill at its natural size, the window shaped to the capsule where
// nothing composites.
class XContractHost final : public QWidget {
public:
  XContractHost(XContractPill* pill, bool composited);
  QSize fittingSize() const;
  XContractPill* const pill;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  const bool composited;
};
