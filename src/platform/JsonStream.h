#pragma once
// A strict pull reader for large JSON replies that a decoder walks once, taking the members it
// names and skipping the rest without building them. It accepts exactly the JSON grammar (UTF-8,
// no NUL, nothing after the value) and follows JsonReader's rules for records: a missing key and
// null are both absent, a value of another type fails the record. Every failure is a JsonError.
//
// It reads the bytes in place: the text must outlive the stream.

#include "platform/JsonReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

class JsonStream {
public:
  explicit JsonStream(QByteArrayView text) : at(text.data()), end(text.data() + text.size()) {}

  // Throws JsonError unless `text` is exactly one JSON text as RFC 8259 writes it. Qt's parser
  // takes more (unknown escapes such as "\9", numbers such as "1." and ".5", raw control
  // characters, a byte order mark), so texts from outside pass here before it sees them.
  static void check(QByteArrayView text);

  enum class Kind { object, array, string, number, boolean, null };
  // The kind of the next value.
  Kind peek();

  // Calls `member(key)` for each member of an object; `member` must read or skip its value. The
  // key is the decoded text, valid during the call.
  template <class F>
  void object(F&& member) {
    Nesting nest(*this);
    expect('{', "an object");
    space();
    if (take('}')) return;
    for (;;) {
      space();
      const QByteArrayView k = key();
      space();
      expect(':', "a \":\"");
      member(k);
      space();
      if (take('}')) return;
      expect(',', "a \",\" or \"}\"");
    }
  }
  // Calls `element()` for each element of an array; it must read or skip the element.
  template <class F>
  void array(F&& element) {
    Nesting nest(*this);
    expect('[', "an array");
    space();
    if (take(']')) return;
    for (;;) {
      element();
      space();
      if (take(']')) return;
      expect(',', "a \",\" or \"]\"");
    }
  }

  // The next value as a string; `name` says whose value it is in the error.
  QString string(QStringView name);
  // None for null; a string; anything else fails.
  std::optional<QString> optionalString(QStringView name);
  // True (and consumed) when the next value is null.
  bool null();
  // Checks and passes over one value of any kind.
  void skip();
  // Nothing but white space may follow the value.
  void finish();

  [[noreturn]] static void wrongType(QStringView name, const char* wanted);
  [[noreturn]] static void missing(QStringView name);

  // Deeper nesting than any reply we read fails, rather than the stack.
  static constexpr int maxDepth = 256;

private:
  struct Nesting {
    explicit Nesting(JsonStream& s) : stream(s) {
      if (++stream.depth > maxDepth) stream.fail("less nesting");
    }
    ~Nesting() { --stream.depth; }
    JsonStream& stream;
  };
  void space() {
    while (at < end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t')) ++at;
  }
  bool take(char c) {
    if (at < end && *at == c) {
      ++at;
      return true;
    }
    return false;
  }
  void expect(char c, const char* what);
  [[noreturn]] void fail(const char* what) const;
  QByteArrayView key();
  // The raw bytes of a string between its quotes, and whether it holds escapes.
  QByteArrayView rawString(bool& escaped);
  QByteArray unescape(QByteArrayView raw) const;
  void literal(const char* word);
  void number();

  const char* at;
  const char* const end;
  const char* start = at;
  QByteArray keyBuffer;
  int depth = 0;
};
