#pragma once
// A DeFi protocols list in the shape of DefiLlama's "/protocols": `entries` varied entries with
// the keys the real list carries (strings, numbers, Booleans, nulls, arrays and objects), null
// addresses, "-" symbols and chain-prefixed addresses among them. Three entries name the X account
// "alice": two with plain slugs ("alice-swap", "alice-v2"), one whose slug has a space.
//
// The text varies from entry to entry, as the real one does, so it compresses about as well.

#include <QByteArray>

QByteArray protocolsFixture(int entries = 5000);
