#pragma once
// The switch for "Detect addresses on X". Turning it on opens an explanation of what the
// accessibility access allows; only its confirm button turns the feature on. While the feature is
// on without access, the control says detection is paused. Its decisions are plain functions;
// the widget lays them out and, while it is on screen, asks the trust check again every 2
// seconds.

#include <QString>
#include <QWidget>

class Model;
class QLabel;
class QPushButton;
class QTimer;
class SoftButton;
class SymbolMark;
class Toggle;

class XContractControl final : public QWidget {
public:
  enum class Body { paused, explanation, statusOn, statusOff };

  // What the control shows.
  struct Look {
    bool mintSymbol;  // "text.viewfinder" in mint, else in paper
    bool switchOn;
    Body body;
    QString text;          // the paused notice, the explanation or the status line
    bool replacesHover;    // the explanation warns that DEX on hover goes off
    QString confirmTitle;  // of the explanation's confirm button, also while it is hidden
  };
  static Look look(bool xContracts, bool trusted, bool explain, bool hoverDEX);

  // The switch set by the user; the confirm and cancel buttons; the paused notice's button,
  // which asks the model to turn accessibility on (nothing under the testing flag).
  static void setSwitch(Model& m, bool& explain, bool on);
  static void confirm(Model& m, bool& explain);
  static void turnOnAccessibility(Model& m);

  explicit XContractControl(Model& m, QWidget* parent = nullptr);
  bool explaining() const { return explain; }
  // With `askAccess` the trust check is asked again, else its last answer stands.
  void refresh(bool askAccess = true);

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  Model& m;
  bool explain = false;
  bool trusted = false;
  SymbolMark* symbol;
  Toggle* toggle;
  QLabel* text;
  QLabel* warning;
  SoftButton* confirmButton;
  QPushButton* cancelButton;
  QPushButton* settingsButton;
  QTimer* poll;
};
