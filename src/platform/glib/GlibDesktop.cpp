// The desktop's GLib libraries, built as a module of their own: libatspi and GIO bring GObject,
// libffi, libmount, libblkid and libselinux, which only the screen reader, the front tab and the
// default applications need.
// GIO first: a field of its own is named like Qt's `signals` keyword.
// clang-format off
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
// clang-format on

#include "platform/DesktopModule.h"
#include "platform/glib/AtspiTree.h"

namespace {

class GlibDesktop final : public DesktopModule {
public:
  QString defaultForScheme(const QString& scheme) override {
    GAppInfo* handler = g_app_info_get_default_for_uri_scheme(scheme.toUtf8().constData());
    if (!handler) return {};
    const char* id = g_app_info_get_id(handler);
    const QString desktopID = id ? QString::fromUtf8(id) : QString();
    g_object_unref(handler);
    return desktopID;
  }

  QString entryFile(const QString& desktopID, const QString& fallbackType) override {
    GDesktopAppInfo* info = nullptr;
    if (!desktopID.isEmpty()) info = g_desktop_app_info_new(desktopID.toUtf8().constData());
    if (!info) {
      GAppInfo* fallback = g_app_info_get_default_for_type(fallbackType.toUtf8().constData(), FALSE);
      if (fallback && G_IS_DESKTOP_APP_INFO(fallback))
        info = G_DESKTOP_APP_INFO(fallback);
      else if (fallback)
        g_object_unref(fallback);
    }
    if (!info) return {};
    const char* file = g_desktop_app_info_get_filename(info);
    const QString path = file ? QString::fromUtf8(file) : QString();
    g_object_unref(info);
    return path;
  }

  std::unique_ptr<AtspiReader::Tree> tree(AtspiReader::Tree::Context context) override {
    return makeAtspiTree(std::move(context));
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) DesktopModule* veltrax_desktop_create(int version) {
  return version == DesktopModule::moduleVersion ? new GlibDesktop : nullptr;
}
