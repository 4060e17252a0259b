/*
 * Shows the music card as a now-playing view or as an empty state with a button to connect. The
 * functions in `music` turn model values into texts, widths and key descriptions without touching
 * a widget. The constructor builds both views once; `render` then picks one and refreshes its
 * texts, key symbols and height. Cover, bar and background read the model again at paint time, so
 * `render` has to schedule their repaint.
 */
#include "panel/MusicCard.h"

#include "model/Model.h"
#include "panel/Deck.h"
#include "panel/OverviewFeeds.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStackedLayout>

#include <algorithm>
#include <cmath>

namespace music {

QString time(double seconds) {
  // std::min with NaN answers by argument order; NaN is made the upper bound first.
  const double bounded = std::isnan(seconds) ? 99999.0 : std::max(0.0, std::min(99999.0, seconds));
  const auto n = static_cast<long long>(std::trunc(bounded));
  // QString::number writes plain digits whatever the C locale says.
  const long long rest = n % 60;
  return QString::number(n / 60) + (rest < 10 ? QStringLiteral(":0") : QStringLiteral(":")) + QString::number(rest);
}

double fill(double width, double elapsed, double duration) {
  // A duration below 1, zero included, counts as 1, so the division is defined. With width 200,
  // elapsed 50 and duration 200 the share is 0.25 and the fill 50; elapsed 0 still leaves a sliver
  // 1 wide.
  const double share = std::min(1.0, elapsed / std::max(1.0, duration));
  return std::max(1.0, width * share);
}

// `renderKeys` pairs these entries with the buttons from `keyRow` by index, so their count and
// order must not depend on `playing`.
std::vector<Key> keys(bool playing) {
  return {
      {QStringLiteral("back"), QStringLiteral("backward.fill"), ::tr(QStringLiteral("Previous track"))},
      {QStringLiteral("play"), playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
       ::tr(QStringLiteral("Play / pause in Music"))},
      {QStringLiteral("next"), QStringLiteral("forward.fill"), ::tr(QStringLiteral("Next track"))},
  };
}

Look look(const Model& m) {
  Look out;
  out.nowPlaying = !m.track->isEmpty();
  out.connect = m.music.get() ? ::tr(QStringLiteral("Open Apple Music")) : ::tr(QStringLiteral("Connect Apple Music"));
  out.elapsed = time(m.elapsed.get());
  // The two times are truncated separately and can add up to a second less than the track: elapsed
  // 10.5 of 100 shows "0:10" and "-1:29". Once elapsed passes the duration, the clamp in `time`
  // holds the text at "-0:00".
  out.remaining = QStringLiteral("-") + time(m.duration.get() - m.elapsed.get());
  out.glow = m.cover->has_value();
  return out;
}

}  // namespace music

namespace {

// The cover in a 44-point square, filled and clipped to a rounded square; without one, the note
// on a light veil in the theme's curve.
class Artwork final : public QWidget {
public:
  explicit Artwork(Model& model, QWidget* parent) : QWidget(parent), m(model) { setFixedSize(44, 44); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    if (const std::optional<QImage>& cover = m.cover.get()) {
      QPainterPath clip;
      clip.addRoundedRect(box, 13, 13);
      p.setClipPath(clip);
      // The cover is scaled until its shorter side fills the box: a 600 by 300 image becomes 88 by
      // 44, drawn from x = -22, and the clip path cuts 22 points off either side.
      const QSizeF size = QSizeF(cover->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
      p.drawImage(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), *cover);
      return;
    }
    p.fillPath(curve(box), withAlpha(paper(), 0.12));
    Symbols::draw(p, QStringLiteral("music.note"), box, 18, paper());
  }

private:
  Model& m;
};

// The progress bar: a faint capsule with the played share over it.
class Progress final : public QWidget {
public:
  explicit Progress(Model& model, QWidget* parent) : QWidget(parent), m(model) {
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    p.fillPath(capsule(box), withAlpha(paper(), 0.22));
    const double width = music::fill(box.width(), m.elapsed.get(), m.duration.get());
    // `visualRect` mirrors the played part in a right-to-left layout, so there it grows from the
    // right edge. It takes a whole-pixel QRect, hence the rounding by `toRect`.
    p.fillPath(capsule(QStyle::visualRect(layoutDirection(), rect(),
                                          QRectF(box.left(), box.top(), width, box.height()).toRect())),
               paper());
  }

private:
  Model& m;
};

}  // namespace

