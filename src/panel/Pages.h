#pragma once
// The pages of the overview, tools, sets and settings in the least form the panel needs until
// they are built out, and the frame's stand-in for pages other features supply (DEX, scanner).

#include "model/Page.h"
#include "ui/PageView.h"

#include <QList>
#include <QString>
#include <QStringList>

class Deck;
class Model;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class SoftButton;
class WorkspacePage;

namespace sets {
// The editor's rows: the current apps' paths in order, then chosen paths not among them, sorted.
QStringList editorPaths(const Model& m);
bool canSave(const Model& m);
QString saveTitle(const Model& m);
void toggle(Model& m, const QString& path);
void selectAll(Model& m);
}  // namespace sets

namespace tools {
QString chainStatus(const Model& m);
QString chainButton(const Model& m);
}  // namespace tools

// The list of saved sets with the editor of the set being typed.
class SetsPage final : public PageView {
  Q_OBJECT
public:
  SetsPage(Deck& deck, QWidget* parent);
  void render() override;

  SoftButton* add;
  QAbstractButton* undo;
  QLineEdit* name;
  SoftButton* save;
  QList<QAbstractButton*> setRows;
  QList<QAbstractButton*> appRows;

private:
  void rebuild();
  Deck& deck;
  QWidget* listMode;
  QWidget* editorMode;
  QVBoxLayout* setsList;
  QVBoxLayout* appsList;
  QLabel* emptyText;
  QString drawn;
};

// The Sets page: a selected set's own page, or the list and editor.
class SetsFrame final : public PageView {
  Q_OBJECT
public:
  SetsFrame(Deck& deck, QWidget* parent);
  void render() override;
  WorkspacePage* workspace;
  SetsPage* list;

private:
  Deck& deck;
};

// The tools page's Robinhood Chain card.
class ToolsPage final : public PageView {
  Q_OBJECT
public:
  ToolsPage(Deck& deck, QWidget* parent);
  void render() override;
  QLabel* status;
  SoftButton* check;

private:
  Deck& deck;
};

class OverviewPage final : public PageView {
  Q_OBJECT
public:
  OverviewPage(Deck& deck, QWidget* parent);
  void render() override {}
};

// The settings page's title, with the quick start below it.
class SettingsPage final : public PageView {
  Q_OBJECT
public:
  SettingsPage(Deck& deck, QWidget* parent);
  void render() override {}
};

// The frame's page for a feature that supplies its own view later.
class PendingPage final : public PageView {
  Q_OBJECT
public:
  PendingPage(Deck& deck, Page page, QWidget* parent);
  void render() override;

private:
  Deck& deck;
  Page page;
  QLabel* detail;
};
