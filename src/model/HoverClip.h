#pragma once
// A video link found under the pointer, in canonical form: a YouTube clip's watch address, or a
// streaming service's title page. Parsing `address` again gives an equal clip.

#include <QString>

#include <optional>

struct HoverClip {
  QString address;
  QString provider;     // "YouTube", or the service's title ("Netflix", "Apple TV")
  bool cinema = false;  // a streaming page, not a clip

  bool operator==(const HoverClip&) const = default;

  // A clip first, then a streaming page.
  static std::optional<HoverClip> from(const QString& text);
  // Whether the user's hover settings want this link.
  bool enabled(bool youtube, bool films) const { return cinema ? films : youtube; }
};
