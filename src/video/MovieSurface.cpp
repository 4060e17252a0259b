#include "video/MovieSurface.h"

#include "model/WebHosts.h"
#include "platform/Translation.h"
#include "platform/WebView.h"
#include "ui/Controls.h"
#include "ui/EdgeShape.h"
#include "ui/SoftButton.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "video/CinemaSession.h"
#include "video/CinemaViews.h"
#include "video/FilePlayback.h"
#include "video/MirrorViews.h"
#include "video/MovieWeb.h"
#include "video/SideMovie.h"
#include "video/WindowFeed.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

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

}  // namespace

struct MovieSurface::Parts {
  QWidget* bar = nullptr;  // keeps its height while its row fades out
  QWidget* row = nullptr;
  QGraphicsOpacityEffect* fadeEffect = nullptr;
  QPropertyAnimation* fading = nullptr;
  IconButton* back = nullptr;  // before a chosen service's title
  TitleSlot* title = nullptr;
  Spinner* spinner = nullptr;
  IconButton* sources = nullptr;
  IconButton* size = nullptr;
  IconButton* left = nullptr;
  IconButton* right = nullptr;
  IconButton* close = nullptr;

  QWidget* toolsHolder = nullptr;  // the inline page's or the mirror's tools, in the title slot
  CinemaTools* cinemaTools = nullptr;
  WindowTools* mirrorTools = nullptr;

  QStackedWidget* editor = nullptr;
  QWidget* sourceList = nullptr;
  SourceTile* mirrorTile = nullptr;
  SourceTile* fileTile = nullptr;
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

MovieSurface::MovieSurface(SideMovie& m, QWidget* parent) : QWidget(parent), movie(&m), parts(new Parts) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAccessibleName(::tr(QStringLiteral("Video")));
  setLayoutDirection(isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 46, 16, 64);
  column->setSpacing(0);

  // The control bar, left to right in every language.
  parts->bar = new QWidget(this);
  parts->bar->setFixedHeight(58);
  auto* barBox = new QHBoxLayout(parts->bar);
  barBox->setContentsMargins(0, 0, 0, 0);
  parts->row = new QWidget(parts->bar);
  parts->row->setLayoutDirection(Qt::LeftToRight);
  barBox->addWidget(parts->row);
  auto* row = new QHBoxLayout(parts->row);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  parts->back = new IconButton(QStringLiteral("chevron.left"), ::tr(QStringLiteral("Back")), parts->row);
  parts->title = new TitleSlot(parts->row);
  parts->spinner = new Spinner(16, parts->row);
  parts->sources = new IconButton(QStringLiteral("rectangle.stack"), QString(), parts->row);
  parts->size = new IconButton(QStringLiteral("arrow.up.left.and.arrow.down.right"), ::tr(QStringLiteral("Video size")),
                               parts->row);
  auto* dockPair = new CapsuleBox(tile(), parts->row);
  auto* pair = new QHBoxLayout(dockPair);
  pair->setContentsMargins(2, 2, 2, 2);
  pair->setSpacing(2);
  parts->left =
      new IconButton(QStringLiteral("rectangle.lefthalf.filled"), ::tr(QStringLiteral("Dock left")), dockPair);
  parts->right =
      new IconButton(QStringLiteral("rectangle.righthalf.filled"), ::tr(QStringLiteral("Dock right")), dockPair);
  pair->addWidget(parts->left);
  pair->addWidget(parts->right);
  parts->close = new IconButton(QStringLiteral("xmark"), ::tr(QStringLiteral("Close video")), parts->row);
  parts->close->ground = chip();
  parts->toolsHolder = new QWidget(parts->row);
  auto* toolsBox = new QHBoxLayout(parts->toolsHolder);
  toolsBox->setContentsMargins(0, 0, 0, 0);
  parts->toolsHolder->hide();
  row->addWidget(parts->back);
  row->addWidget(parts->title, 1);
  row->addWidget(parts->toolsHolder, 1);
  row->addWidget(parts->spinner);
  row->addSpacing(3);
  row->addWidget(parts->sources);
  row->addWidget(parts->size);
  row->addWidget(dockPair);
  row->addWidget(parts->close);
  parts->fadeEffect = new QGraphicsOpacityEffect(parts->row);
  parts->fadeEffect->setOpacity(1);
  parts->row->setGraphicsEffect(parts->fadeEffect);
  parts->fading = new QPropertyAnimation(parts->fadeEffect, "opacity", this);
  parts->fading->setEasingCurve(QEasingCurve::OutCubic);
  connect(parts->fading, &QPropertyAnimation::finished, this, [this] {
    if (!parts->shownBar) parts->row->hide();
  });
  column->addWidget(parts->bar);

