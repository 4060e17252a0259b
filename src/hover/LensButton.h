#pragma once
// The lens card: a capsule beside a found token or video link with the button that opens it, or
// a short note alone, and always a close button. Its decisions are in `look`; the widget only
// lays them out.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class LensButton final : public QWidget {
public:
  struct Look {
    bool main = false;                // a main button (there is an asset)
    bool video = false;               // the video form: play symbol, "Open at the side", split symbol
    std::optional<QString> provider;  // a streaming page's service, before "Open at the side"
    QString label;                    // the main button's text, or the note
    QString value;                    // the token as shown (an address shortened), token form only
    QString tooltip;                  // the whole value, token form only
  };
  static Look look(const std::optional<QString>& asset, const QString& note);

  LensButton(const std::optional<QString>& asset, const QString& note, std::function<void()> open,
             std::function<void()> dismiss, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
};
