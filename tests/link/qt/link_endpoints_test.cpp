// A transmitter and receivers in one process, over the real shared memory and local sockets.
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "link/qt/link_receiver.h"
#include "link/qt/link_transmitter.h"
#include "link/transmitter_state.h"
#include "link_fixture.h"

namespace vantrel {
namespace {

using testing_support::expectLinkAreaGone;
using testing_support::qtTestApp;
using testing_support::serveEventsUntil;
using testing_support::uniqueLinkKeys;

// Fixture for each endpoint case: SetUp starts the test application, every case gets its own fresh
// keys so cases running side by side never share an area or socket names, and TearDown checks that
// the area and its lock went away with the endpoints.
class LinkEndpoints : public ::testing::Test {
 protected:
  void SetUp() override { qtTestApp(); }
  void TearDown() override { expectLinkAreaGone(keys); }

  // Builds a receiver that has opened the area and listens on `address`; a failed open or listen
  // is recorded as a failure, but the receiver is still returned. `now` is the clock it reads for
  // silence and the lock bound; left empty, LinkReceiver's own default applies.
  std::unique_ptr<LinkReceiver> receiver(int address, LinkReceiver::NowMs now = {}) {
    auto r = std::make_unique<LinkReceiver>(keys, std::move(now));
    EXPECT_TRUE(r->open());
    EXPECT_TRUE(r->listen(address));
    return r;
  }

  // Goes through TransmitterState so the tests send the same bytes that copying a grid into the
  // transmitter's state gives.
  std::string textOf(std::initializer_list<std::vector<std::string>> rows) {
    TransmitterState state;
    state.copyGrid(rows);
    return state.text();
  }

