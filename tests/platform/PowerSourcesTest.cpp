/*
 * Builds power-supply folders in a temporary directory and reads them back through PowerSources,
 * then compares diskSpace with what the stat program prints for the root folder. Each table row
 * lists the supplies to create and what firstSource should report: whether a source is found and,
 * separately, its capacity. A battery whose capacity cannot be used is therefore a different
 * result from no battery at all.
 */
#include "platform/DiskSpace.h"
#include "platform/PowerSources.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A power-supply folder: one subfolder per supply, one file per attribute.
struct Supplies {
  QTemporaryDir dir;
  // The reader is created on each call, after the caller has written the attribute files.
  std::optional<PowerSource> first() const { return PowerSources::createSystem(dir.path())->firstSource(); }
};

TEST(PowerSources, TheFirstBatteryByNameGivesItsCapacityAsItStands) {
  struct Case {
    const char* name;
    // Folder name of each supply, then its files and their contents. The order here is the order
    // of creation, not of choice: in the last row BAT1 is made before BAT0, yet BAT0's 57 wins,
    // and 00mouse sorts ahead of both but is skipped for its Device scope.
    std::vector<std::pair<QString, std::vector<std::pair<const char*, QByteArray>>>> supplies;
    bool found;
    // Empty while found is true means the battery counts but its capacity is absent or no whole
    // number, as with 57.5 or "full".
    std::optional<qint64> capacity;
  };
  const Case cases[] = {
      {"none", {}, false, std::nullopt},
      {"mains only", {{"AC", {{"type", "Mains\n"}, {"online", "1\n"}}}}, false, std::nullopt},
      {"a mouse",
       {{"hidpp_battery_0", {{"type", "Battery\n"}, {"scope", "Device\n"}, {"capacity", "80\n"}}}},
       false,
       std::nullopt},
      {"57", {{"BAT0", {{"type", "Battery\n"}, {"capacity", "57\n"}}}}, true, 57},
      {"57.5", {{"BAT0", {{"type", "Battery\n"}, {"capacity", "57.5\n"}}}}, true, std::nullopt},
      {"no capacity", {{"BAT0", {{"type", "Battery\n"}, {"energy_now", "4000000\n"}}}}, true, std::nullopt},
      {"not a number", {{"BAT0", {{"type", "Battery\n"}, {"capacity", "full\n"}}}}, true, std::nullopt},
      {"a UPS", {{"ups", {{"type", "UPS\n"}, {"capacity", "100\n"}}}}, true, 100},
      {"the mouse is passed over",
       {{"BAT1", {{"type", "Battery\n"}, {"scope", "System\n"}, {"capacity", "12\n"}}},
        {"AC", {{"type", "Mains\n"}}},
        {"BAT0", {{"type", "Battery\n"}, {"capacity", "57\n"}}},
        {"00mouse", {{"type", "Battery\n"}, {"scope", "Device\n"}, {"capacity", "90\n"}}}},
       true,
       57},
  };
  for (const Case& k : cases) {
    Supplies s;
    for (const auto& [name, attributes] : k.supplies) {
      QDir(s.dir.path()).mkdir(name);
      for (const auto& [file, value] : attributes) {
        // The file closes at the end of each pass, which flushes the value before first() reads
        // the folder.
        QFile out(s.dir.filePath(name + u'/' + QLatin1String(file)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(value);
      }
    }
    const std::optional<PowerSource> source = s.first();
    EXPECT_EQ(source.has_value(), k.found) << k.name;
    if (source) {
      EXPECT_EQ(source->currentCapacity, k.capacity) << k.name;
    }
  }
  EXPECT_FALSE(PowerSources::createSystem(QStringLiteral("/nonexistent/power_supply"))->firstSource());
}

TEST(DiskSpace, AgreesWithStat) {
  // Total blocks, blocks free to users, fundamental block size.
  QProcess stat;
  stat.start(QStringLiteral("stat"),
             {QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("%b %a %S"), QStringLiteral("/")});
  ASSERT_TRUE(stat.waitForFinished(5000));
  const QStringList fields = QString::fromLatin1(stat.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
  ASSERT_EQ(fields.size(), 3);
  const std::optional<DiskSpace> space = diskSpace(QStringLiteral("/"));
  ASSERT_TRUE(space);
  const double unit = fields[2].toDouble();
  // The total must match exactly; only the free space below gets a margin, 1 GB on a disk of 200
  // GB.
  EXPECT_EQ(space->total, fields[0].toDouble() * unit);
  // Other programs write meanwhile (a parallel build links hundreds of megabytes): half a percent
  // of the disk either way is below what the meter shows.
  EXPECT_NEAR(space->free, fields[1].toDouble() * unit, space->total / 200);
  EXPECT_FALSE(diskSpace(QStringLiteral("/nonexistent/folder")));
}

}  // namespace
