// vantrel-layout-check PROGRAM_FOLDER OUT_DIR WIDTHxHEIGHT...: builds the main window as the
// program does, with the default interface of PROGRAM_FOLDER reading and the datalogger logging,
// and at each main-window size shows every view in turn: the device selector with each device
// window in front, the datalogger (each of its pages), the data viewer and the help viewer. In
// each it checks that every button shown lies wholly inside its window and the main window (or
// inside a scroll area that reaches it), is not squeezed below its smallest size, and is not covered
// by another child window; it saves OUT_DIR/<size>-<view>.png. Exits 1 when a check fails.
// With VANTREL_LAYOUT_VIEWER_RUN naming a ".ctd" file, the viewer shows that run (written first,
// with a skipped second test point, when it does not exist) with the skipped point chosen, and
// its Results page is saved too; the datalogger's run summary of that file is checked and saved.
// The datalogger's run-state panel is saved in each state (<size>-run-state-<state>.png), and its
// event log window is checked and saved (<size>-event-log.png).
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QSet>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "settle.h"
#include "app/main/program_modules.h"
#include "app/main/unattended_start.h"
#include "app/qt/help_window.h"
#include "app/qt/main_form.h"
#include "base/file_io.h"
#include "base/program_folder.h"
#include "calibration/qt/calibration_dialogs.h"
#include "calibration/qt/run_summary_window.h"
#include "datalogger/qt/datalogger_window.h"
#include "datalogger/qt/event_log_window.h"
#include "datalogger/qt/run_state_panel.h"
#include "base/qt/message_boxes.h"
#include "datalogger/channel_record_io.h"
#include "datalogger/reference_coeffs_file.h"
#include "devices/framework/date_time.h"
#include "devices/framework/qt/device_window.h"
#include "interface/qt/interface_window.h"
#include "link/qt/link_commands.h"
#include "link/qt/receiver_window.h"
#include "viewer/qt/record_tabs.h"
#include "viewer/qt/viewer_form.h"

namespace vantrel {
namespace {

QString describe(const QAbstractButton* button) {
  const QString text = button->text().isEmpty() ? button->toolTip().left(30) : button->text();
  return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(button->metaObject()->className()), text);
}

class Checker {
 public:
  Checker(TMainForm& form, QString outDir) : form_(form), out_(std::move(outDir)) {}

  // The buttons of one child window, as the view shows it now.
  void checkWindow(const QString& view, QMdiSubWindow* sub) {
    if (!sub || !sub->isVisible()) {
      fail(view, sub ? sub->windowTitle() : QStringLiteral("?"), QStringLiteral("window not shown"));
      return;
    }
    QWidget* viewport = form_.childArea()->viewport();
    if (!viewport->rect().contains(sub->geometry()))
      fail(view, sub->windowTitle(),
           QStringLiteral("window %1,%2 %3x%4 reaches outside the main window's %5x%6")
               .arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())
               .arg(viewport->width()).arg(viewport->height()));
    if (sub->widget() && sub->width() < sub->widget()->minimumSizeHint().width() / 2)
      fail(view, sub->windowTitle(), QStringLiteral("window only %1 px wide").arg(sub->width()));
    for (QAbstractButton* button : sub->findChildren<QAbstractButton*>()) {
      if (!button->isVisible() || isScrollBarPart(button)) continue;
      ++buttons_;
      checkButton(view, sub, button);
    }
    if (checkFieldsIn_.contains(sub->windowTitle())) {
      for (QWidget* field : sub->findChildren<QWidget*>()) {
        if (!field->isVisible() || isScrollBarPart(field) || !isField(field)) continue;
        ++fields_;
        checkField(view, sub, field);
      }
      // What the window says (its status lines) is not covered by another child window either.
      for (QLabel* label : sub->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
          if (const QString above = coveredBy(sub, label); !above.isEmpty())
            fail(view, sub->windowTitle(), QStringLiteral("label \"%1\" covered by \"%2\"").arg(label->text().left(40), above));
    }
  }

