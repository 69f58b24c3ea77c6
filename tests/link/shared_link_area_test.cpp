// The link's shared area over the real System V shared memory and semaphores: its key, its lock
// (tried, never waited for), the areas it refuses or takes over, and what it leaves behind.
#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <random>

#include "link/link_text.h"
#include "link/shared_link_area.h"

namespace vantrel {
namespace {

union SemaphoreArgument {
  int value;
  semid_ds* info;
};

// Each case has a name of its own, and whatever a case leaves (also when it fails) is removed.
class SharedLinkAreaTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Every area and lock a case made is gone once its users are: nothing to remove here.
    EXPECT_FALSE(SharedLinkArea::exists(name)) << name << " was left behind";
    SharedLinkArea::remove(name);
  }

  // A segment under the name's key, as another program would make it; the caller removes it.
  int foreignSegment(std::size_t size, int mode = 0600) {
    const int id = ::shmget(LinkAreaSystemKey(name), size, IPC_CREAT | IPC_EXCL | mode);
    EXPECT_GE(id, 0) << std::strerror(errno);
    return id;
  }

  // A segment made, written and left attached-by-nobody by a process that is gone, as a copy
  // killed with the area open leaves it.
  void segmentOfAKilledCopy(std::size_t size, const char* text) {
    const key_t key = LinkAreaSystemKey(name);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int id = ::shmget(key, size, IPC_CREAT | IPC_EXCL | 0600);
      void* at = id < 0 ? reinterpret_cast<void*>(-1) : ::shmat(id, nullptr, 0);
      if (at == reinterpret_cast<void*>(-1)) ::_exit(1);
      std::memcpy(at, text, std::min(size, std::strlen(text) + 1));
      ::_exit(0);  // the system detaches it; nobody removes it
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  static int segmentOf(const std::string& n) { return ::shmget(LinkAreaSystemKey(n), 0, 0); }

  std::string name = "AreaTest-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}());
};

TEST(LinkAreaKey, IsTheFnv1aHashOfTheName) {
  // Published FNV-1a 32-bit test vectors.
  EXPECT_EQ(static_cast<std::uint32_t>(LinkAreaSystemKey("a")), 0xe40c292cu);
  EXPECT_EQ(static_cast<std::uint32_t>(LinkAreaSystemKey("foobar")), 0xbf9cf968u);
  EXPECT_EQ(static_cast<std::uint32_t>(LinkAreaSystemKey("")), 0x811c9dc5u);
  EXPECT_NE(LinkAreaSystemKey("ArdisCorvellMappingConstant-1000"), LinkAreaSystemKey("ArdisCorvellMappingConstant-1001"));
}

TEST(HeldLockWatch, ReportsOncePastTheBoundAndForgetsAFreedHold) {
  HeldLockWatch watch;
  EXPECT_FALSE(watch.taken(1000, 2000));  // the hold starts here
  EXPECT_FALSE(watch.taken(2999, 2000));
  EXPECT_TRUE(watch.taken(3000, 2000));  // the bound since the first try, once
  EXPECT_FALSE(watch.taken(9000, 2000));
  EXPECT_TRUE(watch.reported());
  watch.free();
  EXPECT_FALSE(watch.reported());
  EXPECT_FALSE(watch.taken(10000, 2000));  // a new hold counts from its own first try
  EXPECT_TRUE(watch.taken(12000, 2000));
  HeldLockWatch noBound;
  EXPECT_TRUE(noBound.taken(5, 0));
}

TEST_F(SharedLinkAreaTest, TwoUsersShareTheTextAndTheLastOneOutRemovesAreaAndLock) {
  {
    SharedLinkArea writer(name), reader(name);
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(reader.open());
    std::string text;
    ASSERT_EQ(reader.read(text), SharedLinkArea::Access::Done);
    EXPECT_EQ(text, std::string(kLinkAreaSize, '\0'));  // a new area is an empty text
    ASSERT_EQ(writer.write(std::string("CH1\x03" "20.5\x03\x04", 10) + '\0'), SharedLinkArea::Access::Done);
    ASSERT_EQ(reader.read(text), SharedLinkArea::Access::Done);
    EXPECT_EQ(text.size(), kLinkAreaSize);
    EXPECT_EQ(text.substr(0, 11), std::string("CH1\x03" "20.5\x03\x04\0", 11));
    // A text longer than the area is cut to it.
    ASSERT_EQ(writer.write(std::string(kLinkAreaSize + 5, 'x')), SharedLinkArea::Access::Done);
    ASSERT_EQ(reader.read(text), SharedLinkArea::Access::Done);
    EXPECT_EQ(text, std::string(kLinkAreaSize, 'x'));
    EXPECT_TRUE(SharedLinkArea::exists(name));
  }
  EXPECT_EQ(segmentOf(name), -1);
  EXPECT_EQ(::semget(LinkAreaSystemKey(name), 0, 0), -1);
}

TEST_F(SharedLinkAreaTest, AHeldLockIsReportedAtOnceAndNeverWaitedFor) {
  SharedLinkArea holder(name), user(name);
  ASSERT_TRUE(holder.open());
  ASSERT_TRUE(user.open());
  ASSERT_TRUE(holder.tryLock());
  EXPECT_FALSE(user.tryLock());
  std::string text = "unchanged";
  EXPECT_EQ(user.read(text), SharedLinkArea::Access::Held);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(user.write("lost"), SharedLinkArea::Access::Held);
  EXPECT_TRUE(user.lockHeld());
  EXPECT_FALSE(holder.lockHeld());  // its own hold
  holder.unlock();
  EXPECT_FALSE(user.lockHeld());
  EXPECT_EQ(user.write("kept"), SharedLinkArea::Access::Done);
  ASSERT_EQ(holder.read(text), SharedLinkArea::Access::Done);
  EXPECT_STREQ(text.c_str(), "kept");
}

TEST_F(SharedLinkAreaTest, AHolderThatDiesGivesTheLockBack) {
  SharedLinkArea user(name);
  ASSERT_TRUE(user.open());
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child shares the parent's attachment; it takes the lock the way a copy does and dies.
    sembuf take[2] = {{0, 0, IPC_NOWAIT}, {0, 1, SEM_UNDO | IPC_NOWAIT}};
    const int id = ::semget(LinkAreaSystemKey(name), 0, 0);
    const char ok = id >= 0 && ::semop(id, take, 2) == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    ::pause();
    ::_exit(0);
  }
  char ok = 0;
  const bool told = ::read(ready[0], &ok, 1) == 1;
  ::close(ready[0]);
  ::close(ready[1]);
  const SharedLinkArea::Access whileAlive = user.write("x");
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ASSERT_TRUE(told && ok == 'y');
  EXPECT_EQ(whileAlive, SharedLinkArea::Access::Held);
  EXPECT_EQ(user.write("x"), SharedLinkArea::Access::Done);
}

