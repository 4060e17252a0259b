/*
 * Reads a text as a YouTube clip or else as a streaming page, marking only the page as `cinema`,
 * which `enabled` checks.
 */
#include "model/HoverClip.h"

#include "model/CinemaLink.h"
#include "model/YouTubeClip.h"

std::optional<HoverClip> HoverClip::from(const QString& text) {
  if (const auto clip = YouTubeClip::from(text)) return HoverClip{clip->address(), QStringLiteral("YouTube"), false};
  if (const auto page = CinemaLink::from(text)) return HoverClip{page->url, page->service.title(), true};
  return std::nullopt;
}