  // The part of `widget` that the scroll areas it sits in show now, in the coordinates of the
  // main window's child area (empty when scrolled out of view).
  QRect shownOnArea(QWidget* widget) {
    QWidget* viewport = form_.childArea()->viewport();
    QRect r(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
    for (QWidget* p = widget->parentWidget(); p && p != viewport; p = p->parentWidget()) {
      auto* scroller = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
      if (scroller && scroller->viewport() == p) r &= QRect(p->mapTo(viewport, QPoint(0, 0)), p->size());
    }
    return r;
  }

  // The title of a child window stacked above `sub` that covers part of `widget`, "" when none.
  QString coveredBy(QMdiSubWindow* sub, QWidget* widget) {
    const QRect onArea = shownOnArea(widget);
    if (onArea.isEmpty()) return {};
    const QList<QMdiSubWindow*> stack = form_.childArea()->subWindowList(QMdiArea::StackingOrder);
    for (qsizetype i = stack.indexOf(sub) + 1; i < stack.size(); ++i)
      if (stack[i]->isVisible() && stack[i]->geometry().intersects(onArea)) return stack[i]->windowTitle();
    return {};
  }

  // The fields (line edits, spin boxes, drop-down lists) of the windows named here are checked as
  // the buttons are, and a line edit must show the start of its text (a sign, a number's first
  // digits).
  void checkFieldsOf(const QString& windowTitle) { checkFieldsIn_.insert(windowTitle); }

  // A dialog opened over the main window lies wholly on the screen it opens on, and every button
  // and field of it is whole and unsqueezed.
  void checkDialog(const QString& view, QWidget* dialog) {
    const QScreen* screen = dialog->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    if (!room.contains(dialog->frameGeometry()))
      fail(view, dialog->windowTitle(),
           QStringLiteral("dialog %1,%2 %3x%4 reaches outside the screen's %5x%6")
               .arg(dialog->frameGeometry().x()).arg(dialog->frameGeometry().y())
               .arg(dialog->frameGeometry().width()).arg(dialog->frameGeometry().height())
               .arg(room.width()).arg(room.height()));
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
      if (!button->isVisible() || isScrollBarPart(button)) continue;
      ++buttons_;
      if (button->width() < button->minimumSizeHint().width() - 1 || button->height() < button->minimumSizeHint().height() - 1)
        fail(view, dialog->windowTitle(), describe(button) + QStringLiteral(" squeezed"));
      const QRect onDialog(button->mapTo(dialog, QPoint(0, 0)), button->size());
      if (!dialog->rect().contains(onDialog))
        fail(view, dialog->windowTitle(), describe(button) + QStringLiteral(" lies outside the dialog"));
    }
  }

  void save(const QString& name, QWidget* widget) { widget->grab().save(out_ + QStringLiteral("/") + name + QStringLiteral(".png")); }

  // The tool bar of the main window: every button on it, none pushed into the overflow menu.
  void checkToolBar(const QString& view) {
    for (QToolBar* bar : form_.findChildren<QToolBar*>())
      for (QToolButton* button : bar->findChildren<QToolButton*>()) {
        if (button->objectName() == QStringLiteral("qt_toolbar_ext_button")) {
          if (button->isVisible()) fail(view, QStringLiteral("tool bar"), QStringLiteral("buttons overflow the tool bar"));
          continue;
        }
        if (!button->objectName().startsWith(QStringLiteral("ToolButton"))) continue;
        ++buttons_;
        if (!button->isVisible() || !bar->rect().contains(button->geometry()))
          fail(view, QStringLiteral("tool bar"), describe(button) + QStringLiteral(" not shown whole"));
      }
  }

  void save(const QString& name) { form_.grab().save(out_ + QStringLiteral("/") + name + QStringLiteral(".png")); }

  int failures() const { return failures_; }
  int buttons() const { return buttons_; }
  int fields() const { return fields_; }

 private:
  static bool isField(const QWidget* w) {
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) return true;
    // A combo box's or spin box's own line edit is checked with its box.
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
      return !qobject_cast<const QComboBox*>(edit->parentWidget()) && !qobject_cast<const QAbstractSpinBox*>(edit->parentWidget());
    return false;
  }

