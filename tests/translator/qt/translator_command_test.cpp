// The main window's Translator command: the password first (once per run), then the editor over
// the datalogger's and the viewer's captions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/qt/main_form.h"
#include "base/app_state.h"
#include "base/qt/message_boxes.h"
#include "base/text_tables.h"
#include "support/qt_test_app.h"
#include "support/scratch_program_folder.h"
#include "translator/qt/password_dialog.h"
#include "translator/qt/password_setting.h"
#include "translator/qt/translator_window.h"

namespace vantrel {
namespace {

class TranslatorCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::qtTestApp();
    folder_ = std::make_unique<testing_support::ScratchProgramFolder>("vantrel-translator-cmd");
    // The app state and the process-wide passwordAccepted flag are reset so that no earlier test
    // decides whether the password is asked.
    appState() = AppState{};
    passwordAccepted() = false;
    // boxes_ is declared before guard_, so the scope that routes message boxes to it ends while
    // boxes_ still exists.
    guard_ = std::make_unique<ScopedMessageBoxes>(boxes_);
    form_ = std::make_unique<TMainForm>();
    // The factories count how many datalogger and viewer windows the command builds, and return
    // bare widgets instead of real windows.
    form_->setDataloggerFactory([this](MainFormHost&) -> QWidget* { ++dataloggers_; return new QWidget; });
    form_->setViewerFactory([this](MainFormHost&) -> QWidget* { ++viewers_; return new QWidget; });
  }
  void TearDown() override {
    // The form goes first and its deferred deletes are flushed while the message-box guard is
    // still in place, so boxes shown during teardown still land in boxes_.
    form_.reset();
    testing_support::flushDeletes();
    guard_.reset();
    passwordAccepted() = false;
    appState() = AppState{};
    folder_.reset();
  }
  // Acts on the modal dialog of type D once it is shown; `act` returns nothing.
  template <class D>
  void whenShown(std::function<void(D*)> act) {
    // A zero-delay timer fires only once an event loop runs, which lets the command block in its
    // modal dialog before act sees it. If the top modal widget is not a D, act is skipped.
    QTimer::singleShot(0, [act] {
      if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) act(d);
    });
  }

  std::unique_ptr<testing_support::ScratchProgramFolder> folder_;
  ScriptedMessageBoxes boxes_;
  std::unique_ptr<ScopedMessageBoxes> guard_;
  std::unique_ptr<TMainForm> form_;
  int dataloggers_ = 0, viewers_ = 0;
};

TEST_F(TranslatorCommandTest, CancelledPasswordOpensNothingAndTheRightOneOpensTheEditorOnce) {
  // Cancelling the password leaves the flag unset and builds no windows.
  whenShown<TPasswordDialog>([](TPasswordDialog* d) { d->cancelButton()->click(); });
  form_->TranslatorCommand();
  EXPECT_FALSE(passwordAccepted());
  EXPECT_EQ(dataloggers_, 0);

  bool editorShown = false;
  // The editor's hook is queued from inside the password hook, before OK is clicked, so it is
  // pending when the editor opens after the password is accepted.
  whenShown<TPasswordDialog>([&editorShown, this](TPasswordDialog* d) {
    d->passwordField()->setText(QStringLiteral("Marigoldest"));
    whenShown<TTranslatorWindow>([&editorShown](TTranslatorWindow* t) {
      editorShown = true;
      t->reject();
    });
    d->okButton()->click();
  });
  form_->TranslatorCommand();
  EXPECT_TRUE(passwordAccepted());
  EXPECT_TRUE(editorShown);
  // Opening the editor built exactly one datalogger and one viewer, the sources of its captions.
  EXPECT_EQ(dataloggers_, 1);
  EXPECT_EQ(viewers_, 1);

  // Accepted once, the password is not asked again in this run.
  editorShown = false;
  // Only an editor hook is queued this time, and editorShown becomes true only if the editor is
  // the modal window that appears.
  whenShown<TTranslatorWindow>([&editorShown](TTranslatorWindow* t) {
    editorShown = true;
    t->reject();
  });
  form_->TranslatorCommand();
  EXPECT_TRUE(editorShown);
}

}  // namespace
}  // namespace vantrel
