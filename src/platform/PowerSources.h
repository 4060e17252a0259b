#pragma once
// The machine's power sources, read each time the overview asks. Reading is cheap and local (the
// kernel's power-supply folder on Linux), so it runs where it is asked.

#include <QString>

#include <memory>
#include <optional>

struct PowerSource {
  // The charge in percent as the source reports it, not scaled by its full capacity; none when
  // the value is missing or not a whole number.
  std::optional<qint64> currentCapacity;
};

class PowerSources {
public:
  virtual ~PowerSources() = default;
  // The first source, none when the machine runs on mains alone.
  virtual std::optional<PowerSource> firstSource() const = 0;

  // The kernel's sources in `folder`: the first entry by name whose type is Battery or UPS and
  // whose scope is not Device, which leaves out the batteries of mice and headsets.
  static std::unique_ptr<PowerSources> createSystem(QString folder = QStringLiteral("/sys/class/power_supply"));
};
