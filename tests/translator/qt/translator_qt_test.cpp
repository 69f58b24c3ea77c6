// The password dialog over the salted password setting, and the translator editor over a scratch
// program folder: its grids, "Check for New Captions", editing and "Save Changes".
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/app_state.h"
#include "base/file_io.h"
#include "base/qt/message_boxes.h"
#include "base/qt/translatable_windows.h"
#include "base/text_tables.h"
#include "support/qt_test_app.h"
#include "support/scratch_program_folder.h"
#include "translator/qt/password_dialog.h"
#include "translator/qt/password_setting.h"
#include "translator/qt/text_table_page.h"
#include "translator/qt/translator_window.h"

namespace vantrel {
namespace {

using Kind = ScriptedMessageBoxes::Kind;

class TranslatorQtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::qtTestApp();
    folder_ = std::make_unique<testing_support::ScratchProgramFolder>("vantrel-translator-qt");
    appState() = AppState{};
    // FillDefaults loads the live text tables, which the editor's grids and Message() read.
    FillDefaults();
    passwordAccepted() = false;
    guard_ = std::make_unique<ScopedMessageBoxes>(boxes_);
  }
  void TearDown() override {
    guard_.reset();
    passwordAccepted() = false;
    folder_.reset();
  }
  std::string path(const char* name) const { return (folder_->path() / name).string(); }
  int shownCount(const QString& text) const {
    // This counts boxes whose text equals the given one exactly, so a test can require a message
    // once and only once.
    int n = 0;
    for (const auto& s : boxes_.shown) n += s.text == text;
    return n;
  }

  std::unique_ptr<testing_support::ScratchProgramFolder> folder_;
  ScriptedMessageBoxes boxes_;
  std::unique_ptr<ScopedMessageBoxes> guard_;
};

TEST_F(TranslatorQtTest, PasswordIsCheckedLowerCasedAgainstTheBuiltInDigest) {
  struct Case {
    const char* input;
    bool accepted;
  };
  // The password is compared lowercased, so any letter case passes. A trailing space, a prefix or
  // an empty field fails.
  const Case cases[] = {{"marigoldest", true}, {"MARIGOLDEST", true}, {"MariGoldest", true},
                        {"marigoldest ", false}, {"marigold", false}, {"", false}};
  for (const Case& c : cases) {
    passwordAccepted() = false;
    boxes_.shown.clear();
    TPasswordDialog dialog;
    // The field hides its text as it is typed.
    EXPECT_EQ(dialog.passwordField()->echoMode(), QLineEdit::Password);
    dialog.passwordField()->setText(QString::fromLatin1(c.input));
    dialog.okButton()->click();
    EXPECT_EQ(passwordAccepted(), c.accepted) << c.input;
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.input;
    // Each rejection shows exactly one information box and clears the field for the next try.
    if (!c.accepted) {
      ASSERT_EQ(boxes_.shown.size(), 1u);
      EXPECT_EQ(boxes_.shown[0].kind, Kind::Information);
      EXPECT_EQ(boxes_.shown[0].text, "Please re-enter password.");
      EXPECT_TRUE(dialog.passwordField()->text().isEmpty());
    }
  }
}

TEST_F(TranslatorQtTest, EnterReleasedInTheFieldSubmitsAndCancelAcceptsNothing) {
  TPasswordDialog dialog;
  dialog.passwordField()->setText(QStringLiteral("wrong"));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(dialog.passwordField(), &press);
  // Submitting is bound to the key release. The press alone shows nothing.
  EXPECT_TRUE(boxes_.shown.empty());  // nothing happens on the press
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(dialog.passwordField(), &release);
  EXPECT_EQ(shownCount("Please re-enter password."), 1);
  dialog.passwordField()->setText(QStringLiteral("marigoldest"));
  // Cancel accepts nothing, even with the right password in the field.
  dialog.cancelButton()->click();
  EXPECT_FALSE(passwordAccepted());
}

