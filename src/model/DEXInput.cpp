/*
 * Turns pasted, dropped, hovered and posted text into one DEXInput value, or nothing. tokenValue
 * is the base of every token reading; parse adds single links to it, and selection tries parse
 * first, then looser forms such as profiles, contract lines and lists. resolve weighs a link
 * against its labels for destination and dropped, and gives nothing when they disagree. Host names
 * come from WebHosts::current() on each call, so none is held here. tokens and postTargets read
 * longer post texts and return lists instead.
 */
#include "model/DEXInput.h"

#include "model/DEXValue.h"
#include "model/ProfileEdge.h"
#include "model/PublicX.h"
#include "model/RTFText.h"
#include "model/ScreenAsset.h"
#include "model/UrlParts.h"
#include "model/WebHosts.h"
#include "model/XHandle.h"
#include "platform/Regex.h"
#include "platform/Text.h"

#include <QSet>
#include <QUrl>

namespace {

const QString zeroAddress = QStringLiteral("0x") + QString(40, u'0');

// The anchors make this match a whole text, never a part of one. The label and the brackets are
// optional, but a label needs its colon: "CA: (0x…)." gives the bare address as capture 1.
const Regex contractLine(
    uR"re((?i)\A(?:(?:ca|contract(?: address)?)\s*(?::|：)\s*)?(?:\(|\[|（)?\s*(0x[0-9a-f]{40})\s*(?:\)|\]|）)?(?:[.,;]|:)?\z)re");
const Regex overlongHex(uR"re((?i)0x[a-f0-9]{41,})re");
const Regex secretWords(uR"re((?i)\b(?:seed|mnemonic|recovery phrase|private\s*key|секретный ключ|сид-фраза)\b)re");
// Matches once per line: "1. $ABC (0x…)" captures "$ABC" and the address. The closing bracket may
// be absent only where the address ends the whole text.
const Regex listLine(
    uR"re((?im)^[\t ]*(?:[0-9]{1,3}[.)][\t ]*)?(\$[a-z0-9_]{1,16})[\t ]*[(（\[][\t ]*(0x[0-9a-f]{40})(?=[\t ]*(?:[)）\]]|\z)))re");
const Regex spaceRuns(uR"re([\s\u200B]+)re");
const Regex postLink(uR"re((?i)\bhttps?://\S+)re");
const Regex longHash(uR"re((?i)0x[a-f0-9]{64})re");
// The suffix is required: "$5M" matches, while "$500" does not and is refused by dexValue for
// having no letter.
const Regex dollarAmount(uR"re(^\$[0-9]+(?:K|M|B|T|BN|MM)$)re");
// The label must start the text or follow white space or an opening bracket, so the end of a
// longer word does not count. The lookahead refuses an address that runs on into further letters
// or digits.
const Regex contractLabel(
    uR"re((?i)(?:^|[\s(\[{])(?:ca|contract(?: address)?)\s*[:：]\s*(0x[0-9a-f]{40})(?![\p{L}\p{N}_]))re");

constexpr qsizetype maxLink = 2048;
constexpr qsizetype maxContractLine = 160;
constexpr qsizetype maxMentions = 24;
constexpr qsizetype maxPostTokens = 24;
constexpr qsizetype postTextCharacters = 10000;

bool edgeSpace(QChar c) {
  return c.isSpace() || c == QChar(0x200B) || c == QChar(0xFEFF);
}

// QChar::isSpace is false for U+200B and U+FEFF, so a plain trim would leave them at the edges.
// The result is a view into `s` and must not outlive its text; a text of edge characters only
// gives an empty view.
QStringView trimmedWithZeroWidth(QStringView s) {
  qsizetype from = 0, to = s.size();
  while (from < to && edgeSpace(s[from])) ++from;
  while (to > from && edgeSpace(s[to - 1])) --to;
  return s.mid(from, to - from);
}

// The size check keeps the index of the following character in range. The slash is needed so that
// a longer host name beginning with the same letters does not pass.
bool startsWithBareXDomain(QStringView text, Qt::CaseSensitivity cs) {
  const WebHosts& hosts = WebHosts::current();
  for (const QString& domain : {hosts.x, hosts.formerX})
    if (text.size() > domain.size() && text.startsWith(domain, cs) && text[domain.size()] == u'/') return true;
  return false;
}

bool isSearchPath(const QString& path) {
  return path == u"/search" || path == u"/search/";
}

// Compares exactly, so `host` must already be lower-cased, as plainHttpsHost returns it. The
// prefix serves parse twice: it decides which pages are accepted and where the address begins.
std::optional<QString> tokenPathPrefix(const QString& host) {
  const WebHosts& hosts = WebHosts::current();
  if (host == hosts.geckoTerminal || host == QStringLiteral("www.") + hosts.geckoTerminal)
    return QStringLiteral("/robinhood/tokens/");
  if (host == hosts.fomo || host == QStringLiteral("www.") + hosts.fomo) return QStringLiteral("/tokens/robinhood/");
  if (host == hosts.insightX) return QStringLiteral("/atlas/robinhood/");
  return std::nullopt;
}

// An https link with a host and no user, password or port: its lower-cased host.
std::optional<QString> plainHttpsHost(const UrlParts& parts) {
  if (!parts.scheme || parts.scheme->toLower() != u"https") return std::nullopt;
  if (parts.user || parts.password || parts.port || !parts.host || parts.host->isEmpty()) return std::nullopt;
  return parts.host->toLower();
}

// The white space and zero width spaces of a text removed; none when the engine could not run.
std::optional<QString> withoutSpaces(QStringView text) {
  return spaceRuns.replaceAll(text, u"");
}

std::optional<QString> rawURL(const QVariant& value) {
  if (value.typeId() == QMetaType::QUrl) return value.toUrl().toString(QUrl::FullyEncoded);
  if (value.typeId() == QMetaType::QString) return value.toString();
  return std::nullopt;
}

}  // namespace

