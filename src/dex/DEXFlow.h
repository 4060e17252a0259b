#pragma once
// The DEX page's flow on the model: cancelling, resetting, looking up and accepting a token.
// Token search and post reading come with the token search; until then a ticker stays loading.

#include "model/DEXInput.h"
#include "model/Venue.h"

#include <QList>
#include <QString>

#include <optional>

class Model;

// The example token shown as "$AI".
inline const QString aiDemoAddress = QStringLiteral("0x2e8c31162b855a2ffa90f6f8634643ad6f111e18");

void cancelDEX(Model& m);
void resetDEX(Model& m);
void previewAsset(Model& m, const QString& token);
void lookup(Model& m, const QString& token, const QList<Venue>& venues = {});
void findMatches(Model& m, const QString& symbol);
void acceptDEX(Model& m, const std::optional<DEXInput>& input, bool readOnce = false);
