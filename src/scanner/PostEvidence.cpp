/*
 * Fills the display fields from a post; missing text becomes the translated "Unavailable", while
 * text that is present but empty stays empty.
 */
#include "scanner/PostEvidence.h"

#include "platform/Translation.h"
#include "scanner/ScannerPage.h"

PostEvidence PostEvidence::of(const XResult::Post& post, bool deleted, const QString& locale) {
  PostEvidence e;
  e.id = post.id;
  e.deleted = deleted;
  e.repost = post.repost();
  e.adTag = post.adTag();
  e.date = ScannerPage::date(post.postedAt, locale);
  e.number = u'#' + post.id;
  e.text = post.text ? *post.text : ::tr(QStringLiteral("Unavailable"));
  return e;
}