  // The editing panel: the source list, or a chosen service's page.
  parts->editor = new QStackedWidget(this);
  parts->editor->setMinimumHeight(249);
  parts->sourceList = new QWidget(parts->editor);
  auto* list = new QVBoxLayout(parts->sourceList);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(7);
  auto* tiles = new QHBoxLayout;
  tiles->setSpacing(8);
  // The mirror's detail names players of this desktop.
  parts->mirrorTile = new SourceTile(QStringLiteral("macwindow.on.rectangle"), ::tr(QStringLiteral("Mirror window")),
                                     QStringLiteral("VLC · mpv · Totem"), parts->sourceList);
  parts->fileTile = new SourceTile(QStringLiteral("folder"), ::tr(QStringLiteral("Open video file")),
                                   QStringLiteral("MP4 · MOV · M4V"), parts->sourceList);
  tiles->addWidget(parts->mirrorTile);
  tiles->addWidget(parts->fileTile);
  list->addLayout(tiles);
  parts->hint = new ClampedText(2, parts->sourceList);
  parts->hint->setFixedHeight(25);
  parts->hint->setContentsMargins(3, 0, 3, 0);
  parts->hint->setFont(uiFont(11));
  list->addWidget(parts->hint);
  auto* linkRow = new CurveBox(tile(), parts->sourceList);
  linkRow->setFixedHeight(43);
  auto* linkBox = new QHBoxLayout(linkRow);
  linkBox->setContentsMargins(12, 0, 12, 0);
  auto* linkSymbol = new QLabel(linkRow);
  linkSymbol->setPixmap(Symbols::pixmap(QStringLiteral("link"), 14, fade(), devicePixelRatioF()));
  linkSymbol->setAccessibleName(QString());
  parts->field = new QLineEdit(linkRow);
  parts->field->setFrame(false);
  parts->field->setPlaceholderText(::tr(QStringLiteral("YouTube · Netflix · Apple TV")));
  parts->field->setAccessibleName(::tr(QStringLiteral("Video link")));
  parts->field->setFont(uiFont(13));
  parts->field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }").arg(css(paper())));
  parts->open = new PlainButton(linkRow);
  parts->open->symbol(QStringLiteral("arrow.right.circle.fill"), 26).tint(ember());
  parts->open->setAccessibleName(::tr(QStringLiteral("Open")));
  setPlainToolTip(parts->open, ::tr(QStringLiteral("Open")));
  linkBox->addWidget(linkSymbol);
  linkBox->addWidget(parts->field, 1);
  linkBox->addWidget(parts->open);
  list->addWidget(linkRow);
  auto* tabRow = new QWidget(parts->sourceList);
  tabRow->setFixedHeight(24);
  auto* tabBox = new QHBoxLayout(tabRow);
  tabBox->setContentsMargins(3, 0, 3, 0);
  parts->tab = new PlainButton(tabRow);
  parts->tab->symbol(QStringLiteral("macwindow"), 13)
      .label(::tr(QStringLiteral("Current browser tab")), uiFont(13, QFont::Medium))
      .tint(ember());
  auto* forms = plainLabel(::tr(WebHosts::current().youtubeShort + QStringLiteral("  ·  Shorts  ·  Live")), uiFont(11),
                           fade(), tabRow);
  tabBox->addWidget(parts->tab);
  tabBox->addStretch(1);
  tabBox->addWidget(forms);
  list->addWidget(tabRow);
  auto* divider = new QFrame(parts->sourceList);
  divider->setFixedHeight(1);
  divider->setAutoFillBackground(true);
  QPalette line = divider->palette();
  line.setColor(QPalette::Window, chip());
  divider->setPalette(line);
  list->addWidget(divider);
  auto* columns = new QHBoxLayout;
  columns->setSpacing(12);
  for (const bool inPanel : {true, false}) {
    const MovieLook::ServiceColumn c = MovieLook::services(inPanel);
    auto* group = new QWidget(parts->sourceList);
    group->setObjectName(inPanel ? QStringLiteral("inPanelServices") : QStringLiteral("browserServices"));
    auto* box = new QVBoxLayout(group);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    auto* heading = new PlainButton(group);
    heading->symbol(c.symbol, 11).label(c.heading, uiFont(11, QFont::Medium)).tint(inPanel ? ember() : fade());
    heading->alignLeading = true;
    heading->setFocusPolicy(Qt::NoFocus);
    heading->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->addWidget(heading);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    for (const MovieLook::ServiceButton& b : c.buttons) {
      auto* button = new ServiceButton(b.title, inPanel, group);
      setPlainToolTip(button, b.tooltip);
      button->setAccessibleDescription(c.heading);
      const auto service = MovieService::Case(b.service);
      connect(button, &QAbstractButton::clicked, this,
              [this, service] { movie->selectService(MovieService(service)); });
      buttons->addWidget(button, 1);
    }
    box->addLayout(buttons);
    if (inPanel) group->setFixedWidth(int(std::lround(0.39 * m.playerWidth())));
    columns->addWidget(group, inPanel ? 0 : 1);
  }
  list->addLayout(columns);
  list->addStretch(1);
  parts->editor->addWidget(parts->sourceList);

  // A chosen in-panel service's page: its link field, the current tab and its library.
  parts->servicePage = new QWidget(parts->editor);
  auto* page = new QVBoxLayout(parts->servicePage);
  page->setContentsMargins(4, 0, 4, 0);
  page->setSpacing(15);
  page->addStretch(1);
  auto* videoLink = new PlainButton(parts->servicePage);
  videoLink->symbol(QStringLiteral("link"), 13)
      .label(::tr(QStringLiteral("Video link")), uiFont(13, QFont::Medium))
      .tint(fade());
  videoLink->alignLeading = true;
  videoLink->setFocusPolicy(Qt::NoFocus);
  videoLink->setAttribute(Qt::WA_TransparentForMouseEvents);
  page->addWidget(videoLink, 0, Qt::AlignLeading);
  auto* serviceRow = new CurveBox(tile(), parts->servicePage);
  serviceRow->setFixedHeight(50);
  auto* serviceBox = new QHBoxLayout(serviceRow);
  serviceBox->setContentsMargins(12, 0, 12, 0);
  serviceBox->setSpacing(9);
  parts->serviceField = new QLineEdit(serviceRow);
  parts->serviceField->setFrame(false);
  parts->serviceField->setFont(uiFont(13));
  parts->serviceField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: white; }"));
  auto* serviceOpen = new PlainButton(serviceRow);
  serviceOpen->symbol(QStringLiteral("play.circle.fill"), 31).tint(ember());
  serviceOpen->setAccessibleName(::tr(QStringLiteral("Open")));
  setPlainToolTip(serviceOpen, ::tr(QStringLiteral("Open")));
  serviceBox->addWidget(parts->serviceField, 1);
  serviceBox->addWidget(serviceOpen);
  page->addWidget(serviceRow);
  auto* serviceActions = new QHBoxLayout;
  auto* serviceTab = new PlainButton(parts->servicePage);
  serviceTab->symbol(QStringLiteral("macwindow"), 13)
      .label(::tr(QStringLiteral("Current browser tab")), uiFont(13, QFont::Medium))
      .tint(ember());
  auto* library = new PlainButton(parts->servicePage);
  library->symbol(QStringLiteral("rectangle.stack"), 13)
      .label(::tr(QStringLiteral("Library")), uiFont(13, QFont::Medium))
      .tint(ember());
  serviceActions->addWidget(serviceTab);
  serviceActions->addSpacing(6);
  serviceActions->addStretch(1);
  serviceActions->addWidget(library);
  page->addLayout(serviceActions);
  parts->serviceHint = new ClampedText(2, parts->servicePage);
  parts->serviceHint->setFont(uiFont(12));
  QPalette hintOrange = parts->serviceHint->palette();
  hintOrange.setColor(QPalette::WindowText, orange());
  parts->serviceHint->setPalette(hintOrange);
  page->addWidget(parts->serviceHint);
  page->addStretch(1);
  parts->editor->addWidget(parts->servicePage);
  connect(parts->serviceField, &QLineEdit::textEdited, this, [this](const QString& text) { movie->link = text; });
  connect(parts->serviceField, &QLineEdit::returnPressed, this, [this] { movie->submit(); });
  connect(serviceOpen, &QAbstractButton::clicked, this, [this] { movie->submit(); });
  connect(serviceTab, &QAbstractButton::clicked, this, [this] { movie->useTab(); });
  connect(library, &QAbstractButton::clicked, this, [this] {
    if (movie->sourceChoice.get()) movie->launch(*movie->sourceChoice.get(), std::nullopt);
  });
  column->addWidget(parts->editor);

  // The player area.
  parts->area = new QStackedWidget(this);
  parts->empty = new QWidget(parts->area);
  parts->web = new MovieWeb(parts->area);
  parts->file = new FilePlayback(parts->area);
  parts->retry = new QWidget(parts->area);
  auto* retryBox = new QVBoxLayout(parts->retry);
  retryBox->setSpacing(14);
  retryBox->addStretch(1);
  auto* retry = new SoftButton(::tr(QStringLiteral("Retry")), true, parts->retry);
  auto* watch = new PlainButton(parts->retry);
  watch->label(::tr(QStringLiteral("YouTube")), uiFont(13, QFont::Medium)).tint(ember());
  retryBox->addWidget(retry, 0, Qt::AlignHCenter);
  retryBox->addWidget(watch, 0, Qt::AlignHCenter);
  retryBox->addStretch(1);
  parts->cinemaArea = new QWidget(parts->area);
  parts->mirrorArea = new QWidget(parts->area);
  for (QWidget* holder : {parts->cinemaArea, parts->mirrorArea}) {
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
  }
  for (QWidget* page : {parts->empty, static_cast<QWidget*>(parts->web), static_cast<QWidget*>(parts->file),
                        parts->retry, parts->cinemaArea, parts->mirrorArea})
    parts->area->addWidget(page);
  column->addWidget(parts->area, 0, Qt::AlignHCenter);
  column->addStretch(1);

  // Every control calls one operation of the player.
  connect(parts->back, &QAbstractButton::clicked, this, [this] { movie->selectService(std::nullopt); });
  connect(parts->sources, &QAbstractButton::clicked, this, [this] { movie->changeLink(); });
  connect(parts->size, &QAbstractButton::clicked, this, [this] { movie->resize(); });
  connect(parts->left, &QAbstractButton::clicked, this, [this] { movie->dock(false, true); });
  connect(parts->right, &QAbstractButton::clicked, this, [this] { movie->dock(true, true); });
  connect(parts->close, &QAbstractButton::clicked, this, [this] { movie->close(); });
  connect(parts->fileTile, &QAbstractButton::clicked, this, [this] { movie->chooseFile(); });
  connect(parts->mirrorTile, &QAbstractButton::clicked, this, [this] { movie->chooseWindow(); });
  connect(parts->field, &QLineEdit::textEdited, this, [this](const QString& text) { movie->link = text; });
  connect(parts->field, &QLineEdit::returnPressed, this, [this] { movie->submit(); });
  connect(parts->open, &QAbstractButton::clicked, this, [this] { movie->submit(); });
  connect(parts->tab, &QAbstractButton::clicked, this, [this] { movie->useTab(); });
  connect(retry, &QAbstractButton::clicked, this, [this] {
    if (movie->clip.get()) movie->load(*movie->clip.get());
  });
  connect(watch, &QAbstractButton::clicked, this, [this] { movie->openAddress(); });
  connect(movie, &ObservableObject::objectWillChange, this, &MovieSurface::refresh);
  apply();
}

