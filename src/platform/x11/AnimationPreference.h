#pragma once
// The one place that decides "reduce motion" on Linux. There is no desktop-wide switch; GNOME's
// org.gnome.desktop.interface enable-animations is read through the desktop portal, so no
// process is spawned and the main thread never waits. Until the portal answers, and wherever
// there is none, motion is not reduced.

#include <QObject>

class QDBusVariant;

class AnimationPreference : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  // The first call starts the read; later calls see its answer and every change after it.
  bool reduceMotion();

private slots:
  void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
  void apply(const QVariant& enableAnimations);
  bool started = false;
  bool reduced = false;
};
