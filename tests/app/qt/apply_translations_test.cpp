/*
 * Tests how stored caption translations reach Qt widgets. The fixture builds a window tagged with
 * the class name TDataloggerWindow, holding a button, a label, a label tagged as a panel, a group
 * box, a tab page and a menu action, each with an object name. The tests check the class names
 * each kind reports and that a record must match name, caption and owner exactly. They also check
 * that applying twice changes nothing more and that a file written to the program folder reaches a
 * registered window.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "base/program_folder.h"
#include "app/qt/apply_translations.h"
#include "base/qt/translatable_windows.h"
#include "support/qt_test_app.h"

namespace vantrel {
namespace {

// A window of class "TDataloggerWindow" with one control of each kind the file can rename.
class TranslatedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // A Qt application object must exist before any widget is made.
    testing_support::qtTestApp();
    window_ = std::make_unique<QWidget>();
    setWindowClassName(window_.get(), "TDataloggerWindow");
    auto* layout = new QVBoxLayout(window_.get());
    start_ = add<QPushButton>("StartButton", "Start");
    label_ = add<QLabel>("Label1", "Interval");
    panel_ = add<QLabel>("SetpointPanel", "No setpoint selected");
    // A plain QLabel reports TLabel, as the first test shows; this tag makes this one a TPanel
    // instead.
    setComponentClassName(panel_, "TPanel");
    group_ = new QGroupBox("Limits", window_.get());
    group_->setObjectName("GroupBox1");
    layout->addWidget(group_);
    tabs_ = new QTabWidget(window_.get());
    page_ = new QWidget;
    page_->setObjectName("TabSheet1");
    tabs_->addTab(page_, "Trend Graph");
    layout->addWidget(tabs_);
    auto* bar = new QMenuBar(window_.get());
    // The action sits in a menu of a bar owned by the window, so it is reached through the
    // window's children like the widgets.
    menuItem_ = bar->addMenu("&File")->addAction("&Save");
    menuItem_->setObjectName("Save1");
  }

  template <class W>
  W* add(const char* name, const char* caption) {
    auto* w = new W(caption, window_.get());
    w->setObjectName(name);
    window_->layout()->addWidget(w);
    return w;
  }

  static TranslationRecord rec(const char* name, const char* original, const char* translated,
                               const char* owner = "TDataloggerWindow") {
    // Fields in TranslationRecord's order: original caption, translated caption, an empty third
    // field, owner window class, then control name.
    return {original, translated, "", owner, name};
  }

  std::unique_ptr<QWidget> window_;
  QPushButton* start_ = nullptr;
  QLabel *label_ = nullptr, *panel_ = nullptr;
  QGroupBox* group_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QWidget* page_ = nullptr;
  QAction* menuItem_ = nullptr;
};

TEST_F(TranslatedWindow, KindsAreNamedAsInTheFile) {
  EXPECT_EQ(componentClassName(start_), "TButton");
  EXPECT_EQ(componentClassName(label_), "TLabel");
  EXPECT_EQ(componentClassName(panel_), "TPanel");
  EXPECT_EQ(componentClassName(group_), "TGroupBox");
  EXPECT_EQ(componentClassName(page_), "TTabSheet");
  EXPECT_EQ(componentClassName(menuItem_), "TMenuItem");
  // The tab widget itself has no kind; only its page is named TTabSheet.
  EXPECT_EQ(componentClassName(tabs_), "");
  EXPECT_EQ(windowClassName(start_), "TDataloggerWindow");
}

TEST_F(TranslatedWindow, UnnamedRegisteredWindowIsKnownByItsClass) {
  QWidget plain;
  auto* inner = new QPushButton("x", &plain);
  registerTranslatableWindow(&plain);
  // With no class name set, the registered window is known by its Qt class name.
  EXPECT_EQ(windowClassName(inner), "QWidget");
}

TEST_F(TranslatedWindow, MatchingRecordsRenameEachKind) {
  const std::vector<TranslationRecord> records = {
      rec("StartButton", "Start", "D\xE9marrer"), rec("Label1", "Interval", "Intervalle"),
      rec("SetpointPanel", "No setpoint selected", "Pas de consigne"), rec("GroupBox1", "Limits", "Limites"),
      rec("TabSheet1", "Trend Graph", "Tendance"), rec("Save1", "&Save", "&Enregistrer", "TSomethingElse")};
  ApplyStaticCaptions(records, {window_.get()});
  // The expected text is built with fromLatin1 from the same single byte the record carries.
  EXPECT_EQ(start_->text(), QString::fromLatin1("D\xE9marrer"));
  EXPECT_EQ(label_->text(), "Intervalle");
  EXPECT_EQ(panel_->text(), "Pas de consigne");
  EXPECT_EQ(group_->title(), "Limites");
  EXPECT_EQ(tabs_->tabText(0), "Tendance");
  // The owner class given for Save1 is unrelated, so the rename shows that menu items match on
  // name and caption alone.
  EXPECT_EQ(menuItem_->text(), "&Enregistrer");  // menu items ignore the owner class
}

TEST_F(TranslatedWindow, RecordsThatDoNotMatchExactlyAreSkipped) {
  const std::vector<TranslationRecord> records = {
      rec("StartButton", "start", "x"),                     // caption differs in case
      rec("startbutton", "Start", "x"),                     // name differs in case
      rec("StartButton", "Start", "x", "TMainForm"),        // another window's control
      rec("Label1", "Interval", "y", "TDataloggerWindowX")};
  ApplyStaticCaptions(records, {window_.get()});
  EXPECT_EQ(start_->text(), "Start");
  EXPECT_EQ(label_->text(), "Interval");
}

TEST_F(TranslatedWindow, ApplyingAgainChangesNothingMore) {
  // The second record renames only what still shows the first record's original caption.
  const std::vector<TranslationRecord> records = {rec("StartButton", "Start", "Run"),
                                                  rec("StartButton", "Start", "Go")};
  ApplyStaticCaptions(records, {window_.get()});
  ApplyStaticCaptions(records, {window_.get()});
  // The first pass renames Start to Run; the Go record then finds no Start caption, and neither
  // does the second pass.
  EXPECT_EQ(start_->text(), "Run");
}

TEST_F(TranslatedWindow, FileInTheProgramFolderReachesRegisteredWindows) {
  // A folder named after the process id keeps test runs that share the temp directory apart.
  const auto folder = std::filesystem::temp_directory_path() / ("vantrel-apply-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  setProgramFolder(folder.string(), true);
  const std::vector<TranslationRecord> records = {rec("StartButton", "Start", "Los")};
  ASSERT_TRUE(WriteTranslationFile((folder / kStaticCaptionFile).string(), records));
  registerTranslatableWindow(window_.get());
  // Reads the translation file from the program folder set above and applies it to the window
  // registered just before.
  ApplyTranslations();
  EXPECT_EQ(start_->text(), "Los");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vantrel
