#pragma once
// DorEREd's public statistics of one X account, and the one request that reads them. The
// accounts that first mentioned a token are model/TopMentions.h.

#include "platform/HttpClient.h"
#include "platform/Task.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct TopStats {
  struct Followers {
    std::optional<qint64> count{};
    bool operator==(const Followers&) const = default;
  };
  struct Rate {
    std::optional<double> rate{};  // a fraction: 0.0123 is 1.23 %
    std::optional<qint64> posts{};
    std::optional<QString> basis{};
    bool operator==(const Rate&) const = default;
  };
  struct Averages {
    struct Value {
      std::optional<double> average{};
      bool operator==(const Value&) const = default;
    };
    std::optional<Value> views{};
    bool operator==(const Averages&) const = default;
  };
  struct Growth {
    struct Change {
      std::optional<double> pct{};  // a fraction
      bool operator==(const Change&) const = default;
    };
    std::optional<Change> d7{};
    bool operator==(const Growth&) const = default;
  };
  // The reply body.
  struct Packet;

  QString handle{};  // as the service spells it
  std::optional<Followers> followers{};
  std::optional<Rate> engagement{};
  std::optional<Averages> averages{};
  std::optional<Growth> growth{};
  std::optional<QString> measuredAt{};  // as received
  bool operator==(const TopStats&) const = default;

  // The statistics of a bare handle from the "dorEREdHost" API, through XReader::load.
  // PublicX::Problem::invalid for a handle not in its normal form or a record about another
  // account; JsonError for a body that does not decode; load's errors otherwise.
  static QCoro::Task<TopStats> read(QString handle, HttpClient& via, CancelToken token);
};

struct TopStats::Packet {
  TopStats kol;
  // Throws JsonError for a body that does not decode, lacks "kol" or its handle, or has a value
  // of the wrong type.
  static Packet decode(const QByteArray& body);
};
