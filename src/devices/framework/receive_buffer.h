#pragma once
// Fixed line-assembly buffer. When more than 190 bytes have gathered without a complete reply the
// buffer is emptied and assembly starts again, so an overlong line is discarded. Nothing is
// allocated per byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantrel {

class ReceiveBuffer {
 public:
  static constexpr std::size_t kSize = 201;
  static constexpr std::size_t kOverflowAt = 190;

  // Appends one byte; returns false when the append overflowed and the buffer was cleared.
  bool append(std::uint8_t byte) {
    bytes_[count_++] = byte;
    if (count_ > kOverflowAt) {
      clear();
      return false;
    }
    return true;
  }
  void clear() {
    bytes_.fill(0);
    count_ = 0;
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::uint8_t back() const { return count_ ? bytes_[count_ - 1] : 0; }
  std::string_view view() const {
    return {reinterpret_cast<const char*>(bytes_.data()), count_};
  }
  // The bytes before the last `cut` ones; never reaches before the start.
  std::string_view withoutTail(std::size_t cut) const {
    return view().substr(0, count_ > cut ? count_ - cut : 0);
  }

 private:
  std::array<std::uint8_t, kSize> bytes_{};
  std::size_t count_ = 0;
};

}  // namespace vantrel
