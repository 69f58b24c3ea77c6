#pragma once
// Pictures of the device selector, drawn at run time: one palette icon per catalogue entry (a
// sketch of the instrument's kind with a short name on it) and the three icons of the
// connected-devices tree.
#include <QPixmap>

namespace vantrel {

struct InstrumentEntry;
using CatalogueEntry = InstrumentEntry;

// Size of the picture inside an icon's framing panel (the panel is 49 x 41).
inline constexpr int kPaletteIconWidth = 45;
inline constexpr int kPaletteIconHeight = 37;

QPixmap paletteIcon(const CatalogueEntry& entry);

// 0 the computer at the root, 1 a port, 2 a device (or anything below a port).
QPixmap treeIcon(int icon);

}  // namespace vantrel
