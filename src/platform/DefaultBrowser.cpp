// GIO's default handler of https, as the rest of the app names browsers.
// GIO first: a field of its own is named like Qt's `signals` keyword.
// clang-format off
#include <gio/gio.h>
// clang-format on

#include "platform/Browsers.h"

QString Browsers::defaultBundleIdentifier() {
  GAppInfo* handler = g_app_info_get_default_for_uri_scheme("https");
  if (!handler) return {};
  const char* id = g_app_info_get_id(handler);
  const QString desktopID = id ? QString::fromUtf8(id) : QString();
  g_object_unref(handler);
  return bundleIdentifierOfDesktopID(desktopID);
}
