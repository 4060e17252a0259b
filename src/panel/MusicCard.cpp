#include "panel/MusicCard.h"

#include "model/Model.h"
#include "panel/Deck.h"
#include "panel/OverviewFeeds.h"
#include "platform/Translation.h"
#include "ui/Controls.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

MusicCard::MusicCard(Deck& d, QWidget* parent) : PageView(parent), deck(d) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(17, 0, 17, 0);
  column->setSpacing(10);
  column->addStretch(1);
  title = plainLabel(QString(), uiFont(12, QFont::Medium), paper(), this);
  artist = plainLabel(QString(), uiFont(11), paper(), this);
  connectButton = new PlainButton(this);
  connectButton->alignLeading = true;
  column->addWidget(title);
  column->addWidget(artist);
  column->addWidget(connectButton, 0, Qt::AlignLeading);
  column->addStretch(1);
  setFixedHeight(100);
  connect(connectButton, &QAbstractButton::clicked, this, [this] { connectMusic(deck.m); });
}

void MusicCard::render() {
  const Model& m = deck.m;
  const bool playing = !m.track->isEmpty();
  title->setText(playing ? m.track.get() : ::tr(QStringLiteral("Nothing Playing")));
  artist->setText(m.artist.get());
  artist->setVisible(playing);
  connectButton->setVisible(!playing);
  const QString label = m.music.get() ? ::tr(QStringLiteral("Open Music")) : ::tr(QStringLiteral("Connect Music"));
  if (connectButton->text() != label) {
    connectButton->label(label, uiFont(11)).tint(fade());
    connectButton->setAccessibleName(label);
  }
}

void MusicCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect());
  QPainterPath shape;
  shape.addRoundedRect(box, 24, 24);
  p.fillPath(shape, cardGround());
  p.setPen(QPen(cardOutline(), 1));
  QPainterPath outline;
  outline.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 23.5, 23.5);
  p.drawPath(outline);
}
