// The X extension libraries, opened by soname at their first use: a library that is missing, or
// that lacks one of a table's functions, is an absent extension, never a table with holes.
#include <gtest/gtest.h>

// Xlib last: its macros (None, Bool, Status) clash with the others.
#include "platform/x11/X11Extensions.h"

namespace {

using namespace X11Extensions;

template <class Extension>
bool loads(const char* soname) {
  return load<Extension>(soname).has_value();
}

TEST(X11Extensions, AMissingLibraryOrFunctionIsAnAbsentExtension) {
  constexpr const char* nowhere = "libveltrax-no-such-library.so.0";
  // libX11 is there, and holds none of the extensions' functions; libXext holds MIT-SHM alone.
  const struct {
    const char* extension;
    bool (*loads)(const char*);
    const char* soname;
    bool present;
  } cases[] = {
      {"XInput2", loads<XInputFunctions>, XInputFunctions::soname, true},
      {"XInput2", loads<XInputFunctions>, nowhere, false},
      {"XInput2", loads<XInputFunctions>, "libX11.so.6", false},
      {"XInput2", loads<XInputFunctions>, "libXext.so.6", false},
      {"screen saver", loads<ScreenSaverFunctions>, ScreenSaverFunctions::soname, true},
      {"screen saver", loads<ScreenSaverFunctions>, nowhere, false},
      {"screen saver", loads<ScreenSaverFunctions>, "libX11.so.6", false},
      {"XComposite", loads<CompositeFunctions>, CompositeFunctions::soname, true},
      {"XComposite", loads<CompositeFunctions>, nowhere, false},
      {"XComposite", loads<CompositeFunctions>, "libX11.so.6", false},
      {"XDamage", loads<DamageFunctions>, DamageFunctions::soname, true},
      {"XDamage", loads<DamageFunctions>, nowhere, false},
      {"XDamage", loads<DamageFunctions>, "libXcomposite.so.1", false},
      {"MIT-SHM", loads<ShmFunctions>, ShmFunctions::soname, true},
      {"MIT-SHM", loads<ShmFunctions>, nowhere, false},
      {"MIT-SHM", loads<ShmFunctions>, "libX11.so.6", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.loads(c.soname), c.present) << c.extension << " from " << c.soname;
}

TEST(X11Extensions, TheProcessTablesComeFromTheSystemsLibraries) {
  const XInputFunctions* xi = functions<XInputFunctions>();
  ASSERT_NE(xi, nullptr);
  EXPECT_EQ(functions<XInputFunctions>(), xi) << "loaded once";
  EXPECT_NE(xi->XIFreeDeviceInfo, nullptr);
  EXPECT_NE(functions<ScreenSaverFunctions>(), nullptr);
  EXPECT_NE(functions<CompositeFunctions>(), nullptr);
  EXPECT_NE(functions<DamageFunctions>(), nullptr);
  EXPECT_NE(functions<ShmFunctions>(), nullptr);
}

}  // namespace
