// The strict readers take exactly the JSON of RFC 8259, one table of texts side by side with Qt's
// parser, which they run after their own check: where Qt takes more, the RFC holds.
#include "platform/JsonReader.h"
#include "platform/JsonStream.h"
#include "platform/JsonStrings.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <gtest/gtest.h>

namespace {

bool strict(const QByteArray& text) {
  try {
    JsonStream::check(text);
    return true;
  } catch (const JsonError&) {
    return false;
  }
}

bool qt(const QByteArray& text) {
  QJsonParseError error{};
  QJsonDocument::fromJson(text, &error);
  return error.error == QJsonParseError::NoError;
}

bool parsed(const QByteArray& text) {
  try {
    JsonReader::parse(text);
    return true;
  } catch (const JsonError&) {
    return false;
  }
}

QByteArray nested(int depth) {
  return QByteArray(depth, '[') + QByteArray(depth, ']');
}

struct Case {
  QByteArray text;
  bool json;  // a JSON text by RFC 8259, as the strict check says
  bool qt;    // what QJsonDocument says
  // Why the two differ, when they do.
  const char* why = "";
};

const Case cases[] = {
    // Numbers.
    {"[0, -0, 7, -12, 1e5, 1E+5, 1e-5, 1.0e-5, -1e-0, 1.5E3]", true, true},
    {"[12345678901234567890123]", true, true},
    {"[1.]", false, true, "a fraction needs a digit"},
    {"[.5]", false, true, "a number starts with a minus or a digit"},
    {"[-.5]", false, true, "a number starts with a minus or a digit"},
    {"[1.e5]", false, true, "a fraction needs a digit"},
    {"[01]", false, false},
    {"[-01]", false, false},
    {"[00]", false, false},
    {"[+1]", false, false},
    {"[-]", false, false},
    {"[1e]", false, false},
    {"[1e+]", false, false},
    {"[0x10]", false, false},
    {"[Infinity]", false, false},
    {"[NaN]", false, false},
    {"[1e999]", true, false, "grammatical; Qt refuses a number past a double's range, a limit the RFC allows"},
    // Escapes.
    {R"(["\" \\ \/ \b \f \n \r \t \u00e9 \u00E9"])", true, true},
    {R"(["\uD83D\uDE00"])", true, true},
    {R"(["\ud800", "\uDE00\uD83D"])", true, true},  // lone surrogates: grammatical (RFC 8259 §8.2)
    {R"(["\9"])", false, true, "only the RFC's eight escapes and \\u"},
    {R"({"as\set": "$WETH"})", false, true, "only the RFC's eight escapes and \\u"},
    {R"(["\'"])", false, true, "only the RFC's eight escapes and \\u"},
    {R"(["\x41"])", false, true, "only the RFC's eight escapes and \\u"},
    {R"(["\U0041"])", false, true, "the u of \\u is lower case"},
    {R"(["\a"])", false, true, "only the RFC's eight escapes and \\u"},
    {R"(["\u00zz"])", false, false},
    {R"(["\u12"])", false, false},
    {R"(["\"])", false, false},
    // Characters in strings.
    {"[\"\x01\"]", false, true, "control characters are escaped"},
    {"[\"tab\there\"]", false, true, "control characters are escaped"},
    {"[\"line\nbreak\"]", false, true, "control characters are escaped"},
    {"[\"\x1F\"]", false, true, "control characters are escaped"},
    {"[\"\x7F\"]", true, true},
    {"[\"caf\xC3\xA9 \xF0\x9F\x98\x80\"]", true, true},
    {"[\"\xEF\xBF\xBE\"]", true, true},    // a noncharacter is still UTF-8
    {"[\"\xED\xA0\x80\"]", false, false},  // a surrogate is no UTF-8
    {"[\"\xC0\x80\"]", false, false},      // nor an overlong form
    {"[\"\xF4\x90\x80\x80\"]", false, false},
    {"[\"\xC3\"]", false, false},
    {"[\"\xFF\"]", false, false},
    {QByteArray("[\"a\0b\"]", 7), false, true, "control characters are escaped, NUL too"},
    {QByteArray("[1]\0", 4), false, false},
    // Structure and literals.
    {R"({"a": {"b": [true, false, null]}, "": "x"})", true, true},
    {R"({"a": 1, "a": 2})", true, true},  // names SHOULD be unique; the grammar allows repeats
    {"[1,]", false, false},
    {R"({"a": 1,})", false, false},
    {"[1 2]", false, false},
    {R"({"a" 1})", false, false},
    {R"({"a": 1 "b": 2})", false, false},
    {"{'a': 1}", false, false},
    {R"(["a""b"])", false, false},
    {"[]]", false, false},
    {"[[]", false, false},
    {"[1] [2]", false, false},
    {"[tru]", false, false},
    {"[true1]", false, false},
    {"[nul]", false, false},
    {"[True]", false, false},
    {"", false, false},
    // Any value may stand alone.
    {"1", true, false, "Qt takes only an object or an array"},
    {R"("a")", true, false, "Qt takes only an object or an array"},
    {"null", true, false, "Qt takes only an object or an array"},
    // White space: space, tab, line feed and carriage return, nothing else.
    {" \t\n\r[ \t\n\r1 \t\n\r] \t\n\r", true, true},
    {"\f[1]", false, false},
    {"[1]\f", false, false},
    {"[\v1]", false, false},
    {"[\xC2\xA0"
     "1]",
     false, false},
    {"\xEF\xBB\xBF[1]", false, true, "the grammar has no byte order mark (a reader MAY skip one; ours does not)"},
    // Depth.
    {nested(JsonStream::maxDepth), true, true},
    {nested(JsonStream::maxDepth + 1), false, true, "our nesting limit, which the RFC allows"},
    {nested(1025), false, false},
};

TEST(JsonText, StrictReadersTakeExactlyTheRfc) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.left(60).toPercentEncoding(" []{}\":,.+-\\'").toStdString());
    EXPECT_EQ(strict(c.text), c.json);
    EXPECT_EQ(qt(c.text), c.qt);
    // The table says why wherever Qt's verdict is not the RFC's.
    EXPECT_EQ(c.json != c.qt, *c.why != '\0');
    // The record reader gives the object or array of a text that both take.
    EXPECT_EQ(parsed(c.text), c.json && c.qt);
    if (!c.json) {
      EXPECT_FALSE(jsonStringObject(c.text));
    }
  }
}

TEST(JsonText, StringObjectsPassTheSameCheck) {
  const auto members = jsonStringObject(R"({"asset": "$W\u0045TH", "x": "\/"})");
  ASSERT_TRUE(members);
  EXPECT_EQ(members->value(QStringLiteral("asset")), QStringLiteral("$WETH"));
  EXPECT_EQ(members->value(QStringLiteral("x")), QStringLiteral("/"));
  EXPECT_FALSE(jsonStringObject(R"({"asset": "0x12\9"})"));
}

}  // namespace