  void checkField(const QString& view, QMdiSubWindow* sub, QWidget* field) {
    const QString where = sub->windowTitle();
    const QString name = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(field->metaObject()->className()), field->objectName());
    if (field->width() < field->minimumSizeHint().width() - 1 || field->height() < field->minimumSizeHint().height() - 1) {
      fail(view, where, name + QStringLiteral(" squeezed to %1x%2").arg(field->width()).arg(field->height()));
      return;
    }
    if (const QString clipped = clippedBy(sub, field); !clipped.isEmpty()) {
      fail(view, where, name + clipped);
      return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(field); edit && !edit->text().isEmpty()) {
      // The text left of the cursor is what the field scrolls past to show the cursor.
      const QMargins m = edit->textMargins();
      const int room = edit->contentsRect().width() - m.left() - m.right() - 4;
      const int beforeCursor = edit->fontMetrics().horizontalAdvance(edit->text().left(edit->cursorPosition()));
      if (beforeCursor > room)
        fail(view, where, name + QStringLiteral(" hides the start of \"%1\"").arg(edit->text()));
    }
  }

  // " cut off by ..." when a parent cuts the widget (a scroll area that can bring it into view
  // does not), "" otherwise.
  QString clippedBy(QMdiSubWindow* sub, QWidget* widget) {
    QRect r = widget->rect();
    const QWidget* child = widget;
    for (QWidget* p = widget->parentWidget(); p && child != sub; child = p, p = p->parentWidget()) {
      r.translate(child->pos());
      auto* scroller = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
      if (scroller && scroller->viewport() == p && scroller != form_.childArea()) {
        const bool across = scroller->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        const bool down = scroller->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        if ((!across && (r.left() < 0 || r.right() > p->width() - 1)) ||
            (!down && (r.top() < 0 || r.bottom() > p->height() - 1)))
          return QStringLiteral(" cut off by a scroll area that cannot scroll there");
        r = r.intersected(p->rect()).isEmpty() ? QRect(QPoint(0, 0), QSize(1, 1)) : r.intersected(p->rect());
        continue;
      }
      if ((r & p->rect()) != r) return QStringLiteral(" cut off by %1").arg(QString::fromLatin1(p->metaObject()->className()));
    }
    return {};
  }

  // Scroll bars and the scroll arrows of a tab row belong to their control, sized by it.
  static bool isScrollBarPart(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
      if (qobject_cast<const QScrollBar*>(p) || qobject_cast<const QTabBar*>(p)) return true;
    return false;
  }

  void checkButton(const QString& view, QMdiSubWindow* sub, QAbstractButton* button) {
    const QString where = sub->windowTitle();
    if (button->width() < button->minimumSizeHint().width() - 1 ||
        button->height() < button->minimumSizeHint().height() - 1)
      fail(view, where, describe(button) + QStringLiteral(" squeezed to %1x%2").arg(button->width()).arg(button->height()));

    // Clipped by a parent, unless a scroll area can bring it into view.
    if (const QString clipped = clippedBy(sub, button); !clipped.isEmpty()) {
      fail(view, where, describe(button) + clipped);
      return;
    }

    // Covered by a child window above its own. A button a scroll area has scrolled out of view
    // is reached by scrolling (checked above); its part in view is what can be covered.
    QWidget* viewport = form_.childArea()->viewport();
    const QRect onArea = shownOnArea(button);
    if (onArea.isEmpty()) return;
    if (!viewport->rect().contains(onArea)) {
      fail(view, where, describe(button) + QStringLiteral(" lies outside the main window"));
      return;
    }
    const QList<QMdiSubWindow*> stack = form_.childArea()->subWindowList(QMdiArea::StackingOrder);
    for (qsizetype i = stack.indexOf(sub) + 1; i < stack.size(); ++i)
      if (stack[i]->isVisible() && stack[i]->geometry().intersects(onArea)) {
        fail(view, where, describe(button) + QStringLiteral(" covered by \"%1\"").arg(stack[i]->windowTitle()));
        return;
      }
  }

  void fail(const QString& view, const QString& window, const QString& what) {
    ++failures_;
    std::fprintf(stderr, "%s: %s: %s\n", qPrintable(view), qPrintable(window), qPrintable(what));
  }

  TMainForm& form_;
  QString out_;
  int failures_ = 0;
  int buttons_ = 0;
  int fields_ = 0;
  QSet<QString> checkFieldsIn_;
};

QMdiSubWindow* frameOf(QWidget* widget) {
  for (QWidget* p = widget; p; p = p->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub;
  return nullptr;
}

// The tab control nearest above `widget`, or nullptr.
QTabWidget* tabsAbove(QWidget* widget) {
  for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(p)) return tabs;
  return nullptr;
}

