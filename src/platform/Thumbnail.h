#pragma once
// Pictures that come from outside (token artwork, a player's cover) decoded under one rule: PNG,
// JPEG, WebP or GIF (its first frame) by their first bytes, at most 2 MiB, 8 to 6,144 pixels a
// side and at most 16,777,216 in all, turned by the EXIF orientation and scaled to at most 768
// pixels (wide pictures) or 384. Any thread.

#include <QByteArray>
#include <QImage>

#include <optional>

inline constexpr qint64 maxPictureBytes = 2 * 1024 * 1024;

std::optional<QImage> pictureThumbnail(const QByteArray& data);
