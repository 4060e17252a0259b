#pragma once
// The hover settings block: "Drag to DEX", the X contract block (the embedder's), "DEX on hover"
// and under it the window picker's controls and the accessibility card. Its decisions are in
// `look`; the widget lays them out and forwards the buttons.

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class Model;
class HoverWindow;
class QLabel;
class QPushButton;
class AccessHelp;

class HoverPreferences final : public QWidget {
public:
  struct Look {
    QString dragSymbol;             // the arrow of the "Drag to DEX" label
    bool dropHint;                  // "DEX drop hint" under it
    bool hoverSwitchEnabled;        // off while "Detect addresses on X" is on
    bool hoverBlock;                // "Hover privacy" and the window controls
    bool windowControls;            // where windows can be picked
    std::optional<QString> chosen;  // "<app> · OCR" with its Cancel button
    QString pickTitle;              // "Choose DEX window", or "Cancel" while picking
    bool checking;                  // "OCR · Checking…"
    bool accessCard;
    bool unavailable;  // "Window unavailable", orange
  };
  // What the block is drawn from: the model's switches and the window picker's state.
  struct State {
    bool dragDEX = false;
    bool dexLeft = false;
    bool hoverDEX = false;
    bool xContracts = false;
    bool waiting = false;                           // the picker waits for the user's click
    bool preparing = false;                         // the chosen window's first read
    std::optional<QString> appName = std::nullopt;  // the chosen window's application
    bool failed = false;
    bool active = false;         // a window is chosen
    bool windowPicking = false;  // the desktop lets windows be picked
  };
  static Look look(const State& s);

  // `contracts` is the "Detect addresses on X" block, placed between two dividers.
  HoverPreferences(Model& m, HoverWindow& session, QWidget* contracts, bool windowPicking, QWidget* parent = nullptr);
  ~HoverPreferences() override;
  void refresh();

private:
  Model& m;
  HoverWindow& session;
  bool windowPicking;
  bool lastHoverDEX;
  struct Parts;
  Parts* parts;
};
