// What the device selector offers and shows: the palette's tabs and icons, hints in the status
// panel, balloon tips, the link buttons and the port list.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <set>

#include "selector_window_fixture.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

QStringList iconNames(const DevicePalette& palette, const QString& tab) {
  QStringList out;
  for (const CatalogueEntry* entry : paletteEntries(tab.toStdString()))
    if (palette.icon(entry->name)) out.append(QString::fromLatin1(entry->name.c_str()));
  return out;
}

// Only icons whose window can be built are offered, and only tabs that offer one.
TEST(DevicePalette, OffersShownEntriesWhoseWindowsExist) {
  testing_support::qtTestApp();
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> exists;
    QStringList tabs;
    std::vector<std::pair<QString, QStringList>> icons;
  };
  const std::set<std::string> thermometers = {"TDostmann600Window", "TRT40Window", "THART1529Window",
                                              "TAnville415Window"};
  const Case cases[] = {
      {"every window", [](const std::string&) { return true; },
       {"Brenlow", "ASL", "Labfacility", "Webcam", "Cropico", "Accu Thermal", "Eurotherm"},
       {{"Brenlow",
         {"Brenlow M-Block", "Brenlow N-Block", "Brenlow Advanced", "Brenlow Liquid Bath", "Brenlow Kestra",
          "Brenlow Olvex", "Brenlow Dravik-MS", "Brenlow RT-52", "Brenlow RT-37", "Brenlow RT-31", "Brenlow RT-32",
          "Brenlow RT -40"}},
        {"ASL",
         {"ASL F200 2-Chan", "ASL F200 8-Chan", "ASL F250 Precision Thermometer", "ASL SB250 8 Chan Switchbox",
          "ASL SB250 16 Chan Switchbox", "ASL F150 Precision Thermometer", "ASL Bxxx Block"}}}},
      // Hidden-tab instruments stay out however many windows exist.
      {"the thermometers", [&](const std::string& c) { return thermometers.count(c) > 0; },
       {"Brenlow"},
       {{"Brenlow", {"Brenlow RT -40"}}}},
      // The SB250 switchboxes have no window: they come with the F250 they configure.
      {"only the F250", [](const std::string& c) { return c == "TF250Window"; },
       {"ASL"},
       {{"ASL", {"ASL F250 Precision Thermometer", "ASL SB250 8 Chan Switchbox", "ASL SB250 16 Chan Switchbox"}}}},
      {"no window", [](const std::string&) { return false; }, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevicePalette palette(c.exists);
    EXPECT_EQ(palette.tabCaptions(), c.tabs);
    for (const auto& [tab, icons] : c.icons) EXPECT_EQ(iconNames(palette, tab), icons) << tab.toStdString();
  }
}

