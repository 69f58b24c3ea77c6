#pragma once
// "Select Data Folder": the modal dialog in which the user picks the folder and the data block
// name of the datalogger's store-files. Created once (hidden) at start-up and reused; its folder
// survives between runs through "savepath.txt".
//
// Use from the datalogger at Start:
//   if (!dialog->choose()) return;            // Cancel aborts
//   base = dialog->state().storeFileBase();    // folder + name, no extension
//   mpf  = dialog->state().comparisonFileName();  // empty when not wanted
#include <QDialog>
#include <QString>
#include <functional>

#include "datalogger/data_folder.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vantrel {

class SelectDataFolderDialog : public QDialog {
  Q_OBJECT

 public:
  // Reads "savepath.txt" (see DataFolder). Fixed size; centred on the desktop when shown.
  explicit SelectDataFolderDialog(QWidget* parent = nullptr);

  // Clears the accepted flag, remembers the current folder and name for Cancel, shows the dialog
  // modally and returns the accepted flag.
  bool choose();

  // The folder state: accepted flag, store-file base, comparison file name, ...
  const DataFolder& state() const { return state_; }

  // --- Driving the dialog without a human (tests, scripted runs) -----------------------------
  // As picking a folder in the folder list (which then lists that folder's subfolders).
  void chooseFolder(const QString& folder);
  void setDataBlockName(const QString& name);
  void setComparisonFileWanted(bool wanted);
  // "OK" (also Enter in the name field): an invalid name shows message 30 and keeps it open.
  void pressOk();
  // "Cancel" (also Escape and closing the window).
  void pressCancel();
  // "New Folder": asks the folder browser titled "Select Result Folder".
  void pressNewFolder();

  // The folder browser: (parent, title, root folder, start folder) -> the chosen folder, or an
  // empty text when cancelled. The toolkit's folder dialog unless replaced.
  using FolderBrowser =
      std::function<QString(QWidget* parent, const QString& title, const QString& root, const QString& start)>;
  void setFolderBrowser(FolderBrowser browser);

  // Controls, for tests and balloon tips.
  QLineEdit* nameField() const { return name_; }
  QCheckBox* comparisonTick() const { return tick_; }
  // ".." (the parent folder) and the subfolders of the current folder; activating an entry (double
  // click or Enter) chooses it.
  QListWidget* folderList() const { return folders_; }
  QLabel* currentFolderLabel() const { return folderLabel_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* newFolderButton() const { return newFolder_; }

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void showFolder();
  void takeFields();

  DataFolder state_;
  FolderBrowser browser_;
  QLabel* folderLabel_ = nullptr;
  QLineEdit* name_ = nullptr;
  QCheckBox* tick_ = nullptr;
  QListWidget* folders_ = nullptr;
  QPushButton* newFolder_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace vantrel
