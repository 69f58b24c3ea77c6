/*
 * Shows a DataFolder state in a modal dialog and writes the user's edits back to it. showFolder
 * copies the state's folder and data block name into the widgets and lists the folder's
 * subfolders. takeFields copies the typed name and the comparison tick back into the state. Every
 * folder change runs takeFields, then state_.chooseFolder, then showFolder, so typed text survives
 * navigation. choose prepares the state, runs the dialog and reads the outcome from the state. OK
 * goes through state_.ok(), Cancel through state_.cancel(), and done saves the folder on either
 * way out.
 */
#include "datalogger/qt/select_data_folder_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

#include "base/program_folder.h"
#include "base/qt/message_boxes.h"
#include "base/text_tables.h"

namespace vantrel {
namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 400;
// ".." serves both as the list entry for the parent and as the relative path resolved against the
// current folder.
const QString kParentEntry = QStringLiteral("..");

// Folder paths are the system's 8-bit file names.
QString fromLocal(const std::string& path) { return QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())); }
std::string toLocal(const QString& path) { return path.toLocal8Bit().toStdString(); }
QString latin1(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// Returns the first selected directory, or an empty string when the dialog is cancelled or nothing
// is selected.
QString browseWithToolkit(QWidget* parent, const QString& title, const QString& root, const QString& start) {
  // The toolkit's own dialog offers "Create New Folder" and a side bar that leads back to the
  // program folder.
  QFileDialog dialog(parent, title, start);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  // The side bar offers the root (the program folder) and the folder browsing started from.
  dialog.setSidebarUrls({QUrl::fromLocalFile(root), QUrl::fromLocalFile(start)});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

QPushButton* button(const QString& text, const QString& name, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);  // Enter belongs to the name field
  return b;
}

}  // namespace

SelectDataFolderDialog::SelectDataFolderDialog(QWidget* parent) : QDialog(parent), browser_(browseWithToolkit) {
  setObjectName(QStringLiteral("SelectDataFolderDialog"));
  setWindowTitle(QStringLiteral("Select Data Folder"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("Current Folder:"), this), 0, 0);
  folderLabel_ = new QLabel(this);
  folderLabel_->setObjectName(QStringLiteral("CurrentFolder"));
  folderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fields->addWidget(folderLabel_, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("Data Block Name:"), this), 1, 0);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("DataBlockName"));
  fields->addWidget(name_, 1, 1);
  fields->setColumnStretch(1, 1);
  layout->addLayout(fields);
  tick_ = new QCheckBox(QStringLiteral("Create multi-channel comparison file"), this);
  tick_->setObjectName(QStringLiteral("ComparisonFile"));
  // The tick starts from the state's own flag rather than a fixed preset.
  tick_->setChecked(state_.comparisonFileWanted());
  layout->addWidget(tick_);
  folders_ = new QListWidget(this);
  folders_->setObjectName(QStringLiteral("FolderList"));
  layout->addWidget(folders_, 1);

  auto* buttons = new QHBoxLayout;
  newFolder_ = button(QStringLiteral("New Folder"), QStringLiteral("NewFolderButton"), this);
  ok_ = button(QStringLiteral("OK"), QStringLiteral("OKButton"), this);
  cancel_ = button(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
  buttons->addWidget(newFolder_);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  setFixedSize(kWidth, kHeight);

  connect(name_, &QLineEdit::returnPressed, this, &SelectDataFolderDialog::pressOk);
  connect(ok_, &QPushButton::clicked, this, &SelectDataFolderDialog::pressOk);
  connect(cancel_, &QPushButton::clicked, this, &SelectDataFolderDialog::pressCancel);
  connect(newFolder_, &QPushButton::clicked, this, &SelectDataFolderDialog::pressNewFolder);
  connect(folders_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const QString current = fromLocal(state_.currentFolder());
    const QString chosen = item->text() == kParentEntry ? QDir(current).absoluteFilePath(kParentEntry)
                                                        : QDir(current).absoluteFilePath(item->text());
    // cleanPath collapses the ".." step. For example, the current folder "/data/run" and the entry
    // ".." give "/data/run/..", which becomes "/data".
    chooseFolder(QDir::cleanPath(chosen));
  });
  // Fills the widgets from the state as constructed, before the dialog is ever shown.
  showFolder();
}

bool SelectDataFolderDialog::choose() {
  // The widgets are refreshed after preparing, because the reused dialog may still show what an
  // earlier session left in it.
  state_.prepareToShow();
  showFolder();
  exec();
  // The outcome comes from state_, not from the value exec returns.
  return state_.accepted();
}

void SelectDataFolderDialog::showFolder() {
  const QString folder = fromLocal(state_.currentFolder());
  folderLabel_->setText(folder);
  // The name is converted from the system's 8-bit encoding, like the folder path.
  name_->setText(QString::fromLocal8Bit(state_.dataBlockName().c_str()));
  folders_->clear();
  QDir dir(folder);
  // A root folder gets no ".." entry, since there is nothing above it to go to.
  if (!dir.isRoot()) folders_->addItem(kParentEntry);
  // Lists only subdirectories, without "." and "..", sorted by name regardless of case.
  folders_->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

void SelectDataFolderDialog::takeFields() {
  state_.setDataBlockName(toLocal(name_->text()));
  state_.setComparisonFileWanted(tick_->isChecked());
}

void SelectDataFolderDialog::chooseFolder(const QString& folder) {
  takeFields();  // the typed name stays while the folder changes
  state_.chooseFolder(toLocal(folder));
  showFolder();
}

void SelectDataFolderDialog::setDataBlockName(const QString& name) { name_->setText(name); }

void SelectDataFolderDialog::setComparisonFileWanted(bool wanted) { tick_->setChecked(wanted); }

void SelectDataFolderDialog::pressOk() {
  takeFields();
  // On an invalid name the dialog stays open and the state keeps the typed name, so the user can
  // correct it.
  if (!state_.ok()) {
    messageBoxes().information(this, latin1(Message(MessageId::DataBlockNameNotValid)));
    return;
  }
  accept();
}

void SelectDataFolderDialog::pressCancel() { reject(); }

void SelectDataFolderDialog::reject() {
  // state_.cancel() runs before the widgets are refreshed, so the dialog shows the state as it
  // stands after Cancel when it is reused.
  state_.cancel();
  showFolder();
  QDialog::reject();
}

void SelectDataFolderDialog::pressNewFolder() {
  const QString chosen = browser_(this, QStringLiteral("Select Result Folder"), fromLocal(programFolder()),
                                  fromLocal(state_.currentFolder()));
  // An empty result means the browser was cancelled; the current folder stays.
  if (!chosen.isEmpty()) chooseFolder(chosen);
}

void SelectDataFolderDialog::setFolderBrowser(FolderBrowser browser) {
  // A null browser brings back the toolkit dialog, so browser_ is never empty when New Folder
  // calls it.
  browser_ = browser ? std::move(browser) : FolderBrowser(browseWithToolkit);
}

void SelectDataFolderDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events from the window system, such as restoring a minimised window, keep the user's
  // position and focus. Only shows the program requests recentre the dialog and focus the name.
  if (event->spontaneous()) return;
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  name_->setFocus(Qt::OtherFocusReason);
}

void SelectDataFolderDialog::done(int result) {
  // Both accept and reject end in done, so the folder is saved after OK and after Cancel alike.
  state_.saveFolder();
  QDialog::done(result);
}

}  // namespace vantrel
