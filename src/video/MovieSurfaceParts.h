#pragma once
// The surface's own controls and the widgets it keeps; for the surface's sources alone.

#include "ui/Controls.h"
#include "ui/PanelButton.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "video/MovieSurface.h"

#include <QPainter>
#include <QWidget>

class CinemaContent;
class CinemaTools;
class FilePlayback;
class MovieWeb;
class QGraphicsOpacityEffect;
class QLineEdit;
class QPropertyAnimation;
class QStackedWidget;
class WindowPreview;
class WindowTools;

namespace MovieControls {

// The bar's glyph button: a symbol on a white capsule when selected, or on nothing (or a disc of
// `ground`); the label is its accessible name and its tooltip.
class IconButton final : public PanelButton {
public:
  IconButton(const QString& symbol, const QString& label, QWidget* parent) : PanelButton(parent), name(symbol) {
    setFixedSize(31, 29);
    setLabel(label);
  }
  void setSymbol(const QString& symbol) {
    if (symbol == name) return;
    name = symbol;
    update();
  }
  void setLabel(const QString& label) {
    setAccessibleName(label);
    setToolTip(label);
  }
  void setSelected(bool on) {
    if (on == selected) return;
    selected = on;
    update();
  }
  QColor ground;  // a disc behind the glyph; invalid for none

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) p.setOpacity(0.68);
    if (!isEnabled()) p.setOpacity(0.4);
    if (ground.isValid()) {
      const double side = std::min(width(), height());
      p.setPen(Qt::NoPen);
      p.setBrush(ground);
      p.drawEllipse(QRectF((width() - side) / 2, (height() - side) / 2, side, side));
    }
    if (selected) p.fillPath(capsule(QRectF(rect())), paper());
    Symbols::draw(p, name, QRectF(rect()), 14, selected ? ink() : paper());
    paintFocusRing(p, capsule(ringBox()), ember(), 2);
  }

private:
  QString name;
  bool selected = false;
};

// A box of `fill` in the shape of a capsule (the dock pair's ground).
class CapsuleBox final : public QWidget {
public:
  CapsuleBox(QColor colour, QWidget* parent) : QWidget(parent), fill(std::move(colour)) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(capsule(QRectF(rect())), fill);
  }

private:
  QColor fill;
};

// The title slot: a symbol (the YouTube badge is white under the red) and one line of text,
// shortened in the middle.
class TitleSlot final : public QWidget {
public:
  explicit TitleSlot(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(29);
    setAccessibleName(QString());
  }
  void set(const QString& symbol, const QString& text, bool badge) {
    if (symbol == glyph && text == words && badge == youtube) return;
    glyph = symbol;
    words = text;
    youtube = badge;
    setAccessibleName(text);
    update();
  }
  QString text() const { return words; }
  QSize sizeHint() const override { return {120, 29}; }
  QSize minimumSizeHint() const override { return {40, 29}; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    double x = 0;
    if (!glyph.isEmpty()) {
      const double size = youtube ? 22 : 20;
      const QRectF box(0, (height() - size) / 2, size, size);
      if (youtube) {
        // The symbol's cut-out play mark shows the white under it.
        p.fillRect(box.adjusted(size * 0.3, size * 0.3, -size * 0.3, -size * 0.3), paper());
        Symbols::draw(p, glyph, box, size, videoRed());
      } else {
        Symbols::draw(p, glyph, box, size, ember());
      }
      x = size + 7;
    }
    const QFont font = uiFont(16, QFont::DemiBold);
    p.setFont(font);
    p.setPen(paper());
    const QString shown = QFontMetrics(font).elidedText(words, Qt::ElideMiddle, int(width() - x));
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
  }

private:
  QString glyph, words;
  bool youtube = false;
};

