#pragma once
// What toolkit tests ask of the main window and the message boxes.
#include <QMdiSubWindow>
#include <QStringList>

#include "app/qt/main_form.h"
#include "base/qt/message_boxes.h"

namespace vantrel::testing_support {

// Captions of the main window's children, in creation order.
inline QStringList childCaptions(const TMainForm& form) {
  QStringList out;
  for (QMdiSubWindow* child : form.childWindows()) out.append(child->windowTitle());
  return out;
}

// Texts of the boxes shown so far, in order.
inline QStringList shownTexts(const ScriptedMessageBoxes& boxes) {
  QStringList out;
  for (const auto& box : boxes.shown) out.append(box.text);
  return out;
}

}  // namespace vantrel::testing_support
