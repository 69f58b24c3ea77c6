#include "devices/sources/qt/source_windows.h"
