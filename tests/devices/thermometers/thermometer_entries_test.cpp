// The entries of the ATP4200/DDM1000, Anville, DTI-1000 and HART readouts make their protocols
// under their window classes; the Anville's four entries share a class and each gets its model.
#include <gtest/gtest.h>

#include "devices/thermometers/thermometer_entries.h"

namespace vantrel {
namespace {

std::unique_ptr<Instrument> make(const std::string& windowClass, const std::string& catalogueName) {
  for (const InstrumentEntry& entry : thermometerEntries())
    if (entry.name == catalogueName && entry.windowClass == windowClass && entry.factory)
      return entry.factory(catalogueName);
  return nullptr;
}

TEST(ThermometerEntries, EntriesMakeTheProtocolsOfTheirWindowClasses) {
  struct Expect {
    const char* windowClass;
    const char* catalogueName;
    const char* title;
  };
  for (const Expect e : {Expect{"TDostmann4200Window", "Dostmann ATP4200", "DOSTMANN ATP4200"},
                         Expect{"TDostmannDMM1000Window", "Dostmann DDM1000", "DOSTMANN DDM1000"},
                         Expect{"TAnville415Window", "Anville 425", "Anville 425"},
                         Expect{"TJofraDTIWindow", "Jofra DTI-1000", "Jofra DTI-1000 "},
                         Expect{"THART1520Window", "Hart 1502 Readout", "HART 1502 Readout"},
                         Expect{"THART1529Window", "Hart 1529 Chub", "HART 1529"}}) {
    SCOPED_TRACE(e.windowClass);
    const auto instrument = make(e.windowClass, e.catalogueName);
    ASSERT_NE(instrument, nullptr);
    EXPECT_EQ(instrument->info().title, e.title);
  }
}

TEST(ThermometerEntries, AnvilleClassServesFourModels) {
  struct Expect {
    const char* name;
    int dataBits;
    Parity parity;
  };
  for (const Expect e : {Expect{"Anville 410", 7, Parity::Odd}, Expect{"Anville 415", 8, Parity::None},
                         Expect{"Anville 420", 7, Parity::Odd}, Expect{"Anville 425", 8, Parity::None}}) {
    SCOPED_TRACE(e.name);
    const auto instrument = make("TAnville415Window", e.name);
    ASSERT_NE(instrument, nullptr);
    EXPECT_EQ(instrument->info().title, e.name);
    EXPECT_EQ(instrument->info().serial.dataBits, e.dataBits);
    EXPECT_EQ(instrument->info().serial.parity, e.parity);
  }
}

}  // namespace
}  // namespace vantrel
