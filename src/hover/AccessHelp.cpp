/*
 * Shows whether access is granted and, if not, a button that asks for it. refresh() hands a
 * callback to ask, and the answer arrives through show(), possibly after refresh() has returned.
 * Showing the card asks at once and starts a 2-second timer; hiding it stops the timer.
 */
#include "hover/AccessHelp.h"

#include "platform/AccessibilityTrust.h"
#include "platform/Process.h"
#include "platform/Translation.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Both strings are built from the same words, so the spoken text differs from the visible one only
// by the leading symbol.
AccessHelp::Look AccessHelp::look(bool trusted) {
  if (trusted) {
    const QString words = QStringLiteral("Linux · ") + ::tr(QStringLiteral("Accessibility granted"));
    return {true, QStringLiteral("✓ ") + words, words};
  }
  const QString words = ::tr(QStringLiteral("Hover needs access"));
  return {false, QStringLiteral("✋ ") + words, words};
}

void AccessHelp::openSettings() {
  if (process::testing) return;
  AccessibilityTrust::enable();
}

AccessHelp::AccessHelp(Ask a, QWidget* parent) : QWidget(parent), ask(std::move(a)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(5);
  text = new QLabel(this);
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  QFont caption = text->font();
  caption.setPixelSize(11);
  text->setFont(caption);
  button = new QPushButton(::tr(QStringLiteral("Turn on Accessibility")), this);
  button->setFlat(true);
  button->setFont(caption);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      QStringLiteral("QPushButton { color: %1; border: none; text-align: left; padding: 0; }").arg(css(ember())));
  column->addWidget(text);
  column->addWidget(button, 0, Qt::AlignLeft);
  connect(button, &QPushButton::clicked, this, [] { openSettings(); });
  // Each ask is a call on the accessibility bus: the card asks only while it is on screen, and at
  // once when it shows.
  poll = new QTimer(this);
  poll->setInterval(2000);
  connect(poll, &QTimer::timeout, this, [this] { refresh(); });
  // Gives the card a complete state first, because the answer that refresh() asks for may come
  // later, or not at all when ask is empty.
  show(false);
  refresh();
}

void AccessHelp::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
  poll->start();
}

void AccessHelp::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  poll->stop();
}

void AccessHelp::refresh() {
  if (!ask) return;
  // The card can be destroyed before the answer comes. The QPointer is then null and the answer is
  // dropped.
  QPointer<AccessHelp> self(this);
  ask([self](bool trusted) {
    if (self) self->show(trusted);
  });
}

// Updates the contents, not the card's visibility. Its name hides QWidget::show(), so code holding
// an AccessHelp shows the card with setVisible(true).
void AccessHelp::show(bool trusted) {
  const Look l = look(trusted);
  text->setText(l.text);
  text->setAccessibleName(l.spoken);
  text->setStyleSheet(QStringLiteral("color: %1").arg(css(l.granted ? mint() : fade())));
  button->setVisible(!l.granted);
}
