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
    QString dragSymbol;        // the arrow of the "Drag to DEX" label
    bool dropHint;             // "DEX drop hint" under it
    bool hoverSwitchEnabled;   // off while "Detect addresses on X" is on
    bool hoverBlock;           // "Hover privacy" and the window controls
    bool windowControls;       // where windows can be picked
    std::optional<QString> chosen;  // "<app> · OCR" with its Cancel button
    QString pickTitle;         // "Choose DEX window", or "Cancel" while picking
    bool checking;             // "OCR · Checking…"
    bool accessCard;
    bool unavailable;          // "Window unavailable", orange
  };
  static Look look(bool dragDEX, bool dexLeft, bool hoverDEX, bool xContracts, bool waiting, bool preparing,
                   const std::optional<QString>& appName, bool failed, bool active, bool windowPicking);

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
