#include "devices/calibrators/qt/calibrator_windows.h"
