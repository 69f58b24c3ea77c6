#pragma once
// Artwork drawn at run time: the tool bar icons and the background tile. Painting them keeps the
// source free of binary files and lets them scale with the screen.
#include <QIcon>
#include <QPixmap>

namespace vantrel {

enum class ToolIcon { Interface, Datalogger, Viewer, ClearAll, OpenResultFile, ShowTips };

QIcon toolIcon(ToolIcon which);
// A small tile repeated behind decorative panels (TMainForm::TileBackground).
QPixmap backgroundTile();

}  // namespace vantrel
