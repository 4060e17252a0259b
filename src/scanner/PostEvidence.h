#pragma once
// One X post as the scanner shows it behind a finding: a marker line (deleted, repost, #ad) with
// its date and ID, then its whole text. Address groups, call rows, the selected report's post
// list and the saved-history panels all show posts this way. ScannerWidgets::evidence lays it
// out; the tests call this.

#include "model/XResult.h"

#include <QString>

struct PostEvidence {
  QString id;
  bool deleted = false;  // a trash mark in orange
  bool repost = false;   // "↻ RT"
  bool adTag = false;    // "#ad" in orange; never on a repost
  QString date;          // abbreviated, or "—"
  QString number;        // "#" and the ID, on one line
  QString text;          // as posted, or "Unavailable"
  bool operator==(const PostEvidence&) const = default;

  static PostEvidence of(const XResult::Post& post, bool deleted, const QString& locale);
};
