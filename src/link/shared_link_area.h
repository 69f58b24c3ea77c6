#pragma once
// The shared area of the link: 20000 bytes of System V shared memory named by the user's link
// key, and a lock beside it (a System V semaphore of the same key) that every read and write
// holds, so that a reader never sees half a text.
//
// The lock is only ever tried, never waited for: a process that holds it (a hung copy) must not
// stop the event loop of another. A try that finds it taken says so; the callers try again on
// their timers and report the holder once it has kept the lock past their bound. A copy that dies
// holding the lock gives it back (the system undoes its hold).
//
// The area and its lock are created for their owner only (mode 0600), and an area or lock of
// another user under our key is refused, so other users' processes can neither read nor feed it.
// The last copy to leave removes both. An area that a killed copy left behind (nobody attached,
// its last user gone) is removed and made anew by the next copy that opens it.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel {

// The System V key of the area and of its lock for the link area name `name`: the 32-bit FNV-1a
// hash of its bytes (1 should that be 0, which the system reserves).
key_t LinkAreaSystemKey(const std::string& name);

class SharedLinkArea {
 public:
  // What a read or write did.
  enum class Access { Done, Held, Closed };

  explicit SharedLinkArea(std::string name);
  ~SharedLinkArea();
  SharedLinkArea(const SharedLinkArea&) = delete;
  SharedLinkArea& operator=(const SharedLinkArea&) = delete;

  // Creates the area, attaches to the one another copy created, or takes over one left behind.
  // A live area of another size is refused (its layout is not ours), and so is an area or lock of
  // another user. On failure `error` says why in one line. Never waits for the lock.
  bool open(std::string* error = nullptr);
  bool isOpen() const { return memory_ != nullptr; }
  const std::string& name() const { return name_; }

  // Copies `text` (at most the area's size; longer is cut) into the area, under the lock.
  Access write(const std::string& text);
  // The area's kLinkAreaSize bytes into `text`, under the lock.
  Access read(std::string& text);
  // Whether another process holds the lock right now (the area is left as it was).
  bool lockHeld();

  // Takes the lock without waiting; false when it is held or the area is closed. For processes
  // that keep it across several steps (and tests that play a hung holder).
  bool tryLock();
  void unlock();

  // Removes the area and lock of `name` whoever still uses them (tests clean up with it). True
  // when something was removed.
  static bool remove(const std::string& name);
  // Whether an area of `name`, or its lock, exists.
  static bool exists(const std::string& name);

 private:
  bool attach(std::string* error);
  bool lockSemaphore(std::string* error);
  void detach();
  // Attaches again when the area was removed under us (by a copy leaving at the same moment).
  bool stillOurs();

  std::string name_;
  key_t key_;
  int shmId_ = -1;
  int semId_ = -1;
  void* memory_ = nullptr;
  bool locked_ = false;
};

// How long the lock may be found taken, try after try, before its holder is reported. A copy
// holds it for the copy of one text, microseconds; a holder past this bound is hung.
inline constexpr std::int64_t kLinkLockBoundMs = 2000;

// The tries of one user of the area: when the lock has been taken for longer than the bound.
class HeldLockWatch {
 public:
  // A try at `nowMs` (monotonic) found the lock taken. True for the try that first passes
  // `boundMs` since the first try that found it taken.
  bool taken(std::int64_t nowMs, std::int64_t boundMs);
  // A try took the lock: the hold, reported or not, is over.
  void free();
  bool reported() const { return reported_; }

 private:
  std::optional<std::int64_t> since_;
  bool reported_ = false;
};

// The one-line report of a lock held past the bound.
std::string LinkAreaHeldMessage(const std::string& name);

}  // namespace vantrel
