#pragma once
// Shows a web view owned elsewhere: it takes the given view into its own layout and never makes,
// reloads or reconfigures one.

#include <QPointer>
#include <QWidget>

class MovieWeb final : public QWidget {
public:
  explicit MovieWeb(QWidget* parent = nullptr);
  // Shows `view`, or nothing; the view keeps its page and its owner.
  void setView(QWidget* view);
  QWidget* view() const { return shown; }

private:
  QPointer<QWidget> shown;
};
