#include "translator/qt/live_controls.h"

#include <QWidget>

#include "base/qt/translatable_windows.h"

namespace vantrel {

std::vector<LiveControl> LiveTranslatableControls() {
  std::vector<LiveControl> controls;
  // The translator and the password dialog are never registered, so they are never listed.
  for (QWidget* window : translatableWindows()) {
    const std::string owner = windowClassName(window).toLatin1().toStdString();
    for (QObject* component : windowComponents(window)) {
      const QString kind = componentClassName(component);
      // An unnamed control (the toolkit's own parts of a tab bar or a spin box) cannot be told
      // apart from its siblings by a caption record.
      if (kind.isEmpty() || component->objectName().isEmpty()) continue;
      controls.push_back(LiveControl{component->objectName().toLatin1().toStdString(), kind.toLatin1().toStdString(),
                                     owner, captionOf(component).toLatin1().toStdString()});
    }
  }
  return controls;
}

}  // namespace vantrel