// Every page of a tab control in turn, and the pages of the tab controls on each page. The pages
// of a tab control on a page (the datalogger's "Test Setup" pages) are saved as
// <view>-<page>.png.
void checkTabPages(Checker& checker, const QString& view, QMdiSubWindow* sub, QTabWidget* tabs) {
  const int shown = tabs->currentIndex();
  for (int i = 0; i < tabs->count(); ++i) {
    if (!tabs->isTabEnabled(i)) continue;
    const QString page = view + QStringLiteral(" page \"") + tabs->tabText(i) + QStringLiteral("\"");
    if (i != shown) {
      tabs->setCurrentIndex(i);
      settle(30);
      checker.checkWindow(page, sub);
    }
    if (tabsAbove(tabs)) {
      QString name = view.section(QLatin1Char(' '), 0, 1) + QStringLiteral("-") + tabs->tabText(i);
      checker.save(name.replace(QLatin1Char(' '), QLatin1Char('-')));
    }
    QWidget* onPage = tabs->widget(i);
    QList<QTabWidget*> inner = onPage->findChildren<QTabWidget*>();
    if (auto* itself = qobject_cast<QTabWidget*>(onPage)) inner.prepend(itself);
    for (QTabWidget* t : inner)
      if (tabsAbove(t) == tabs) checkTabPages(checker, page, sub, t);
  }
  tabs->setCurrentIndex(shown);
  settle(30);
}

// Every page of every tab control of the window, in turn.
void checkPages(Checker& checker, const QString& view, QMdiSubWindow* sub) {
  checker.checkWindow(view, sub);
  for (QTabWidget* tabs : sub->findChildren<QTabWidget*>())
    if (!tabsAbove(tabs)) checkTabPages(checker, view, sub, tabs);
}

// A run of three test points at 0, 25 and 50 °C as the datalogger writes it: the reference settles
// towards each set-point, every scan is judged as the test step judges it (means over 3 readings,
// spread tolerance 0.01, offset limit 0.05, stability after 3 passing scans, 3 readings recorded),
// and the second point is left with Forward before it became stable: its readings are all marked
// skipped.
void writeViewerRun(const std::string& file) {
  constexpr int kWindow = 3;
  constexpr double kSpread = 0.01, kOffset = 0.05;
  for (int point = 0; point < 3; ++point) {
    const double setpoint = 25.0 * point;
    const bool skipped = point == 1;
    ChannelRecord r;
    bool stable = false;
    for (int scan = 0; scan < 20; ++scan) {
      for (int i = ChannelRecord::kEntries - 1; i > 0; --i) {
        r.referenceReadings[i] = r.referenceReadings[i - 1];
        r.referenceMeans[i] = r.referenceMeans[i - 1];
        r.channelValues[i] = r.channelValues[i - 1];
        r.channelMeans[i] = r.channelMeans[i - 1];
        r.setpoints[i] = r.setpoints[i - 1];
        r.spreadFlags[i] = r.spreadFlags[i - 1];
        r.offsetFlags[i] = r.offsetFlags[i - 1];
        r.readingStatus[i] = r.readingStatus[i - 1];
      }
      // The skipped point's bath overshoots and is still swinging when Forward is pressed.
      const double approach = skipped ? 0.6 * std::exp(-scan / 4.0) * std::cos(scan * 1.3) : -0.8 * std::exp(-scan / 1.6);
      const double reference = setpoint + approach + (scan % 2 ? 0.002 : -0.001);
      r.referenceReadings[0] = QString::number(reference, 'f', 3).toStdString();
      r.channelValues[0] = QString::number(reference - 0.048, 'f', 3).toStdString();
      r.setpoints[0] = QString::number(setpoint, 'f', 2).toStdString();
      const bool full = scan + 1 >= kWindow;
      double mean = 0;
      for (int i = 0; full && i < kWindow; ++i) mean += r.referenceReadings[i].empty() ? 0 : std::stod(r.referenceReadings[i]);
      mean /= kWindow;
      r.referenceMeans[0] = full ? QString::number(mean, 'f', 4).toStdString() : "-1000";
      r.channelMeans[0] = full ? QString::number(mean - 0.048, 'f', 4).toStdString() : "-1000";
      const bool spreadOk = full && kSpread > std::abs(QString::number(reference, 'f', 3).toDouble() - mean);
      const bool offsetOk = full && std::abs(mean - setpoint) <= kOffset;
      r.spreadFlags[0] = spreadOk;
      r.offsetFlags[0] = offsetOk;
      const std::int32_t previous = r.readingStatus[0];
      auto newest = [&](std::int32_t value) {
        for (int i = 0; i < kWindow; ++i)
          if (r.readingStatus[i] != value) return false;
        return true;
      };
      if (skipped && scan == 8) break;  // Forward: the status stays as the scan found it
      std::int32_t status = previous;
      if (spreadOk && offsetOk) {
        if (previous == kStatusUnstable) status = kStatusPreStability;
        else if (previous == kStatusPreStability && newest(kStatusPreStability)) status = kStatusPostStability, stable = true;
        else if (previous == kStatusPostStability && newest(kStatusPostStability)) break;  // complete
      } else {
        if (previous == kStatusEmpty) status = kStatusUnstable;
        else if (previous == kStatusPreStability) status = stable ? kStatusPreStability : kStatusUnstable;
        else if (previous == kStatusPostStability) status = kStatusPreStability;
      }
      r.readingStatus[0] = status;
    }
    if (skipped)
      for (std::size_t i = 0; i < r.readingStatus.size(); ++i)
        if (i == 0 || r.readingStatus[i] != kStatusEmpty) r.readingStatus[i] = kStatusSkipped;
    r.channelLabel = "PRT 1";
    r.unitSerial = "SN1";
    r.meanCount = std::to_string(kWindow);
    r.testSettings[8] = "0.01";
    r.testSettings[9] = "0.05";
    r.timeStamp = encodeDateTime(2026, 3, 2, 9 + point, 30, 0);
    appendChannelRecord(file, r);
  }
}

