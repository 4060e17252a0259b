#pragma once
// The DEX page's state machine on the model's DEXLookup: what an entered, pasted, dropped or
// picked input shows, and the page's one background task (a ticker search or a post read). Main
// thread only.
//
// Every cancel gives `DEXLookup::lookupID` a new value; a task's answer is applied only while the
// model exists, the task is not cancelled and the ID is the one it started with, so a late answer
// of abandoned work never reaches the page.

#include "model/DEXInput.h"
#include "model/DEXValue.h"
#include "model/Venue.h"
#include "model/XResult.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class Model;

// WETH on Robinhood Chain; the example token "$AI" (aiDemoAddress) is the model's.
inline const QString wethExample = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");

void cancelDEX(Model& m);
void resetDEX(Model& m);
void previewAsset(Model& m, const QString& token);
void lookup(Model& m, const QString& token, const QList<Venue>& venues = {});
void findMatches(Model& m, const QString& symbol);
void acceptDEX(Model& m, const std::optional<DEXInput>& input, bool readOnce = false);
void submitDEX(Model& m);
void pasteDEX(Model& m);
void acceptPastedDEX(Model& m, const std::optional<DEXInput>& input);
void presentPost(Model& m, const XResult::Post& post, const QString& from);
// Opens the X scanner on `handle`: on the post the page verified when it is that account's and
// public X reading is on, else on a scan of the account.
void openAuthor(Model& m, const QString& handle);
void enableXContracts(Model& m);

// The text of the clipboard as plain text, whatever form it was copied in.
QString clipboardPlainText();
