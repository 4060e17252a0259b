#pragma once
// The text a Services request hands over, and the pasteboard it came from. X11 has two: the
// clipboard ("CLIPBOARD", what Copy puts there) and the selection ("PRIMARY", whatever text is
// selected at the moment).

#include <QString>

#include <optional>

struct ServicePasteboard {
  static inline const QString general = QStringLiteral("CLIPBOARD");
  static inline const QString selection = QStringLiteral("PRIMARY");

  QString name;
  std::optional<QString> string;  // none when it holds no text

  // The selected text, read through the application's display connection; it may wait for the
  // selection's owner, so only a short-lived helper process reads it.
  static ServicePasteboard readSelection();
};