// "Show every instrument" offers the entries and makers' tabs the catalogue keeps out of sight,
// still only those whose window exists; turning it off gives the catalogue's own palette back.
TEST(DevicePalette, ShowEveryInstrumentAddsTheHiddenMakersTabs) {
  testing_support::qtTestApp();
  const std::set<std::string> thermometers = {"TDostmann600Window", "TRT40Window", "THART1529Window",
                                              "TAnville415Window"};
  auto exists = [&](const std::string& c) { return thermometers.count(c) > 0; };
  DevicePalette palette(exists, nullptr, true);
  EXPECT_TRUE(palette.showsEveryInstrument());
  EXPECT_EQ(palette.tabCaptions(), (QStringList{"Brenlow", "Anville", "Fluke Calibration", "Dostmann"}));
  EXPECT_EQ(iconNames(palette, "Dostmann"), QStringList{"Dostmann 600"});
  EXPECT_EQ(iconNames(palette, "Fluke Calibration"), QStringList{"Hart 1529 Chub"});
  // The Anville models share one window.
  EXPECT_EQ(iconNames(palette, "Anville"), (QStringList{"Anville 415", "Anville 425", "Anville 410", "Anville 420"}));

  palette.tabs()->setCurrentIndex(0);
  palette.setShowEveryInstrument(false);
  EXPECT_EQ(palette.tabCaptions(), QStringList{"Brenlow"});
  EXPECT_EQ(palette.icon("Dostmann 600"), nullptr);
  EXPECT_NE(palette.icon("Brenlow RT -40"), nullptr);

  palette.setShowEveryInstrument(true);
  palette.tabs()->setCurrentIndex(3);
  palette.setShowEveryInstrument(true);  // no change: the tab shown stays
  EXPECT_EQ(palette.tabs()->tabText(palette.tabs()->currentIndex()), "Dostmann");

  // Every window: each tab of the catalogue that has an entry is there, in the catalogue's order.
  DevicePalette everything([](const std::string&) { return true; }, nullptr, true);
  QStringList expected;
  for (const PaletteTab& tab : paletteTabs())
    for (const CatalogueEntry* entry : paletteEntries(tab.caption))
      if (paletteOffers(*entry, [](const std::string&) { return true; }, true)) {
        expected.append(QString::fromLatin1(tab.caption.c_str()));
        break;
      }
  EXPECT_EQ(everything.tabCaptions(), expected);
  EXPECT_GT(expected.size(), 15);
  for (const CatalogueEntry& entry : catalogue())
    if (!entry.windowClass.empty()) EXPECT_NE(everything.icon(entry.name), nullptr) << entry.name;
}

TEST(DevicePalette, DragDataCarriesTheCatalogueNameAndNothingElseIsTakenForIt) {
  testing_support::qtTestApp();
  const CatalogueEntry* entry = findCatalogueEntry("Brenlow RT -40");
  std::unique_ptr<QMimeData> data(DevicePalette::dragData(*entry));
  EXPECT_EQ(DevicePalette::draggedName(data.get()), "Brenlow RT -40");
  QMimeData text;
  text.setText("Brenlow RT -40");
  EXPECT_EQ(DevicePalette::draggedName(&text), "");
  EXPECT_EQ(DevicePalette::draggedName(nullptr), "");
}

TEST_F(SelectorWindowTest, HoveringAnIconShowsItsHintAndATabClearsIt) {
  startUp();
  PaletteIcon* icon = selector_->palette()->icon("Brenlow RT -40");
  ASSERT_NE(icon, nullptr);
  // The picture inside the framing panel, the panel and the label all report the hint.
  for (QWidget* part : {static_cast<QWidget*>(icon->findChild<QLabel*>("Icon")),
                        static_cast<QWidget*>(icon->findChild<QWidget*>("IconPanel"))}) {
    ASSERT_NE(part, nullptr);
    form_->setStatusText("something else");
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(part, &enter);
    EXPECT_EQ(form_->statusText(), "Brenlow RT-40");
  }
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(selector_->palette()->tabs()->tabBar(), &enter);
  EXPECT_EQ(form_->statusText(), "");
}

