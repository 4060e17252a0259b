#pragma once
// The X extension libraries (XInput2, the screen saver, XComposite, XDamage, MIT-SHM), opened by
// soname at their first use instead of linked: a run that never watches raw input, reads the idle
// time or mirrors a window maps none of them. A library that is missing, or lacks one of the
// functions, reads as a server without the extension. Each table keeps the functions' own names,
// so that a call reads `xi->XIQueryVersion(...)`. Used only inside src/platform/x11; it includes
// Xlib, so it comes last.

#include <optional>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/scrnsaver.h>

namespace X11Extensions {

// One library, opened by soname for as long as the process runs: Xlib keeps hooks into an
// extension library for every display it served, so a used one is never closed.
class Library {
public:
  explicit Library(const char* soname);
  ~Library();  // closes a library that lacked a function; nothing of it was called
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  template <class Function>
  void resolve(Function& function, const char* name) {
    function = reinterpret_cast<Function>(find(name));
  }
  // The library opened and every name resolved so far was found.
  bool complete() const { return handle && !missing; }

private:
  void* find(const char* name);
  void* handle = nullptr;
  bool missing = false;
};

struct XInputFunctions {
  decltype(&::XIQueryVersion) XIQueryVersion = nullptr;
  decltype(&::XISelectEvents) XISelectEvents = nullptr;
  decltype(&::XIQueryDevice) XIQueryDevice = nullptr;
  decltype(&::XIFreeDeviceInfo) XIFreeDeviceInfo = nullptr;
  static constexpr const char* soname = "libXi.so.6";
  void resolve(Library& l) {
    l.resolve(XIQueryVersion, "XIQueryVersion");
    l.resolve(XISelectEvents, "XISelectEvents");
    l.resolve(XIQueryDevice, "XIQueryDevice");
    l.resolve(XIFreeDeviceInfo, "XIFreeDeviceInfo");
  }
};

struct ScreenSaverFunctions {
  decltype(&::XScreenSaverQueryExtension) XScreenSaverQueryExtension = nullptr;
  decltype(&::XScreenSaverQueryInfo) XScreenSaverQueryInfo = nullptr;
  static constexpr const char* soname = "libXss.so.1";
  void resolve(Library& l) {
    l.resolve(XScreenSaverQueryExtension, "XScreenSaverQueryExtension");
    l.resolve(XScreenSaverQueryInfo, "XScreenSaverQueryInfo");
  }
};

struct CompositeFunctions {
  decltype(&::XCompositeQueryExtension) XCompositeQueryExtension = nullptr;
  decltype(&::XCompositeQueryVersion) XCompositeQueryVersion = nullptr;
  decltype(&::XCompositeRedirectWindow) XCompositeRedirectWindow = nullptr;
  decltype(&::XCompositeUnredirectWindow) XCompositeUnredirectWindow = nullptr;
  decltype(&::XCompositeNameWindowPixmap) XCompositeNameWindowPixmap = nullptr;
  static constexpr const char* soname = "libXcomposite.so.1";
  void resolve(Library& l) {
    l.resolve(XCompositeQueryExtension, "XCompositeQueryExtension");
    l.resolve(XCompositeQueryVersion, "XCompositeQueryVersion");
    l.resolve(XCompositeRedirectWindow, "XCompositeRedirectWindow");
    l.resolve(XCompositeUnredirectWindow, "XCompositeUnredirectWindow");
    l.resolve(XCompositeNameWindowPixmap, "XCompositeNameWindowPixmap");
  }
};

struct DamageFunctions {
  decltype(&::XDamageQueryExtension) XDamageQueryExtension = nullptr;
  decltype(&::XDamageCreate) XDamageCreate = nullptr;
  decltype(&::XDamageDestroy) XDamageDestroy = nullptr;
  decltype(&::XDamageSubtract) XDamageSubtract = nullptr;
  static constexpr const char* soname = "libXdamage.so.1";
  void resolve(Library& l) {
    l.resolve(XDamageQueryExtension, "XDamageQueryExtension");
    l.resolve(XDamageCreate, "XDamageCreate");
    l.resolve(XDamageDestroy, "XDamageDestroy");
    l.resolve(XDamageSubtract, "XDamageSubtract");
  }
};

// MIT-SHM, which lives in libXext.
struct ShmFunctions {
  decltype(&::XShmQueryVersion) XShmQueryVersion = nullptr;
  decltype(&::XShmCreateImage) XShmCreateImage = nullptr;
  decltype(&::XShmAttach) XShmAttach = nullptr;
  decltype(&::XShmDetach) XShmDetach = nullptr;
  decltype(&::XShmGetImage) XShmGetImage = nullptr;
  static constexpr const char* soname = "libXext.so.6";
  void resolve(Library& l) {
    l.resolve(XShmQueryVersion, "XShmQueryVersion");
    l.resolve(XShmCreateImage, "XShmCreateImage");
    l.resolve(XShmAttach, "XShmAttach");
    l.resolve(XShmDetach, "XShmDetach");
    l.resolve(XShmGetImage, "XShmGetImage");
  }
};

// The table of `Extension` from the library `soname`; none when it is missing or lacks a function.
template <class Extension>
std::optional<Extension> load(const char* soname) {
  Library library(soname);
  Extension table;
  table.resolve(library);
  if (!library.complete()) return std::nullopt;
  return table;
}

// The process's table of `Extension`, from its own library, loaded by the first call from any
// thread; null when absent.
template <class Extension>
const Extension* functions() {
  static const std::optional<Extension> table = load<Extension>(Extension::soname);
  return table ? &*table : nullptr;
}

}  // namespace X11Extensions
