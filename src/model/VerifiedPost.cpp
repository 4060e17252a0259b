/*
 * Pairs a reader entry's author with its post once PublicX::attributed accepts it.
 */
#include "model/VerifiedPost.h"

VerifiedPost VerifiedPost::make(const PublicX::Entry& entry, const QString& handle, Date now) {
  auto [author, post] = PublicX::attributed(entry, handle, now);
  return {std::move(author), std::move(post)};
}