// dexValue returns a ticker without its "$". It is put back here because callers tell a ticker
// from an address by the first character: "$abc" gives "$ABC", while an address keeps its letters.
std::optional<QString> DEXInput::tokenValue(QStringView text) {
  const QString t = text.trimmed().toString();
  const std::optional<QString> v = dexValue(t);
  if (!v) return std::nullopt;
  if (t.startsWith(u'$')) return u'$' + *v;
  if (v->toLower() == zeroAddress) return std::nullopt;
  return v;
}

std::optional<DEXInput::Search> DEXInput::search(const UrlParts& link) {
  std::optional<QString> value;
  int count = 0;
  for (const UrlParts::QueryItem& item : link.queryItems())
    if (item.name == u"q") {
      ++count;
      value = item.value;
    }
  // A link with two "q" items is ambiguous and refused, as is a "q" without a value.
  if (count != 1 || !value) return std::nullopt;
  // Query strings may write a space as "+"; the separator below is only found once these are
  // spaces.
  const QString q = QString(*value).replace(u'+', u' ');
  const QStringList parts = q.split(QStringLiteral(" OR robinhood:"));
  // "$ABC OR robinhood:0x…" splits into "$ABC" and an address of 42 bytes, "0x" and 40 digits. The
  // address becomes the value and the ticker is kept beside it for resolve to compare with a
  // label.
  if (parts.size() == 2 && parts[0].startsWith(u'$') && parts[1].startsWith(u"0x") && utf8Size(parts[1]) == 42) {
    const auto tv = tokenValue(parts[0]);
    const auto av = tokenValue(parts[1]);
    if (tv && av) return Search{av->toLower(), tv};
  }
  if (const auto v = tokenValue(q)) return Search{*v, std::nullopt};
  return std::nullopt;
}

std::optional<DEXInput> DEXInput::parse(QStringView text) {
  if (utf8Size(text) > maxLink) return std::nullopt;
  const QStringView t = text.trimmed();
  if (const auto v = tokenValue(t)) return token(*v);

  // Only the test uses the lower-cased copy; the link keeps its letters, since a path can depend
  // on case.
  const QString link = startsWithBareXDomain(t.toString().toLower(), Qt::CaseSensitive)
                           ? QStringLiteral("https://") + t.toString()
                           : t.toString();
  // Some URL readers take a backslash for a slash, which would let one text name two different
  // hosts.
  if (link.contains(u'\\')) return std::nullopt;
  for (QChar c : link)
    if (c.isSpace()) return std::nullopt;
  const auto parts = UrlParts::split(link);
  if (!parts) return std::nullopt;
  const auto host = plainHttpsHost(*parts);
  if (!host) return std::nullopt;

  if (WebHosts::current().isXWebHost(*host)) {
    // A search link is decided here alone: without a token in its query it is refused and not
    // tried as a post.
    if (isSearchPath(parts->path)) {
      if (const auto found = search(*parts)) return token(found->value);
      return std::nullopt;
    }
    const auto handle = ProfileEdge::manualHandle(link);
    const auto id = PublicX::statusID(link);
    if (handle && id) return post(*handle, *id);
    return std::nullopt;
  }

  const auto prefix = tokenPathPrefix(*host);
  if (!prefix || !parts->path.startsWith(*prefix)) return std::nullopt;
  // The path must go on with "0x", or tokenValue would accept a ticker in the address's place. One
  // closing slash is dropped; a second one stays and makes the value unreadable.
  QStringView rest = QStringView(parts->path).mid(prefix->size());
  if (rest.endsWith(u'/')) rest.chop(1);
  if (!rest.startsWith(u"0x")) return std::nullopt;
  if (const auto v = tokenValue(rest)) return token(*v);
  return std::nullopt;
}

