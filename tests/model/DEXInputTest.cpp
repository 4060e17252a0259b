/*
 * Pins how text, links, selections, post texts, accessibility attributes and drags are read as a
 * token, profile, post or list of labelled addresses. The readers differ in strictness, so the
 * same input may be accepted by one and refused by another, and the tables record those
 * differences. Shared address constants show whether the result kept the written case or was
 * lowered. Small builders at the end make pasteboard items for the drag cases, and the last test
 * covers the strict URL splitter.
 */
#include "model/DEXInput.h"
#include "model/UrlParts.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DEXInput. Moved into the unnamed namespace below, it would not be found that way.
void PrintTo(const DEXInput& input, std::ostream* os) {
  std::visit(
      [os](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The branches must be constexpr: the lambda is instantiated for each alternative, and a
        // field such as handle does not exist on all of them. The last branch takes whatever
        // remains, so a new alternative needs its own branch.
        if constexpr (std::is_same_v<T, DEXInput::Token>)
          *os << "token " << v.value;
        else if constexpr (std::is_same_v<T, DEXInput::Profile>)
          *os << "profile " << v.handle;
        else if constexpr (std::is_same_v<T, DEXInput::Post>)
          *os << "post " << v.handle << " " << v.id;
        else {
          *os << "addresses";
          for (const auto& m : v.mentions) *os << " " << m.label << "=" << m.address;
        }
      },
      input.value);
}

