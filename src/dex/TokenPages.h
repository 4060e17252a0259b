#pragma once
// The token's pages on other sites, which the page, its actions and the market's links all build:
// the FOMO page (addresses only, zero address included) and the InsightX Atlas page.
#include <QString>
#include <QUrl>

#include <optional>

std::optional<QUrl> fomoAddress(const QString& text);
std::optional<QUrl> insightXAddress(const QString& text);