MovieSurface::~MovieSurface() {
  // The web view belongs to the player, the file's player too: neither goes with this surface.
  if (parts->cinema) parts->cinema->release();
  parts->web->setView(nullptr);
  parts->file->update(nullptr, false);
  delete parts;
}

void MovieSurface::detach() {
  if (!movie) return;
  disconnect(movie, nullptr, this, nullptr);
  if (parts->cinema) parts->cinema->release();
  parts->web->setView(nullptr);
  parts->file->update(nullptr, false);
  movie = nullptr;
}

void MovieSurface::refresh() {
  if (pending || !movie) return;
  pending = true;
  QTimer::singleShot(0, this, [this] {
    pending = false;
    if (movie) apply();
  });
}

MovieLook::State MovieSurface::state(const SideMovie& m) {
  MovieLook::State s;
  s.right = m.right.get();
  s.large = m.large.get();
  s.editing = m.editing.get();
  s.loading = m.loading.get();
  s.failed = m.failed.get();
  s.feed = bool(m.feed.get());
  s.cinema = bool(m.cinema.get());
  s.file = bool(m.filePlayer.get());
  s.clip = bool(m.clip.get());
  s.web = m.webView() != nullptr;
  s.controlsVisible = m.controlsVisible.get();
  s.choosing = m.choosing.get();
  s.readingFile = m.readingFile.get();
  if (m.sourceChoice.get()) {
    s.service = m.sourceChoice.get()->title();
    s.netflixChosen = *m.sourceChoice.get() == MovieService::netflix;
  }
  s.mirrorRegion = m.feed.get() && m.feed.get()->region.get();
  s.fileTitle = m.fileTitle();
  s.hint = m.hint.get();
  return s;
}