  LinkKeys keys = uniqueLinkKeys();
};

TEST_F(LinkEndpoints, RowsReachReceiversOneAndTenButNotAnAddressNobodyHolds) {
  auto r1 = receiver(1);
  auto r10 = receiver(10);
  LinkTransmitter t(keys);
  ASSERT_TRUE(t.open());
  t.search();
  // Receivers are found only through search, so both must be found before the first publish;
  // address 2 has no listener and stays unfound.
  ASSERT_TRUE(serveEventsUntil([&] { return t.receiverFound(1) && t.receiverFound(10); }));
  EXPECT_FALSE(t.receiverFound(2));

  t.publish(textOf({{"Channel", "Value"}, {"CH1", "20.5", "C"}, {"CH2", "21.5", "C"}}));
  ASSERT_TRUE(serveEventsUntil([&] { return r1->receptions() == 1 && r10->receptions() == 1; }));
  for (LinkReceiver* r : {r1.get(), r10.get()}) {
    ASSERT_EQ(r->grid().rowCount(), 3);
    EXPECT_EQ(r->grid().grid()[1][1], "20.5");
    EXPECT_EQ(r->grid().grid()[2][0], "CH2");
  }
  // The next text follows once both have answered.
  ASSERT_TRUE(serveEventsUntil([&] {
    // Publishing again on each poll spares the test from knowing when the transmitter will take
    // the next text; the loop ends once both receivers show the new value.
    t.publish(textOf({{"Channel"}, {"CH1", "20.6"}, {"CH2", "21.6"}}));
    return r1->grid().grid()[1][1] == "20.6" && r10->grid().grid()[1][1] == "20.6";
  }));
}

TEST_F(LinkEndpoints, ReceiverThatNeverAnswersDoesNotHoldTheServerUp) {
  // Address 2 is held by something that accepts the notice and never answers.
  QLocalServer hung;
  // A plain QLocalServer on address 2's socket name: search finds it like a receiver, but nothing
  // ever reads the notice or answers it.
  ASSERT_TRUE(hung.listen(QString::fromStdString(keys.receiverSocket(2))));
  auto r1 = receiver(1);
  LinkTransmitter t(keys);
  // With a 100 ms answer time the silent address is dropped quickly, so the 5000 ms loop below can
  // see it go.
  t.setAnswerTimeout(100);
  ASSERT_TRUE(t.open());
  t.search();
  ASSERT_TRUE(serveEventsUntil([&] { return t.receiverFound(1) && t.receiverFound(2); }));

  int published = 0;
  ASSERT_TRUE(serveEventsUntil([&] {
    // Each poll publishes a new value so r1 keeps receiving; the loop needs five receptions at r1
    // and address 2 dropped, within 5000 ms.
    t.publish(textOf({{"Channel"}, {"CH1", std::to_string(++published)}}));
    return r1->receptions() >= 5 && !t.receiverFound(2);
  }, 5000));
  EXPECT_EQ(t.notified(2), 1);  // told once, then dropped after the answer time
  t.search();                    // and looked for again
  ASSERT_TRUE(serveEventsUntil([&] { return t.receiverFound(2); }));
}

TEST_F(LinkEndpoints, SilenceShowsInvalidValuesAfterFiveSecondsOfClockTime) {
  std::int64_t now = 0;
  // The receiver's clock is the test's `now`, so silence is reached by moving the number and
  // calling checkSilence, without waiting.
  auto r1 = receiver(1, [&now] { return now; });
  int silenced = 0;
  QObject::connect(r1.get(), &LinkReceiver::silenced, [&] { ++silenced; });
  LinkTransmitter t(keys);
  ASSERT_TRUE(t.open());
  t.search();
  ASSERT_TRUE(serveEventsUntil([&] { return t.receiverFound(1); }));
  t.publish(textOf({{"Channel"}, {"CH1", "20.5"}, {"CH2", "21.5"}}));
  ASSERT_TRUE(serveEventsUntil([&] { return r1->receptions() == 1; }));

  // The reception happened at 0: one millisecond short of kLinkSilenceMs keeps the values, and
  // exactly kLinkSilenceMs turns every value to "-1000" with one silenced signal.
  now += kLinkSilenceMs - 1;
  r1->checkSilence();
  EXPECT_EQ(r1->grid().grid()[1][1], "20.5");
  now += 1;
  r1->checkSilence();
  EXPECT_EQ(r1->grid().grid()[1][1], "-1000");
  EXPECT_EQ(r1->grid().grid()[2][1], "-1000");
  EXPECT_EQ(silenced, 1);
}

TEST_F(LinkEndpoints, TakenNamesAreRefusedWithAReason) {
  auto r1 = receiver(1);
  // A second receiver over the same keys: listening on a held address fails with the reason and
  // leaves its address at 0, while the free address 3 is taken.
  LinkReceiver second(keys);
  QString error;
  EXPECT_FALSE(second.listen(1, &error));
  EXPECT_EQ(error, "Address 1 is already taken by another receiver.");
  EXPECT_EQ(second.address(), 0);
  EXPECT_TRUE(second.listen(3, &error));

  // Only one transmitter per set of keys may open; the second gets the refusal reason.
  LinkTransmitter t(keys), other(keys);
  ASSERT_TRUE(t.open());
  EXPECT_FALSE(other.open(&error));
  EXPECT_EQ(error, "Another copy of the program is already the link server.");
}

TEST_F(LinkEndpoints, NameLeftBehindByADeadCopyIsTakenOver) {
  // A socket file nobody listens on any more (its copy was killed before it could remove it).
  QLocalServer probe;
  // A real server is started only to learn the socket's full path and then closed; the raw bind
  // below puts a socket file back at that path with nobody listening on it.
  ASSERT_TRUE(probe.listen(QString::fromStdString(keys.receiverSocket(4))));
  const QByteArray path = QFile::encodeName(probe.fullServerName());
  probe.close();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies at most sun_path's size less one byte; the zero-initialised address keeps the
  // terminator.
  std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ::close(fd);
  // The stale file is confirmed present, so the listen that follows shows it was taken over, not
  // that the name was free.
  ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(path)));
  LinkReceiver r(keys);
  EXPECT_TRUE(r.listen(4));
}

TEST_F(LinkEndpoints, AreaOfAnotherSizeIsRefused) {
  // Another program's area under our key, in use.
  const int id = ::shmget(LinkAreaSystemKey(keys.area()), 100, IPC_CREAT | IPC_EXCL | 0600);
  ASSERT_GE(id, 0);
  void* at = ::shmat(id, nullptr, 0);
  LinkReceiver r(keys);
  QString error;
  EXPECT_FALSE(r.open(&error));
  // Refused because the segment's size differs from kLinkAreaSize; the error names both sizes.
  EXPECT_TRUE(error.contains("holds 100 bytes, not 20000")) << error.toStdString();
  ::shmdt(at);
  ::shmctl(id, IPC_RMID, nullptr);
  SharedLinkArea::remove(keys.area());  // the lock the refused open made
}

