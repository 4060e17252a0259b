#pragma once
// A reply that arrived but cannot be used: its content is not what was asked for
// (`cannotParse`), or the server's answer is unusable as a whole (`badServerResponse`).

#include <exception>

class ResponseError : public std::exception {
public:
  enum class Kind { cannotParse, badServerResponse };
  explicit ResponseError(Kind kind) : kind(kind) {}
  const char* what() const noexcept override {
    return kind == Kind::cannotParse ? "cannot parse response" : "bad server response";
  }
  Kind kind;
};
