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
#include "video/FilePlayback.h"
#include "video/MovieWeb.h"
#include "video/SideMovie.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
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

}  // namespace

struct MovieSurface::Parts {
  QWidget* bar = nullptr;    // keeps its height while its row fades out
  QWidget* row = nullptr;
  QGraphicsOpacityEffect* fadeEffect = nullptr;
  QPropertyAnimation* fading = nullptr;
  TitleSlot* title = nullptr;
  Spinner* spinner = nullptr;
  IconButton* sources = nullptr;
  IconButton* size = nullptr;
  IconButton* left = nullptr;
  IconButton* right = nullptr;
  IconButton* close = nullptr;

  QWidget* editor = nullptr;
  SourceTile* fileTile = nullptr;
  ClampedText* hint = nullptr;
  QLineEdit* field = nullptr;
  PlainButton* open = nullptr;
  PlainButton* tab = nullptr;

  QStackedWidget* area = nullptr;
  QWidget* empty = nullptr;
  MovieWeb* web = nullptr;
  FilePlayback* file = nullptr;
  QWidget* retry = nullptr;

  bool shownBar = true;
  bool wasEditing = false;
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
  parts->title = new TitleSlot(parts->row);
  parts->spinner = new Spinner(16, parts->row);
  parts->sources = new IconButton(QStringLiteral("rectangle.stack"), QString(), parts->row);
  parts->size = new IconButton(QStringLiteral("arrow.up.left.and.arrow.down.right"), ::tr(QStringLiteral("Video size")), parts->row);
  auto* dockPair = new CapsuleBox(tile(), parts->row);
  auto* pair = new QHBoxLayout(dockPair);
  pair->setContentsMargins(2, 2, 2, 2);
  pair->setSpacing(2);
  parts->left = new IconButton(QStringLiteral("rectangle.lefthalf.filled"), ::tr(QStringLiteral("Dock left")), dockPair);
  parts->right = new IconButton(QStringLiteral("rectangle.righthalf.filled"), ::tr(QStringLiteral("Dock right")), dockPair);
  pair->addWidget(parts->left);
  pair->addWidget(parts->right);
  parts->close = new IconButton(QStringLiteral("xmark"), ::tr(QStringLiteral("Close video")), parts->row);
  parts->close->ground = chip();
  row->addWidget(parts->title, 1);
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

  // The source list.
  parts->editor = new QWidget(this);
  parts->editor->setMinimumHeight(249);
  auto* list = new QVBoxLayout(parts->editor);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(7);
  parts->fileTile = new SourceTile(QStringLiteral("folder"), ::tr(QStringLiteral("Open video file")),
                                   QStringLiteral("MP4 · MOV · M4V"), parts->editor);
  list->addWidget(parts->fileTile);
  parts->hint = new ClampedText(2, parts->editor);
  parts->hint->setFixedHeight(25);
  parts->hint->setContentsMargins(3, 0, 3, 0);
  parts->hint->setFont(uiFont(11));
  list->addWidget(parts->hint);
  auto* linkRow = new CurveBox(tile(), parts->editor);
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
  auto* tabRow = new QWidget(parts->editor);
  tabRow->setFixedHeight(24);
  auto* tabBox = new QHBoxLayout(tabRow);
  tabBox->setContentsMargins(3, 0, 3, 0);
  parts->tab = new PlainButton(tabRow);
  parts->tab->symbol(QStringLiteral("macwindow"), 13).label(::tr(QStringLiteral("Current browser tab")), uiFont(13, QFont::Medium)).tint(ember());
  auto* forms = plainLabel(::tr(WebHosts::current().youtubeShort + QStringLiteral("  ·  Shorts  ·  Live")), uiFont(11), fade(), tabRow);
  tabBox->addWidget(parts->tab);
  tabBox->addStretch(1);
  tabBox->addWidget(forms);
  list->addWidget(tabRow);
  list->addStretch(1);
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
  for (QWidget* page : {parts->empty, static_cast<QWidget*>(parts->web), static_cast<QWidget*>(parts->file), parts->retry})
    parts->area->addWidget(page);
  column->addWidget(parts->area, 0, Qt::AlignHCenter);
  column->addStretch(1);

  // Every control calls one operation of the player.
  connect(parts->sources, &QAbstractButton::clicked, this, [this] { movie->changeLink(); });
  connect(parts->size, &QAbstractButton::clicked, this, [this] { movie->resize(); });
  connect(parts->left, &QAbstractButton::clicked, this, [this] { movie->dock(false, true); });
  connect(parts->right, &QAbstractButton::clicked, this, [this] { movie->dock(true, true); });
  connect(parts->close, &QAbstractButton::clicked, this, [this] { movie->close(); });
  connect(parts->fileTile, &QAbstractButton::clicked, this, [this] { movie->chooseFile(); });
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
  parts->web->setView(nullptr);
  parts->file->update(nullptr, false);
  delete parts;
}

void MovieSurface::detach() {
  if (!movie) return;
  disconnect(movie, nullptr, this, nullptr);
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
  if (m.sourceChoice.get()) s.service = title(*m.sourceChoice.get());
  s.fileTitle = m.fileTitle();
  s.hint = m.hint.get();
  return s;
}

MovieLook MovieSurface::look() const { return movie ? MovieLook::of(state(*movie)) : MovieLook{}; }

void MovieSurface::apply() {
  const MovieLook l = look();
  Parts& p = *parts;
  const bool reduce = movie->reduceMotion();
  switch (l.title) {
    case MovieLook::Title::youtube: p.title->set(l.titleSymbol, l.titleText, true); break;
    case MovieLook::Title::video: p.title->set(l.titleSymbol, l.titleText, false); break;
    case MovieLook::Title::service: p.title->set(QStringLiteral("chevron.left"), l.titleText, false); break;
    // The mirror's and the inline page's tools stand here once they exist.
    case MovieLook::Title::mirrorTools:
    case MovieLook::Title::cinemaTools: p.title->set(QString(), QString(), false); break;
  }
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

  const bool editing = l.editor == MovieLook::Editor::sourceList;
  p.editor->setVisible(editing);
  p.editor->setEnabled(l.listEnabled);
  p.fileTile->setBusy(l.fileBusy);
  p.hint->setText(l.listHint);
  p.hint->setAccessibleName(l.listHint);
  QPalette hintColours = p.hint->palette();
  hintColours.setColor(QPalette::WindowText, l.message ? orange() : fade());
  p.hint->setPalette(hintColours);
  if (p.field->text() != movie->link.get()) p.field->setText(movie->link.get());
  // The field takes the keyboard as the editor opens, so a paste needs no click.
  if (editing && !p.wasEditing) p.field->setFocus(Qt::OtherFocusReason);
  p.wasEditing = editing;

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
    case MovieLook::Area::retry: p.area->setCurrentWidget(p.retry); break;
    case MovieLook::Area::empty:
    case MovieLook::Area::mirror:
    case MovieLook::Area::cinema: p.area->setCurrentWidget(p.empty); break;
  }
  if (l.area != MovieLook::Area::web && !movie->webView()) p.web->setView(nullptr);
  p.file->update(movie->filePlayer.get().get(), l.fileControls);
  update();
}

void MovieSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(EdgeShape{movie ? movie->right.get() : true}.path(QRectF(rect())), playerGround());
}
