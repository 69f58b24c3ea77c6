#include "link/shared_link_area.h"

#include <signal.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "link/link_text.h"

namespace vantrel {

namespace {

// The system leaves this union to the caller.
union SemaphoreArgument {
  int value;
  semid_ds* info;
};

// How often opening starts over when the area changes under it (another copy removing or making
// it at the same moment) before it gives up.
constexpr int kOpenAttempts = 8;

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

bool ownedByUs(const ipc_perm& perm) { return perm.uid == ::geteuid() && perm.cuid == ::geteuid(); }
bool forOwnerOnly(const ipc_perm& perm) { return (perm.mode & 077) == 0; }

// Nobody is attached and the process that last attached or detached (or made it) is gone: a copy
// was killed with the area open. A copy that only made it and is about to attach is alive.
bool leftBehind(const shmid_ds& info) {
  if (info.shm_nattch != 0) return false;
  const pid_t last = info.shm_lpid != 0 ? info.shm_lpid : info.shm_cpid;
  return last > 0 && ::kill(last, 0) != 0 && errno == ESRCH;
}

}  // namespace

key_t LinkAreaSystemKey(const std::string& name) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  return static_cast<key_t>(hash == 0 ? 1u : hash);
}

std::string LinkAreaHeldMessage(const std::string& name) {
  return "The link area " + quoted(name) + " is held by another process.";
}

bool HeldLockWatch::taken(std::int64_t nowMs, std::int64_t boundMs) {
  if (!since_) since_ = nowMs;
  if (reported_ || nowMs - *since_ < boundMs) return false;
  reported_ = true;
  return true;
}

void HeldLockWatch::free() {
  since_.reset();
  reported_ = false;
}

SharedLinkArea::SharedLinkArea(std::string name) : name_(std::move(name)), key_(LinkAreaSystemKey(name_)) {}

SharedLinkArea::~SharedLinkArea() { detach(); }

bool SharedLinkArea::open(std::string* error) {
  if (memory_) return true;
  return lockSemaphore(error) && attach(error);
}

bool SharedLinkArea::lockSemaphore(std::string* error) {
  const int id = ::semget(key_, 1, IPC_CREAT | 0600);
  if (id < 0) {
    setError(error, errno == EACCES ? "The lock of the link area " + quoted(name_) + " belongs to another user."
                                    : "The lock of the link area cannot be made: " + std::string(std::strerror(errno)));
    return false;
  }
  semid_ds info{};
  SemaphoreArgument argument{};
  argument.info = &info;
  if (::semctl(id, 0, IPC_STAT, argument) != 0) {
    setError(error, "The lock of the link area cannot be read: " + std::string(std::strerror(errno)));
    return false;
  }
  if (!ownedByUs(info.sem_perm) || !forOwnerOnly(info.sem_perm) || info.sem_nsems != 1) {
    setError(error, "The lock of the link area " + quoted(name_) + " belongs to another user or program.");
    return false;
  }
  // A new semaphore reads 0, which is "free": nothing needs setting, so two copies making it at the
  // same moment cannot disagree.
  semId_ = id;
  return true;
}

bool SharedLinkArea::attach(std::string* error) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    int id = ::shmget(key_, kLinkAreaSize, IPC_CREAT | IPC_EXCL | 0600);
    if (id < 0) {
      if (errno != EEXIST) {
        setError(error, "The link area cannot be opened: " + std::string(std::strerror(errno)));
        return false;
      }
      id = ::shmget(key_, 0, 0);
      if (id < 0 && errno == ENOENT) continue;  // removed since
      if (id < 0) {
        setError(error, errno == EACCES ? "The link area " + quoted(name_) + " belongs to another user."
                                        : "The link area cannot be opened: " + std::string(std::strerror(errno)));
        return false;
      }
      shmid_ds info{};
      if (::shmctl(id, IPC_STAT, &info) != 0) {
        if (errno == EINVAL || errno == EIDRM) continue;
        setError(error, "The link area cannot be opened: " + std::string(std::strerror(errno)));
        return false;
      }
      if (!ownedByUs(info.shm_perm)) {
        setError(error, "The link area " + quoted(name_) + " belongs to another user.");
        return false;
      }
      if (leftBehind(info)) {
        // Ours and abandoned: whatever it holds is no text of a live copy.
        ::shmctl(id, IPC_RMID, nullptr);
        continue;
      }
      if (info.shm_segsz != kLinkAreaSize) {
        setError(error, "The link area " + quoted(name_) + " holds " + std::to_string(info.shm_segsz) + " bytes, not " +
                            std::to_string(kLinkAreaSize) + "; it belongs to another program.");
        return false;
      }
      if (!forOwnerOnly(info.shm_perm)) {
        setError(error, "The link area " + quoted(name_) + " is open to other users; it is not used.");
        return false;
      }
    }
    void* at = ::shmat(id, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
      if (errno == EINVAL || errno == EIDRM) continue;  // removed between the look and the attach
      setError(error, "The link area cannot be opened: " + std::string(std::strerror(errno)));
      return false;
    }
    shmId_ = id;
    memory_ = at;
    return true;
  }
  setError(error, "The link area " + quoted(name_) + " cannot be opened: other processes keep removing it.");
  return false;
}

