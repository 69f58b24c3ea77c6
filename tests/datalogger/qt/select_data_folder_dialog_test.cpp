// "Select Data Folder" driven as a user would: folder list, "New Folder", the name field with
// Enter, OK and Cancel, and the folder that "savepath.txt" keeps.
#include "datalogger/qt/select_data_folder_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QKeyEvent>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/program_folder.h"
#include "base/qt/message_boxes.h"
#include "base/text_tables.h"
#include "support/qt_test_app.h"
#include "support/scratch_program_folder.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Sends the press and the release straight to the target with sendEvent, so the key has been
// handled before this returns, even inside a modal loop.
void pressKey(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

class SelectDataFolderDialogTest : public ::testing::Test {
 protected:
  // Starts the Qt application and restores the defaults before creating the scratch program folder
  // and the scripted message boxes; TearDown then drops them in reverse order.
  void SetUp() override {
    testing_support::qtTestApp();
    FillDefaults();
    scratch_ = std::make_unique<testing_support::ScratchProgramFolder>("vantrel-folderdialog");
    guard_ = std::make_unique<ScopedMessageBoxes>(boxes_);
  }
  void TearDown() override {
    guard_.reset();
    scratch_.reset();
  }
  QString makeFolder(const std::string& name) {
    fs::create_directories(scratch_->path() / name);
    // Adds a trailing "/" because the dialog reports folders in that form, so the result compares
    // equal to current().
    return QString::fromStdString((scratch_->path() / name).string()) + "/";
  }
  std::string savePath() const {
    // Reads the file as raw bytes so its CR LF ending can be checked.
    std::ifstream in(programFolder() + "savepath.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  QString current(const SelectDataFolderDialog& d) const { return QString::fromStdString(d.state().currentFolder()); }

  std::unique_ptr<testing_support::ScratchProgramFolder> scratch_;
  ScriptedMessageBoxes boxes_;
  std::unique_ptr<ScopedMessageBoxes> guard_;
};

TEST_F(SelectDataFolderDialogTest, StartsInTheProgramFolderWithTheTickSetAndIsFixedInSize) {
  SelectDataFolderDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Select Data Folder");
  EXPECT_EQ(current(dialog), QString::fromStdString(programFolder()));
  EXPECT_EQ(dialog.currentFolderLabel()->text(), current(dialog));
  EXPECT_TRUE(dialog.comparisonTick()->isChecked());
  EXPECT_EQ(dialog.comparisonTick()->text(), "Create multi-channel comparison file");
  EXPECT_FALSE(dialog.state().accepted());
  // Equal minimum and maximum sizes mean the dialog cannot be resized.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

// With the tick set, the comparison file is folder + name + ".mpf" (for example "Data/Run1.mpf");
// without it, the name is empty. The store-file base is folder + name, and savepath.txt holds the
// folder followed by CR LF.
TEST_F(SelectDataFolderDialogTest, OkWithAValidNameSetsBaseAndComparisonFileAndSavesTheFolder) {
  const QString data = makeFolder("Data");
  const struct {
    const char* name;
    bool tick;
    const char* mpf;  // expected comparison file name after the folder
  } cases[] = {{"Run1", true, "Run1.mpf"}, {"Run 2", false, ""}};
  for (const auto& c : cases) {
    SelectDataFolderDialog dialog;
    dialog.chooseFolder(data);
    dialog.setDataBlockName(c.name);
    dialog.setComparisonFileWanted(c.tick);
    dialog.pressOk();
    EXPECT_TRUE(dialog.state().accepted()) << c.name;
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name;
    EXPECT_EQ(dialog.state().storeFileBase(), (data + c.name).toStdString());
    EXPECT_EQ(dialog.state().comparisonFileName(), *c.mpf ? (data + c.mpf).toStdString() : "");
    EXPECT_EQ(savePath(), data.toStdString() + "\r\n");
  }
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(SelectDataFolderDialogTest, InvalidNamesShowMessage30AndKeepTheDialogOpen) {
  SelectDataFolderDialog dialog;
  dialog.show();
  // Covers an empty name and names containing ':', '/', '|' and '?'. The box list is cleared each
  // time, so each name must bring exactly one information box and leave the dialog open and
  // unaccepted.
  for (const char* bad : {"", "C:Run", "a/b", "a|b", "what?"}) {
    boxes_.shown.clear();
    dialog.setDataBlockName(bad);
    dialog.pressOk();
    ASSERT_EQ(boxes_.shown.size(), 1u) << bad;
    EXPECT_EQ(boxes_.shown[0].kind, ScriptedMessageBoxes::Kind::Information);
    EXPECT_EQ(boxes_.shown[0].text, "Please enter a valid Data Block name.");
    EXPECT_TRUE(dialog.isVisible()) << bad;
    EXPECT_FALSE(dialog.state().accepted()) << bad;
  }
  EXPECT_FALSE(fs::exists(programFolder() + "savepath.txt"));  // still open: nothing written
}

TEST_F(SelectDataFolderDialogTest, CancelRestoresTheLastOkFolderAndNameWhichSavepathThenHolds) {
  const QString first = makeFolder("First");
  const QString second = makeFolder("Second");
  SelectDataFolderDialog dialog;
  dialog.chooseFolder(first);
  dialog.setDataBlockName("Run1");
  dialog.pressOk();
  ASSERT_TRUE(dialog.state().accepted());

  // choose() runs a modal loop, so the second round is queued with a zero timer and runs inside
  // it; Cancel must then return folder, name and label to the values from the last OK.
  QTimer::singleShot(0, &dialog, [&] {
    dialog.chooseFolder(second);
    dialog.setDataBlockName("Run2");
    dialog.pressCancel();
  });
  EXPECT_FALSE(dialog.choose());
  EXPECT_EQ(current(dialog), first);
  EXPECT_EQ(dialog.nameField()->text(), "Run1");
  EXPECT_EQ(dialog.currentFolderLabel()->text(), first);
  EXPECT_EQ(savePath(), first.toStdString() + "\r\n");
  // A freshly built dialog starts in the folder that savepath.txt kept.
  EXPECT_EQ(SelectDataFolderDialog().state().currentFolder(), first.toStdString());  // next run
}

TEST_F(SelectDataFolderDialogTest, ChooseShowsModallyWithTheFocusInTheNameFieldAndEnterIsOk) {
  const QString data = makeFolder("Data");
  SelectDataFolderDialog dialog;
  dialog.chooseFolder(data);
  bool focused = false;
  // Focus is checked from inside the modal loop, where it is set; Return in the name field works
  // as OK, so choose() returns true and the dialog closes.
  QTimer::singleShot(0, &dialog, [&] {
    focused = dialog.focusWidget() == dialog.nameField();
    dialog.nameField()->setText("Batch 7");
    pressKey(dialog.nameField(), Qt::Key_Return);
  });
  EXPECT_TRUE(dialog.choose());
  EXPECT_TRUE(focused);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.state().storeFileBase(), (data + "Batch 7").toStdString());
}

TEST_F(SelectDataFolderDialogTest, EscapeIsCancel) {
  SelectDataFolderDialog dialog;
  dialog.setDataBlockName("Run1");
  dialog.pressOk();
  // Escape sent to the dialog cancels it, so the name goes back to "Run1" from the earlier OK.
  QTimer::singleShot(0, &dialog, [&] {
    dialog.setDataBlockName("Other");
    pressKey(&dialog, Qt::Key_Escape);
  });
  EXPECT_FALSE(dialog.choose());
  EXPECT_EQ(dialog.nameField()->text(), "Run1");
}

TEST_F(SelectDataFolderDialogTest, FolderListEntersSubfoldersAndGoesBackUp) {
  const QString data = makeFolder("Data");
  makeFolder("Data/Alpha");
  makeFolder("Data/beta");
  SelectDataFolderDialog dialog;
  dialog.chooseFolder(data);
  dialog.setDataBlockName("Kept");
  QStringList entries;
  for (int i = 0; i < dialog.folderList()->count(); ++i) entries << dialog.folderList()->item(i)->text();
  // ".." comes first, then the subfolders.
  EXPECT_EQ(entries, (QStringList{"..", "Alpha", "beta"}));
  // Emitting itemActivated has the same effect as a double-click: "beta" is entered and its list
  // starts again with "..", then ".." goes back up; the data block name survives both moves.
  emit dialog.folderList()->itemActivated(dialog.folderList()->item(2));
  EXPECT_EQ(current(dialog), data + "beta/");
  EXPECT_EQ(dialog.folderList()->item(0)->text(), "..");
  emit dialog.folderList()->itemActivated(dialog.folderList()->item(0));
  EXPECT_EQ(current(dialog), data);
  EXPECT_EQ(dialog.nameField()->text(), "Kept");
}

TEST_F(SelectDataFolderDialogTest, NewFolderAsksTheBrowserAndCancellingItChangesNothing) {
  const QString picked = makeFolder("Results");
  SelectDataFolderDialog dialog;
  const QString before = current(dialog);
  QString title, root, start;
  QString answer;
  // The injected browser records its title, root and start folder and returns answer; an empty
  // answer counts as cancelled and leaves the folder unchanged.
  dialog.setFolderBrowser([&](QWidget*, const QString& t, const QString& r, const QString& s) {
    title = t;
    root = r;
    start = s;
    return answer;
  });
  dialog.pressNewFolder();  // cancelled
  EXPECT_EQ(current(dialog), before);
  EXPECT_EQ(title, "Select Result Folder");
  EXPECT_EQ(root, QString::fromStdString(programFolder()));
  EXPECT_EQ(start, before);
  // The dialog adds the missing separator, so the chosen folder equals picked with its "/".
  answer = picked.chopped(1);  // browsers return folders without the separator
  dialog.pressNewFolder();
  EXPECT_EQ(current(dialog), picked);
  EXPECT_EQ(dialog.currentFolderLabel()->text(), picked);
}

}  // namespace
}  // namespace vantrel
