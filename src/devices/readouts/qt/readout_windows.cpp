#include "devices/readouts/qt/readout_windows.h"