TEST_F(LinkEndpoints, AreaAndSocketsAreTheUsersOnly) {
  LinkReceiver r(keys);
  ASSERT_TRUE(r.open());
  ASSERT_TRUE(r.listen(5));
  // The area: System V shared memory under the key of its name.
  const int id = ::shmget(LinkAreaSystemKey(keys.area()), 0, 0);
  ASSERT_GE(id, 0);
  shmid_ds info{};
  ASSERT_EQ(::shmctl(id, IPC_STAT, &info), 0);
  EXPECT_EQ(info.shm_segsz, kLinkAreaSize);
  // Only the owner's read and write bits may be set.
  EXPECT_EQ(info.shm_perm.mode & 0777, 0600u);
  // The receiver's socket: no access for group or others.
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(keys.receiverSocket(5)));
  ASSERT_TRUE(socket.waitForConnected(1000));
  const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther;
  // The socket file must carry no group or other permission bit at all.
  EXPECT_EQ(QFile::permissions(socket.fullServerName()) & others, QFile::Permissions());
}

// A peer that notifies a receiver as the transmitter does, and hears its answer.
struct Notifier {
  // Connects at construction and appends every answer byte to `answers`, so a case can wait for
  // the receiver's reply through the event loop.
  explicit Notifier(const LinkKeys& keys, int address) {
    socket.connectToServer(QString::fromStdString(keys.receiverSocket(address)));
    EXPECT_TRUE(socket.waitForConnected(1000));
    QObject::connect(&socket, &QLocalSocket::readyRead, [this] { answers += socket.readAll(); });
  }
  // The one-byte notice "1" as the transmitter sends it, flushed at once instead of waiting for
  // the event loop.
  void notify() {
    socket.write("1", 1);
    socket.flush();
  }
  QLocalSocket socket;
  QByteArray answers;
};

TEST_F(LinkEndpoints, NoticeOverAnEmptyAreaIsAnsweredButTakesNothing) {
  std::int64_t now = 0;
  auto r1 = receiver(1, [&now] { return now; });
  int received = 0;
  QObject::connect(r1.get(), &LinkReceiver::received, [&] { ++received; });
  const LinkGrid before = r1->grid().grid();
  // The clock sits just short of the silence time when the notice comes; had the notice counted as
  // a reception, the check at kLinkSilenceMs would not show silence.
  now = kLinkSilenceMs - 1;
  Notifier peer(keys, 1);
  peer.notify();
  // The receiver answers "A" even though the area holds no text.
  ASSERT_TRUE(serveEventsUntil([&] { return peer.answers == "A"; }));
  EXPECT_EQ(r1->receptions(), 0);
  EXPECT_EQ(received, 0);
  EXPECT_EQ(r1->grid().grid(), before);
  // Nor does it count as hearing from a server: silence still shows.
  now = kLinkSilenceMs;
  r1->checkSilence();
  EXPECT_TRUE(r1->grid().silent());
}