void showViewerRun(TMainForm& form, Checker& checker, const QString& size) {
  const char* run = std::getenv("VANTREL_LAYOUT_VIEWER_RUN");
  auto* viewer = dynamic_cast<TViewerForm*>(form.findChildWidget(QStringLiteral("Data Viewer")));
  if (!run || !*run || !viewer) return;
  if (!std::filesystem::exists(run)) writeViewerRun(run);
  if (viewer->currentFileName() != QString::fromLocal8Bit(run)) viewer->LoadFile(QString::fromLocal8Bit(run));
  viewer->recordTabs()->setCurrentIndex(1);
  viewer->pages()->setCurrentIndex(1);
  settle(100);
  checker.save(size + QStringLiteral("-viewer-results"));
  viewer->pages()->setCurrentIndex(0);
  settle(100);

  // The viewer's "Certificate..." dialog over the run, as it opens on this screen.
  CertificateDialog certificate(QString::fromLocal8Bit(run), {}, &form);
  certificate.show();
  settle(150);
  checker.checkDialog(size + QStringLiteral(" certificate"), &certificate);
  checker.save(size + QStringLiteral("-certificate"), &certificate);
  certificate.close();
  settle(50);
}

// A window of its own (the event log, the run summary) at a size that suits the main window's:
// smaller than it, so that a small screen shows it whole.
void sizeBeside(TMainForm& form, QWidget* window) {
  const QScreen* screen = form.screen();
  const QRect room = screen ? screen->availableGeometry() : form.geometry();
  window->resize(std::min({900, form.width() - 60, room.width() - 60}), std::min({560, form.height() - 80, room.height() - 80}));
  window->move(room.topLeft() + QPoint(30, 40));
}