TEST_F(SharedLinkAreaTest, AnAreaAKilledCopyLeftIsTakenOverEmptyWhateverItsSize) {
  for (std::size_t size : {kLinkAreaSize, std::size_t{100}}) {
    segmentOfAKilledCopy(size, "CH1\x03" "99.9\x03\x04");
    const int left = segmentOf(name);
    ASSERT_GE(left, 0);
    SharedLinkArea area(name);
    std::string error;
    ASSERT_TRUE(area.open(&error)) << error;
    EXPECT_NE(segmentOf(name), left) << size;  // made anew
    shmid_ds info{};
    ASSERT_EQ(::shmctl(segmentOf(name), IPC_STAT, &info), 0);
    EXPECT_EQ(info.shm_segsz, kLinkAreaSize);
    std::string text;
    ASSERT_EQ(area.read(text), SharedLinkArea::Access::Done);
    EXPECT_EQ(text, std::string(kLinkAreaSize, '\0')) << "a dead copy's text must not be taken for a live one's";
  }
}

TEST_F(SharedLinkAreaTest, ALiveAreaOfAnotherSizeOrOpenToOthersIsRefusedAndKept) {
  struct Case {
    std::size_t size;
    int mode;
    const char* error;
  };
  const Case cases[] = {
      {100, 0600, "holds 100 bytes, not 20000; it belongs to another program."},
      {kLinkAreaSize, 0666, "is open to other users; it is not used."},
  };
  for (const Case& c : cases) {
    const int id = foreignSegment(c.size, c.mode);
    void* at = ::shmat(id, nullptr, 0);  // its program is running
    ASSERT_NE(at, reinterpret_cast<void*>(-1));
    std::memcpy(at, "theirs", 7);
    {
      SharedLinkArea area(name);
      std::string error;
      EXPECT_FALSE(area.open(&error));
      EXPECT_EQ(error, "The link area \"" + name + "\" " + c.error);
      EXPECT_FALSE(area.isOpen());
    }
    EXPECT_EQ(segmentOf(name), id);  // not ours to remove
    EXPECT_STREQ(static_cast<const char*>(at), "theirs");
    ::shmdt(at);
    ::shmctl(id, IPC_RMID, nullptr);
  }
  SharedLinkArea::remove(name);  // the lock the refused opens made
}

TEST_F(SharedLinkAreaTest, AreaAndLockAreForTheOwnerOnly) {
  SharedLinkArea area(name);
  ASSERT_TRUE(area.open());
  shmid_ds memory{};
  ASSERT_EQ(::shmctl(segmentOf(name), IPC_STAT, &memory), 0);
  EXPECT_EQ(memory.shm_segsz, kLinkAreaSize);
  EXPECT_EQ(memory.shm_perm.mode & 0777, 0600u);
  EXPECT_EQ(memory.shm_perm.uid, ::geteuid());
  semid_ds lock{};
  SemaphoreArgument argument{};
  argument.info = &lock;
  ASSERT_EQ(::semctl(::semget(LinkAreaSystemKey(name), 0, 0), 0, IPC_STAT, argument), 0);
  EXPECT_EQ(lock.sem_perm.mode & 0777, 0600u);
  EXPECT_EQ(lock.sem_nsems, 1u);
}

TEST_F(SharedLinkAreaTest, UsersOfAnAreaRemovedUnderThemMeetAgainInANewOne) {
  // A copy leaving at the moment another opens may remove the area the other just attached to.
  SharedLinkArea writer(name), reader(name);
  ASSERT_TRUE(writer.open());
  ASSERT_TRUE(reader.open());
  ASSERT_TRUE(SharedLinkArea::remove(name));
  ASSERT_EQ(writer.write(std::string("after\0", 6)), SharedLinkArea::Access::Done);
  std::string text;
  ASSERT_EQ(reader.read(text), SharedLinkArea::Access::Done);
  EXPECT_STREQ(text.c_str(), "after");
}

TEST_F(SharedLinkAreaTest, AClosedAreaNeitherReadsNorWrites) {
  SharedLinkArea area(name);
  std::string text;
  EXPECT_EQ(area.read(text), SharedLinkArea::Access::Closed);
  EXPECT_EQ(area.write("x"), SharedLinkArea::Access::Closed);
  EXPECT_FALSE(area.tryLock());
  EXPECT_FALSE(area.lockHeld());
}

}  // namespace
}  // namespace vantrel
