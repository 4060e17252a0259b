#pragma once
// The top slot of the Switch and Sets pages: the search field and the four filter chips.

#include "model/Page.h"
#include "platform/Observable.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class Deck;
class Model;
class PlainButton;
class QLineEdit;

namespace tabs {
// The chips in order; their untranslated names are the values of `Model.section`.
const QStringList& chips();
bool selected(const QString& chip, Page page, const QString& section);
// A chip press: clears the search and the chosen set, then shows the chip's list from the top.
void press(Model& m, const QString& chip, const std::function<void(const std::function<void()>&)>& animate);
// Follows every change of the search text: typing hands the highlight to the keyboard, and the
// first character typed on the Sets page, while no set name is being typed, shows the Switch list.
void queryChanged(Model& m, const QString& text);
// Horizontal padding of a chip's label.
double chipPadding(const QString& language);
// The font scale that lets every chip fit `width` with 3 points between them, down to 0.73.
double chipScale(const QList<double>& labelWidths, double padding, double width);
}  // namespace tabs

class Tabs final : public QWidget {
  Q_OBJECT
public:
  Tabs(Deck& deck, QWidget* parent);
  void render();
  QLineEdit* field() const { return search; }
  PlainButton* clearButton() const { return clear; }
  QList<QWidget*> chipButtons() const { return chipWidgets; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void layoutChips();
  Deck& deck;
  QWidget* capsuleBox;
  QLineEdit* search;
  PlainButton* clear;
  QWidget* chipRow;
  QList<QWidget*> chipWidgets;
  Subscription queryWatch;
};
