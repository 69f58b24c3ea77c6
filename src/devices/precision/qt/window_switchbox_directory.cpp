/*
 * Implements SwitchboxDirectory over the open device windows. On each call, a window counts as a
 * box when its instrument casts to SwitchboxControl and as a thermometer when it casts to
 * SwitchboxUser; nothing is stored. Listing ports and placing a box are delegated to the two
 * functions given at construction; when either is empty, the call returns an empty result. adopt
 * wires each new window, and SwitchboxPages gives each selector its own directory under the
 * "Boxes" extension.
 */
#include "devices/precision/qt/window_switchbox_directory.h"

#include "devices/framework/qt/device_window.h"
#include "devices/framework/qt/device_window_factory.h"
#include "devices/precision/qt/boxes_page.h"
#include "devices/precision/qt/switchbox_display.h"

namespace vantrel {

namespace {

SwitchboxControl* boxOf(DeviceWindow* window) {
  // A null window gives null, so lookups by a caption that matches no window give null too.
  return window ? dynamic_cast<SwitchboxControl*>(&window->engine().instrument()) : nullptr;
}

SwitchboxUser* userOf(DeviceWindow* window) {
  return window ? dynamic_cast<SwitchboxUser*>(&window->engine().instrument()) : nullptr;
}

class SwitchboxPages final : public SelectorWindowExtension {
 public:
  explicit SwitchboxPages(const DeviceSelectorServices& services)
      : boxes_(services.ports, [place = services.placeSwitchbox](const std::string& port, BoxKind kind,
                                                                 std::string& refusal) {
          // Without a placer, the empty caption returned makes addBox report that nothing was
          // placed. The kind is passed to the placer as a flag that is true for thermocouple.
          return place ? place(port, kind == BoxKind::TC, refusal) : std::string();
        }) {}
  void adopt(DeviceWindow* window) override { boxes_.adopt(window); }
  void relink(DeviceWindow* window) override { WindowSwitchboxDirectory::relink(window); }

 private:
  WindowSwitchboxDirectory boxes_;
};

}  // namespace

WindowSwitchboxDirectory::WindowSwitchboxDirectory(PortLister ports, Placer placer)
    : ports_(std::move(ports)), placer_(std::move(placer)) {}

WindowSwitchboxDirectory::~WindowSwitchboxDirectory() {
  for (DeviceWindow* w : DeviceWindow::all())
    if (SwitchboxUser* user = userOf(w)) user->setSwitchboxDirectory(nullptr);
}

std::vector<std::string> WindowSwitchboxDirectory::captions() const {
  std::vector<std::string> out;
  for (DeviceWindow* w : DeviceWindow::all())
    if (boxOf(w)) out.push_back(w->caption().toLatin1().toStdString());
  return out;
}

SwitchboxControl* WindowSwitchboxDirectory::find(const std::string& caption) const {
  return boxOf(DeviceWindow::findByCaption(QString::fromLatin1(caption.c_str())));
}

std::vector<std::string> WindowSwitchboxDirectory::ports() const { return ports_ ? ports_() : std::vector<std::string>{}; }

std::string WindowSwitchboxDirectory::place(const std::string& port, BoxKind kind, std::string& refusal) {
  return placer_ ? placer_(port, kind, refusal) : std::string();
}

void WindowSwitchboxDirectory::adopt(DeviceWindow* window) {
  // A thermometer window returns here, so it never goes on to be treated as a box.
  if (SwitchboxUser* user = userOf(window)) {
    user->setSwitchboxDirectory(this);
    window->addPage(new BoxesPage(*window, *user, *this), QStringLiteral("Setup"), QStringLiteral("SetupButton"));
    return;
  }
  auto* box = dynamic_cast<Switchbox*>(boxOf(window));
  if (!box) return;
  const int display = window->addPage(new SwitchboxDisplay(*window, *box), QStringLiteral("Channels"),
                                      QStringLiteral("ChannelsButton"));
  window->showPage(display);
  // Thermometers hear of a closing box while it still exists, so they stop using it first.
  QObject::connect(window, &DeviceWindow::closing, window, [](DeviceWindow* box) {
    // The closing window itself is passed in, and its caption is taken before it goes away.
    const std::string caption = box->caption().toLatin1().toStdString();
    for (DeviceWindow* w : DeviceWindow::all())
      if (SwitchboxUser* user = userOf(w)) user->switchboxRemoved(caption);
  });
  // test only writes when the port opened; selectChannel would write nothing otherwise.
  window->pressStart();
  if (window->engine().portOpen()) box->test();
}

void WindowSwitchboxDirectory::relink(DeviceWindow* window) {
  if (SwitchboxUser* user = userOf(window)) user->relinkSwitchboxes();
}

void registerSwitchboxPages() {
  registerSelectorWindowExtension("Boxes", [](const DeviceSelectorServices& services) {
    return std::make_unique<SwitchboxPages>(services);
  });
}

}  // namespace vantrel
