#pragma once
// The public X client's account records, as far as the scanner core reads them: the account's
// user ID and its handle-change summary. The client and the rest of the records come with the
// public X lookup.

#include <QString>

#include <optional>

namespace PublicX {

struct Changes {
  std::optional<qint64> count;
  std::optional<QString> last_changed_at;
  bool operator==(const Changes&) const = default;
};

struct Profile {
  QString id;
  std::optional<Changes> changes;  // from the profile's about_account
  bool operator==(const Profile&) const = default;
};

struct About {
  std::optional<Changes> username_changes;
  bool operator==(const About&) const = default;
};

}  // namespace PublicX