// The run-state panel in each state a test goes through, as the panel shows it (its texts come
// from the states' own rules), saved over the datalogger window; then the live state again.
void showRunStates(TMainForm& form, Checker& checker, const QString& size, TDataloggerWindow& logger) {
  const std::int32_t none[20] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::int32_t waiting[20], recording[20];
  bool valid[20];
  for (int i = 0; i < 20; ++i) {
    waiting[i] = i < 4 ? kStatusPreStability : kStatusUnstable;
    recording[i] = i < 2 ? kStatusPostStability : kStatusPreStability;
    valid[i] = true;
  }
  struct State {
    const char* name;
    RunPhase base;
    const std::int32_t* status;
    std::optional<double> reading;
    bool scanned;
  } states[] = {
      {"heating", RunPhase::Heating, none, 87.412, true},
      {"no-reference", RunPhase::Heating, waiting, std::nullopt, true},
      {"waiting", RunPhase::Heating, waiting, 100.004, true},
      {"recording", RunPhase::Heating, recording, 100.002, true},
      {"paused", RunPhase::Paused, waiting, 100.004, true},
      {"parked", RunPhase::Parked, nullptr, 25.0, true},
      {"complete", RunPhase::Complete, nullptr, 25.0, true},
  };
  for (const State& state : states) {
    RunFacts facts;
    facts.base = state.base;
    facts.pointIndex = 1;
    facts.points = 4;
    facts.stabilityCount = 10;
    facts.readingsAfterStability = 3;
    facts.setpoint = state.base == RunPhase::Parked ? 25.0 : 100.0;
    facts.intervalMs = 15000;
    facts.secondsAtPoint = 1234;
    facts.status = state.status;
    facts.readingValid = valid;
    facts.newestReading = state.reading;
    facts.newestMean = state.reading;
    facts.scanned = state.scanned;
    logger.runStatePanel()->showProgress(DescribeRun(facts));
    // Laid out and saved at once, without the event loop: the next reading shows the live state.
    for (int pass = 0; pass < 3; ++pass) QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    checker.save(size + QStringLiteral("-run-state-") + QString::fromLatin1(state.name));
  }
  (void)form;
  logger.showState();
}

void checkRunWindows(TMainForm& form, Checker& checker, const QString& size) {
  QMdiSubWindow* sub = form.findChildWindow(QStringLiteral("Datalogger"));
  auto* logger = sub ? qobject_cast<TDataloggerWindow*>(sub->widget()) : nullptr;
  if (!logger) {
    std::fprintf(stderr, "%s: no datalogger window\n", qPrintable(size));
    return;
  }
  showRunStates(form, checker, size, *logger);

  // The event log over a night's events: what the cycle logged, and a few of the kinds it logs
  // when instruments fall silent and come back.
  static bool added = false;
  if (!added) {
    added = true;
    logger->datalogger().noteEvent(EventKind::WriteError,
                                   "Cannot write to file\r\n/media/usb-stick/cal-2026-12.txt\r\nNo space left on device");
    logger->datalogger().noteEvent(EventKind::Alarm,
                                   "The alarm command /usr/local/bin/send-alarm-mail ended with exit code 1");
  }
  logger->openEventLog();
  EventLogWindow* events = logger->eventLogWindow();
  sizeBeside(form, events);
  settle(150);
  checker.checkDialog(size + QStringLiteral(" event log"), events);
  checker.save(size + QStringLiteral("-event-log"), events);
  events->close();
  settle(50);

  // The summary of the viewer's run (its second point skipped), with U from a budget file.
  const char* run = std::getenv("VANTREL_LAYOUT_VIEWER_RUN");
  if (!run || !*run) return;
  if (!std::filesystem::exists(run)) writeViewerRun(run);
  RunSummaryWindow summary({std::string(run)}, "", &form);
  const std::string budget = std::filesystem::path(run).parent_path() / "budget.txt";
  if (!std::filesystem::exists(budget)) writeFileAtomically(budget, "reference -50 200 0.020 2\nstability 0.01\n");
  summary.setBudgetFile(QString::fromStdString(budget));
  sizeBeside(form, &summary);
  summary.show();
  settle(150);
  checker.checkDialog(size + QStringLiteral(" run summary"), &summary);
  checker.save(size + QStringLiteral("-run-summary"), &summary);
  summary.close();
  settle(50);
}

