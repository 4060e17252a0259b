#pragma once
// The one normaliser of X handles. Every feature that turns user text or a link into a handle
// asks it, so a handle that one accepts, all accept.

#include <QString>
#include <QStringView>

#include <optional>

// The handle, as written, of a profile link on the X web hosts ("https://", optionally "www." or
// "mobile.", the host, "/", the name, an optional "/" and an optional query or fragment); with
// `manual` also of a typed name with at most one leading "@". The name is 1 to 15 ASCII letters,
// digits or underscores and no reserved X path word ("home", "i", "search", ...) in any case.
// Texts over 512 UTF-8 bytes give nothing.
std::optional<QString> xHandle(QStringView text, bool manual = false);

// 1 to 15 ASCII letters, digits or underscores.
bool handleShape(QStringView name);

// A handle in its normal form: what xHandle in manual mode gives back unchanged. The request
// builders send only such a handle.
bool bareHandle(QStringView handle);
