#include "panel/Deck.h"

#include "model/Model.h"
#include "platform/Translation.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

Deck::Deck(Model& model, QWidget* parent) : QWidget(parent), m(model) {
  setAutoFillBackground(true);
  setLayoutDirection(isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
  setLocale(appLocale());
  auto* layout = new QVBoxLayout(this);
  title = new QLabel(this);
  title->setTextFormat(Qt::PlainText);
  QFont font = title->font();
  font.setPixelSize(17);
  font.setBold(true);
  title->setFont(font);
  notice = new QLabel(this);
  notice->setTextFormat(Qt::PlainText);
  layout->addWidget(title);
  layout->addStretch();
  layout->addWidget(notice);
  // A change is announced before it is stored, so redraw on the next turn of the loop.
  connect(&m, &ObservableObject::objectWillChange, this, [this] {
    if (std::exchange(refreshQueued, true)) return;
    QTimer::singleShot(0, this, [this] {
      refreshQueued = false;
      refresh();
    });
  });
  refresh();
}

void Deck::refresh() {
  title->setText(::tr(rawValue(m.page.get())));
  notice->setText(m.notice.get());
  notice->setVisible(!m.notice->isEmpty());
}
