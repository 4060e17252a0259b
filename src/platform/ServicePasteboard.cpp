/*
 * Takes one reading of the selection; with no application, no selection support or empty text, the
 * result has its name but no string.
 */
#include "platform/ServicePasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

ServicePasteboard ServicePasteboard::readSelection() {
  ServicePasteboard board{selection, std::nullopt};
  if (!qGuiApp) return board;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard || !clipboard->supportsSelection()) return board;
  const QString text = clipboard->text(QClipboard::Selection);
  if (!text.isEmpty()) board.string = text;
  return board;
}