void SharedLinkArea::detach() {
  if (locked_) unlock();
  if (memory_) ::shmdt(memory_);
  memory_ = nullptr;
  // The last one out removes the area. One that attaches at this very moment finds it marked as
  // removed at its next read or write and attaches to a new one.
  shmid_ds info{};
  if (shmId_ >= 0 && ::shmctl(shmId_, IPC_STAT, &info) == 0 && info.shm_nattch == 0 &&
      (info.shm_perm.mode & SHM_DEST) == 0)
    ::shmctl(shmId_, IPC_RMID, nullptr);
  shmId_ = -1;
  // The lock goes with the last area of its key.
  if (semId_ >= 0 && ::shmget(key_, 0, 0) < 0 && errno == ENOENT) ::semctl(semId_, 0, IPC_RMID);
  semId_ = -1;
}

bool SharedLinkArea::stillOurs() {
  shmid_ds info{};
  if (::shmctl(shmId_, IPC_STAT, &info) == 0 && (info.shm_perm.mode & SHM_DEST) == 0) return true;
  if (locked_) unlock();
  ::shmdt(memory_);
  memory_ = nullptr;
  shmId_ = -1;
  return attach(nullptr);
}

bool SharedLinkArea::tryLock() {
  if (!memory_ || locked_) return false;
  sembuf take[2] = {{0, 0, IPC_NOWAIT}, {0, 1, SEM_UNDO | IPC_NOWAIT}};
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (::semop(semId_, take, 2) == 0) {
      locked_ = true;
      return true;
    }
    if (errno == EINTR) continue;
    // Removed by a copy that left while this one was opening: make it anew.
    if ((errno == EIDRM || errno == EINVAL) && lockSemaphore(nullptr)) continue;
    return false;
  }
  return false;
}

void SharedLinkArea::unlock() {
  if (!locked_) return;
  sembuf give = {0, -1, SEM_UNDO | IPC_NOWAIT};
  ::semop(semId_, &give, 1);
  locked_ = false;
}

bool SharedLinkArea::lockHeld() {
  if (!memory_ || locked_) return false;
  if (!tryLock()) return true;
  unlock();
  return false;
}

SharedLinkArea::Access SharedLinkArea::write(const std::string& text) {
  if (!memory_ || !stillOurs()) return Access::Closed;
  if (!tryLock()) return Access::Held;
  const std::size_t n = std::min(text.size(), kLinkAreaSize);
  std::memcpy(memory_, text.data(), n);
  if (n < kLinkAreaSize) static_cast<char*>(memory_)[n] = '\0';
  unlock();
  return Access::Done;
}

SharedLinkArea::Access SharedLinkArea::read(std::string& text) {
  if (!memory_ || !stillOurs()) return Access::Closed;
  if (!tryLock()) return Access::Held;
  text.assign(static_cast<const char*>(memory_), kLinkAreaSize);
  unlock();
  return Access::Done;
}

bool SharedLinkArea::remove(const std::string& name) {
  const key_t key = LinkAreaSystemKey(name);
  bool removed = false;
  if (const int id = ::shmget(key, 0, 0); id >= 0) removed |= ::shmctl(id, IPC_RMID, nullptr) == 0;
  if (const int id = ::semget(key, 0, 0); id >= 0) removed |= ::semctl(id, 0, IPC_RMID) == 0;
  return removed;
}

bool SharedLinkArea::exists(const std::string& name) {
  const key_t key = LinkAreaSystemKey(name);
  return ::shmget(key, 0, 0) >= 0 || ::semget(key, 0, 0) >= 0;
}

}  // namespace vantrel
