#pragma once
// The small pictures of the datalogger window, painted at run time so that they scale with the
// font and need no image files: the tick of the chosen Ref and SP cells, the active-channel
// marker, the drop-down symbol of the decimals cell and the icons of the five page tabs.
#include <QIcon>
#include <QPixmap>

namespace vantrel {

QPixmap tickPicture(int size);
QPixmap markerPicture(int size);
QPixmap dropDownPicture(int size);

enum class DataloggerPage { CurrentData, LastLogged, TrendGraph, TestSetup, UnitsUnderTest };
QIcon pageIcon(DataloggerPage page);

}  // namespace vantrel
