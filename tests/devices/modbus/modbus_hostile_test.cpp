// Any bytes at all, in any chunks, with set-points sent in between: no Modbus member crashes,
// every row keeps a bounded text that is a number or the invalid code, and the cycle keeps asking.
#include <gtest/gtest.h>

#include <random>

#include "devices/framework/channel_row.h"
#include "devices/framework/value_text.h"
#include "devices/modbus/advanced_block.h"
#include "devices/modbus/modbus_crc.h"
#include "devices/modbus/modbus_entries.h"
#include "support/protocol_rig.h"
#include "support/scratch_program_folder.h"

namespace vantrel::modbus {
namespace {

std::vector<std::pair<std::string, std::function<std::unique_ptr<Instrument>()>>> everyMember() {
  std::vector<std::pair<std::string, std::function<std::unique_ptr<Instrument>()>>> list;
  for (const ModbusMember* m : modbusMembers()) list.push_back({m->catalogueName, [m] { return makeModbusInstrument(*m); }});
  list.push_back({"Brenlow Advanced", [] { return std::make_unique<AdvancedBlock>(); }});
  return list;
}

TEST(ModbusHostileInput, RandomBytesNeverStopTheCycle) {
  testing_support::ScratchProgramFolder folder("modbus-hostile");
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> byte(0, 255), chunk(1, 30), coin(0, 9);
  const char* setpoints[] = {"25", "-10.5", "1e3", "", "3276.8", "999.99", "abc"};
  for (const auto& [name, make] : everyMember()) {
    SCOPED_TRACE(name);
    testing::ProtocolRig rig(make());
    rig.start();
    for (int round = 0; round < 300; ++round) {
      std::string bytes;
      const int n = chunk(rng);
      for (int i = 0; i < n; ++i) bytes += static_cast<char>(byte(rng));
      // Now and then a frame with a good CRC: it must still answer the request to count.
      if (coin(rng) == 0) bytes = withCrc(bytes);
      rig.answer(bytes);
      if (coin(rng) == 0) {
        rig.engine.setSetpointField(setpoints[round % std::size(setpoints)]);
        rig.engine.sendSetpoint();
      }
      rig.run(120);
      for (const ChannelRow& r : rig.engine.rows()) {
        EXPECT_LE(r.value.size(), 40u);
        EXPECT_TRUE(r.value.empty() || r.value == kInvalidReading || parseUserFloat(r.value)) << r.value;
      }
    }
    rig.start();  // detection that found nothing waits for Start
    rig.port.takeWritten();
    rig.run(25000);  // with no replies, every member asks again
    EXPECT_FALSE(rig.port.written.empty());
  }
}

}  // namespace
}  // namespace vantrel::modbus
