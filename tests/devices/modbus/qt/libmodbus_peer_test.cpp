// Our Modbus framing against libmodbus as the server: a Eurotherm (whose EI-Bisynch probe goes
// unanswered) detects Modbus RTU over a pseudo-terminal pair, reads set-point and process value
// as floats and writes a set-point into registers 0x8004/0x8005; the networked block reads its
// four register blocks and writes its set-point over TCP on a loopback port.
#include <gtest/gtest.h>

#include "devices/framework/qt/engine_driver.h"
#include "devices/framework/value_text.h"
#include "devices/modbus/advanced_block.h"
#include "devices/modbus/modbus_entries.h"
#include "devices/modbus/qt/libmodbus_peer.h"
#include "support/qt_test_app.h"
#include "support/scratch_program_folder.h"

namespace vantrel::modbus {
namespace {

using testing::LibmodbusPeer;
using testing_support::serveEventsUntil;

bool shows(const DeviceEngine& e, int row, double value) {
  const auto v = parseUserFloat(e.rows().at(static_cast<std::size_t>(row)).value);
  return v && std::abs(*v - value) < 1e-4;
}

TEST(LibmodbusPeer, EurothermDetectsModbusReadsFloatsAndWritesASetpoint) {
  testing_support::qtTestApp();
  testing_support::ScratchProgramFolder folder("libmodbus");
  LibmodbusPeer peer(LibmodbusPeer::Kind::Rtu);
  ASSERT_TRUE(peer.ok());
  peer.setInputFloat(0x8004, 25.5f);
  peer.setInputFloat(0x8002, 24.25f);

  EngineDriver driver(makeModbusInstrument(*findModbusMember("TEurotherm2000Window")), peer.address());
  DeviceEngine& engine = driver.engine();
  ASSERT_EQ(engine.start(), OpenOk);
  ASSERT_TRUE(serveEventsUntil([&] { return shows(engine, 0, 25.5) && shows(engine, 1, 24.25); }, 10000))
      << engine.rows()[0].value << " " << engine.rows()[1].value;
  const auto& log = engine.commsLog().lines();
  EXPECT_NE(std::find(log.begin(), log.end(), "=> BiSync not found - checking for Modbus"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "=> Modbus found - starting interface"), log.end());

  engine.setSetpointField("37.5");
  ASSERT_EQ(engine.sendSetpoint(), "");
  EXPECT_TRUE(serveEventsUntil([&] { return peer.holdingFloat(0x8004) == 37.5f; }, 5000));
  engine.close();
}

TEST(LibmodbusPeer, NetworkedBlockReadsItsBlocksAndWritesItsSetpoint) {
  testing_support::qtTestApp();
  testing_support::ScratchProgramFolder folder("libmodbus");
  LibmodbusPeer peer(LibmodbusPeer::Kind::Tcp);
  ASSERT_TRUE(peer.ok());
  peer.setHoldingFloat(0x8400, 24.5f);  // process value
  peer.setHoldingFloat(0x8404, 30.0f);  // set-point: the fifth and sixth registers
  peer.setHoldingFloat(0x8200, 21.0f);
  peer.setHoldingFloat(0x8208, 22.0f);
  peer.setHoldingFloat(0x8210, 23.0f);

  EngineDriver driver(std::make_unique<AdvancedBlock>(), peer.address());
  DeviceEngine& engine = driver.engine();
  ASSERT_EQ(engine.start(), OpenOk);
  ASSERT_TRUE(serveEventsUntil(
      [&] {
        return shows(engine, 0, 30.0) && shows(engine, 1, 24.5) && shows(engine, 2, 21.0) && shows(engine, 3, 22.0) &&
               shows(engine, 4, 23.0);
      },
      8000))
      << engine.rows()[0].value << " " << engine.rows()[1].value << " " << engine.rows()[4].value;

  engine.setSetpointField("37.5");
  ASSERT_EQ(engine.sendSetpoint(), "");
  EXPECT_TRUE(serveEventsUntil([&] { return peer.holdingFloat(0x8404) == 37.5f; }, 5000));
  EXPECT_TRUE(serveEventsUntil([&] { return shows(engine, 0, 37.5); }, 5000));
  engine.close();
}

}  // namespace
}  // namespace vantrel::modbus
