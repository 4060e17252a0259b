#pragma once
// The chain head check: asks the chain's JSON-RPC endpoint which chain it serves and its newest
// block, and gives "#" and the block number with the locale's digit grouping. Every failure, a
// chain other than 4663 included, gives none; the block number is then not asked for.

#include "platform/HttpClient.h"
#include "platform/SettingsStore.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace ChainHead {
// The setting that holds the endpoint, and its value when none is set.
inline constexpr const char* endpointKey = "chainEndpoint";
QUrl defaultEndpoint();
QUrl endpoint(const SettingsStore& settings);

QCoro::Task<std::optional<QString>> fetchHead(HttpClient& http, QUrl endpoint, QString locale);

// A JSON-RPC quantity: two prefix characters, not checked, then base-16 digits with an optional
// sign. None when the rest does not read or does not fit in 64 bits.
std::optional<qint64> quantity(const QString& text);
}  // namespace ChainHead
