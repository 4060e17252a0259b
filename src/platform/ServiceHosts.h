#pragma once
// Every outside host is a setting, so that tests and users can point a service elsewhere.

#include "platform/SettingsStore.h"

#include <QString>
#include <QUrl>

class ServiceHosts {
public:
  // The base address stored under `key`, or `fallback` when there is none or it is not an
  // http or https address with a host.
  static QUrl baseURL(const SettingsStore& settings, const QString& key, const QUrl& fallback);
  static bool isServiceURL(const QUrl& url);
  // `pathAndQuery` (starting with "/") after the base address; invalid when the text does not
  // form an address.
  static QUrl endpoint(const QUrl& base, const QString& pathAndQuery);
};
