#pragma once
// A short welcome inside the panel: how the panel opens, two one-click demonstrations (a token on
// the DEX page and an example profile in the scanner), a button to the Switch page, and links to
// the help, privacy and terms pages.

#include "platform/Observable.h"
#include "ui/PageView.h"

#include <QColor>
#include <QString>

class Deck;
class Model;
class QAbstractButton;
class QLabel;
class SoftButton;

namespace quickstart {
void showToken(Model& m);
void showScanner(Model& m);
// The introduction names Alt+Space only while the app holds the key.
QString introduction(bool hotKeyHeld);
}  // namespace quickstart

class QuickStart final : public PageView {
  Q_OBJECT
public:
  QuickStart(Deck& deck, QWidget* parent);
  void render() override {}

  QAbstractButton* help;
  QLabel* intro;
  QAbstractButton* tokenTile;
  QAbstractButton* scannerTile;
  SoftButton* open;
  QList<QAbstractButton*> links;  // Help, Privacy, Terms

  // `Deck.shortcut`: one demonstration tile; title and detail are shown as given.
  static QAbstractButton* shortcut(const QString& symbol, const QString& title, const QString& detail,
                                   const QColor& tint, QWidget* parent);

private:
  Subscription keyWatch;
};