std::optional<DEXInput> DEXInput::selection(QStringView text) {
  if (utf8Size(text) > maxSelection) return std::nullopt;
  const QStringView s = trimmedWithZeroWidth(text);

  if (auto direct = parse(s)) return direct;
  if (s.startsWith(u'@'))
    if (const auto h = xHandle(s, true)) return profile(*h);
  if (const auto h = ProfileEdge::handle(s)) return profile(*h);
  if (startsWithBareXDomain(s, Qt::CaseSensitive))
    if (const auto h = ProfileEdge::handle(QStringLiteral("https://") + s.toString())) return profile(*h);

  // A contract line whose address is refused does not end the reading; the text goes on to the
  // guards and the list.
  if (utf8Size(s) <= maxContractLine)
    if (const auto m = contractLine.firstMatch(s))
      if (const auto v = tokenValue(m->captured(1))) return token(*v);

  // The guards refuse the text when their pattern cannot run.
  const std::optional<QString> joined = withoutSpaces(s);
  // White space is removed first, so digits broken over two lines count as one run: 40 digits, a
  // line break and "ab" make 42 and refuse the text. The word check below takes the text with its
  // spaces, because its \b needs word boundaries.
  if (!joined || denies(overlongHex.contains(*joined))) return std::nullopt;
  if (denies(secretWords.contains(s))) return std::nullopt;

  QList<Mention> mentions;
  QSet<QString> seen;
  for (const RegexMatch& m : listLine.allMatches(s)) {
    const auto a = tokenValue(m.captured(2));
    // One refused address, such as the zero address, refuses the whole list. Repeats are found
    // without regard to case, and the first label and spelling stay.
    if (!a) return std::nullopt;
    if (seen.contains(a->toLower())) continue;
    seen.insert(a->toLower());
    mentions.append({*a, m.captured(1)});
  }
  // The limit counts distinct addresses, and a longer list is refused, not cut: 25 of them give
  // nothing. A single one becomes a plain token and loses its label.
  if (mentions.isEmpty() || mentions.size() > maxMentions) return std::nullopt;
  if (mentions.size() == 1) return token(mentions.first().address);
  return addresses(mentions);
}

QStringList DEXInput::tokens(QStringView in) {
  QStringList out;
  // The cut comes before the patterns run, which bounds their work on a long post.
  const QString head = truncateGraphemes(in.toString(), postTextCharacters);
  const std::optional<QString> text = postLink.replaceAll(head, u" ");
  if (!text) return out;
  const std::optional<QString> joined = withoutSpaces(*text);
  // One long hash anywhere, even broken by white space, drops every address of the post but leaves
  // its tickers. The same happens when the pattern cannot run.
  const bool hash = !joined || denies(longHash.contains(*joined));

  QSet<QString> seen;
  QString word;
  // Reads the collected word and clears it. False means that the list is full and the caller must
  // stop; repeats are skipped before they count towards that limit.
  auto takeWord = [&]() -> bool {
    if (word.isEmpty()) return true;
    for (const ScreenAsset::Found& found : ScreenAsset::values(word)) {
      if (allows(dollarAmount.matches(found.value))) continue;
      if (hash && found.value.startsWith(u"0x")) continue;
      const auto t = tokenValue(found.value);
      if (!t || seen.contains(t->toLower())) continue;
      seen.insert(t->toLower());
      out.append(*t);
      if (out.size() == maxPostTokens) return false;
    }
    word.clear();
    return true;
  };
  for (QChar c : *text) {
    if (c.isSpace()) {
      if (!takeWord()) return out;
    } else {
      word.append(c);
    }
  }
  // The last word has no white space after it, so the loop has not taken it yet.
  takeWord();
  return out;
}

QStringList DEXInput::postTargets(QStringView text) {
  const QStringList all = tokens(text);
  QStringList addresses, tickers;
  for (const QString& v : all) (v.startsWith(u"0x") ? addresses : tickers).append(v);
  // With one address and one ticker, a contract label decides: "$ABC CA: 0x…" offers the address
  // alone, while "$ABC 0x…" offers both, the address first.
  if (addresses.size() == 1 && tickers.size() == 1) {
    for (const RegexMatch& m : contractLabel.allMatches(text))
      if (m.captured(1).compare(addresses.first(), Qt::CaseInsensitive) == 0) return addresses;
  }
  return addresses + tickers;
}