// A source tile: a symbol (a spinner while busy), a title and a detail line, on `tile`.
class SourceTile final : public PanelButton {
public:
  SourceTile(const QString& symbol, const QString& title, const QString& detail, QWidget* parent)
      : PanelButton(parent), glyph(symbol), heading(title), detail(detail) {
    setMinimumHeight(58);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
    setAccessibleDescription(detail);
    spinner = new Spinner(16, this);
    spinner->hide();
  }
  void setBusy(bool on) {
    if (on == busy) return;
    busy = on;
    spinner->setVisible(on);
    update();
  }
  QSize sizeHint() const override { return {200, 58}; }

protected:
  void resizeEvent(QResizeEvent*) override { spinner->move(11, (height() - spinner->height()) / 2); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.5);
    paintTile(p);
    if (!busy) Symbols::draw(p, glyph, QRectF(11, (height() - 18) / 2.0, 18, 18), 18, ember());
    const double x = 11 + 18 + 10;
    const double w = width() - x - 11;
    QFont titleFont = uiFont(14, QFont::DemiBold);
    // Shrinks to 77 % before it is cut, the detail to 80 %.
    auto fit = [w](QFont font, const QString& text, double least) {
      const double size = font.pixelSize();
      for (double s = size; s >= size * least; s -= 0.5) {
        font.setPixelSize(int(s));
        if (QFontMetricsF(font).horizontalAdvance(text) <= w) break;
      }
      return font;
    };
    titleFont = fit(titleFont, heading, 0.77);
    const QFont detailFont = fit(uiFont(11), detail, 0.8);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double detailHeight = QFontMetricsF(detailFont).height();
    const double top = (height() - titleHeight - 3 - detailHeight) / 2;
    p.setFont(titleFont);
    p.setPen(paper());
    p.drawText(QRectF(x, top, w, titleHeight), Qt::AlignLeft | Qt::TextSingleLine,
               QFontMetrics(titleFont).elidedText(heading, Qt::ElideRight, int(w)));
    p.setFont(detailFont);
    p.setPen(fade());
    p.drawText(QRectF(x, top + titleHeight + 3, w, detailHeight), Qt::AlignLeft | Qt::TextSingleLine,
               QFontMetrics(detailFont).elidedText(detail, Qt::ElideRight, int(w)));
  }

private:
  QString glyph, heading, detail;
  bool busy = false;
  Spinner* spinner = nullptr;
};

// A service button: its title on a capsule of `ember` at 0.2 (in the player) or `tile` (in a
// browser), at least 30 points high, shrinking to 0.76 before it is cut.
class ServiceButton final : public PanelButton {
public:
  ServiceButton(const QString& title, bool inPanel, QWidget* parent)
      : PanelButton(parent), text(title), inPanel(inPanel) {
    setAccessibleName(title);
    setMinimumHeight(30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {60, 30}; }
  QSize minimumSizeHint() const override { return {30, 30}; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) p.setOpacity(0.68);
    if (!isEnabled()) p.setOpacity(0.4);
    QColor fill = inPanel ? ember() : tile();
    if (inPanel) fill.setAlphaF(0.2f);
    p.fillPath(capsule(QRectF(rect())), fill);
    QFont font = uiFont(12, QFont::DemiBold);
    const double room = width() - 6;
    for (double size = 12; size >= 12 * 0.76; size -= 0.5) {
      font.setPixelSize(int(size));
      if (QFontMetricsF(font).horizontalAdvance(text) <= room) break;
    }
    p.setFont(font);
    p.setPen(paper());
    p.drawText(QRectF(3, 0, room, height()), Qt::AlignCenter | Qt::TextSingleLine,
               QFontMetrics(font).elidedText(text, Qt::ElideRight, int(room)));
    if (keyboardFocus()) {
      p.setPen(QPen(ember(), 2));
      p.setBrush(Qt::NoBrush);
      p.drawPath(capsule(QRectF(rect()).adjusted(1, 1, -1, -1)));
    }
  }

private:
  QString text;
  bool inPanel;
};

}  // namespace MovieControls

struct MovieSurface::Parts {
  QWidget* bar = nullptr;  // keeps its height while its row fades out
  QWidget* row = nullptr;
  QGraphicsOpacityEffect* fadeEffect = nullptr;
  QPropertyAnimation* fading = nullptr;
  MovieControls::IconButton* back = nullptr;  // before a chosen service's title
  MovieControls::TitleSlot* title = nullptr;
  Spinner* spinner = nullptr;
  MovieControls::IconButton* sources = nullptr;
  MovieControls::IconButton* size = nullptr;
  MovieControls::IconButton* left = nullptr;
  MovieControls::IconButton* right = nullptr;
  MovieControls::IconButton* close = nullptr;

  QWidget* toolsHolder = nullptr;  // the inline page's or the mirror's tools, in the title slot
  CinemaTools* cinemaTools = nullptr;
  WindowTools* mirrorTools = nullptr;

  QStackedWidget* editor = nullptr;
  QWidget* sourceList = nullptr;
  MovieControls::SourceTile* mirrorTile = nullptr;
  MovieControls::SourceTile* fileTile = nullptr;
  QWidget* servicePage = nullptr;
  QLineEdit* serviceField = nullptr;
  ClampedText* serviceHint = nullptr;
  ClampedText* hint = nullptr;
  QLineEdit* field = nullptr;
  PlainButton* open = nullptr;
  PlainButton* tab = nullptr;

  QStackedWidget* area = nullptr;
  QWidget* empty = nullptr;
  MovieWeb* web = nullptr;
  FilePlayback* file = nullptr;
  QWidget* retry = nullptr;
  QWidget* cinemaArea = nullptr;
  CinemaContent* cinema = nullptr;
  QWidget* mirrorArea = nullptr;
  WindowPreview* mirror = nullptr;

  bool shownBar = true;
  bool wasEditing = false;
  bool wasService = false;
};
