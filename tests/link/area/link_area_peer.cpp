// A process at the other end of the link for the shell tests, doing what no copy of the program
// does on purpose:
//   link_area_peer hold NAME [ADDRESS]  - opens the link area of link NAME and holds its lock, as a
//                                         hung copy would; prints "held" once it has it. With
//                                         ADDRESS it then tells that receiver a text is there.
//                                         Lets go and leaves when stopped (SIGTERM or SIGINT).
//   link_area_peer notify NAME ADDRESS  - tells receiver ADDRESS of link NAME that a text is there
//                                         without writing one; prints "answered" when the
//                                         receiver answers. Exit 0 when it did, within 10 s.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "link/link_keys.h"
#include "link/shared_link_area.h"

namespace {

using namespace vantrel;

constexpr int kWaitMs = 10000;

// Connects to the receiver's address (it may still be starting) and sends the notice.
bool notify(const LinkKeys& keys, int address, QLocalSocket& socket) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kWaitMs) {
    socket.connectToServer(QString::fromStdString(keys.receiverSocket(address)));
    if (socket.waitForConnected(200)) {
      socket.write("1", 1);
      return socket.waitForBytesWritten(1000);
    }
    socket.abort();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::fprintf(stderr, "link_area_peer: no receiver at address %d\n", address);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: link_area_peer hold NAME [ADDRESS] | notify NAME ADDRESS\n");
    return 2;
  }
  // Blocked before anything else (threads started later inherit it), so that a stop that comes
  // early still ends in the clean exit that removes the area.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  QCoreApplication app(argc, argv);
  const std::string mode = argv[1];
  const LinkKeys keys = LinkKeys::forUser(argv[2]);
  const int address = argc == 4 ? std::atoi(argv[3]) : 0;
  QLocalSocket socket;

  if (mode == "notify") {
    pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);  // it holds nothing: a stop may end it at once
    if (address < 1 || !notify(keys, address, socket)) return 1;
    if (!socket.waitForReadyRead(kWaitMs) || !socket.readAll().contains('A')) {
      std::fprintf(stderr, "link_area_peer: receiver %d did not answer\n", address);
      return 1;
    }
    std::printf("answered\n");
    return 0;
  }
  if (mode != "hold") return 2;

  SharedLinkArea area(keys.area());
  std::string error;
  if (!area.open(&error)) {
    std::fprintf(stderr, "link_area_peer: %s\n", error.c_str());
    return 1;
  }
  QElapsedTimer clock;
  clock.start();
  while (!area.tryLock()) {
    if (clock.elapsed() > kWaitMs) {
      std::fprintf(stderr, "link_area_peer: the lock stayed taken\n");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::printf("held\n");
  std::fflush(stdout);
  if (address > 0 && !notify(keys, address, socket)) return 1;
  int signal = 0;
  sigwait(&stop, &signal);
  area.unlock();
  return 0;
}