MovieLook MovieSurface::look() const {
  return movie ? MovieLook::of(state(*movie)) : MovieLook{};
}

void MovieSurface::apply() {
  const MovieLook l = look();
  Parts& p = *parts;
  const bool reduce = movie->reduceMotion();
  switch (l.title) {
    case MovieLook::Title::youtube:
      p.title->set(l.titleSymbol, l.titleText, true);
      break;
    case MovieLook::Title::video:
      p.title->set(l.titleSymbol, l.titleText, false);
      break;
    case MovieLook::Title::service:
      p.title->set(QString(), l.titleText, false);
      break;
    case MovieLook::Title::mirrorTools:
    case MovieLook::Title::cinemaTools:
      p.title->set(QString(), QString(), false);
      break;
  }
  // The tools belong to one page or one mirror: a new one gets new tools.
  const std::shared_ptr<CinemaSession> session =
      l.title == MovieLook::Title::cinemaTools ? movie->cinema.get() : nullptr;
  const std::shared_ptr<WindowFeed> mirrored = l.title == MovieLook::Title::mirrorTools ? movie->feed.get() : nullptr;
  if (p.cinemaTools && p.cinemaTools->session() != session.get()) {
    delete p.cinemaTools;
    p.cinemaTools = nullptr;
  }
  if (p.mirrorTools && p.mirrorTools->feed() != mirrored.get()) {
    delete p.mirrorTools;
    p.mirrorTools = nullptr;
  }
  if (session && !p.cinemaTools) {
    p.cinemaTools = new CinemaTools(
        session,
        [this] {
          if (movie) movie->changeLink();
        },
        p.toolsHolder);
    p.toolsHolder->layout()->addWidget(p.cinemaTools);
  }
  if (mirrored && !p.mirrorTools) {
    p.mirrorTools = new WindowTools(mirrored, p.toolsHolder);
    p.toolsHolder->layout()->addWidget(p.mirrorTools);
  }
  if (p.mirrorTools) p.mirrorTools->refresh();
  const bool tools = session || mirrored;
  p.toolsHolder->setVisible(tools);
  p.title->setVisible(!tools);
  p.back->setVisible(l.title == MovieLook::Title::service);
  p.spinner->setVisible(l.spinner);
  p.sources->setVisible(l.sources);
  p.sources->setSymbol(l.sourcesSymbol);
  p.sources->setLabel(l.sourcesLabel);
  p.sources->setEnabled(l.sourcesEnabled);
  p.size->setVisible(l.sources);
  p.size->setSymbol(l.sizeSymbol);
  p.left->setSelected(l.leftSelected);
  p.right->setSelected(l.rightSelected);
  if (l.barVisible != p.shownBar) {
    p.shownBar = l.barVisible;
    p.fading->stop();
    // Out of reach and out of the accessibility tree while faded.
    p.row->setAttribute(Qt::WA_TransparentForMouseEvents, !l.barVisible);
    if (l.barVisible) p.row->show();
    if (reduce) {
      p.fadeEffect->setOpacity(l.barVisible ? 1 : 0);
      if (!l.barVisible) p.row->hide();
    } else {
      p.fading->setDuration(l.barVisible ? 100 : 180);
      p.fading->setStartValue(p.fadeEffect->opacity());
      p.fading->setEndValue(l.barVisible ? 1.0 : 0.0);
      p.fading->start();
    }
  }

  const bool editing = l.editor != MovieLook::Editor::none;
  const bool servicePage = l.editor == MovieLook::Editor::servicePage;
  p.editor->setVisible(editing);
  p.editor->setCurrentWidget(servicePage ? p.servicePage : p.sourceList);
  p.sourceList->setEnabled(l.listEnabled);
  p.fileTile->setBusy(l.fileBusy);
  p.mirrorTile->setBusy(l.mirrorBusy);
  if (auto* inPanel = p.sourceList->findChild<QWidget*>(QStringLiteral("inPanelServices")))
    inPanel->setFixedWidth(int(std::lround(0.39 * movie->playerWidth())));
  p.serviceField->setPlaceholderText(l.servicePlaceholder);
  p.serviceHint->setText(movie->hint.get());
  if (p.serviceField->text() != movie->link.get()) p.serviceField->setText(movie->link.get());
  p.hint->setText(l.listHint);
  p.hint->setAccessibleName(l.listHint);
  QPalette hintColours = p.hint->palette();
  hintColours.setColor(QPalette::WindowText, l.message ? orange() : fade());
  p.hint->setPalette(hintColours);
  if (p.field->text() != movie->link.get()) p.field->setText(movie->link.get());
  // The field takes the keyboard as the editor opens, so a paste needs no click.
  if (editing && (!p.wasEditing || servicePage != p.wasService))
    (servicePage ? p.serviceField : p.field)->setFocus(Qt::OtherFocusReason);
  p.wasEditing = editing;
  p.wasService = servicePage;

  const QSize video(int(std::lround(movie->playerWidth())), int(std::lround(movie->playerHeight())));
  p.area->setVisible(movie->hasVideo());
  p.area->setFixedSize(video);
  switch (l.area) {
    case MovieLook::Area::web:
      p.web->setView(movie->webView() ? movie->webView()->widget() : nullptr);
      p.area->setCurrentWidget(p.web);
      break;
    case MovieLook::Area::file:
      p.area->setCurrentWidget(p.file);
      break;
    case MovieLook::Area::retry:
      p.area->setCurrentWidget(p.retry);
      break;
    case MovieLook::Area::mirror:
      p.area->setCurrentWidget(p.mirrorArea);
      break;
    case MovieLook::Area::cinema:
      p.area->setCurrentWidget(p.cinemaArea);
      break;
    case MovieLook::Area::empty:
      p.area->setCurrentWidget(p.empty);
      break;
  }
  // A new page or mirror replaces the view that showed the last one.
  const std::shared_ptr<CinemaSession> page = l.area == MovieLook::Area::cinema ? movie->cinema.get() : nullptr;
  if (p.cinema && p.cinema->session() != page.get()) {
    p.cinema->release();
    delete p.cinema;
    p.cinema = nullptr;
  }
  if (page && !p.cinema) {
    p.cinema = new CinemaContent(page, p.cinemaArea);
    p.cinemaArea->layout()->addWidget(p.cinema);
  }
  const std::shared_ptr<WindowFeed> shown = l.area == MovieLook::Area::mirror ? movie->feed.get() : nullptr;
  if (p.mirror && p.mirror->feed() != shown.get()) {
    delete p.mirror;
    p.mirror = nullptr;
  }
  if (shown && !p.mirror) {
    p.mirror = new WindowPreview(shown, p.mirrorArea);
    p.mirrorArea->layout()->addWidget(p.mirror);
  }
  if (p.cinema) p.cinema->refresh();
  if (l.area != MovieLook::Area::web && !movie->webView()) p.web->setView(nullptr);
  p.file->update(movie->filePlayer.get(), l.fileControls);
  update();
}

void MovieSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(EdgeShape{movie ? movie->right.get() : true}.path(QRectF(rect())), playerGround());
}
