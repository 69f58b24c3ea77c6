#pragma once
// The shared area of the link: 20000 bytes of shared memory named by the user's link key. Every
// read and write holds the area's lock, so a reader never sees half a text. Shared memory is
// created for its owner only (mode 0600), so other users' processes can neither read nor feed it.
#include <QSharedMemory>
#include <QString>
#include <optional>
#include <string>

namespace vantrel {

class SharedLinkArea {
 public:
  explicit SharedLinkArea(const QString& key);
  ~SharedLinkArea();
  SharedLinkArea(const SharedLinkArea&) = delete;
  SharedLinkArea& operator=(const SharedLinkArea&) = delete;

  // Creates the area, or attaches to the one another copy created. An existing area of another
  // size is refused: its layout is not ours. On failure `error` says why in one line.
  bool open(QString* error = nullptr);
  bool isOpen() const { return memory_.isAttached(); }

  // Copies `text` (at most the area's size; longer is cut) into the area.
  bool write(const std::string& text);
  // The area's bytes, or nothing when it is not open.
  std::optional<std::string> read();

 private:
  QSharedMemory memory_;
};

}  // namespace vantrel