TEST_F(TranslatorQtTest, ThePasswordSettingReplacesTheBuiltInOneAndADamagedOneMatchesNothing) {
  // Saving a password replaces the built-in one. The line starts with the scheme and count, and
  // does not hold the lowercased password itself.
  ASSERT_TRUE(SavePasswordSetting(QStringLiteral("Tulip")));
  std::ifstream in(path(kPasswordSettingFile));
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line.rfind("pbkdf2-sha256:20000:", 0), 0u) << line;
  EXPECT_EQ(line.find("tulip"), std::string::npos);
  // The new password matches in any letter case, and the built-in password stops matching once a
  // setting exists.
  EXPECT_TRUE(PasswordMatches(QStringLiteral("TULIP")));
  EXPECT_FALSE(PasswordMatches(QStringLiteral("marigoldest")));
  // Two settings of one password differ by their salt.
  EXPECT_NE(PasswordSettingLine(QStringLiteral("tulip")), PasswordSettingLine(QStringLiteral("tulip")));

  // The damaged lines are: empty, a non-hex field, another scheme name, and an oversized count.
  // None matches the new password or falls back to the built-in one.
  for (const char* damaged : {"", "pbkdf2-sha256:20000:zz:00", "md5:1:00:00", "pbkdf2-sha256:999999999:00ff:00"}) {
    ASSERT_TRUE(writeFileAtomically(path(kPasswordSettingFile), damaged));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("tulip"))) << damaged;
    EXPECT_FALSE(PasswordMatches(QStringLiteral("marigoldest"))) << damaged;
  }
}

// A window of the running program with two translatable controls.
struct LiveWindow {
  // This registers a window of class TDataloggerWindow holding Button1 ("Start") and Label3
  // ("Interval"), which the editor lists when built with its default control source.
  LiveWindow() {
    window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("DataloggerWindow"));
    // The class name is set apart from the object name, and the grid's owner column shows this
    // class name.
    setWindowClassName(window.get(), QStringLiteral("TDataloggerWindow"));
    auto* start = new QPushButton(QStringLiteral("Start"), window.get());
    start->setObjectName(QStringLiteral("Button1"));
    auto* label = new QLabel(QStringLiteral("Interval"), window.get());
    label->setObjectName(QStringLiteral("Label3"));
    registerTranslatableWindow(window.get());
  }
  std::unique_ptr<QWidget> window;
};

// A cell with no item reads as an empty string.
QString cell(QTableWidget* grid, int row, int column) {
  auto* item = grid->item(row, column);
  return item ? item->text() : QString();
}

TEST_F(TranslatorQtTest, WithoutFilesTheGridListsTheLiveControlsAndCheckFindsAnAddedOne) {
  LiveWindow live;
  TTranslatorWindow editor;
  EXPECT_EQ(editor.windowTitle(), "Translator");
  // Six pages, and the static captions page is shown first.
  EXPECT_EQ(editor.pages()->count(), 6);
  EXPECT_EQ(editor.pages()->currentIndex(), TTranslatorWindow::kStaticCaptions);
  QTableWidget* grid = editor.captionsGrid();
  // No translation files are in the scratch folder, so the grid has one row per live control, and
  // both caption columns hold the live caption.
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(cell(grid, 0, 0), "Button1");
  EXPECT_EQ(cell(grid, 0, 1), "TButton");
  EXPECT_EQ(cell(grid, 0, 2), "TDataloggerWindow");
  EXPECT_EQ(cell(grid, 0, 3), "Start");
  EXPECT_EQ(cell(grid, 0, 4), "Start");
  EXPECT_EQ(editor.newCaptionField()->text(), "Start");
  // The text tables are sized to their full counts even without files.
  EXPECT_EQ(editor.tablePage(TTranslatorWindow::kMessages)->grid()->rowCount(), 75);
  EXPECT_EQ(editor.tablePage(TTranslatorWindow::kDynamicCaptions)->grid()->rowCount(), 125);
  EXPECT_EQ(editor.tablePage(TTranslatorWindow::kPropertyWindows)->grid()->rowCount(), 50);
  EXPECT_EQ(editor.tablePage(TTranslatorWindow::kBalloonTips)->grid()->rowCount(), 50);

  // Translate "Start", then a control appears in the window.
  editor.newCaptionField()->setText(QStringLiteral("Starten"));
  // pressCaptionOk commits the field's text to the selected row's "New Caption" cell.
  editor.pressCaptionOk();
  auto* stop = new QPushButton(QStringLiteral("Stop"), live.window.get());
  stop->setObjectName(QStringLiteral("Button2"));
  // The live button is renamed as if the translation had been applied, so the check finds the row
  // by this caption and keeps the translation.
  qobject_cast<QPushButton*>(live.window->findChild<QPushButton*>(QStringLiteral("Button1")))->setText("Starten");
  editor.CheckForNewCaptions();
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(cell(grid, 0, 3), "Start");    // the translation made is kept
  EXPECT_EQ(cell(grid, 0, 4), "Starten");
  // The control added after the editor opened is appended at the end, with its own caption in both
  // columns.
  EXPECT_EQ(cell(grid, 2, 0), "Button2");  // the new control, with its own caption
  EXPECT_EQ(cell(grid, 2, 3), "Stop");
  EXPECT_EQ(cell(grid, 2, 4), "Stop");
}