MusicCard::MusicCard(Deck& deck, QWidget* parent) : PageView(parent), m(deck.m) {
  setObjectName(QStringLiteral("musicCard"));
  states = new QStackedLayout(this);

  empty = new QWidget(this);
  auto* emptyColumn = new QVBoxLayout(empty);
  emptyColumn->setContentsMargins(17, 0, 17, 0);
  emptyColumn->setSpacing(10);
  emptyColumn->addStretch();
  emptyColumn->addWidget(
      plainLabel(::tr(QStringLiteral("Nothing Playing")), uiFont(12, QFont::Medium), paper(), empty));
  connect = new PlainButton(empty);
  connect->alignLeading = true;
  connect->tint(fade());
  // The member `connect` hides the inherited function of that name, so the call has to be
  // qualified.
  QObject::connect(connect, &QAbstractButton::clicked, this, [this] { connectMusic(m); });
  emptyColumn->addWidget(connect, 0, Qt::AlignLeading);
  emptyKeys = keyRow(empty, musicKeysIdle());
  emptyColumn->addWidget(emptyKeys.row, 0, Qt::AlignLeading);
  emptyColumn->addStretch();
  states->addWidget(empty);

  playing = new QWidget(this);
  auto* column = new QVBoxLayout(playing);
  column->setContentsMargins(10, 0, 10, 0);
  column->setSpacing(8);
  column->addStretch();
  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  artwork = new Artwork(m, playing);
  top->addWidget(artwork);
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  title = plainLabel(QString(), uiFont(12, QFont::DemiBold), paper(), playing);
  artist = plainLabel(QString(), uiFont(11), paper(), playing);
  for (QLabel* line : {title, artist}) {
    line->setWordWrap(false);
    // Ignored keeps the text's width out of the layout's sums, so a long title is cut off at the
    // space left between cover and keys and cannot push the card wider.
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    names->addWidget(line);
  }
  top->addLayout(names, 1);
  playingKeys = keyRow(playing, paper());
  top->addWidget(playingKeys.row);
  column->addLayout(top);
  auto* progress = new QHBoxLayout;
  progress->setContentsMargins(8, 0, 8, 0);
  // The desktop's sans-serif draws its digits at one width already.
  const QFont digits = uiFont(10);
  elapsed = plainLabel(QString(), digits, paper(), playing);
  remaining = plainLabel(QString(), digits, paper(), playing);
  bar = new Progress(m, playing);
  progress->addWidget(elapsed);
  progress->addWidget(bar, 1, Qt::AlignVCenter);
  progress->addWidget(remaining);
  column->addLayout(progress);
  column->addStretch();
  states->addWidget(playing);

  // Has to come last, because `render` reaches into the widgets of both views.
  render();
}

MusicCard::Keys MusicCard::keyRow(QWidget* parent, const QColor& tint) {
  Keys keys;
  keys.row = new QWidget(parent);
  auto* row = new QHBoxLayout(keys.row);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(17);
  // The buttons take just the names from this list, so `false` has no effect here; `renderKeys`
  // fills in symbols and help texts.
  for (const music::Key& key : music::keys(false)) {
    auto* button = new PlainButton(keys.row);
    button->tint(tint);
    button->setFixedSize(15, 18);
    // The name is copied into the lambda because the list is gone by the time of a click.
    // `m.music` is set before the command goes out, which also turns the connect button's text to
    // "Open Apple Music" at the next `render`.
    QObject::connect(button, &QAbstractButton::clicked, this, [this, name = key.name] {
      m.music = true;
      player(m, name);
    });
    row->addWidget(button);
    keys.buttons.push_back(button);
  }
  return keys;
}

void MusicCard::renderKeys(Keys& keys, bool playingNow) {
  const std::vector<music::Key> all = music::keys(playingNow);
  for (size_t i = 0; i < all.size(); ++i) {
    PlainButton* button = keys.buttons[i];
    if (button->leading != all[i].symbol) {
      button->leading = all[i].symbol;
      button->leadingSize = 12;
      button->update();
    }
    button->setToolTip(all[i].help);
    button->setAccessibleName(all[i].help);
  }
}

void MusicCard::render() {
  const music::Look look = music::look(m);
  states->setCurrentWidget(look.nowPlaying ? playing : empty);
  setFixedHeight(look.nowPlaying ? playingHeight : emptyHeight);
  if (connect->text() != look.connect) {
    connect->label(look.connect, uiFont(11));
    connect->setAccessibleName(look.connect);
  }
  // Both rows are kept current, even the one in the hidden view, so the play symbol is right when
  // the view switches.
  renderKeys(emptyKeys, m.playing.get());
  renderKeys(playingKeys, m.playing.get());
  if (title->text() != m.track.get()) title->setText(m.track.get());
  if (artist->text() != m.artist.get()) artist->setText(m.artist.get());
  elapsed->setText(look.elapsed);
  remaining->setText(look.remaining);
  artwork->update();
  bar->update();
  update();
}

void MusicCard::paintEvent(QPaintEvent*) {
  // The overview's card frame: the ground clipped to the card's rounded rectangle, and its thin
  // outline on top.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(rect());
  QPainterPath shape;
  shape.addRoundedRect(box, 24, 24);
  if (music::look(m).glow) {
    QLinearGradient glow(isRightToLeft() ? box.topRight() : box.topLeft(),
                         isRightToLeft() ? box.bottomLeft() : box.bottomRight());
    glow.setColorAt(0, musicGlowStart());
    glow.setColorAt(0.5, musicGlowMiddle());
    glow.setColorAt(1, musicGlowEnd());
    p.fillPath(shape, glow);
  } else {
    p.fillPath(shape, cardGround());
  }
  QPainterPath outline;
  // A pen 1 wide is centred on its path, so the half-point inset keeps the whole stroke inside the
  // widget; the radius shrinks by the same half to stay parallel to the ground's edge.
  outline.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 23.5, 23.5);
  p.setPen(QPen(cardOutline(), 1));
  p.drawPath(outline);
}
