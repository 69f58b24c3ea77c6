#pragma once
// A window layer stand-in for the device selector: records every window it is asked to create,
// show or configure, and the message boxes it is asked to show.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "interface/device_selector.h"

namespace vantrel::testing {

struct FakeWindow {
  WindowId id = kNoWindow;
  int number = 0;
  std::string caption;
  std::string windowClass;
  std::string port;
  const CatalogueEntry* entry = nullptr;
  SettingsMap reported;                  // what readSettings answers
  std::vector<SettingsMap> written;      // every writeSettings call
  F250View view = F250View::Main;
  std::string f250Configuration;
  std::string labelA, labelB;
  int shows = 0;
  int relinks = 0;
};

class FakeHost : public SelectorHost {
 public:
  std::vector<std::string> serialPorts = {"COM1", "COM2", "COM10"};
  int otherChildren = 3;  // device selector, "NoDevices", datalogger
  std::vector<FakeWindow> windows;
  std::vector<std::string> messages;
  std::vector<std::string> relinkOrder;  // captions, in call order
  // What the selector asked for, in order: "clear all", "list ports", "close <caption>",
  // "create <caption>".
  std::vector<std::string> journal;
  int clearAllCalls = 0;
  int refreshCalls = 0;
  DeviceSelector* selector = nullptr;

  std::vector<std::string> systemSerialPorts() override {
    journal.push_back("list ports");
    return serialPorts;
  }
  void showInformation(const std::string& text) override { messages.push_back(text); }
  void showSaved(const std::string& text) override { saved.push_back(text); }
  std::vector<std::string> saved;
  int childWindowCount() override { return otherChildren + static_cast<int>(windows.size()); }
  std::vector<DeviceWindowInfo> deviceWindows() override {
    std::vector<DeviceWindowInfo> out;
    for (const auto& w : windows) out.push_back({w.id, w.number, w.caption, w.windowClass});
    return out;
  }
  WindowId createDeviceWindow(const WindowRequest& r) override {
    FakeWindow w;
    w.id = nextId_++;
    w.number = r.deviceNumber;
    w.caption = r.caption;
    w.windowClass = r.entry->windowClass;
    w.port = r.portName;
    w.entry = r.entry;
    if (!r.entry->setUp.selected.empty()) w.f250Configuration = r.entry->setUp.selected.front();
    w.shows = 1;
    journal.push_back("create " + w.caption);
    windows.push_back(w);
    return w.id;
  }
  void showWindow(WindowId id) override { find(id)->shows++; }
  void showF250View(WindowId id, F250View view) override { find(id)->view = view; }
  void attachF250Switchbox(WindowId id, F250Channel ch, int channels) override {
    FakeWindow* w = find(id);
    w->f250Configuration = f250ConfigurationAfterAttach(w->f250Configuration, ch);
    (ch == F250Channel::A ? w->labelA : w->labelB) = f250SwitchboxLabel(channels);
  }
  void clearAll() override {
    ++clearAllCalls;
    journal.push_back("clear all");
    while (!windows.empty()) close(windows.front().id);
  }
  void refreshChannelTable() override { ++refreshCalls; }
  SettingsMap readSettings(WindowId id) override { return find(id)->reported; }
  void writeSettings(WindowId id, const SettingsMap& s) override {
    FakeWindow* w = find(id);
    w->written.push_back(s);
    w->reported = s;  // a window that knows its settings reports what it was given
  }
  void relinkSwitchboxes(WindowId id, const std::string&) override {
    FakeWindow* w = find(id);
    w->relinks++;
    relinkOrder.push_back(w->caption);
  }

  // The user closes a window: it goes, and tells the selector.
  void close(WindowId id) {
    if (const FakeWindow* w = find(id)) journal.push_back("close " + w->caption);
    windows.erase(std::remove_if(windows.begin(), windows.end(), [&](const FakeWindow& w) { return w.id == id; }),
                  windows.end());
    if (selector) selector->windowClosed(id);
  }
  FakeWindow* find(WindowId id) {
    for (auto& w : windows)
      if (w.id == id) return &w;
    return nullptr;
  }
  FakeWindow* byCaption(const std::string& caption) {
    for (auto& w : windows)
      if (w.caption == caption) return &w;
    return nullptr;
  }

 private:
  WindowId nextId_ = 100;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("vantrel-interface-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::string write(const std::string& name, const std::string& bytes) const {
    std::ofstream(file(name), std::ios::binary) << bytes;
    return file(name);
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

// Selector over the fake host with the tree built; helpers to address nodes by path.
struct SelectorFixture {
  FakeHost host;
  DeviceSelector selector;

  // No by-id links unless the test brings a folder of them: the adapters plugged into the machine
  // that runs the tests never count.
  explicit SelectorFixture(const std::string& byIdFolder = "") : selector(host, "", byIdFolder) {
    host.selector = &selector;
    selector.BuildPortList();
  }
  // "COM2/ASL F250 Precision Thermometer/A0": names from the port down.
  NodeId node(const std::string& path) const {
    NodeId cur = selector.tree().root();
    if (path == kRootName) return cur;
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t slash = path.find('/', start);
      // Port names may themselves hold slashes (/dev/ttyUSB0): match the longest port name.
      std::string part;
      if (cur == selector.tree().root()) {
        NodeId best = kNoNode;
        std::size_t bestLen = 0;
        for (NodeId p : selector.tree().portNodes()) {
          const std::string& n = selector.tree().node(p)->name;
          if (path.compare(start, n.size(), n) == 0 && (start + n.size() == path.size() || path[start + n.size()] == '/') &&
              n.size() >= bestLen)
            best = p, bestLen = n.size();
        }
        if (best == kNoNode) return kNoNode;
        cur = best;
        start += bestLen + 1;
        continue;
      }
      part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      NodeId next = kNoNode;
      for (NodeId c : selector.tree().node(cur)->children)
        if (selector.tree().node(c)->name == part) next = c;
      if (next == kNoNode) return kNoNode;
      cur = next;
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return cur;
  }
  DropVerdict drop(const std::string& device, const std::string& target) {
    selector.DraggedDeviceName = device;
    return selector.drop(node(target));
  }
  // Names of the nodes in tree order, indented by level, for whole-tree comparisons.
  std::vector<std::string> outline() const {
    std::vector<std::string> out;
    for (NodeId id : selector.tree().treeOrder()) {
      int depth = 0;
      for (const TreeNode* n = selector.tree().node(id); n->parent != kNoNode; n = selector.tree().node(n->parent)) ++depth;
      out.push_back(std::string(2 * depth, ' ') + selector.tree().node(id)->name);
    }
    return out;
  }
};

}  // namespace vantrel::testing
