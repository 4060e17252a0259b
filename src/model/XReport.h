#pragma once
// The five archive report kinds. The raw value names the report on the wire.

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

enum class XReport { names, deleted, addresses, account, tokens };

inline constexpr std::array<XReport, 5> allXReports{XReport::names, XReport::deleted, XReport::addresses,
                                                    XReport::account, XReport::tokens};

inline QString rawValue(XReport r) {
  switch (r) {
    case XReport::names:
      return QStringLiteral("username-history");
    case XReport::deleted:
      return QStringLiteral("deleted-posts");
    case XReport::addresses:
      return QStringLiteral("posts");
    case XReport::account:
      return QStringLiteral("account");
    case XReport::tokens:
      return QStringLiteral("mentioned-tokens");
  }
  return {};
}

// The kinds of a summary batch, in request order: every kind but the profile.
inline constexpr std::array<XReport, 4> summaryXReports{XReport::names, XReport::deleted, XReport::addresses,
                                                        XReport::tokens};

// Exactly one of the five raw values, letter case included.
inline std::optional<XReport> xReport(QStringView raw) {
  for (XReport r : allXReports)
    if (rawValue(r) == raw) return r;
  return std::nullopt;
}

// The tab title, translated.
QString title(XReport r);
// The symbol the tab shows (a name of the icon table).
QString icon(XReport r);

inline size_t qHash(XReport r, size_t seed = 0) noexcept {
  return ::qHash(int(r), seed);
}
