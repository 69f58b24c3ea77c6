#include <gtest/gtest.h>

#include "fake_selector_host.h"
#include "interface/port_list.h"

namespace vantrel {
namespace {

using testing::SelectorFixture;
using testing::TempDir;
using Ports = std::vector<std::string>;

TEST(PortList, NoPortsAndNoFileLeaveTheTwoFixedPorts) {
  TempDir dir;
  EXPECT_EQ(BuildPortList({}, dir.file("comports.txt")), (Ports{"Webcam Video", "Ethernet"}));
  EXPECT_EQ(BuildPortList({}, ""), (Ports{"Webcam Video", "Ethernet"}));

  SelectorFixture f;
  f.host.serialPorts.clear();
  f.selector.BuildPortList();
  EXPECT_EQ(f.outline(), (Ports{"My Computer", "  Webcam Video", "  Ethernet"}));
}

TEST(PortList, SystemNamesStayAsReportedAndTheFileAddsWhatIsMissing) {
  TempDir dir;
  // CR LF lines, a duplicate of a system port, an empty line, a fixed name and a pseudo-terminal.
  const std::string path = dir.write("comports.txt", "/dev/ttyUSB0\r\n\r\n/dev/pts/4\r\nEthernet\r\n/dev/ttyS0\n");
  EXPECT_EQ(BuildPortList({"/dev/ttyUSB0", "/dev/ttyACM0"}, path),
            (Ports{"/dev/ttyUSB0", "/dev/ttyACM0", "/dev/pts/4", "/dev/ttyS0", "Webcam Video", "Ethernet"}));
}

TEST(PortList, TheFileAloneFillsTheListWhenTheSystemReportsNone) {
  TempDir dir;
  const std::string path = dir.write("comports.txt", "COM3\r\nCOM4\r\n");
  EXPECT_EQ(BuildPortList({}, path), (Ports{"COM3", "COM4", "Webcam Video", "Ethernet"}));
}

}  // namespace
}  // namespace vantrel
