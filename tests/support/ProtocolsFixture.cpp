/*
 * Generates a JSON array of protocol entries from one seeded number sequence. `protocolsFixture`
 * draws names, addresses, amounts and texts from a single `Sequence`, whose helpers all advance
 * the same state. The order and number of draws are therefore part of the result: adding, removing
 * or moving one changes the values after it. Three fixed entries are then laid over the random
 * ones.
 */
#include "support/ProtocolsFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace {

// A fixed pseudo-random sequence, so every run serves the same list.
struct Sequence {
  std::uint64_t state;
  std::uint64_t next() {
    // The multiplication is meant to wrap at 64 bits. The low bits of such a generator repeat
    // quickly, so the shift drops 33 of them and leaves values from 0 to 2147483647.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 33;
  }
  // `n` must be positive; the result runs from 0 to n - 1.
  int below(int n) { return int(next() % std::uint64_t(n)); }
  QString hex(int digits) {
    QString out;
    for (int i = 0; i < digits; ++i) out += QChar(u"0123456789abcdef"[below(16)]);
    return out;
  }
  QString word() {
    static const QStringList syllables{"ka",  "lo",  "mi", "re",  "su", "ta", "vex", "dor", "fi",  "qua",
                                       "zen", "pol", "yr", "bru", "ne", "ox", "tal", "gri", "sho", "um"};
    QString w;
    // The length, one to four syllables, is drawn once in the loop's initialiser, before the
    // syllables themselves.
    for (int i = 0, n = 1 + below(4); i < n; ++i) w += syllables[below(syllables.size())];
    return w;
  }
  // Adds a number from 0 to 99999 after the words, so `sentence(4)` yields five parts.
  QString sentence(int words) {
    QStringList out;
    for (int i = 0; i < words; ++i) out.append(word());
    out.append(QString::number(next() % 100000));
    return out.join(u' ');
  }
};

}  // namespace

QByteArray protocolsFixture(int entries) {
  Sequence random{42};
  const QStringList chains{"Ethereum", "Base", "BSC", "Arbitrum", "Solana", "Polygon", "Robinhood", "Optimism"};
  const QStringList categories{"Dexs", "Lending", "Yield", "Bridge", "Derivatives", "CDP", "Liquid Staking"};
  QJsonArray list;
  for (int i = 0; i < entries; ++i) {
    const QString name = random.word() + u' ' + random.word();
    // The index keeps generated slugs apart even when two names are equal: "kalo mi" at index 3
    // becomes "kalo-mi-3".
    QString slug = name.toLower().replace(u' ', u'-') + u'-' + QString::number(i);
    // One entry in five has a null account. The others end in their index, so no generated account
    // can be "alice" by chance.
    QJsonValue twitter = random.below(5) == 0 ? QJsonValue() : QJsonValue(random.word() + QString::number(i));
    // The fixed entries replace values already drawn, so they don't shift the sequence. All three
    // appear only with at least 2501 entries, and not with exactly 2507, where the last two would
    // fall on index 2500. The default of 5000 puts the last at 4993.
    if (i == 17) {
      twitter = QStringLiteral("Alice");
      slug = QStringLiteral("alice-swap");
    } else if (i == 2500) {
      twitter = QStringLiteral("alice");
      slug = QStringLiteral("alice v1");
    } else if (i == entries - 7) {
      twitter = QStringLiteral("alice");
      slug = QStringLiteral("alice-v2");
    }
    QJsonValue address;
    switch (random.below(4)) {
      case 0:
        break;  // null
      case 1:
        address = QStringLiteral("0x") + random.hex(40);
        break;
      case 2:
        address = QStringLiteral("bsc:0x") + random.hex(40);
        break;
      default:
        address = QStringLiteral("-");
        break;
    }
    QJsonArray onChains;
    QJsonObject chainTvls;
    // At least one chain is drawn, so `onChains.first()` below has a value. The same chain may
    // come up twice: the array then lists it twice, while the object keeps only the later amounts.
    for (int c = 0, n = 1 + random.below(4); c < n; ++c) {
      const QString chain = chains[random.below(chains.size())];
      onChains.append(chain);
      chainTvls.insert(chain, double(random.next() % 100000000) / 100);
      chainTvls.insert(chain + QStringLiteral("-staking"), double(random.next() % 1000000) / 10);
    }
    // The initialisers run from top to bottom, and a conditional draws its value only in the
    // branch it takes. Percentages are scaled draws: for "change_1h", 1234 becomes 12.34 - 10 =
    // 2.34, within -10 to 9.99.
    QJsonObject entry{
        {"id", QString::number(1000 + i)},
        {"name", name},
        {"address", address},
        {"symbol", random.below(3) == 0 ? QStringLiteral("-") : random.word().toUpper().left(8)},
        {"url", QStringLiteral("https://") + random.word() + QStringLiteral(".example/") + random.word()},
        {"description", random.sentence(130 + random.below(60))},
        {"chain", onChains.first().toString()},
        {"logo", QStringLiteral("https://icons.example/") + slug + QStringLiteral(".png")},
        {"audits", QString::number(random.below(3))},
        {"audit_note", QJsonValue()},
        {"gecko_id", random.below(2) ? QJsonValue(slug) : QJsonValue()},
        {"cmcId", random.below(2) ? QJsonValue(QString::number(random.next() % 30000)) : QJsonValue()},
        {"category", categories[random.below(categories.size())]},
        {"chains", onChains},
        {"module", slug + QStringLiteral("/index.js")},
        {"twitter", twitter},
        {"forkedFrom", QJsonArray{}},
        {"oracles", random.below(2) ? QJsonArray{"Chainlink"} : QJsonArray{}},
        {"listedAt", qint64(1600000000 + random.next() % 100000000)},
        {"methodology", random.sentence(20 + random.below(20))},
        {"slug", slug},
        {"tvl", random.below(10) == 0 ? QJsonValue() : QJsonValue(double(random.next() % 1000000000) / 7)},
        {"chainTvls", chainTvls},
        {"change_1h", random.below(4) == 0 ? QJsonValue() : QJsonValue(double(random.below(2000)) / 100 - 10)},
        {"change_1d", double(random.below(4000)) / 100 - 20},
        {"change_7d", random.below(4) == 0 ? QJsonValue() : QJsonValue(double(random.below(8000)) / 100 - 40)},
        {"tokenBreakdowns", QJsonObject{}},
        {"mcap", random.below(3) == 0 ? QJsonValue() : QJsonValue(double(random.next() % 10000000000ULL))},
        {"misrepresentedTokens", random.below(8) == 0},
        {"hallmarks", QJsonArray{QJsonArray{qint64(1650000000 + random.below(1000000)), random.sentence(4)}}},
    };
    list.append(entry);
  }
  return QJsonDocument(list).toJson(QJsonDocument::Compact);
}
