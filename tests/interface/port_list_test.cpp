#include <gtest/gtest.h>

#include <filesystem>

#include "fake_selector_host.h"
#include "interface/interface_record.h"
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
  EXPECT_EQ(BuildPortList({"/dev/ttyUSB0", "/dev/ttyACM0"}, path, std::string()),
            (Ports{"/dev/ttyUSB0", "/dev/ttyACM0", "/dev/pts/4", "/dev/ttyS0", "Webcam Video", "Ethernet"}));
}

TEST(PortList, TheFileAloneFillsTheListWhenTheSystemReportsNone) {
  TempDir dir;
  const std::string path = dir.write("comports.txt", "COM3\r\nCOM4\r\n");
  EXPECT_EQ(BuildPortList({}, path), (Ports{"COM3", "COM4", "Webcam Video", "Ethernet"}));
}

// A machine's device folder in small: two USB adapters, one with a by-id link (relative, as the
// system makes them) and one without, and a link whose adapter has just been unplugged.
struct FakeDevices {
  TempDir dir;
  std::string byId = dir.file("serial/by-id");
  std::string usb0 = dir.file("ttyUSB0");
  std::string usb1 = dir.file("ttyUSB1");
  std::string link = byId + "/usb-FTDI_FT232R_USB_UART_A10KQ3ZX-if00-port0";

  FakeDevices() {
    std::filesystem::create_directories(byId);
    dir.write("ttyUSB0", "");
    dir.write("ttyUSB1", "");
    std::filesystem::create_symlink("../../ttyUSB0", link);
    std::filesystem::create_symlink("../../ttyUSB7", byId + "/usb-Prolific_gone-if00-port0");
  }
};

TEST(PortList, AnAdapterWithAByIdLinkIsListedOnceUnderTheLink) {
  FakeDevices d;
  // The kernel name reported by the system, again in "comports.txt", and the link itself there.
  const std::string path = d.dir.write("comports.txt", d.usb0 + "\r\n" + d.link + "\r\n" + d.dir.file("./ttyUSB0") + "\r\n");
  EXPECT_EQ(BuildPortList({d.usb0, d.usb1}, path, d.byId), (Ports{d.link, d.usb1, "Webcam Video", "Ethernet"}));
  EXPECT_EQ(BuildPortList({}, path, d.byId), (Ports{d.link, "Webcam Video", "Ethernet"}));

  const std::vector<PortLink> links = ReadPortLinks(d.byId);
  ASSERT_EQ(links.size(), 1u);  // the link to nothing is no port
  EXPECT_EQ(PortHint(d.link, links), "ttyUSB0");
  EXPECT_EQ(PortHint(d.usb1, links), "");
  EXPECT_TRUE(ReadPortLinks(d.dir.file("no-such-folder")).empty());
}

// The tree has one node for the adapter, named by its link with the kernel name as its hint; an
// interface file that names the kernel path (saved before the link existed) loads onto that node,
// one instrument per port still holds across both names, and the next save keeps the link.
TEST(PortList, TheTreeAndInterfaceFilesUseTheLink) {
  FakeDevices d;
  SelectorFixture f(d.byId);
  f.host.serialPorts = {"COM1", d.usb0, d.usb1};
  f.selector.BuildPortList();
  EXPECT_EQ(f.outline(), (Ports{"My Computer", "  COM1", "  " + d.link, "  " + d.usb1, "  Webcam Video", "  Ethernet"}));
  const DeviceTree& tree = f.selector.tree();
  EXPECT_EQ(tree.findPort(d.usb0), kNoNode);
  EXPECT_EQ(tree.node(tree.findPort(d.link))->hint, "ttyUSB0");
  EXPECT_EQ(tree.node(tree.findPort(d.usb1))->hint, "");

  auto record = [](const std::string& port, const std::string& device) {
    InterfaceRecord r;
    r.portName = port;
    r.deviceName = device;
    return r;
  };
  const std::string old = d.dir.write(
      "old.int", *encodeInterfaceFile({record(d.usb0, "Dostmann 600"), record(d.link, "Anville 415")}));
  const LoadReport report = f.selector.LoadInterface(old);
  EXPECT_EQ(report.restored, 1);
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_NE(report.problems[0].find(d.link + " is already occupied by Dostmann 600"), std::string::npos)
      << report.problems[0];
  ASSERT_EQ(f.host.windows.size(), 1u);
  EXPECT_EQ(f.host.windows[0].port, d.link);
  EXPECT_EQ(f.host.windows[0].caption, "Dostmann 600 on " + d.link);
  // A thermometer placing its switchbox on the kernel name finds the adapter taken.
  EXPECT_EQ(f.selector.PlaceSwitchbox(d.usb0, SwitchboxKind::PRT), DeviceSelector::PlaceResult::Occupied);
  EXPECT_EQ(f.host.windows.size(), 1u);

  ASSERT_TRUE(f.selector.SaveInterface(d.dir.file("new.int")));
  Ports savedPorts;
  for (const InterfaceRecord& r : decodeInterfaceFile(d.dir.read("new.int")).records)
    savedPorts.push_back(r.deviceName.empty() ? r.portName : r.portName + "=" + r.deviceName);
  EXPECT_EQ(savedPorts, (Ports{"COM1", d.link + "=Dostmann 600", d.usb1, "Webcam Video", "Ethernet"}));
}

}  // namespace
}  // namespace vantrel
