/*
 * Wraps a QSharedMemory segment of kLinkAreaSize bytes. open creates the segment or attaches to an
 * existing one, and must succeed before write or read do anything. write and read each take the
 * segment's lock around their copy and release it afterwards.
 */
#include "link/qt/shared_link_area.h"

#include <algorithm>
#include <cstring>

#include "link/link_text.h"

namespace vantrel {

SharedLinkArea::SharedLinkArea(const QString& key) : memory_(key) {}

SharedLinkArea::~SharedLinkArea() {
  if (memory_.isAttached()) memory_.detach();
}

bool SharedLinkArea::open(QString* error) {
  if (memory_.isAttached()) return true;
  const auto size = static_cast<qsizetype>(kLinkAreaSize);
  // If another copy made the segment first, create fails with AlreadyExists and the attach branch
  // below runs instead.
  bool created = memory_.create(size);
  if (created) {
    // A fresh area reads as an empty text until the first publication.
    memory_.lock();
    std::memset(memory_.data(), 0, kLinkAreaSize);
    memory_.unlock();
    return true;
  }
  if (memory_.error() == QSharedMemory::AlreadyExists && memory_.attach()) {
    if (memory_.size() == size) return true;
    const qsizetype found = memory_.size();
    // Detaching before reporting the wrong size leaves isOpen false, so a later open starts over.
    memory_.detach();
    if (error)
      *error = QStringLiteral("The link area \"%1\" holds %2 bytes, not %3; it belongs to another program.")
                   .arg(memory_.key())
                   .arg(found)
                   .arg(size);
    return false;
  }
  if (error) *error = QStringLiteral("The link area cannot be opened: %1").arg(memory_.errorString());
  return false;
}

bool SharedLinkArea::write(const std::string& text) {
  if (!memory_.isAttached() || !memory_.lock()) return false;
  const std::size_t n = std::min(text.size(), kLinkAreaSize);
  std::memcpy(memory_.data(), text.data(), n);
  // For a 10-byte text, bytes 0 to 9 are copied and byte 10 becomes zero; any older bytes after it
  // stay as they were.
  if (n < kLinkAreaSize) static_cast<char*>(memory_.data())[n] = '\0';
  memory_.unlock();
  return true;
}

std::optional<std::string> SharedLinkArea::read() {
  if (!memory_.isAttached() || !memory_.lock()) return std::nullopt;
  // All of the area's bytes are returned, including any that follow the first zero.
  std::string text(static_cast<const char*>(memory_.constData()), kLinkAreaSize);
  memory_.unlock();
  return text;
}

}  // namespace vantrel
