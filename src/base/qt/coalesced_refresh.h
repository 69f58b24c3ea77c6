#pragma once
// Keeps a view light when many instruments report: a refresh asked for many times within an
// interval runs once, and a view on a page the user cannot see (a hidden tab) is refreshed only
// when it is shown again. An isolated request after a quiet interval runs at once, so a single
// reading still shows without delay.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

namespace vantrel {

class CoalescedRefresh : public QObject {
 public:
  // About ten refreshes a second at the most.
  static constexpr int kDefaultIntervalMs = 100;

  enum class WhenHidden { Wait, Run };

  // `view` decides visibility; `refresh` does the work. The object is a child of `view`. Work that
  // must go on while nobody looks (a rebuild that feeds the logging) runs WhenHidden::Run.
  CoalescedRefresh(QWidget* view, std::function<void()> refresh, int intervalMs = kDefaultIntervalMs,
                   WhenHidden whenHidden = WhenHidden::Wait);

  // The view's content changed: refresh now when the interval has passed, else once at its end.
  void request();
  // Runs a pending refresh now, visible or not (before the view's content is read elsewhere).
  void flush();
  // Forgets a pending refresh (the view has just been brought up to date another way).
  void cancel();
  bool pending() const { return stale_; }
  // How many refreshes have run (for benchmarks and tests).
  long long runs() const { return runs_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool hiddenFromUser() const;
  void runIfSeen();
  void run();

  QPointer<QWidget> view_;
  std::function<void()> refresh_;
  int intervalMs_;
  WhenHidden whenHidden_;
  QTimer timer_;
  QElapsedTimer sinceLast_;
  bool stale_ = false;
  long long runs_ = 0;
};

}  // namespace vantrel
