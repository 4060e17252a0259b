#pragma once
// The Tools, Sets and Settings pages, and the frame's stand-in for pages other features supply
// (DEX, scanner). The Pulse page is in panel/Overview.h.

#include "model/Page.h"
#include "panel/Overview.h"
#include "ui/PageView.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Deck;
class Model;
class FitLabel;
class PlainButton;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class SoftButton;
class Toggle;
class WorkspacePage;

namespace sets {
// The editor's rows: the current apps' paths in order, then chosen paths not among them, sorted.
QStringList editorPaths(const Model& m);
bool canSave(const Model& m);
QString saveTitle(const Model& m);
void toggle(Model& m, const QString& path);
void selectAll(Model& m);
// A set row shows the icons of its first six apps and "+N" for the rest.
inline constexpr qsizetype rowIcons = 6;
QString moreApps(qsizetype paths);
// How far apart a row's icons of 25 points stand in `width`: 25, or closer, so that "+N"
// (`moreWidth` wide, 3 points after the last icon) shows whole.
double iconPitch(double width, qsizetype icons, double moreWidth);
// The empty state shows the icons of the first four current apps.
inline constexpr qsizetype emptyIcons = 4;
// The Undo row: the title of the set removed last; none while nothing can be undone.
std::optional<QString> undoTitle(const Model& m);
// Ctrl+Z on the list of sets, while the Undo row shows; false where the key is not the page's.
bool undoByKey(Model& m);
}  // namespace sets

namespace tools {
QString chainStatus(const Model& m);
QString chainButton(const Model& m);
// The focus session: "25:00" (minutes not capped), the main button's title, and the 60 ticks of
// 25 s each, lit while their start lies before the seconds left.
QString countdown(qint64 seconds);
QString mainButton(const Model& m);
inline constexpr int ticks = 60;
bool tickLit(int i, qint64 seconds);
double tickHeight(int i);
void resetTimer(Model& m);
// The activity area: the explanation while tracking is off, a hint while nothing is counted yet,
// else one row per app, the longest first.
struct ActivityRow {
  QString path, name, time;
  qint64 seconds;
};
std::optional<QString> activityHint(const Model& m);
QList<ActivityRow> activityRows(const Model& m);
}  // namespace tools

namespace settings {
// The accessibility card under the video switches, and "Scan images on hover", as the hover
// switches, the picker and the accessibility permission allow.
bool showsAccessHelp(const Model& m);
bool showsScanImages(const Model& m);
// "Turn on Accessibility" under "Include window titles" while the window list is refused; the X
// window manager's list needs no permission.
bool showsAccessButton(const Model& m);
// The caption under "X profile at right edge", and the help under the tabs switch: the same
// sentence, or the failure while the last read of tabs failed.
QString tabsNote();
QString tabsHelp(const Model& m);
QString versionLine();
// The switches' actions beyond storing the flag: "Scan images on hover" is checked against
// Screen Recording when it turns on, the music card is read or emptied, and the Switch list's
// sources reload.
void setScanImages(Model& m, bool on);
void setMusic(Model& m, bool on);
void setWindowTitles(Model& m, bool on);
void setTabs(Model& m, bool on);
}  // namespace settings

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
  SoftButton* chooseApps;  // the empty state's, under its app icons
  QLabel* emptyIcons;
  QList<QAbstractButton*> setRows;
  QList<QAbstractButton*> openButtons;
  QList<QAbstractButton*> menuButtons;
  QList<QAbstractButton*> appRows;

private:
  void rebuild();
  Deck& deck;
  QWidget* listMode;
  QWidget* editorMode;
  QVBoxLayout* setsList;
  QVBoxLayout* appsList;
  QWidget* empty;
  QList<QWidget*> rowWidgets;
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

// The Tools page: the focus session, the Robinhood Chain card and active time by app.
class ToolsPage final : public PageView {
  Q_OBJECT
public:
  ToolsPage(Deck& deck, QWidget* parent);
  void render() override;
  QLabel* date;
  FitLabel* countdown;
  SoftButton* reset;
  SoftButton* run;
  QWidget* progress;
  QLabel* status;
  SoftButton* check;
  Toggle* tracking;
  QLabel* hint;
  QList<QWidget*> activity;

private:
  Deck& deck;
  QVBoxLayout* rows;
  QString drawnRows;
};

// The Preferences page: every switch, the hover feature's block and card, the version line and
// Quit, with the quick start below.
class SettingsPage final : public PageView {
  Q_OBJECT
public:
  SettingsPage(Deck& deck, QWidget* parent);
  void render() override;
  struct Switch {
    Toggle* toggle;
    QString key;  // the switch's text, its accessible name
  };
  QList<Switch> switches;
  Toggle* toggle(const QString& text) const;
  QWidget* accessSlot;  // item: the accessibility card
  QWidget* scanImages;  // its switch and caption
  QAbstractButton* accessButton;
  QLabel* tabsHelp;
  QLabel* intro;
  QLabel* version;
  SoftButton* quit;

private:
  Deck& deck;
  QVBoxLayout* hoverSlot;
  QVBoxLayout* accessLayout;
  QWidget* placedHover = nullptr;
  QWidget* placedAccess = nullptr;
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
