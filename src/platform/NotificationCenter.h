#pragma once
// Named notifications within the app, for a part that announces something to a view it cannot
// see (the app shell tells the panel's root view to focus its search field). Main thread only.

#include "platform/Observable.h"

#include <QHash>
#include <QString>

#include <memory>

class NotificationCenter {
public:
  static NotificationCenter& defaultCenter() {
    static NotificationCenter center;
    return center;
  }
  void post(const QString& name) const {
    if (auto it = streams.find(name); it != streams.end()) (*it)->send();
  }
  Subscription observe(const QString& name, std::function<void()> fn) {
    auto& stream = streams[name];
    if (!stream) stream = std::make_shared<Stream<>>();
    return stream->sink([fn = std::move(fn)] { fn(); });
  }

private:
  QHash<QString, std::shared_ptr<Stream<>>> streams;
};
