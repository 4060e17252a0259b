#pragma once
// The panel's capsule button: 34 points tall, a plain look on `chip` and a narrower primary look
// on blue, dimmed to 0.68 while pressed. It has no hover or disabled look.

#include "ui/PanelButton.h"

#include <QAbstractButton>

class SoftButton final : public PanelButton {
  Q_OBJECT
public:
  explicit SoftButton(const QString& text, bool primary = false, QWidget* parent = nullptr);

  bool primary() const { return isPrimary; }
  double padding() const { return isPrimary ? 10 : 12; }
  static constexpr int height = 34;
  // A symbol in place of the text, in the label's colour; the text stays the accessible name.
  void setSymbol(const QString& name);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  bool isPrimary;
  QString symbol;
};