namespace {

using In = std::optional<DEXInput>;
const In nothing;
In token(const QString& v) {
  return DEXInput::token(v);
}

// Mixed case on purpose: a result equal to this kept the written spelling, one equal to the
// lowered form below did not.
const QString mixed = QStringLiteral("0xAbCdEf0123456789aBcDeF0123456789ABCDEFab");
const QString lower = mixed.toLower();
const QString other = QStringLiteral("0x0bd7d308f8e1639fab988df18a8011f41eacad73");
const QString zero = QStringLiteral("0x") + QString(40, u'0');
// Kept as text because 19 digits exceed what a double holds exactly (about 16), so a numeric
// detour could change the id.
const QString id19 = QStringLiteral("1790000000000000001");

// Pads to 40 hex digits, so 24 ends in 18 after 38 zeros. Callers start at 1, since 0 would give
// the zero address, which is refused.
QString address(int n) {
  return QStringLiteral("0x%1").arg(n, 40, 16, QChar(u'0'));
}

// A ticker is trimmed and put in capitals and needs its dollar sign; an address keeps its case.
TEST(DEXInput, TokenValueCanonicalisesAndRefusesTheZeroAddress) {
  EXPECT_EQ(DEXInput::tokenValue(u" $weth\n"), QStringLiteral("$WETH"));
  EXPECT_EQ(DEXInput::tokenValue(mixed), mixed);
  EXPECT_EQ(DEXInput::tokenValue(zero), std::nullopt);
  EXPECT_EQ(DEXInput::tokenValue(zero.toUpper().replace(u'X', u'x')), std::nullopt);
  EXPECT_EQ(DEXInput::tokenValue(u"WETH"), std::nullopt);
}

// A search for a ticker OR a robinhood: address gives the address in lower case, while a search
// for the address alone keeps its spelling. In these searches a plus sign reads as a space, OR
// must be in capitals, and a second q parameter refuses the link.
TEST(DEXInput, ParseReadsTokensAndSupportedLinks) {
  const struct {
    QString text;
    In result;
  } cases[] = {
      {" $weth\n", token("$WETH")},
      {mixed, token(mixed)},
      {"https://x.com/alice/status/" + id19, DEXInput::post("alice", id19)},
      {"x.com/Alice/status/" + id19, DEXInput::post("Alice", id19)},
      {"X.COM/alice/status/" + id19, DEXInput::post("alice", id19)},
      {"www.x.com/alice/status/" + id19, nothing},  // only the bare domains get a scheme
      {"mobile.twitter.com/alice/status/" + id19, nothing},
      {"https://x.com/alice", nothing},  // profiles are the selection's
      {"http://x.com/alice/status/" + id19, nothing},
      {"https://x.com:443/alice/status/" + id19, nothing},
      {"https://bob@x.com/alice/status/" + id19, nothing},
      {"https://x.com/alice/status/" + id19 + "\\", nothing},
      {"https://x.com/alice/status/ " + id19, nothing},
      // GeckoTerminal, FOMO and InsightX Atlas token pages
      {"https://www.geckoterminal.com/robinhood/tokens/" + mixed, token(mixed)},
      {"https://geckoterminal.com/robinhood/tokens/" + mixed + "/", token(mixed)},
      {"https://fomo.family/tokens/robinhood/" + mixed + "?ref=1#top", token(mixed)},
      {"https://www.fomo.family/tokens/robinhood/" + mixed, token(mixed)},
      {"https://app.insightx.network/atlas/robinhood/" + mixed, token(mixed)},
      {"https://www.app.insightx.network/atlas/robinhood/" + mixed, nothing},
      {"https://geckoterminal.com/robinhood/tokens/" + mixed + "//", nothing},
      {"https://geckoterminal.com/Robinhood/tokens/" + mixed, nothing},
      {"https://geckoterminal.com/robinhood/tokens/" + mixed + "/pools", nothing},
      {"https://geckoterminal.com/robinhood/tokens/" + zero, nothing},
      {"https://geckoterminal.com/robinhood/tokens/$WETH", nothing},
      {"https://example.com/robinhood/tokens/" + mixed, nothing},
      {"HTTPS://GECKOTERMINAL.COM/robinhood/tokens/" + mixed, token(mixed)},
      // X search links
      {"https://x.com/search?q=%24WETH%20OR%20robinhood%3A" + mixed, token(lower)},
      {"https://x.com/search/?q=$WETH+OR+robinhood:" + mixed + "&src=typed", token(lower)},
      {"https://x.com/search?q=%24weth", token("$WETH")},
      {"https://x.com/search?q=$WETH&q=$AI", nothing},
      {"https://x.com/search?q", nothing},
      {"https://x.com/search?q=$WETH+or+robinhood:" + mixed, nothing},
      {"https://x.com/search?q=$WETH%20OR%20robinhood:" + zero, nothing},
      {"https://x.com/search?q=" + mixed, token(mixed)},
      {"https://x.com/search?q=%ZZ", nothing},
  };
  for (const auto& c : cases) EXPECT_EQ(DEXInput::parse(c.text), c.result) << c.text;
  // The address is 42 characters, so 2006 spaces bring the text to exactly 2048. The limit applies
  // before trimming: one more space refuses it.
  EXPECT_EQ(DEXInput::parse(mixed + QString(2048 - 42, u' ')), token(mixed));
  EXPECT_EQ(DEXInput::parse(mixed + QString(2049 - 42, u' ')), nothing);
}

// A selection takes more than parse does: handles, profile links, a contract label before an
// address, and zero width characters around the value. Whatever is left over after the address, as
// in "and more", refuses the text.
TEST(DEXInput, SelectionReadsTokensProfilesPostsAndContractLines) {
  const struct {
    QString text;
    In result;
  } cases[] = {
      {" $weth\n", token("$WETH")},
      {QString::fromUtf8("\u200B\uFEFF$weth\u200B"), token("$WETH")},
      {zero, nothing},
      {"@Alice", DEXInput::profile("Alice")},
      {"Alice", nothing},
      {"https://x.com/Alice", DEXInput::profile("Alice")},
      {"x.com/alice/media", DEXInput::profile("alice")},
      {"X.com/alice", nothing},  // the scheme is added to the bare domain as written only
      {"https://x.com/alice/status/" + id19, DEXInput::post("alice", id19)},
      {"CA: " + mixed, token(mixed)},
      {QString::fromUtf8("Contract Address：") + mixed + ".", token(mixed)},
      {"contract:" + mixed, token(mixed)},
      {QString::fromUtf8("（") + mixed + QString::fromUtf8("）"), token(mixed)},
      {"[" + mixed + "];", token(mixed)},
      {"CA: " + zero, nothing},
      {"CA: 0X" + mixed.mid(2), nothing},
      {"CA: " + mixed + " and more", nothing},
      {mixed + " " + other, nothing},  // over-long hex once the space is gone
      {"look 0x" + QString(64, u'a'), nothing},
      {"$WETH " + mixed, nothing},  // a list line needs its bracket
  };
  for (const auto& c : cases) EXPECT_EQ(DEXInput::selection(c.text), c.result) << c.text;
}

TEST(DEXInput, SelectionReadsNumberedListsOfLabelledAddresses) {
  const QString two = "1. $WETH (" + mixed + ")\n2) $ai [" + other + "]";
  // List labels stay as written, so "$ai" is not put in capitals the way a lone ticker is.
  const In both = DEXInput::addresses({{mixed, "$WETH"}, {other, "$ai"}});
  EXPECT_EQ(DEXInput::selection(two), both);
  // A list with a single entry becomes a plain token and loses its label.
  EXPECT_EQ(DEXInput::selection("1. $WETH (" + mixed + ")"), token(mixed));
  // The third line repeats the first address in lower case, so duplicates are recognised
  // regardless of case.
  EXPECT_EQ(DEXInput::selection(two + "\n3. $DUP (" + lower + ")"), both);  // the first label stays
  EXPECT_EQ(DEXInput::selection(QString::fromUtf8("$A（") + mixed + QString::fromUtf8("）\n$B(") + other + "  "),
            DEXInput::addresses({{mixed, "$A"}, {other, "$B"}}));  // the text's end closes the last
  // One zero address refuses the whole list; the two good entries are not returned without it.
  EXPECT_EQ(DEXInput::selection(two + "\n3. $Z (" + zero + ")"), nothing);
  // Words that announce wallet secrets, in English or Russian, refuse the entire text wherever
  // they stand, even beside a valid list.
  EXPECT_EQ(DEXInput::selection("mnemonic\n" + two), nothing);
  EXPECT_EQ(DEXInput::selection(two + "\nmy Private Key"), nothing);
  EXPECT_EQ(DEXInput::selection(QString::fromUtf8("сид-фраза ") + two), nothing);
  EXPECT_EQ(DEXInput::selection("seedless\n" + two), both);  // a whole word only

  QString lines, overflow;
  // Entries 1 to 24 go into the first string and the 25th into the other, so joining them passes
  // the limit by exactly one.
  for (int i = 1; i <= 25; ++i) (i <= 24 ? lines : overflow) += QStringLiteral("$T%1 (%2)\n").arg(i).arg(address(i));
  const auto at24 = DEXInput::selection(lines);
  ASSERT_TRUE(at24);
  EXPECT_EQ(std::get<DEXInput::Addresses>(at24->value).mentions.size(), 24);
  // Too many entries refuse the list instead of cutting it to 24.
  EXPECT_EQ(DEXInput::selection(lines + overflow), nothing);
}

TEST(DEXInput, SelectionRefusesTextsOver12000Bytes) {
  const QString list = "1. $WETH (" + mixed + ")\n2. $AI (" + other + ")";
  // The list is plain ASCII, so its length is also its byte count and the filler brings the total
  // to exactly 12000.
  const QString filler = QString(12000 - list.size(), u'\n');
  EXPECT_TRUE(DEXInput::selection(filler + list));
  EXPECT_EQ(DEXInput::selection(filler + u' ' + list), nothing);
  EXPECT_EQ(DEXInput::selection(QString(11999, u' ') + QString::fromUtf8("é") + "$WETH"), nothing);  // é is 2 bytes
}

// Amounts such as $5K or $4MM are not tickers, but $7X is. Addresses inside links are not
// collected, so the token page row yields only the bare lower case one. A 64-digit hash in the
// running text suppresses the addresses beside it, while the same hash inside a link does not.
TEST(DEXInput, TokensInPostTexts) {
  const struct {
    QString text;
    QStringList tokens;
  } cases[] = {
      {"$5K $10m $2B $1T $3bn $4MM $7X", {"$7X"}},
      {"buy $weth now, $WETH again", {"$WETH"}},
      {"https://geckoterminal.com/robinhood/tokens/" + mixed + " is " + lower, {lower}},
      {"see https://x.com/" + mixed, {}},
      {mixed + " then " + mixed.toUpper().replace(u'X', u'x'), {mixed}},
      {"hash 0x" + QString(64, u'a') + " with " + mixed + " and $AI", {"$AI"}},
      {"https://etherscan.io/tx/0x" + QString(64, u'a') + " " + mixed, {mixed}},
      {"$AI " + zero, {"$AI"}},
      {"(" + mixed + ")", {mixed}},
  };
  for (const auto& c : cases) EXPECT_EQ(DEXInput::tokens(c.text), c.tokens) << c.text;
  QString many;
  QStringList first24;
  for (int i = 0; i < 30; ++i) {
    const QString t = QStringLiteral("$T%1").arg(i);
    many += t + u' ';
    // Unlike an over-long selection, a post with too many tokens is cut: $T0 to $T23 remain, in
    // order of appearance.
    if (i < 24) first24 << t;
  }
  EXPECT_EQ(DEXInput::tokens(many), first24);
}

// A labelled contract stands alone when the post has a single ticker. With two tickers it comes
// first and both follow, and an unlabelled address is also put ahead of a ticker written before
// it.
TEST(DEXInput, PostTargetsPreferTheLabelledContract) {
  const struct {
    QString text;
    QStringList targets;
  } cases[] = {
      {"$WETH is live CA: " + mixed, {mixed}},
      {QString::fromUtf8("(contract address：") + lower + ") $WETH", {mixed.toLower()}},
      {"$WETH is live " + mixed, {mixed, "$WETH"}},
      {"$WETH $AI CA: " + mixed, {mixed, "$WETH", "$AI"}},
      {"$WETH xCA: " + mixed, {mixed, "$WETH"}},  // a label glued to a word is no label
      {"$WETH CA: " + mixed + "_", {"$WETH"}},
      {"nothing here", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(DEXInput::postTargets(c.text), c.targets) << c.text;
}

// Labels that read as a target must agree with the link; other text such as "Token page" is
// ignored. Agreement disregards case and the link's spelling wins. A search link naming both a
// ticker and an address accepts either as its label.
TEST(DEXInput, ResolveAgreesALinkWithItsLabels) {
  const QString page = "https://geckoterminal.com/robinhood/tokens/" + mixed;
  const QString search = "https://x.com/search?q=%24WETH%20OR%20robinhood%3A" + mixed;
  const QString post = "https://x.com/alice/status/" + id19;
  const struct {
    // Without an address the labels decide alone. The same holds for a t.co link, whose target
    // cannot be read from it, but not for an unknown site, and two different targets among the
    // labels give nothing.
    std::optional<QString> url;
    QStringList labels;
    In result;
  } cases[] = {
      {page, {lower}, token(mixed)},
      {page, {other}, nothing},
      {page, {"Token page", ""}, token(mixed)},
      {search, {"$WETH"}, token(lower)},
      {search, {"$AI"}, nothing},
      {post, {"$WETH"}, nothing},
      {post, {"Alice on X", "@alice"}, DEXInput::post("alice", id19)},
      {"https://t.co/abc", {"$WETH"}, token("$WETH")},
      {"https://t.co/abc", {"$WETH", mixed}, nothing},
      {"HTTPS://t.co/abc", {"$WETH"}, nothing},
      {"https://example.com/", {"$WETH"}, nothing},
      {std::nullopt, {"$WETH"}, token("$WETH")},
      {std::nullopt, {"hello"}, nothing},
  };
  // The dash only stands in for a missing address in the failure message.
  for (const auto& c : cases) EXPECT_EQ(DEXInput::resolve(c.url, c.labels), c.result) << c.url.value_or("-");
}

TEST(DEXInput, DestinationGivesOnlyTokens) {
  // Imitates an element as a lookup by attribute name. The returned function holds its own copy of
  // the attributes, so it stays valid after this call returns.
  auto element = [](QHash<QString, QVariant> attributes) {
    return [attributes](const QString& name) -> std::optional<QVariant> {
      if (!attributes.contains(name)) return std::nullopt;
      return attributes.value(name);
    };
  };
  // The title is not a bare ticker, so it does not contradict the address in the link.
  EXPECT_EQ(DEXInput::destination(element({{"AXURL", QUrl("https://fomo.family/tokens/robinhood/" + mixed)},
                                           {"AXTitle", QString("$WETH page")}})),
            mixed);
  // A number where text is expected is passed over and does not spoil the value found elsewhere.
  EXPECT_EQ(DEXInput::destination(element({{"AXValue", QString("$weth")}, {"AXHelp", 12}})), QStringLiteral("$WETH"));
  EXPECT_EQ(DEXInput::destination(element({{"AXTitle", QString("https://x.com/alice")}})), std::nullopt);
  // Posts are recognised by the other readers, but here they yield nothing because they name no
  // token.
  EXPECT_EQ(DEXInput::destination(element({{"AXURL", QString("https://x.com/alice/status/" + id19)}})), std::nullopt);
}

PasteboardContents board(PasteboardContents::Item item, bool general = false) {
  PasteboardContents b;
  b.general = general;
  b.items = {std::move(item)};
  return b;
}
// Each type is listed together with its string, so the item looks the same whether a reader goes
// by the types or by the contents.
PasteboardContents::Item link(const QString& url, std::optional<QString> name = {}, std::optional<QString> text = {}) {
  PasteboardContents::Item item;
  item.types = {PasteboardContents::url};
  item.strings[PasteboardContents::url] = url;
  // The comma joins both steps into one statement, so the if governs the type and its string
  // together.
  if (name) item.types << PasteboardContents::urlName, item.strings[PasteboardContents::urlName] = *name;
  if (text) item.types << PasteboardContents::plainText, item.strings[PasteboardContents::plainText] = *text;
  return item;
}
PasteboardContents::Item plain(const QString& text) {
  PasteboardContents::Item item;
  item.types = {PasteboardContents::plainText};
  item.strings[PasteboardContents::plainText] = text;
  return item;
}
// "$WETH" in a document of `size` bytes, the padding in a skipped destination.
QByteArray paddedRTF(qsizetype size) {
  // The two parts take 22 bytes, so a 64000 byte document gets 63978 spaces. A size below 22 would
  // come out longer than asked.
  const QByteArray head = "{\\rtf1 {\\*\\pad ", tail = "}$WETH}";
  return head + QByteArray(size - head.size() - tail.size(), ' ') + tail;
}
// Rich text is stored as bytes under data, not among the strings.
PasteboardContents::Item rich(const QByteArray& rtf) {
  PasteboardContents::Item item;
  item.types = {PasteboardContents::rtf};
  item.data[PasteboardContents::rtf] = rtf;
  return item;
}

// A drag is read only when it holds one item and is not from the general pasteboard. A name that
// reads as a handle or token must match the link: "$WETH" on a page link carrying only an address
// is refused, while "WETH on FOMO" is ordinary text.
TEST(DEXInput, DroppedReadsOneDraggedItem) {
  const QString two = "1. $WETH (" + mixed + ")\n2. $AI (" + other + ")";
  PasteboardContents twoItems = board(plain("$WETH"));
  twoItems.items.append(plain("$AI"));
  PasteboardContents::Item file = link("file:///home/u/a.txt", std::nullopt, "$WETH");
  // Only the type is added, without a string. That is enough to refuse the item, although its
  // plain text alone would read as $WETH.
  file.types << PasteboardContents::fileURL;
  // The font table's name must not leak into the text, and \par must become a line break, for this
  // to read like the plain list.
  const QByteArray rtfList = "{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0 1. $WETH (" + mixed.toLatin1() +
                             ")\\par 2. $AI (" + other.toLatin1() + ")}";
  const struct {
    const char* what;
    PasteboardContents board;
    In result;
  } cases[] = {
      {"general", board(plain("$WETH"), true), nothing},
      {"two items", twoItems, nothing},
      {"file", board(file), nothing},
      {"profile", board(link("https://x.com/Alice", "@alice")), DEXInput::profile("Alice")},
      {"profile, other handle", board(link("https://x.com/alice", "@bob")), nothing},
      {"profile, ticker", board(link("https://x.com/alice", "$WETH")), nothing},
      {"profile, link text", board(link("https://x.com/alice", std::nullopt, "https://x.com/alice")),
       DEXInput::profile("alice")},
      {"i is no profile", board(link("https://x.com/i/media", "$WETH")), nothing},
      {"token page", board(link("https://fomo.family/tokens/robinhood/" + mixed, "WETH on FOMO")), token(mixed)},
      {"token page, other token", board(link("https://fomo.family/tokens/robinhood/" + mixed, "$WETH")), nothing},
      {"plain list", board(plain(two)), DEXInput::addresses({{mixed, "$WETH"}, {other, "$AI"}})},
      {"rich list", board(rich(rtfList)), DEXInput::addresses({{mixed, "$WETH"}, {other, "$AI"}})},
      {"rich over 64000", board(rich(paddedRTF(64001))), nothing},
      {"rich at 64000", board(rich(paddedRTF(64000))), token("$WETH")},
  };
  for (const auto& c : cases) EXPECT_EQ(DEXInput::dropped(c.board), c.result) << c.what;
}

// Parts keep their written case and escapes, so joining them again gives the original text
// exactly.
TEST(UrlParts, SplitsStrictlyAndKeepsWhatWasWritten) {
  const auto p = UrlParts::split(u"HTTPS://u:p@Host.Example:8443/a%2Fb/?q=%24A+B&n#frag");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->scheme, QStringLiteral("HTTPS"));
  EXPECT_EQ(p->user, QStringLiteral("u"));
  EXPECT_EQ(p->password, QStringLiteral("p"));
  EXPECT_EQ(p->host, QStringLiteral("Host.Example"));
  EXPECT_EQ(p->port, QStringLiteral("8443"));
  EXPECT_EQ(p->path, QStringLiteral("/a%2Fb/"));
  EXPECT_EQ(p->fragment, QStringLiteral("frag"));
  const auto items = p->queryItems();
  ASSERT_EQ(items.size(), 2);
  // Query values are unescaped, but a plus sign stays a plus; reading it as a space is left to the
  // caller.
  EXPECT_EQ(items[0].value, QStringLiteral("$A+B"));
  // A name without an equals sign has no value, which differs from an empty one.
  EXPECT_EQ(items[1].value, std::nullopt);
  EXPECT_EQ(p->text(), QStringLiteral("HTTPS://u:p@Host.Example:8443/a%2Fb/?q=%24A+B&n#frag"));

  for (const char16_t* bad :
       {u"https://x.com/a b", u"https://x.com/a\\b", u"https://x.com/%zz", u"https://x.com/é", u"https://a@b@x.com/",
        u"https://x.com:80a/", u"https://x.com/#a#b", u"https://x.com/[1]", u"https://[::1/"})
    EXPECT_FALSE(UrlParts::split(bad)) << QString::fromUtf16(bad);
  // A colon with no digits gives a port that is present but empty.
  EXPECT_EQ(UrlParts::split(u"https://x.com:/a")->port, QString());
  // Without a scheme everything counts as path, so a bare domain needs one added before its host
  // can be read.
  EXPECT_EQ(UrlParts::split(u"x.com/alice")->path, QStringLiteral("x.com/alice"));
  EXPECT_FALSE(UrlParts::split(u"x.com/alice")->host);
}

}  // namespace
