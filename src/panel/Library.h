#pragma once
// The Library page: the panel's table of contents, one row for each place the panel can go.

#include "ui/PageView.h"

#include <QList>
#include <QString>

#include <functional>

class Deck;
class QAbstractButton;
class Model;

namespace library {
struct Row {
  QString symbol;
  QString title;  // shown through the translation hook
  std::function<void(Model&)> action;
};
// The rows, in order.
const QList<Row>& rows();
}  // namespace library

class Library final : public PageView {
  Q_OBJECT
public:
  Library(Deck& deck, QWidget* parent);
  void render() override {}
  // `Deck.link`: one row that runs `action` when clicked.
  static QAbstractButton* link(const QString& symbol, const QString& title, std::function<void()> action,
                               QWidget* parent);

  QList<QAbstractButton*> links;
};
