#pragma once
// The public X client's shared rules: the error it throws, the two identifier rules the whole
// system uses for X post IDs, and the short user text for any network failure. The client
// itself (FxTwitter requests and records) is the scanner's.

#include <QString>
#include <QStringView>

#include <exception>
#include <optional>

namespace PublicX {

class Problem : public std::exception {
public:
  enum class Kind { http, invalid };

  static Problem http(int status) { return Problem(Kind::http, status); }
  static Problem invalid() { return Problem(Kind::invalid, 0); }

  const char* what() const noexcept override { return kind == Kind::http ? "http" : "invalid"; }
  bool operator==(const Problem& other) const { return kind == other.kind && status == other.status; }

  Kind kind;
  int status;  // for `http`: the status, 0 when the answer was not HTTP

private:
  Problem(Kind k, int s) : kind(k), status(s) {}
};

// A post or user ID: 2 to 20 ASCII digits and nothing else.
bool validID(QStringView text);

// The post ID of an X post link ("https://" optional): handle, "status", id.
std::optional<QString> statusID(QStringView text);

// One short user text for an error: a time-out says so, an HTTP status is appended to
// "Unavailable", anything else is "Unavailable".
QString issue(std::exception_ptr error);

}  // namespace PublicX