void checkViews(TMainForm& form, Checker& checker, const QString& size) {
  form.InterfaceCommand();
  settle(150);
  checker.checkToolBar(size + QStringLiteral(" interface"));
  checker.checkWindow(size + QStringLiteral(" interface"), form.findChildWindow(QStringLiteral("Device Selector")));
  checker.save(size + QStringLiteral("-interface"));
  for (DeviceWindow* window : DeviceWindow::all()) {
    QMdiSubWindow* sub = frameOf(window);
    if (!sub) continue;
    sub->raise();
    settle(50);
    checker.checkWindow(size + QStringLiteral(" device"), sub);
  }

  form.DataloggerCommand();
  settle(150);
  // The link receiver brought in front of the datalogger ("Client") and minimised there lies
  // below the datalogger's Start and Pause, never over them.
  ShowLinkReceiver(form, 0, LinkKeys::forUser("vantrel-layout-check-" + std::to_string(QCoreApplication::applicationPid())));
  settle(100);
  for (QMdiSubWindow* child : form.childWindows())
    if (qobject_cast<TCorvellReceiverWindow*>(child->widget())) child->showMinimized();
  settle(150);
  checker.save(size + QStringLiteral("-datalogger"));
  checkPages(checker, size + QStringLiteral(" datalogger"), form.findChildWindow(QStringLiteral("Datalogger")));
  checkRunWindows(form, checker, size);

  form.ViewerCommand();
  settle(150);
  showViewerRun(form, checker, size);
  checker.save(size + QStringLiteral("-viewer"));
  checkPages(checker, size + QStringLiteral(" viewer"), form.findChildWindow(QStringLiteral("Data Viewer")));

  form.HelpCommand();
  settle(150);
  checker.save(size + QStringLiteral("-help"));
  checker.checkWindow(size + QStringLiteral(" help"), form.findChildWindow(QStringLiteral("HelpHTMLWindow")));
}

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
  using namespace vantrel;
  if (argc < 4) {
    std::fprintf(stderr, "usage: vantrel-layout-check PROGRAM_FOLDER OUT_DIR WIDTHxHEIGHT...\n");
    return 2;
  }
  QApplication app(argc, argv);
  setProgramFolder(argv[1]);
  // The reference's ITS-90 coefficients as a fit writes them, signs and exponents and all: the
  // "Reference Standard" page must show each whole.
  if (const std::string coeffs = std::string(argv[1]) + "/" + kReferenceCoeffsFileName; !std::filesystem::exists(coeffs)) {
    ReferenceStandard its90;
    its90.option = ReferenceOption::Its90;
    its90.serialNumber = "SPRT-1234";
    its90.its90 = Its90Fields{"-1.2345678901234e-04", "-2.3456789012345e-05", "3.4567890123456e-06",
                              "-6.5432109876543e-10", "-1.1223344556677e-04", "2.2334455667788e-05", "0",
                              "25.5432109876543"};
    writeFileAtomically(coeffs, EncodeReferenceCoeffs(its90));
  }
  const QString out = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(out);

  UnattendedStart start;
  start.startDevices = true;
  start.logBase = (out + QStringLiteral("/layout")).toStdString();
  TMainForm form;
  registerProgramModules();
  form.setDeviceSelectorFactory([](MainFormHost& host) -> QWidget* { return new TInterfaceWindow(host); });
  installDataloggerFactory(form, start);
  form.setViewerFactory(createViewerForm);
  form.setHelpFactory(createHelpWindow);
  form.show();
  scheduleUnattendedStart(form, start);
  settle(5500);  // the default interface, its devices started and the datalogger logging
  // From here the boxes a view shows (the Interface command's note while logging runs) are
  // printed, not waited on.
  ScriptedMessageBoxes boxes;
  boxes.defaultAnswer = true;
  setMessageBoxes(&boxes);

  Checker checker(form, out);
  checker.checkFieldsOf(QStringLiteral("Datalogger"));
  if (DeviceWindow::all().isEmpty()) std::fprintf(stderr, "no device window: the default interface did not load\n");
  for (int i = 3; i < argc; ++i) {
    const QStringList size = QString::fromLatin1(argv[i]).split(QLatin1Char('x'));
    if (size.size() != 2) return 2;
    form.setWindowState(Qt::WindowNoState);
    form.setGeometry(0, 0, size[0].toInt(), size[1].toInt());
    settle(300);
    checkViews(form, checker, QString::number(i - 2) + QStringLiteral("-") + QString::fromLatin1(argv[i]));
  }
  std::printf("%d buttons and %d fields checked at %d sizes, %d problems\n", checker.buttons(), checker.fields(), argc - 3,
              checker.failures());
  const int code = checker.failures() == 0 && !DeviceWindow::all().isEmpty() ? 0 : 1;
  // The confirmation of Exit is not for a check.
  std::fflush(stdout);
  std::_Exit(code);
}
