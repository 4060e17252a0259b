#pragma once
// The bottom slot on every page: Preferences, Library (Back on the Library page), New workspace
// (Tools at the right screen edge) and, on the Sets page with a chosen set, Open Workspace.

#include <QString>
#include <QWidget>

class Deck;
class Model;
class PlainButton;
class SoftButton;

namespace footer {
struct Look {
  bool openWorkspace = false;
  QString library;        // the middle button's title
  QString trailingHelp;   // tooltip of the trailing button
  QString trailingLabel;  // its accessibility label
  bool operator==(const Look&) const = default;
};
Look look(const Model& m);

void preferences(Model& m);
void openWorkspace(Model& m);
void library(Model& m);
void trailing(Model& m);
}  // namespace footer

class Footer final : public QWidget {
  Q_OBJECT
public:
  Footer(Deck& deck, QWidget* parent);
  void render();

  PlainButton* preferences;
  SoftButton* openWorkspace;
  SoftButton* library;
  PlainButton* trailing;

private:
  Deck& deck;
  QWidget* openSpacer;
};
