#pragma once
// What a drag or the clipboard offers, in the pasteboard's own terms: items, each with its types
// and the string or data it holds under them. The drop views fill it from Qt's mime data, so
// the rules that read it stay free of any window system.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Pasteboard {
  static inline const QString fileURL = QStringLiteral("public.file-url");
  static inline const QString url = QStringLiteral("public.url");
  static inline const QString urlName = QStringLiteral("public.url-name");
  static inline const QString plainText = QStringLiteral("public.utf8-plain-text");
  static inline const QString rtf = QStringLiteral("public.rtf");

  struct Item {
    QStringList types;
    QHash<QString, QString> strings;
    QHash<QString, QByteArray> data;

    bool has(const QString& type) const { return types.contains(type); }
    std::optional<QString> string(const QString& type) const {
      const auto it = strings.constFind(type);
      return it == strings.cend() ? std::nullopt : std::optional<QString>(*it);
    }
  };

  // The copy-and-paste clipboard, which a drop never reads.
  bool general = false;
  QList<Item> items;
};
