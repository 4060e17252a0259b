#pragma once
// The six candle lengths of the chart, in minutes, with their short titles and the part of the
// GeckoTerminal candles request that asks for them.

#include <QString>

#include <array>
#include <optional>

class Interval {
public:
  enum Value : int { minute = 1, five = 5, fifteen = 15, hour = 60, fourHours = 240, day = 1440 };

  constexpr Interval(Value v) : value(v) {}
  // The case of that many minutes; none for any other number.
  static std::optional<Interval> fromRawValue(int minutes);
  // In the order of the chart's picker.
  static const std::array<Interval, 6>& allCases();

  constexpr int rawValue() const { return value; }
  // The app locale's narrow duration ("5m", "1h"), or the fixed form when that is empty or longer
  // than five characters.
  QString title() const;
  // "minute?aggregate=5", "hour?aggregate=4", "day?aggregate=1".
  QString query() const;
  // The fixed title of the table ("5m", "4h", "1D").
  QString fallbackTitle() const;

  constexpr bool operator==(const Interval&) const = default;

private:
  Value value;
};
