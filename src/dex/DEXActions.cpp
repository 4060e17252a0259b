/*
 * Derives everything the rows show from the model, the market and the token's page address in
 * look(), applies it to the widgets in refresh(), and keeps it in `drawn`. Click handlers act on
 * `drawn` and not on live state, so a button opens what it displays even if the market has moved
 * on. Changes in the market, the model or its dex part each queue a refresh.
 */
#include "dex/DEXActions.h"

#include "dex/DEXFlow.h"
#include "dex/DEXLookup.h"
#include "dex/Market.h"
#include "dex/TokenPages.h"
#include "model/Model.h"
#include "ui/Controls.h"
#include "ui/PanelButton.h"
#include "ui/Theme.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A wide link button: an optional icon and a name, 43 points high, on its own fill.
class WideLink final : public PanelButton {
public:
  WideLink(QString name, QString iconName, bool rounded, QColor fill, QColor ink, QWidget* parent)
      : PanelButton(parent),
        iconName(std::move(iconName)),
        rounded(rounded),
        fill(std::move(fill)),
        ink(std::move(ink)) {
    setText(name);
    setAccessibleName(name);
    setFont(uiFont(14, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  // The 60 points hold the icon and its gap (21 + 7) and leave 16 at each side of the centred
  // content.
  QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 60, 43}; }
  QSize minimumSizeHint() const override { return {40, 43}; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isDown()) p.setOpacity(0.7);
    paintCard(p, QRectF(rect()), fill);
    paintFocusRing(p, curve(ringBox()));
    // Each draw reads the file again: a missing one shows the name alone.
    const std::optional<QImage> picture = DEXActions::icon(iconName);
    const double textWidth = fontMetrics().horizontalAdvance(text());
    // Icon, gap and name are centred as one block: at width 200 a 60-point name makes 88, so the
    // icon starts at 56 and the name at 84.
    const double whole = textWidth + (picture ? 21 + 7 : 0);
    double x = (width() - whole) / 2;
    if (picture) {
      const QRectF box(x, (height() - 21) / 2.0, 21, 21);
      // The saved state confines the rounded clip to the picture; left in place it would cut off
      // the name.
      p.save();
      if (rounded) {
        QPainterPath clip;
        clip.addRoundedRect(box, 6, 6);
        p.setClipPath(clip);
      }
      p.drawImage(box, *picture);
      p.restore();
      x += 21 + 7;
    }
    p.setPen(ink);
    p.setFont(font());
    p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
  }

private:
  QString iconName;
  bool rounded;
  QColor fill, ink;
};

}  // namespace

std::optional<QImage> DEXActions::icon(const QString& name) {
  const QString path = QStringLiteral(":/dex/%1.png").arg(name);
  if (!QFile::exists(path)) return std::nullopt;
  QImage image(path);
  if (image.isNull()) return std::nullopt;
  return image;
}

QString DEXActions::base(const QString& pair) {
  // Only a slash with spaces around it separates the symbols, so "A/B / USDC" gives "A/B"; a text
  // without one is returned whole.
  const qsizetype at = pair.indexOf(QStringLiteral(" / "));
  return at < 0 ? pair : pair.left(at);
}

DEXActions::Look DEXActions::look(const Model& m, const Market& market, const QUrl& url) {
  Look l;
  l.fomo = url;
  // A path of "/token/0xab" gives "0xab"; a trailing slash would give an empty address.
  l.address = url.path().section(u'/', -1);
  l.insightX = insightXAddress(l.address);
  // The author counts only while a token is showing: either candles together with their venue, or
  // a quote.
  const bool onView = (!market.bars->isEmpty() && market.venue.get()) || market.quote.get();
  if (onView && m.dex->author.get()) {
    l.author = *m.dex->author.get();
    // The quote's pair wins over the market's own when both exist.
    const QString pair = market.quote.get() ? market.quote.get()->pair : market.pair.get();
    l.mentions = m.app.mentionSymbol(base(pair));
  }
  return l;
}

DEXActions::DEXActions(Model& model, Market& mk, QUrl u, std::function<void(const QUrl&)> opener, QWidget* parent)
    : QWidget(parent), m(model), market(mk), url(std::move(u)), open(std::move(opener)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  kolRow = new QWidget(this);
  auto* kol = new QHBoxLayout(kolRow);
  kol->setContentsMargins(0, 0, 0, 0);
  author = new PlainButton(kolRow);
  author->tint(ember());
  mentions = new PlainButton(kolRow);
  mentions->tint(ember());
  kol->addWidget(author);
  kol->addStretch(1);
  kol->addWidget(mentions);
  column->addWidget(kolRow);
  connect(author, &QAbstractButton::clicked, this, [this] {
    // `drawn` is checked again because the button's label and its target must come from the same
    // look.
    if (drawn && drawn->author) openAuthor(m, *drawn->author);
  });
  connect(mentions, &QAbstractButton::clicked, this, [this] {
    if (drawn && drawn->mentions) m.app.showMentions(*drawn->mentions);
  });

  auto* links = new QHBoxLayout;
  links->setSpacing(8);
  auto* insight = new WideLink(QStringLiteral("InsightX"), QStringLiteral("insightx"), false, tile(), paper(), this);
  auto* fomoLink = new WideLink(QStringLiteral("FOMO"), QStringLiteral("fomo"), true, paper(), ink(), this);
  insightX = insight;
  fomo = fomoLink;
  links->addWidget(insight, 1);
  links->addWidget(fomoLink, 1);
  column->addLayout(links);
  connect(insight, &QAbstractButton::clicked, this, [this] {
    // An empty `open` would throw when called, so the click does nothing without one.
    if (drawn && drawn->insightX && open) open(*drawn->insightX);
  });
  connect(fomoLink, &QAbstractButton::clicked, this, [this] {
    if (drawn && open) open(drawn->fomo);
  });

  // The signal fires as a change is under way; the zero timer runs refresh() once control is back
  // in the event loop, when the new values can be read. With `this` as context, a queued refresh
  // is dropped if the widget is destroyed first.
  const auto later = [this] { QTimer::singleShot(0, this, [this] { refresh(); }); };
  connect(&market, &ObservableObject::objectWillChange, this, later);
  connect(&m, &ObservableObject::objectWillChange, this, later);
  connect(m.dex.get(), &ObservableObject::objectWillChange, this, later);
  // Fills `drawn` and sets the rows' visibility before the first paint or click.
  refresh();
}

void DEXActions::refresh() {
  const Look l = look(m, market, url);
  // Hides the mentions button as well, being its parent; look() sets mentions only along with an
  // author.
  kolRow->setVisible(l.author.has_value());
  if (l.author) author->label(QStringLiteral("KOL · @") + *l.author + QStringLiteral(" →"), uiFont(12));
  mentions->setVisible(l.mentions.has_value());
  if (l.mentions) mentions->label(u'$' + *l.mentions + QStringLiteral(" · KOL"), uiFont(12));
  insightX->setVisible(l.insightX.has_value());
  // A screen reader reads the description, not the tooltip's markup.
  setPlainToolTip(insightX, QStringLiteral("InsightX Atlas · ") + l.address);
  insightX->setAccessibleDescription(QStringLiteral("InsightX Atlas · ") + l.address);
  setPlainToolTip(fomo, QStringLiteral("FOMO · ") + l.address);
  fomo->setAccessibleDescription(QStringLiteral("FOMO · ") + l.address);
  // Stored on every refresh, including for rows now hidden, so no click can use an older look.
  drawn = l;
}
