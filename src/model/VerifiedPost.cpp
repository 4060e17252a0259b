#include "model/VerifiedPost.h"

VerifiedPost VerifiedPost::make(const PublicX::Entry& entry, const QString& handle) {
  if (!entry.id || !entry.author || entry.repost || (entry.type && *entry.type != u"status"))
    throw PublicX::Problem::invalid();
  if (entry.author->screen_name.compare(handle, Qt::CaseInsensitive) != 0) throw PublicX::Problem::invalid();
  XResult::Post post;
  post.id = *entry.id;
  post.text = entry.text.value_or(QString());
  return {{entry.author->screen_name}, post};
}
