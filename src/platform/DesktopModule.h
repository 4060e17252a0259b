#pragma once
// What the desktop's GLib libraries answer: other applications' trees over the session's AT-SPI
// bus (libatspi) and GIO's default applications. They live in a module of their own
// (veltrax-desktop.so beside the executable), loaded by the first ask, so that a run that never
// reads the screen's text, a browser's front tab or a default application maps neither libatspi
// nor GIO and what GIO links (GObject, GModule, libffi, libmount, libblkid, libselinux). Without
// the module every ask answers as a desktop without them would: no tree, no default application.

#include "platform/atspi/AtspiReader.h"

#include <QString>

#include <memory>

class DesktopModule {
public:
  virtual ~DesktopModule() = default;

  // The desktop-file id of the default handler of URLs of `scheme` ("https"); empty when none is
  // set.
  virtual QString defaultForScheme(const QString& scheme) = 0;
  // The entry file of the desktop-file id `desktopID`, else of the default application for files
  // of `fallbackType` ("audio/mpeg"); empty when neither is known.
  virtual QString entryFile(const QString& desktopID, const QString& fallbackType) = 0;
  // A new tree of the session's bus for the reader; its calls come from the reader's thread.
  virtual std::unique_ptr<AtspiReader::Tree> tree(AtspiReader::Tree::Context context) = 0;

  // The module beside the executable, or the one `useModule` named before the first ask, loaded
  // by the first call and kept; none when it is missing or cannot be used. Any thread.
  static DesktopModule* shared();
  static void useModule(const QString& path);
  // The module file at `path`, loaded now; none when it is missing or cannot be used.
  static std::unique_ptr<DesktopModule> fromModule(const QString& path);

  // What the module exports: `moduleEntry`, called with `moduleVersion`, gives a new instance,
  // or none when the module was built against another version of this interface.
  static constexpr int moduleVersion = 1;
  static constexpr const char* moduleEntry = "veltrax_desktop_create";
  static constexpr const char* moduleName = "veltrax-desktop.so";
};