std::optional<DEXInput> DEXInput::resolve(const std::optional<QString>& url, const QStringList& labels) {
  std::optional<DEXInput> direct;
  if (url) {
    direct = parse(*url);
    if (!direct) {
      // Only an X short link goes on without a reading of its own; its labels decide.
      const auto parts = UrlParts::split(*url);
      if (!parts || !parts->host || parts->host->toLower() != WebHosts::current().xShort) return std::nullopt;
      if (parts->scheme != u"https" || parts->user || parts->password || parts->port) return std::nullopt;
    }
  }
  QList<DEXInput> found;
  for (const QString& label : labels)
    if (auto r = parse(label)) found.append(*r);
  // The link's own reading comes before any label; without one, the first readable label stands,
  // and the others are held against it.
  const std::optional<DEXInput> first =
      direct ? direct : (found.isEmpty() ? std::nullopt : std::optional(found.first()));
  if (!first) return std::nullopt;

  // Labels that parse to nothing were left out of `found`, so ordinary words never cause a
  // refusal. A differing profile, post or token does, apart from the pair below.
  for (const DEXInput& candidate : found) {
    if (candidate == *first) continue;
    const auto* a = std::get_if<Token>(&first->value);
    const auto* b = std::get_if<Token>(&candidate.value);
    if (!a || !b) return std::nullopt;
    if (a->value.compare(b->value, Qt::CaseInsensitive) == 0) continue;
    // Two tokens stand together only as an X search for a ticker and its address, labelled
    // with that ticker.
    if (!direct || !a->value.startsWith(u"0x")) return std::nullopt;
    // `direct` is set only from a url, so `*url` holds a value here. A search for "$ABC OR
    // robinhood:0x…" labelled "$ABC" passes and gives the address; labelled "$XYZ" it is refused.
    const auto parts = UrlParts::split(*url);
    if (!parts || !isSearchPath(parts->path)) return std::nullopt;
    const auto pair = search(*parts);
    if (!pair || pair->value != a->value || pair->ticker != b->value) return std::nullopt;
  }
  return first;
}

std::optional<QString> DEXInput::destination(const std::function<std::optional<QVariant>(const QString&)>& attribute) {
  std::optional<QString> link;
  if (const auto value = attribute(QStringLiteral("AXURL"))) link = rawURL(*value);
  QStringList labels;
  for (const char* name : {"AXTitle", "AXDescription", "AXHelp", "AXValue"})
    if (const auto value = attribute(QString::fromLatin1(name)); value && value->typeId() == QMetaType::QString)
      labels.append(value->toString());
  const auto r = resolve(link, labels);
  // Only a token counts here; a post that resolve accepts gives nothing.
  if (const auto* t = r ? std::get_if<Token>(&r->value) : nullptr) return t->value;
  return std::nullopt;
}

std::optional<DEXInput> DEXInput::dropped(const PasteboardContents& board) {
  // Several items could carry different inputs, so exactly one is accepted.
  if (board.general || board.items.size() != 1) return std::nullopt;
  const PasteboardContents::Item& item = board.items.first();
  if (item.has(PasteboardContents::fileURL)) return std::nullopt;
  if (item.has(PasteboardContents::url)) {
    const auto link = item.string(PasteboardContents::url);
    // An address that is present but unreadable ends the reading; the plain text is not tried in
    // its place.
    if (!link) return std::nullopt;
    QStringList labels;
    for (const QString& type : {PasteboardContents::urlName, PasteboardContents::plainText})
      if (const auto label = item.string(type)) labels.append(*label);
    // Profiles are read before resolve because parse accepts only tokens and posts. A handle of
    // "i" is not taken as a profile, and its link goes on to resolve.
    const auto h = ProfileEdge::handle(*link);
    if (h && h->toLower() != u"i") {
      for (const QString& label : labels) {
        auto named = xHandle(label);
        if (!named && label.startsWith(u'@')) named = xHandle(label, true);
        // A label may repeat the link's handle in any case. One that names another handle, or
        // reads as a token or post, contradicts the link and refuses the drop.
        if (named && named->compare(*h, Qt::CaseInsensitive) != 0) return std::nullopt;
        if (parse(label)) return std::nullopt;
      }
      return profile(*h);
    }
    return resolve(link, labels);
  }
  if (const auto text = item.string(PasteboardContents::plainText)) return selection(*text);
  // Rich text is the last resort, reached only without an address or readable plain text. Its size
  // is checked before it is converted.
  const auto rtf = item.data.constFind(PasteboardContents::rtf);
  if (item.has(PasteboardContents::rtf) && rtf != item.data.cend() && rtf->size() <= RTFText::maxBytes)
    if (const auto plain = RTFText::plain(*rtf)) return selection(*plain);
  return std::nullopt;
}
