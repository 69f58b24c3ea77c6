#include "devices/thermometers/qt/thermometer_windows.h"
