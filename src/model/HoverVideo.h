#pragma once
// The rules by which hover reading recognises a video link: in a run of text, in an element's
// accessibility attributes, and in the link of the character under the pointer. Nothing here
// touches the network: a short link is never fetched, a redirect never followed. Any thread;
// the element reads block on the element's owner.

#include "model/HoverClip.h"
#include "model/ScreenAsset.h"
#include "platform/Accessibility.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace HoverVideo {

// The video links of a text in text order, each with its range and canonical address; none for
// texts over 2048 UTF-8 bytes.
QList<ScreenAsset::Found> matches(QStringView text);
// The link the UTF-16 position lies in, or, without a position, the link that is the whole
// trimmed text.
std::optional<std::pair<QString, AXRange>> target(QStringView text, std::optional<qsizetype> position);
// The text of a URL or text value.
std::optional<QString> rawURL(const std::optional<AXValue>& value);
// The clip a link and its labels name: the link itself when it is one; else, for no link or an
// X short link only, the one clip every label that parses names.
std::optional<HoverClip> resolve(const std::optional<QString>& link, const QStringList& labels);
// The clip an element leads to, from its "AXURL" and its labels.
std::optional<HoverClip> destination(const Accessibility& ax, const AXElement& element);
// The link text of the character at `position` of the element's text; with `dex`, a link element
// found there gives the token it names instead.
std::optional<QString> attributedLink(const Accessibility& ax, const AXElement& element, qsizetype position,
                                      bool dex = false);
std::optional<QString> link(const Accessibility& ax, const AXAttributedString& text, bool dex = false);

}  // namespace HoverVideo
