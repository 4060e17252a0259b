// The pull reader accepts exactly JSON and reads records by JsonReader's rules.
#include "platform/JsonStream.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Two steps decide: skip() takes one whole value and finish() refuses whatever follows it, so "{}
// x" gets through the first and fails the second.
bool valid(const QByteArray& text) {
  try {
    JsonStream in(text);
    in.skip();
    in.finish();
    return true;
  } catch (const JsonError&) {
    return false;
  }
}

TEST(JsonStream, AcceptsExactlyTheGrammar) {
  const char* good[] = {R"({})",
                        R"([])",
                        R"({"a": [1, -0.5, 2e10, 1E-3, 0]})",
                        R"("\u00e9\n\"")",
                        R"(  true  )",
                        R"(null)",
                        R"({"a": {"b": {"c": []}}})",
                        "\"caf\xC3\xA9\"",
                        R"([false, "x"])",
                        R"({"": 1, "a": 2})"};
  for (const char* text : good) EXPECT_TRUE(valid(text)) << text;
  // The explicit lengths matter. Built from the bare literal, "{}\0" would stop at the NUL and
  // become "{}", which is valid. The last text is balanced, so its depth of 300 is the one thing
  // wrong with it.
  const QByteArray bad[] = {"",
                            "{",
                            "{} x",
                            "{\"a\" 1}",
                            "{\"a\": 1,}",
                            "[1,]",
                            "[01]",
                            "[1.]",
                            "[-]",
                            "[1e]",
                            "[.5]",
                            "tru",
                            "nul",
                            "{'a': 1}",
                            "\"a\\x\"",
                            "\"\\u12G4\"",
                            "\"tab\there\"",
                            QByteArray("\"nul\0\"", 6),
                            QByteArray("{}\0", 3),
                            "\"\xC3\"",
                            "\"\xFF\xFE\"",
                            QByteArray(300, '[') + QByteArray(300, ']')};
  for (const QByteArray& text : bad) EXPECT_FALSE(valid(text)) << text.left(40);
}

TEST(JsonStream, ReadsMembersByTheirDecodedNames) {
  const QByteArray text = R"({"addr\u0065ss": "0xAB", "skip": {"deep": [1, {"x": null}]}, "name": null, "n": 5})";
  JsonStream in(text);
  std::optional<QString> address, name;
  bool sawName = false;
  // The callback has to consume the member's value on every path, else the reader would stand at a
  // value where it expects a comma or the closing brace.
  in.object([&](QByteArrayView key) {
    if (key == "address") {
      address = in.string(u"address");
    } else if (key == "name") {
      sawName = true;
      name = in.optionalString(u"name");
    } else if (key == "n") {
      // A refused type must leave the value unread: the skip() after it still has to find the 5.
      EXPECT_THROW(in.string(u"n"), JsonError);
      in.skip();
    } else {
      in.skip();
    }
  });
  in.finish();
  EXPECT_EQ(address, QStringLiteral("0xAB"));
  // A null and an absent member both leave `name` empty; the flag tells them apart.
  EXPECT_TRUE(sawName);
  EXPECT_EQ(name, std::nullopt);
  JsonStream escaped(R"("a\"b\\c\/d\u00e9\ud83d\ude80")");
  EXPECT_EQ(escaped.string(u"s"), QString::fromUtf8("a\"b\\c/dé🚀"));
}

}  // namespace
