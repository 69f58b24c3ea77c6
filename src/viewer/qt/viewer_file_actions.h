#pragma once
// Commands that modules above the viewer offer on the open temperature-data file (the calibration
// results, for one). The viewer knows them only as a caption and a function of the file's name:
// a module registers its commands once at start-up, and every viewer window made afterwards
// shows them under one "Calibration" menu button, enabled while a file is open.
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace vantrel {

// `parent` is the viewer window (for dialogs), `ctdFile` the open file's name as shown.
using ViewerFileAction = std::function<void(QWidget* parent, const QString& ctdFile)>;

struct ViewerFileCommand {
  QString caption;  // as the menu shows it, "..." included when it asks for more
  ViewerFileAction run;
};

// Adds a command; a caption registered already is replaced, so registering twice is harmless.
void registerViewerFileCommand(const QString& caption, ViewerFileAction run);
// In the order registered.
const std::vector<ViewerFileCommand>& viewerFileCommands();
// Forgets every command (tests that build windows with and without them).
void clearViewerFileCommands();

}  // namespace vantrel