TEST_F(LinkEndpoints, HeldAreaKeepsTheNoticeWaitingAndIsReportedPastTheBound) {
  std::int64_t now = 0;
  auto r1 = receiver(1, [&now] { return now; });
  std::vector<bool> reports;
  QObject::connect(r1.get(), &LinkReceiver::areaHeldChanged, [&](bool held) { reports.push_back(held); });
  {
    // The text is written through a separate handle that is released at the end of the block,
    // before the lock is taken below.
    SharedLinkArea writer(keys.area());
    ASSERT_TRUE(writer.open());
    ASSERT_EQ(writer.write(textOf({{"Channel"}, {"CH1", "20.5", "C"}})), SharedLinkArea::Access::Done);
  }
  SharedLinkArea hung(keys.area());
  ASSERT_TRUE(hung.open());
  // `hung` holds the lock as a hung copy would, so the receiver cannot take the text.
  ASSERT_TRUE(hung.tryLock());
  Notifier peer(keys, 1);
  peer.notify();
  // The receiver's event loop goes on (this one serves it) while the notice waits, unanswered.
  EXPECT_FALSE(serveEventsUntil([&] { return !peer.answers.isEmpty(); }, 300));
  EXPECT_FALSE(r1->areaHeld());
  // At the bound the receiver reports the held area once, with a message naming the area.
  now = kLinkLockBoundMs;
  ASSERT_TRUE(serveEventsUntil([&] { return r1->areaHeld(); }));
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_EQ(r1->areaHeldMessage(), QString::fromStdString("The link area \"" + keys.area() + "\" is held by another process."));
  EXPECT_EQ(r1->receptions(), 0);

  // Once released, the waiting notice is served: the text is read, "A" is sent, and the report
  // goes back to false, two changes in all.
  hung.unlock();
  ASSERT_TRUE(serveEventsUntil([&] { return peer.answers == "A"; }));
  EXPECT_EQ(r1->receptions(), 1);
  EXPECT_EQ(r1->grid().grid()[1][1], "20.5");
  EXPECT_FALSE(r1->areaHeld());
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

TEST_F(LinkEndpoints, StatusChecksFindAHeldAreaWithoutANotice) {
  std::int64_t now = 0;
  auto r1 = receiver(1, [&now] { return now; });
  SharedLinkArea hung(keys.area());
  ASSERT_TRUE(hung.open());
  ASSERT_TRUE(hung.tryLock());
  // First check at time 0; only when the clock reaches kLinkLockBoundMs does the held lock count,
  // one millisecond earlier is not enough.
  r1->checkArea();
  now = kLinkLockBoundMs - 1;
  r1->checkArea();
  EXPECT_FALSE(r1->areaHeld());
  now = kLinkLockBoundMs;
  r1->checkArea();
  EXPECT_TRUE(r1->areaHeld());
  // After the release, the next check clears the report.
  hung.unlock();
  r1->checkArea();
  EXPECT_FALSE(r1->areaHeld());
}

TEST_F(LinkEndpoints, TransmitterUnderAHeldAreaPublishesNothingAndSaysSoPastTheBound) {
  auto r1 = receiver(1);
  LinkTransmitter t(keys);
  ASSERT_TRUE(t.open());
  t.search();
  ASSERT_TRUE(serveEventsUntil([&] { return t.receiverFound(1); }));
  std::vector<bool> reports;
  QObject::connect(&t, &LinkTransmitter::areaHeldChanged, [&](bool held) { reports.push_back(held); });
  SharedLinkArea hung(keys.area());
  ASSERT_TRUE(hung.open());
  ASSERT_TRUE(hung.tryLock());
  const std::string text = textOf({{"Channel"}, {"CH1", "20.5", "C"}});
  // The lock is taken, so publish returns Held without writing; the default bound has not passed,
  // so nothing is reported yet.
  EXPECT_EQ(t.publish(text), LinkTransmitter::Publication::Held);
  EXPECT_FALSE(t.areaHeld());  // not yet past the bound
  // A bound of 0 makes the next held publish count as past the bound at once.
  t.setLockBound(0);
  EXPECT_EQ(t.publish(text), LinkTransmitter::Publication::Held);
  EXPECT_TRUE(t.areaHeld());
  EXPECT_EQ(t.notified(1), 0);  // nothing written, nobody told
  hung.unlock();
  // After the release the same text goes out, and the report returns to false: one change each
  // way.
  EXPECT_EQ(t.publish(text), LinkTransmitter::Publication::Published);
  EXPECT_FALSE(t.areaHeld());
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
  ASSERT_TRUE(serveEventsUntil([&] { return r1->receptions() == 1; }));
}

TEST_F(LinkEndpoints, ProbeTellsWhoServes) {
  std::optional<std::pair<bool, QString>> answer;
  // Each ask starts a fresh probe and serves events until its callback has filled `answer` with
  // found and the caption.
  auto ask = [&] {
    answer.reset();
    new LinkServerProbe(keys, [&](bool found, const QString& caption) { answer = {found, caption}; });
    return serveEventsUntil([&] { return answer.has_value(); });
  };
  // No transmitter is open yet, so the probe reports nobody serving.
  ASSERT_TRUE(ask());
  EXPECT_FALSE(answer->first);
  LinkTransmitter t(keys);
  ASSERT_TRUE(t.open());
  // The caption set here is what the probe gets back from the open transmitter.
  t.setAnswer("Brenlow Vantrel Server: Brenlow RT-37");
  ASSERT_TRUE(ask());
  EXPECT_TRUE(answer->first);
  EXPECT_EQ(answer->second, "Brenlow Vantrel Server: Brenlow RT-37");
}

}  // namespace
}  // namespace vantrel