// Pressing an icon and moving past the drag distance starts the drag, which names the entry
// being placed. (The offscreen platform ends a drag at once, with nothing dropped.)
TEST_F(SelectorWindowTest, DraggingAnIconNamesTheEntryBeingPlaced) {
  startUp();
  selector_->selector().DraggedDeviceName = "something else";
  QWidget* picture = selector_->palette()->icon("Brenlow RT -40")->findChild<QLabel*>("Icon");
  ASSERT_NE(picture, nullptr);
  const QPointF start(picture->rect().center());
  QMouseEvent press(QEvent::MouseButtonPress, start, picture->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(picture, &press);
  const QPointF far = start + QPointF(QApplication::startDragDistance() + 5, 0);
  QMouseEvent move(QEvent::MouseMove, far, picture->mapToGlobal(far), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(picture, &move);
  EXPECT_EQ(selector_->selector().DraggedDeviceName, "Brenlow RT -40");
  EXPECT_EQ(captions().size(), 3);
}

TEST_F(SelectorWindowTest, MovingOverTheTreeShowsHowToConnect) {
  startUp();
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(tree()->viewport(), &move);
  EXPECT_EQ(form_->statusText(), "Drag and Drop devices from Device Pallet to connect");
}

TEST_F(SelectorWindowTest, ShowTipsAttachesTheBalloonTipsAndHideTipsRemovesThem) {
  startUp();
  QTabWidget* tabs = selector_->palette()->tabs();
  ASSERT_EQ(tabs->tabText(0), "Brenlow");
  EXPECT_TRUE(tabs->tabToolTip(0).isEmpty());
  form_->ShowTipsCommand();
  EXPECT_TRUE(tabs->tabToolTip(0).contains("The Device Palette")) << tabs->tabToolTip(0).toStdString();
  EXPECT_TRUE(tabs->tabToolTip(0).contains("Information"));
  EXPECT_TRUE(tree()->toolTip().contains("The Connected Devices Panel"));
  EXPECT_EQ(tree()->toolTipDuration(), 20000);
  form_->ShowTipsCommand();
  EXPECT_TRUE(tabs->tabToolTip(0).isEmpty());
  EXPECT_TRUE(tree()->toolTip().isEmpty());
}

// The View menu's setting is saved, rebuilds the palette at once and is read at the next start;
// the palette's tip says where it is.
TEST_F(SelectorWindowTest, ShowEveryInstrumentIsAViewMenuSettingThatIsKept) {
  startUp();
  QAction* item = form_->menuItem("ShowEveryInstrument1");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isCheckable());
  EXPECT_FALSE(item->isChecked());
  EXPECT_EQ(selector_->palette()->icon("Dostmann 600"), nullptr);

  form_->ShowTipsCommand();
  item->trigger();
  EXPECT_TRUE(item->isChecked());
  EXPECT_NE(selector_->palette()->icon("Dostmann 600"), nullptr);
  EXPECT_TRUE(selector_->palette()->tabCaptions().contains("Dostmann"));
  EXPECT_EQ(testing_support::readBytes(file("view.txt")), "ShowEveryInstrument=1\r\n");
  QTabWidget* tabs = selector_->palette()->tabs();
  EXPECT_TRUE(tabs->tabToolTip(0).contains("View &gt; Show every instrument")) << tabs->tabToolTip(0).toStdString();

  // The next start reads it.
  form_.reset();
  settle();
  form_ = std::make_unique<TMainForm>();
  EXPECT_TRUE(form_->menuItem("ShowEveryInstrument1")->isChecked());
  form_->menuItem("ShowEveryInstrument1")->trigger();
  EXPECT_EQ(testing_support::readBytes(file("view.txt")), "ShowEveryInstrument=0\r\n");
}

TEST_F(SelectorWindowTest, LinkButtonsExistButAreHiddenOutsideCalibrationServiceMode) {
  for (bool mode : {false, true}) {
    SCOPED_TRACE(mode);
    appState().CalibrationServiceMode = mode;
    TInterfaceWindow window(*form_);
    EXPECT_EQ(window.clientButton()->text(), "Client");
    EXPECT_EQ(window.serverButton()->text(), "Server");
    EXPECT_EQ(window.clientButton()->isHidden(), !mode);
    EXPECT_EQ(window.serverButton()->isHidden(), !mode);
  }
}

TEST_F(SelectorWindowTest, PortsAreTheSystemsThenComportsTxtThenTheTwoFixedOnes) {
  std::ofstream(file("comports.txt"), std::ios::binary) << "/tmp/demo/ttyP600\r\nCOM10\r\n\r\n/tmp/demo/ttyRT40\r\n";
  startUp();
  EXPECT_EQ(tree()->outline(), (QStringList{"My Computer", "  COM1", "  COM10", "  /tmp/demo/ttyP600",
                                            "  /tmp/demo/ttyRT40", "  Webcam Video", "  Ethernet"}));
  // A port from the file is a serial port like any other.
  dropOn("Brenlow RT -40", "/tmp/demo/ttyRT40");
  EXPECT_TRUE(boxes_.shown.empty()) << shownTexts().join(" | ").toStdString();
  EXPECT_NE(deviceWindow("Brenlow RT -40 on /tmp/demo/ttyRT40"), nullptr);
}

// The pointer resting on a node shows its whole name, and a port listed by its by-id link its
// kernel name under it.
TEST(ConnectedDevicesTree, EveryNodeTipsItsWholeNameAndAPortItsHint) {
  testing_support::qtTestApp();
  DeviceTree model;
  ConnectedDevicesView view(model);
  model.rebuild({"/dev/serial/by-id/usb-FTDI_FT232R_A10KQ3ZX-if00-port0", "COM1"}, {"ttyUSB0"});
  const std::vector<NodeId> ports = model.portNodes();
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_EQ(view.itemOf(ports[0])->toolTip(0),
            QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_A10KQ3ZX-if00-port0\nttyUSB0"));
  EXPECT_EQ(view.itemOf(ports[1])->toolTip(0), QStringLiteral("COM1"));
  const NodeId device = model.addChild(ports[1], "Brenlow Advanced Calibration Block", NodeKind::Device);
  EXPECT_EQ(view.itemOf(device)->toolTip(0), QStringLiteral("Brenlow Advanced Calibration Block"));
  model.rename(device, "Brenlow RT -40");
  EXPECT_EQ(view.itemOf(device)->toolTip(0), QStringLiteral("Brenlow RT -40"));
  model.setObserver(nullptr);
}

// At 800x600 the tree is narrow. Ports that differ only at the end of a long path still look
// different, and device names of one maker are not all cut to the maker's name.
TEST(ConnectedDevicesTree, ANarrowTreeKeepsTheEndOfPortPathsAndBothEndsOfNames) {
  testing_support::qtTestApp();
  DeviceTree model;
  ConnectedDevicesView view(model);
  const std::string folder = "/tmp/vantrel-screens.Xq81Lz/serial-adapters/";
  model.rebuild({folder + "tty0", folder + "tty1"});
  const std::vector<NodeId> ports = model.portNodes();
  const NodeId device = model.addChild(ports[0], "Brenlow Advanced Calibration Block", NodeKind::Device);
  view.resize(150, 200);
  view.show();
  QCoreApplication::processEvents();

  const QString first = view.shownText(ports[0]), second = view.shownText(ports[1]);
  EXPECT_TRUE(first.startsWith(QChar(0x2026))) << first.toStdString();
  EXPECT_TRUE(first.endsWith("/tty0")) << first.toStdString();
  EXPECT_TRUE(second.endsWith("/tty1")) << second.toStdString();
  const QString name = view.shownText(device);
  EXPECT_TRUE(name.contains(QChar(0x2026))) << name.toStdString();
  EXPECT_TRUE(name.startsWith("Br")) << name.toStdString();
  EXPECT_TRUE(name.endsWith("ock")) << name.toStdString();

  view.resize(700, 200);  // room enough: everything whole
  QCoreApplication::processEvents();
  EXPECT_EQ(view.shownText(ports[0]), QString::fromStdString(folder + "tty0"));
  EXPECT_EQ(view.shownText(device), "Brenlow Advanced Calibration Block");
  model.setObserver(nullptr);
}

TEST_F(SelectorWindowTest, SelectorTakesTheWidthTheDeviceWindowsLeaveAndTheFullHeight) {
  startUp();
  const QMdiSubWindow* frame = form_->findChildWindow("Device Selector");
  EXPECT_EQ(frame->pos(), QPoint(0, 0));
  EXPECT_EQ(frame->width(), frame->mdiArea()->width() - 470);
  EXPECT_EQ(frame->height(), form_->childClientHeight());
  const QMdiSubWindow* panel = form_->findChildWindow("NoDevices");
  EXPECT_EQ(panel->x(), frame->width() + 1);
}

}  // namespace
}  // namespace vantrel
