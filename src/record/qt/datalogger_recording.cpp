/*
 * Fills the datalogger window's two record callbacks. refuseTestStart runs the reference
 * standard's due check at Start. testCompleted records the finished files on a worker thread. The
 * two share dueOverride through a shared_ptr: each Start clears it and stores the override
 * granted, and completion copies it, so a test's calibrations carry what its own Start allowed.
 */
#include "record/qt/datalogger_recording.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <filesystem>
#include <memory>

#include "base/program_folder.h"
#include "base/qt/message_boxes.h"
#include "link/service_mode_setting.h"
#include "record/finished_test_recording.h"
#include "record/pending_records.h"
#include "record/start_due_check.h"

namespace vantrel {

namespace {

// Resolves the record location with none given. On failure it tells the user and returns nothing.
// For a SQLite record the parent folder is created, because opening refuses a file whose folder is
// missing.
std::optional<RecordLocation> recordLocation(QWidget* window) {
  const RecordLocationParse parse = ResolveRecordLocation(std::nullopt);
  if (!parse.location) {
    messageBoxes().notify(window, QString::fromStdString(parse.problem), true);
    return std::nullopt;
  }
  if (parse.location->engine == RecordLocation::Engine::Sqlite) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(parse.location->path).parent_path(), ec);
  }
  return parse.location;
}

}  // namespace

void addRecordCallbacks(DataloggerWindowOptions& options) {
  // What service mode let pass at Start goes with the calibrations of that test.
  auto dueOverride = std::make_shared<std::string>();
  options.refuseTestStart = [dueOverride](QWidget* window, const std::string& serial) {
    dueOverride->clear();
    const auto location = recordLocation(window);
    // Without a record location, the empty string means Start is not refused, and the test runs
    // unchecked.
    if (!location) return std::string();
    const StartDueCheck check = CheckReferenceStandardDue(*location, serial, CalibrationServiceModeSetting());
    // Notices are shown only when the test is allowed. A refusal shows its warning instead.
    for (const std::string& notice : check.notices)
      if (check.refusal.empty()) messageBoxes().notify(window, QString::fromStdString(notice), true);
    if (!check.refusal.empty()) messageBoxes().warning(window, QString::fromStdString(check.refusal));
    *dueOverride = check.override;
    return check.refusal;
  };
  options.testCompleted = [dueOverride](QWidget* window, const std::vector<std::string>& files) {
    const auto location = recordLocation(window);
    if (!location || files.empty()) return;
    // The QPointer turns null if the window is deleted before the message is shown.
    QPointer<QWidget> target(window);
    // Copied on the GUI thread before the worker starts, so a later Start that clears the shared
    // value cannot change this test's override.
    const std::string override = *dueOverride;
    // Its own thread and connection: a server that is slow to answer never holds up the window.
    QThread* thread = QThread::create([location = *location, files, override, target] {
      const RecordingReport report = RecordFinishedTest(location, files, PendingRecordsPath(), override);
      if (report.complete) return;
      const QString text = QString::fromStdString("The test is not yet in the record: " + report.problem);
      // Widgets may only be touched on the GUI thread, so the message is queued to the application
      // object there.
      QMetaObject::invokeMethod(qApp, [target, text] { messageBoxes().notify(target, text, true); }, Qt::QueuedConnection);
    });
    // The thread deletes itself once it finishes.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
  };
}

}  // namespace vantrel