TEST_F(TranslatorQtTest, LeavingAnEditedRowAsksAndNoDiscardsTheEdit) {
  // An empty control source keeps the captions grid empty, so only the text tables are in play.
  TTranslatorWindow editor(nullptr, [] { return std::vector<LiveControl>{}; });
  TextTablePage* messages = editor.tablePage(TTranslatorWindow::kMessages);
  // Row labels count from 1. Selecting row 5 shows "5 new:" and edits messages[4].
  EXPECT_EQ(messages->rowLabel()->text(), "1 new:");
  messages->selectRow(5);
  EXPECT_EQ(messages->rowLabel()->text(), "5 new:");
  EXPECT_EQ(messages->newField()->toPlainText(), "Are you sure you want to exit now?");
  messages->newField()->setPlainText(QStringLiteral("Wirklich beenden?"));
  // Answering No to "Save changes?" drops the edit, so messages[4] keeps its default.
  boxes_.answers = {false};
  messages->selectRow(6);
  EXPECT_EQ(shownCount("Save changes?"), 1);
  EXPECT_EQ(editor.work().messages[4].currentText, "Are you sure you want to exit now?");
  messages->selectRow(5);
  messages->newField()->setPlainText(QStringLiteral("Wirklich\nbeenden?"));
  boxes_.answers = {true};
  messages->selectRow(6);
  // The newline typed in the field is stored as CR LF.
  EXPECT_EQ(editor.work().messages[4].currentText, "Wirklich\r\nbeenden?");
  // The live table is not touched by editing.
  EXPECT_EQ(Message(4), "Are you sure you want to exit now?");
}

TEST_F(TranslatorQtTest, SaveChangesWritesTheFilesAndAskForARestart) {
  LiveWindow live;
  TTranslatorWindow editor;
  // Row 1 (Label3) loses its new caption. Selecting row 1, which counts from 1, gives Button1 the
  // new caption "Los".
  editor.captionsGrid()->item(1, 4)->setText(QString());  // an emptied "New Caption" cell
  editor.selectCaptionRow(1);
  editor.newCaptionField()->setText(QStringLiteral("Los"));
  editor.pressCaptionOk();
  editor.SaveChanges();
  EXPECT_EQ(shownCount("You will need to re-start the application for your changes to take effect."), 1);
  const auto captions = ReadTranslationFile(path(kStaticCaptionFile));
  ASSERT_EQ(captions.records.size(), 2u);
  EXPECT_EQ(captions.records[0].newCaption, "Los");
  // The emptied cell is saved as the original caption "Interval".
  EXPECT_EQ(captions.records[1].newCaption, "Interval");
  EXPECT_EQ(ReadTableFile(path(kMessageFile)).records.size(), 75u);
  EXPECT_EQ(ReadTranslationFile(path(kBalloonTipFile)).records.size(), 50u);
  // The "List" page now shows the files just written.
  EXPECT_TRUE(editor.newTextsList()->toPlainText().startsWith(QStringLiteral("Los\nInterval\n")));
}

TEST_F(TranslatorQtTest, AFailedSaveSaysWhichFileAndAsksForNoRestart) {
  // A folder at the temporary copy's path makes the save of the caption file fail.
  std::filesystem::create_directory(path(kCaptionFile) + ".saving");
  TTranslatorWindow editor(nullptr, [] { return std::vector<LiveControl>{}; });
  editor.SaveChanges();
  ASSERT_FALSE(boxes_.shown.empty());
  EXPECT_EQ(boxes_.shown.back().kind, Kind::Warning);
  // The warning names the file that failed to save.
  EXPECT_TRUE(boxes_.shown.back().text.contains(QStringLiteral("interface-p.trn")));
  EXPECT_EQ(shownCount("You will need to re-start the application for your changes to take effect."), 0);
  // The failed save leaves no file at the target path.
  EXPECT_FALSE(std::filesystem::exists(path(kCaptionFile)));
}

}  // namespace
}  // namespace vantrel
