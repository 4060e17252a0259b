/*
 * Names the panel's pages and converts between each page and its raw text. `page` has no table of
 * its own: it compares the input with `rawValue` for each entry of `allPages`, so the raw texts
 * must stay distinct.
 */
#pragma once

#include <QString>

#include <array>
#include <optional>

enum class Page { jump, scanner, dex, library, tools, sets, pulse, settings };

// A page missing from this array would still have a raw value, but `page` would return none for
// it.
inline constexpr std::array<Page, 8> allPages{Page::jump,  Page::scanner, Page::dex,   Page::library,
                                              Page::tools, Page::sets,    Page::pulse, Page::settings};

inline QString rawValue(Page p) {
  switch (p) {
    case Page::jump:
      // Differs from the enum name: `page` accepts "Switch", not "jump" or "switch".
      return QStringLiteral("Switch");
    case Page::scanner:
      return QStringLiteral("X Scanner");
    case Page::dex:
      return QStringLiteral("DEX");
    case Page::library:
      return QStringLiteral("Library");
    case Page::tools:
      return QStringLiteral("Tools");
    case Page::sets:
      return QStringLiteral("Sets");
    case Page::pulse:
      return QStringLiteral("Pulse");
    case Page::settings:
      return QStringLiteral("Settings");
  }
  return {};
}

// Exactly one of the eight raw values, letter case included.
inline std::optional<Page> page(const QString& raw) {
  for (Page p : allPages)
    if (rawValue(p) == raw) return p;
  return std::nullopt;
}
