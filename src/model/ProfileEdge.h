#pragma once
// The shared readers of X profile and post links.

#include <QString>
#include <QStringView>

#include <optional>

namespace ProfileEdge {

// The handle of an https profile link on the X web hosts, also with one of the profile tabs
// "with_replies", "media", "highlights" or "articles" after it. The handle keeps its case.
std::optional<QString> handle(QStringView text);

// The handle in anything typed for an account: a handle with or without "@", a profile link
// with or without its scheme, or an https post link (its author). Over 512 UTF-8 bytes: nothing.
std::optional<QString> manualHandle(QStringView text);

}  // namespace ProfileEdge
