#pragma once
// Modal message boxes of the device windows go through one replaceable function, so tests can
// answer them without a modal loop.
#include <QString>
#include <functional>

class QWidget;

namespace vantrel {

enum class BoxKind { Information, Warning, Confirmation };

// Returns true for OK / Yes.
using MessageFunction = std::function<bool(QWidget* parent, BoxKind kind, const QString& title, const QString& text)>;
MessageFunction& deviceMessageFunction();
bool showDeviceMessage(QWidget* parent, BoxKind kind, const QString& text);

}  // namespace vantrel
