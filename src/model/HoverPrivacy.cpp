/*
 * Decides which elements must stay unread and passes on parameterised reads; `parameter` does not
 * apply the rule itself.
 */
#include "model/HoverPrivacy.h"

#include <QStringList>

namespace {
const QStringList privacyRoles{"AXTextField",   "AXTextArea",      "AXComboBox",
                               "AXSearchField", "AXPasswordField", "AXSecureTextField"};
}  // namespace

namespace HoverText {

bool excluded(const QString& role, const QString& subrole, bool editable, bool hidden) {
  // One sign is enough. A role must match the list exactly, while "Secure" may stand anywhere in
  // the subrole.
  return editable || hidden || subrole.contains(u"Secure") || privacyRoles.contains(role);
}

std::optional<AXValue> parameter(const Accessibility& ax, const AXElement& element, const QString& name,
                                 const AXValue& value) {
  return ax.parameterizedAttribute(element, name, value);
}

}  // namespace HoverText
