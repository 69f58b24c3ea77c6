// The networked block on a fake port: one request outstanding, each with its own transaction id
// that the reply must carry; a write goes just before the next read of the same chain; silence
// shows as -1000 and ten seconds of it reconnect, the first time with unit 255; the address comes
// from "ipaddress.txt" as host or host:port.
#include <gtest/gtest.h>

#include <fstream>

#include "devices/framework/channel_row.h"
#include "devices/framework/network_address.h"
#include "devices/modbus/advanced_block.h"
#include "devices/modbus/block_address.h"
#include "devices/modbus/modbus_frames.h"
#include "devices/modbus/register_values.h"
#include "support/protocol_rig.h"
#include "support/scratch_program_folder.h"

namespace vantrel::modbus {
namespace {

struct Rig : testing::ProtocolRig {
  Rig() : ProtocolRig(std::make_unique<AdvancedBlock>()) { engine.setPortName("127.0.0.1:1502"); }
  AdvancedBlock& block() { return static_cast<AdvancedBlock&>(engine.instrument()); }
  // The last request written, and a reply to it with the given floats in its first and fifth
  // registers.
  std::string request() const { return engine.lastCommand(); }
  std::string readReply(float first, float fifth, std::string_view forRequest = {}) const {
    const std::string req = forRequest.empty() ? request() : std::string(forRequest);
    std::string pdu = {3, 16};
    pdu += floatRegisters(first) + std::string(4, '\0') + floatRegisters(fifth) + std::string(4, '\0');
    std::string frame = tcpFrame(0, static_cast<std::uint8_t>(req[6]), pdu);
    frame[0] = req[0];
    frame[1] = req[1];
    return frame;
  }
};

TEST(AdvancedBlock, EachRequestHasItsOwnTransactionAndOnlyItsReplyCounts) {
  testing_support::ScratchProgramFolder folder("advanced");
  Rig rig;
  ASSERT_EQ(rig.start(), OpenOk);
  EXPECT_EQ(rig.port.openedName, "127.0.0.1:1502");
  rig.run(600);
  EXPECT_EQ(rig.engine.statusLine(), "Status: Connecting.");
  const std::string first = rig.request();
  ASSERT_EQ(first.size(), 12u);
  EXPECT_EQ(first.substr(2), std::string("\0\0\0\x06\x01\x03\x84\x00\x00\x08", 10));

  // A reply carrying another transaction id is refused and the request asked again.
  std::string stale = rig.readReply(99.0f, 99.0f);
  stale[1] = static_cast<char>(stale[1] + 1);
  rig.answer(stale);
  EXPECT_TRUE(rig.engine.rows()[0].value.empty());
  EXPECT_TRUE(rig.logHas("Reply refused (wrong transaction)"));

  rig.answer(rig.readReply(24.5f, 30.0f));
  EXPECT_EQ(rig.engine.statusLine(), "Status: Connected");
  EXPECT_EQ(rig.engine.rows()[1].value, "24.50");
  EXPECT_EQ(rig.engine.rows()[0].value, "30.00");
  rig.run(600);
  const std::string second = rig.request();
  EXPECT_NE(second.substr(0, 2), first.substr(0, 2));
  EXPECT_EQ(static_cast<std::uint8_t>(second[8]), 0x82);  // block 0x8200: "Chan 1"
  rig.answer(rig.readReply(21.0f, 0.0f));
  EXPECT_EQ(rig.engine.rows()[2].value, "21.00");
}

TEST(AdvancedBlock, AWriteGoesBeforeTheNextReadOfTheSameChain) {
  testing_support::ScratchProgramFolder folder("advanced");
  Rig rig;
  ASSERT_EQ(rig.start(), OpenOk);
  rig.run(600);
  rig.engine.setSetpointField("37.5");
  ASSERT_EQ(rig.engine.sendSetpoint(), "");
  rig.port.takeWritten();
  rig.answer(rig.readReply(24.5f, 30.0f));
  rig.run(600);
  const std::string write = rig.request();
  ASSERT_EQ(write.size(), 17u);
  EXPECT_EQ(write.substr(6), std::string("\x01\x10\x84\x04\x00\x02\x04\x42\x16\x00\x00", 11));
  // Its reply is followed by one read, not by a second chain.
  std::string echo = tcpFrame(0, 1, write.substr(7, 5));
  echo[0] = write[0];
  echo[1] = write[1];
  rig.port.takeWritten();
  rig.answer(echo);
  rig.run(50);
  EXPECT_EQ(rig.port.writes.size(), 1u);
  rig.port.takeWritten();
  rig.run(2000);  // unanswered for a second: the read is asked again, once
  ASSERT_EQ(rig.port.writes.size(), 1u);
  EXPECT_EQ(rig.port.writes[0].size(), 12u);
}

// A refusal before a time-out is not carried over: every request is asked three times before
// its garbled replies count as silence.
TEST(AdvancedBlock, EveryRequestIsAskedThreeTimesWhateverWentBefore) {
  testing_support::ScratchProgramFolder folder("advanced");
  Rig rig;
  ASSERT_EQ(rig.start(), OpenOk);
  rig.run(600);
  auto refuse = [&rig] {
    std::string stale = rig.readReply(99.0f, 99.0f);
    stale[1] = static_cast<char>(stale[1] + 1);
    rig.answer(stale);
  };
  refuse();        // asked again ...
  rig.run(1500);   // ... and never answered: "No reply", the next request goes out
  ASSERT_TRUE(rig.logHas("No reply"));
  const std::string asked = rig.request();
  refuse();
  refuse();
  EXPECT_EQ(rig.request(), asked);
  rig.answer(rig.readReply(24.5f, 30.0f));  // the third answer to the same request counts
  EXPECT_EQ(rig.engine.rows()[1].value, "24.50");
}

TEST(AdvancedBlock, SilenceShowsInvalidAndReconnectsWithUnit255) {
  testing_support::ScratchProgramFolder folder("advanced");
  Rig rig;
  ASSERT_EQ(rig.start(), OpenOk);
  rig.run(600);
  rig.answer(rig.readReply(24.5f, 30.0f));
  rig.run(2500);
  EXPECT_EQ(rig.engine.rows()[2].value, kInvalidReading);  // "Chan 1" was asked and never answered
  EXPECT_EQ(rig.block().unit(), 1);
  rig.run(9000);
  EXPECT_EQ(rig.block().unit(), 255);
  EXPECT_GE(rig.port.openCount, 2);  // connected again
  EXPECT_EQ(rig.engine.rows()[0].value, kInvalidReading);
  rig.run(600);
  EXPECT_EQ(static_cast<std::uint8_t>(rig.request()[6]), 255);
}

TEST(BlockAddress, FileHoldsHostOrHostAndPort) {
  testing_support::ScratchProgramFolder folder("advanced");
  EXPECT_EQ(blockAddress().text(), std::string(kDefaultBlockHost) + ":502");
  std::string message;
  EXPECT_TRUE(setBlockAddress("10.0.0.7", message));
  EXPECT_EQ(blockAddress().text(), "10.0.0.7:502");
  EXPECT_TRUE(setBlockAddress("127.0.0.1:1502", message));
  EXPECT_EQ(blockAddress().text(), "127.0.0.1:1502");
  for (const char* bad : {"", "  ", "host:", "host:0", "host:70000", "host:5x", "two words"}) {
    EXPECT_FALSE(setBlockAddress(bad, message)) << bad;
    EXPECT_EQ(message, "Please enter a valid IP address");
  }
  EXPECT_EQ(blockAddress().text(), "127.0.0.1:1502");  // nothing stored was lost

  // In the program the block sits on "Ethernet" and takes the file's address.
  AdvancedBlock block;
  EXPECT_EQ(block.portAddress("Ethernet"), "127.0.0.1:1502");
  EXPECT_EQ(block.portAddress("192.168.0.9"), "192.168.0.9:502");
}

// IPv6: bare, or in brackets when a port follows; what the port opens keeps the brackets so the
// port stays apart from the address.
TEST(NetworkAddress, Ipv6BareOrInBracketsWithAPort) {
  const struct {
    const char* typed;
    const char* host;
    int port;
    const char* text;
  } good[] = {
      {"::1", "::1", 502, "[::1]:502"},
      {"[::1]:1502", "::1", 1502, "[::1]:1502"},
      {"[::1]", "::1", 502, "[::1]:502"},
      {" fe80::1%eth0 ", "fe80::1%eth0", 502, "[fe80::1%eth0]:502"},
      {"2001:db8::7", "2001:db8::7", 502, "[2001:db8::7]:502"},
      {"[::ffff:10.0.0.7]:503", "::ffff:10.0.0.7", 503, "[::ffff:10.0.0.7]:503"},
      {"10.0.0.7:503", "10.0.0.7", 503, "10.0.0.7:503"},
      {"block-7.lab", "block-7.lab", 502, "block-7.lab:502"},
  };
  for (const auto& c : good) {
    const auto a = parseNetworkAddress(c.typed, kModbusTcpPort);
    ASSERT_TRUE(a) << c.typed;
    EXPECT_EQ(a->host, c.host);
    EXPECT_EQ(a->port, c.port);
    EXPECT_EQ(a->text(), c.text);
    // What text() gives reads back as the same address (the TCP port opens it that way).
    const auto again = parseNetworkAddress(a->text(), 0);
    ASSERT_TRUE(again) << a->text();
    EXPECT_EQ(again->host, a->host);
    EXPECT_EQ(again->port, a->port);
  }
  for (const char* bad : {":::1", "::1:502x", "[::1", "[::1]502", "[::1]:", "[::1]:0", "[10.0.0.7]:502", "[]",
                          "1:2:3:4:5:6:7:8:9", "fe80::1%", "host\x01name", "ho st", "::g"})
    EXPECT_FALSE(parseNetworkAddress(bad, kModbusTcpPort)) << bad;
}

TEST(BlockAddress, Ipv6IsStoredAndADamagedFileIsReported) {
  testing_support::ScratchProgramFolder folder("advanced");
  std::string message, problem;
  EXPECT_TRUE(setBlockAddress("[::1]:1502", message));
  EXPECT_EQ(blockAddress(&problem).text(), "[::1]:1502");
  EXPECT_EQ(problem, "");
  EXPECT_TRUE(setBlockAddress("::1", message));
  EXPECT_EQ(blockAddress().text(), "[::1]:502");

  // A file that holds no address: the default, and a line naming the file and what it held.
  for (const std::string damaged : {std::string("10.0.0.7:99999\r\n"), std::string("\x01\x02garbage\r\n"),
                                    std::string("\r\n"), std::string(":::1")}) {
    std::ofstream(folder.path() / "ipaddress.txt", std::ios::binary) << damaged;
    EXPECT_EQ(blockAddress(&problem).text(), std::string(kDefaultBlockHost) + ":502") << damaged;
    EXPECT_NE(problem.find("ipaddress.txt"), std::string::npos) << problem;
    EXPECT_NE(problem.find("using 192.168.1.200:502"), std::string::npos) << problem;
  }
  // The block says so in its log when it starts on "Ethernet".
  Rig rig;
  rig.engine.setPortName("Ethernet");
  rig.start();
  EXPECT_TRUE(rig.logHas("holds no address"));
}

}  // namespace
}  // namespace vantrel::modbus
