/*
 * Joins every family's catalogue entries into one list, in a fixed family order, and puts that
 * list in use. Each step sits in a function-local static, so the list is built only on the first
 * call and useInstruments runs only once. Later calls share the same vector.
 */
#include "devices/families/all_instruments.h"

#include "devices/bridges/bridge_entries.h"
#include "devices/calibrators/calibrator_entries.h"
#include "devices/modbus/modbus_entries.h"
#include "devices/precision/precision_entries.h"
#include "devices/readouts/readout_entries.h"
#include "devices/sources/source_entries.h"
#include "devices/thermometers/thermometer_entries.h"
#include "webcam/webcam_entries.h"

namespace vantrel {

const std::vector<InstrumentEntry>& allInstruments() {
  static const std::vector<InstrumentEntry> all = [] {
    std::vector<InstrumentEntry> list;
    for (const std::vector<InstrumentEntry>& family :
         {thermometerEntries(), sourceEntries(), precisionEntries(), calibratorEntries(), modbusEntries(),
          readoutEntries(), bridgeEntries(), webcamEntries()})
      list.insert(list.end(), family.begin(), family.end());
    return list;
  }();
  return all;
}

void useAllInstruments() {
  // The comma expression runs useInstruments while the static is being initialised, so it happens
  // once however often this is called.
  static const bool used = (useInstruments(allInstruments()), true);
  (void)used;
}

}  // namespace vantrel
