#include <QAction>
#include <QMdiArea>
#include <QDialog>
#include <QLabel>
#include <QImage>
#include <QLocalServer>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <fstream>

#include "app/qt/about_box.h"
#include "app/qt/named_marker.h"
#include "main_form_fixture.h"

namespace vantrel {
namespace {

// Open Result File is shown but disabled from the start, on both the menu and tool button 5.
TEST_F(MainFormTest, StartsTitledWithTablesFilledAndOpenResultFileWithdrawn) {
  EXPECT_EQ(form_->windowTitle(), "Brenlow Vantrel");
  EXPECT_EQ(appState().MainTitle, "Brenlow Vantrel");
  EXPECT_FALSE(appState().ClosingFlag);
  EXPECT_EQ(Message(4), "Are you sure you want to exit now?");
  EXPECT_EQ(form_->menuItem("RunBuilder1")->text(), "Run Vantrel Builder");
  EXPECT_EQ(form_->menuItem("HelpItem1")->text(), "Brenlow Vantrel Help");
  EXPECT_EQ(form_->menuItem("About1")->text(), "About Brenlow Vantrel");
  // The Translator item exists but is hidden.
  EXPECT_FALSE(form_->menuItem("Translator1")->isVisible());
  EXPECT_TRUE(form_->menuItem("OpenResultFile1")->isVisible());
  EXPECT_FALSE(form_->menuItem("OpenResultFile1")->isEnabled());
  EXPECT_FALSE(form_->toolButton("ToolButton5")->isEnabled());
  const QStringList tools = {"Interface", "Datalogger", "Viewer", "Clear All", "Open Result File", "Show Tips"};
  for (int i = 0; i < tools.size(); ++i) {
    QToolButton* button = form_->toolButton(QString("ToolButton%1").arg(i + 1));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), tools[i]);
    // Each of the six tool buttons has a fixed size of 129 by 26.
    EXPECT_EQ(button->size(), QSize(129, 26));
  }
  EXPECT_TRUE(form_->childWindows().isEmpty());  // nothing before the start-up timer
}

// Compares every menu's items in order, with access keys as written and "-" standing for each
// separator.
TEST_F(MainFormTest, MenusHoldTheirItemsWithAccessKeysInOrder) {
  const std::pair<const char*, QStringList> menus[] = {
      {"&File",
       {"&Load Interface", "Load &Default Interface", "Save &As Default Interface", "Sa&ve Interface",
        "L&oad Test Setup", "Load De&fault Test Setup", "Save as Default &Test Setup", "Save T&est Setup",
        "&Clear ALL Devices from Interface", "Open &Result File", "-", "Run Vantrel Builder", "-", "E&xit"}},
      {"&View", {"&Interface", "&Datalogger", "&Viewer", "-", "Show &every instrument"}},
      {"&Window", {"(no windows)"}},
      {"&Help",
       {"Brenlow Vantrel Help", "View PDF Manual Part 1", "View PDF Manual Part 2", "About Brenlow Vantrel",
        "&Translator"}}};
  const QList<QAction*> bar = form_->menuBar()->actions();
  ASSERT_EQ(bar.size(), 4);
  for (int m = 0; m < 4; ++m) {
    EXPECT_EQ(bar[m]->text(), menus[m].first);
    QStringList items;
    // Separators are recorded as "-", so the separators' positions are checked along with the
    // items.
    for (QAction* a : bar[m]->menu()->actions()) items.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, menus[m].second);
  }
}

// Every child window can be reached from the Window menu, whatever covers it: the list is the
// child area's, in creation order, with the active window checked; choosing one brings it in
// front, active, and a main window through its own command.
TEST_F(MainFormTest, WindowMenuListsEveryChildWindowAndBringsTheChosenOneForward) {
  // Start-up makes the selector, NoDevices and the datalogger, and two device windows are added
  // after them.
  provideAllWindows();
  form_->StartupTimer();
  addStandIn("Dostmann 600 on COM1");
  addStandIn("CorvellReceiver1");
  form_->InterfaceCommand();  // the selector in front, the datalogger parked behind
  QMenu* menu = form_->menuBar()->actions()[2]->menu();
  ASSERT_EQ(menu->title(), "&Window");
  const auto listed = [menu] {
    // The list is read only after aboutToShow, which is the signal the menu is rebuilt on.
    emit menu->aboutToShow();
    QStringList items;
    // A "*" marks the checked item, which should be the active window.
    for (QAction* a : menu->actions()) items << a->text() + (a->isChecked() ? "*" : "");
    return items;
  };
  // Items are found by their data, which holds the plain caption. Their text carries a "&N "
  // prefix.
  const auto choose = [menu](const QString& caption) {
    for (QAction* a : menu->actions())
      if (a->data().toString() == caption) return a->trigger();
    // Fails the test when no item carries the caption.
    FAIL() << caption.toStdString();
  };
  QMdiArea* area = form_->childArea();
  // The last window in stacking order is the one on top.
  const auto onTop = [area] { return area->subWindowList(QMdiArea::StackingOrder).last()->windowTitle(); };

  // The list follows creation order, and the selector, brought in front by the Interface command,
  // is checked.
  EXPECT_EQ(listed(), (QStringList{"&1 Device Selector*", "&2 Datalogger", "&3 Dostmann 600 on COM1",
                                   "&4 CorvellReceiver1"}));
  choose("CorvellReceiver1");
  EXPECT_EQ(onTop(), "CorvellReceiver1");
  EXPECT_EQ(area->activeSubWindow()->windowTitle(), "CorvellReceiver1");
  EXPECT_EQ(listed().last(), "&4 CorvellReceiver1*");

  // Even a minimized window is restored by choosing it.
  form_->findChildWindow("Dostmann 600 on COM1")->showMinimized();
  choose("Dostmann 600 on COM1");
  EXPECT_FALSE(form_->findChildWindow("Dostmann 600 on COM1")->isMinimized());
  EXPECT_EQ(onTop(), "Dostmann 600 on COM1");

  // Choosing the datalogger runs its own command. That widens it out of its strip to the area's
  // width and rebuilds its table once, so the refresh count rises by exactly one.
  const int refreshes = datalogger_->refreshes;
  choose("Datalogger");  // as its own command: out of its strip, table rebuilt
  EXPECT_EQ(onTop(), "Datalogger");
  EXPECT_EQ(form_->findChildWindow("Datalogger")->width(), area->width());
  EXPECT_EQ(datalogger_->refreshes, refreshes + 1);

  form_->findChildWindow("CorvellReceiver1")->close();
  // A closed window leaves the list, taking it from 4 items to 3.
  EXPECT_EQ(listed().size(), 3);
}

// With no factories registered, start-up makes only NoDevices, at x 0.
TEST_F(MainFormTest, StartupWithoutOtherWindowsPlacesNoDevicesAtTheLeftEdge) {
  form_->StartupTimer();
  EXPECT_EQ(captions(), QStringList{"NoDevices"});
  EXPECT_EQ(form_->findChildWindow("NoDevices")->x(), 0);
  // Commands whose windows nobody provides yet are offered disabled.
  EXPECT_FALSE(form_->toolButton("ToolButton1")->isEnabled());
  EXPECT_FALSE(form_->toolButton("ToolButton2")->isEnabled());
  EXPECT_FALSE(form_->menuItem("Viewer1")->isEnabled());
  EXPECT_FALSE(form_->menuItem("LoadTestSetup1")->isEnabled());
}

// NoDevices is placed one pixel to the right of the selector: its x is the selector's x plus its
// width plus 1.
TEST_F(MainFormTest, StartupCreatesSelectorNoDevicesAndDataloggerInThatOrder) {
  provideAllWindows();
  EXPECT_TRUE(form_->toolButton("ToolButton2")->isEnabled());
  form_->StartupTimer();
  EXPECT_EQ(captions(), (QStringList{"Device Selector", "NoDevices", "Datalogger"}));
  QMdiSubWindow* selector = form_->findChildWindow("Device Selector");
  EXPECT_EQ(form_->findChildWindow("NoDevices")->x(), selector->x() + selector->width() + 1);
  EXPECT_EQ(form_->toolButton("ToolButton6")->text(), "Show Tips");
  // At start-up the datalogger is prepared once and has its table built once.
  EXPECT_EQ(datalogger_->prepareRuns, 1);
  EXPECT_EQ(datalogger_->refreshes, 1);
}

// A second command reuses the window. The table is rebuilt on each call, giving 2 refreshes, but
// the show handler runs only once.
TEST_F(MainFormTest, DataloggerCommandTwiceMakesOneWindowAndRebuildsItsTable) {
  provideAllWindows();
  form_->DataloggerCommand();
  form_->DataloggerCommand();
  EXPECT_EQ(dataloggersMade_, 1);
  EXPECT_EQ(captions().count("Datalogger"), 1);
  EXPECT_EQ(datalogger_->refreshes, 2);
  EXPECT_EQ(datalogger_->showHandlerRuns, 1);
}

TEST_F(MainFormTest, ExitAnsweredNoKeepsEverything) {
  provideAllWindows();
  form_->StartupTimer();
  addStandIn("Dostmann 600 on COM1");
  const QStringList before = captions();
  // The first confirmation is answered "no".
  boxes_.answers = {false};
  // close() returns false because the close was refused, and the checks after it show nothing was
  // closed or flagged.
  EXPECT_FALSE(form_->close());
  EXPECT_EQ(shownTexts(), QStringList{"Are you sure you want to exit now?"});
  EXPECT_EQ(boxes_.shown[0].kind, ScriptedMessageBoxes::Kind::Confirmation);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(captions(), before);
  EXPECT_TRUE(closeOrder_.isEmpty());
  EXPECT_FALSE(appState().ClosingFlag);
}

TEST_F(MainFormTest, ExitConfirmedClosesEveryOtherChildBeforeTheDatalogger) {
  form_->StartupTimer();  // "NoDevices"
  // The datalogger sits between device windows, as after Clear All and a new datalogger.
  addStandIn("Dostmann 600 on COM1");
  addStandIn("Datalogger");
  addStandIn("Data Viewer");
  addStandIn("RT-37 on COM2");
  addStandIn("HelpHTMLWindow");
  boxes_.answers = {true};
  EXPECT_TRUE(form_->close());
  EXPECT_TRUE(appState().ClosingFlag);
  EXPECT_EQ(closeOrder_,
            (QStringList{"HelpHTMLWindow", "RT-37 on COM2", "Data Viewer", "Dostmann 600 on COM1", "Datalogger"}));
  // No child windows remain once the exit goes through.
  EXPECT_TRUE(form_->childWindows().isEmpty());
}

// Clear All closes every window except the selector and NoDevices, newest first. Here the
// datalogger is oldest, so it closes last.
TEST_F(MainFormTest, ClearAllLeavesOnlySelectorAndNoDevices) {
  provideAllWindows();
  form_->StartupTimer();
  form_->ViewerCommand();
  form_->HelpCommand();
  addStandIn("Dostmann 600 on COM1");
  addStandIn("RT-37 on COM2");
  form_->ClearAll();
  EXPECT_EQ(captions(), (QStringList{"Device Selector", "NoDevices"}));
  EXPECT_EQ(closeOrder_, (QStringList{"RT-37 on COM2", "Dostmann 600 on COM1", "HelpHTMLWindow", "Data Viewer",
                                      "Datalogger"}));
  // Flushing deferred deletions leaves the two kept windows in place.
  testing_support::flushDeletes();
  EXPECT_EQ(captions(), (QStringList{"Device Selector", "NoDevices"}));
  // The datalogger can be made again afterwards.
  form_->DataloggerCommand();
  // The factory is called again, so 2 dataloggers have been made.
  EXPECT_EQ(dataloggersMade_, 2);
}

TEST_F(MainFormTest, OpenResultFileOnlyInViewerViewOnceTheViewerWasOpened) {
  provideAllWindows();
  form_->StartupTimer();
  QAction* item = form_->menuItem("OpenResultFile1");
  QToolButton* button = form_->toolButton("ToolButton5");
  const QStringList fileMenu = {"LoadInterface1", "LoadDefaultInterface1", "SaveAsDefaultInterface1", "SaveInterface1",
                                "LoadTestSetup1", "LoadDefaultTestSetup1", "SaveasDefaultTestSetup1", "SaveTestSetup1",
                                "ClearALLDevicesfromInterface1", "OpenResultFile1", "-", "RunBuilder1", "-", "Exit1"};
  struct Step {
    const char* command;
    bool offered;
  };
  // Each step pairs a command with whether Open Result File should then be offered. It stays off
  // in the same view until the viewer has been opened. Clear All closes the viewer yet keeps it
  // offered, and the same view later turns it on again after another view turned it off.
  const Step steps[] = {{"view3-before-viewer", false}, {"viewer", true},   {"interface", false},
                        {"datalogger", false},          {"viewer", true},   {"clear", true},
                        {"view1", false},               {"view3", true}};
  for (const Step& step : steps) {
    const std::string c = step.command;
    if (c == "view3-before-viewer" || c == "view3") form_->ShowView(3);
    if (c == "viewer") form_->ViewerCommand();
    if (c == "interface") form_->InterfaceCommand();
    if (c == "datalogger") form_->DataloggerCommand();
    if (c == "clear") form_->ClearAll();  // closes the viewer; it has still been opened
    if (c == "view1") form_->ShowView(1);
    EXPECT_EQ(item->isEnabled(), step.offered) << c;
    EXPECT_EQ(button->isEnabled(), step.offered) << c;
    // The File menu's items stay where they were: the same visible items in every view.
    QStringList shown;
    // The item's parent is the File menu. Its visible items, by object name, must not change from
    // view to view.
    for (QAction* action : qobject_cast<QMenu*>(item->parent())->actions())
      if (action->isVisible()) shown.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(shown, fileMenu) << c;
  }
  // The last step switched to view 3, and the status bar ends up reading "Data Viewer".
  EXPECT_EQ(form_->statusText(), "Data Viewer");
}

TEST_F(MainFormTest, OpenResultFileGoesToTheViewer) {
  provideAllWindows();
  form_->ViewerCommand();
  // The command goes to the viewer's openResultFile hook exactly once.
  form_->OpenResultFileCommand();
  EXPECT_EQ(viewer_->openResultFiles, 1);
}

TEST_F(MainFormTest, InterfaceCommandWarnsWhileLoggingAndSendsDataWindowsBack) {
  provideAllWindows();
  form_->StartupTimer();
  datalogger_->logging = true;
  // While the datalogger reports logging, the Interface command shows a warning and still parks
  // the datalogger as a 50-pixel strip.
  form_->InterfaceCommand();
  EXPECT_EQ(shownTexts(), QStringList{QString::fromLatin1(Message(0))});
  EXPECT_EQ(boxes_.shown[0].kind, ScriptedMessageBoxes::Kind::Warning);
  EXPECT_EQ(form_->findChildWindow("Datalogger")->width(), 50);
}

// A window the Interface command made a narrow strip at the back stays there while the main window
// changes size, and fills the area again when its command shows it; one in use follows the main
// window's size, so none is left narrow over another's controls.
TEST_F(MainFormTest, DataWindowsFollowTheMainWindowAndComeBackFromTheirStrip) {
  // The viewer and the datalogger are both parked as 50-pixel strips by the Interface command
  // before the main window is resized.
  provideAllWindows();
  form_->StartupTimer();
  form_->ViewerCommand();
  QMdiSubWindow* viewer = form_->findChildWindow("Data Viewer");
  QMdiSubWindow* logger = form_->findChildWindow("Datalogger");
  ASSERT_NE(viewer, nullptr);
  form_->InterfaceCommand();
  ASSERT_EQ(viewer->width(), 50);

  // The window is taken out of any maximized state so that resize takes effect.
  form_->setWindowState(Qt::WindowNoState);
  form_->resize(1400, 900);
  // Lets the resize events reach the child area before sizes are read.
  QCoreApplication::processEvents();
  const QSize area = form_->childArea()->size();
  EXPECT_EQ(viewer->width(), 50);  // parked: still at the back
  form_->ViewerCommand();
  // Showing the viewer again fills it from the origin to the area's width and childClientHeight.
  EXPECT_EQ(viewer->geometry(), QRect(QPoint(0, 0), QSize(area.width(), form_->childClientHeight())));

  form_->resize(900, 650);
  QCoreApplication::processEvents();
  // The viewer is in use now, so it follows the smaller main window while the datalogger stays a
  // strip.
  EXPECT_EQ(viewer->width(), form_->childArea()->width());
  EXPECT_EQ(viewer->height(), form_->childClientHeight());
  EXPECT_EQ(logger->width(), 50);  // parked by the Interface command, not shown since
}

TEST_F(MainFormTest, ShowTipsTogglesCaptionStateAndChildren) {
  provideAllWindows();
  form_->StartupTimer();
  QToolButton* button = form_->toolButton("ToolButton6");
  button->click();
  EXPECT_EQ(button->text(), "Hide Tips");
  EXPECT_TRUE(appState().TipsOn);
  EXPECT_TRUE(form_->tipsOn());
  button->click();
  EXPECT_EQ(button->text(), "Show Tips");
  EXPECT_FALSE(appState().TipsOn);
  EXPECT_EQ(selector_->tips, (std::vector<bool>{true, false}));
  EXPECT_EQ(datalogger_->tips, (std::vector<bool>{true, false}));
}

TEST_F(MainFormTest, PdfManualNeedsTheDataloggerAndReportsAMissingFile) {
  form_->PdfManualCommand(1);  // no datalogger: nothing at all
  EXPECT_TRUE(boxes_.shown.empty());
  // With no window titled Datalogger, the manual item is disabled and the command does nothing.
  EXPECT_FALSE(form_->menuItem("ViewPDFManualPart11")->isEnabled());

  addStandIn("Datalogger");
  EXPECT_TRUE(form_->menuItem("ViewPDFManualPart11")->isEnabled());
  form_->PdfManualCommand(1);
  // A missing manual file gives an information box and opens nothing.
  EXPECT_EQ(shownTexts(), QStringList{"Cannot Locate Manual."});
  EXPECT_EQ(boxes_.shown[0].kind, ScriptedMessageBoxes::Kind::Information);
  EXPECT_TRUE(opened_.isEmpty());

  std::filesystem::create_directories(folder_ / "PDFHandbooks");
  // Part 2's file is created under PDFHandbooks, so that command finds it and hands its full path
  // to the opener.
  std::ofstream(folder_ / "PDFHandbooks" / "VantrelBuilder.pdf") << "%PDF";
  form_->PdfManualCommand(2);
  EXPECT_EQ(opened_, QStringList{QString::fromStdString((folder_ / "PDFHandbooks" / "VantrelBuilder.pdf").string())});
  // Still one box, so the found manual was opened without any message.
  EXPECT_EQ(boxes_.shown.size(), 1u);
}

TEST_F(MainFormTest, RunBuilderWithoutTheProgramReportsAndStartsNothing) {
  form_->RunBuilderCommand();
  EXPECT_TRUE(started_.isEmpty());
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.startsWith("Vantrel Builder cannot be started"));
  // The box names the full path it looked for.
  EXPECT_TRUE(boxes_.shown[0].text.contains(QString::fromStdString((folder_ / kBuilderFileName).string())));
}

TEST_F(MainFormTest, RunBuilderStartsTheProgramByItsFullPath) {
  const auto program = folder_ / kBuilderFileName;
  std::ofstream(program) << "#!/bin/sh\n";
  // owner_all gives the owner read, write and execute, so the file can be run.
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  form_->RunBuilderCommand();
  EXPECT_EQ(started_, QStringList{QString::fromStdString(program.string())});
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(MainFormTest, RunBuilderWhileTheBuilderRunsSaysSo) {
  const auto program = folder_ / kBuilderFileName;
  std::ofstream(program) << "#!/bin/sh\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  NamedMarker builder(kBuilderMarkerName);
  // Holding the marker stands in for a running builder, so the command reports it and starts
  // nothing.
  ASSERT_TRUE(builder.holding());
  form_->RunBuilderCommand();
  EXPECT_EQ(shownTexts(), QStringList{"Vantrel Builder is already running."});
  EXPECT_TRUE(started_.isEmpty());
}

TEST_F(MainFormTest, RunningMarkerLivesAsLongAsTheMainWindow) {
  // The marker exists while the fixture's form lives and is gone once the form is destroyed.
  EXPECT_TRUE(NamedMarker::exists(kRunningMarkerName));
  form_.reset();
  EXPECT_FALSE(NamedMarker::exists(kRunningMarkerName));
}

TEST_F(MainFormTest, DamagedCaptionFileIsReportedWhenTheWindowIsMade) {
  form_.reset();
  // 700 characters with no separators make a caption file the loader cannot read as intended.
  std::ofstream(folder_ / kCaptionFile) << std::string(700, 'x');
  form_ = std::make_unique<TMainForm>();
  // The box names the file, so that the user knows which one to mend or remove.
  EXPECT_EQ(shownTexts(), QStringList{QString::fromStdString("Cannot load translation file, using English captions.\r\n\r\n" +
                                                             (folder_ / kCaptionFile).string())});
  EXPECT_EQ(Caption(0), std::string(120, 'x'));  // the whole record before the damage
  // Captions past the damage keep their defaults.
  EXPECT_EQ(Caption(3), "Hide Tips");
}

TEST_F(MainFormTest, ChildClientHeightFollowsTheClientArea) {
  form_->resize(1000, 700);
  QCoreApplication::processEvents();
  // The expected child height is the window height minus the menu bar, tool bar and status bar
  // heights, minus 4 more.
  const int expected = form_->height() - form_->menuBar()->height() - form_->findChild<QToolBar*>()->height() -
                       form_->statusBar()->height() - 4;
  EXPECT_EQ(form_->statusBar()->height(), 26);
  EXPECT_EQ(form_->childClientHeight(), expected);
}

TEST_F(MainFormTest, NoDevicesPanelIsBorderlessDarkWithCaption22InWhite) {
  form_->StartupTimer();
  QMdiSubWindow* panel = form_->findChildWindow("NoDevices");
  ASSERT_NE(panel, nullptr);
  // The panel has no frame and is as tall as the client area.
  EXPECT_TRUE(panel->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(panel->height(), form_->childClientHeight());
  const QImage image = panel->widget()->grab().toImage();
  // A pixel near the bottom-left corner, clear of the edges, shows the dark grey background.
  EXPECT_EQ(QColor(image.pixel(2, image.height() - 3)), QColor(80, 80, 80));
  int white = 0;  // the text sits in the band 10 pixels from the top
  for (int y = 10; y < 30; ++y)
    for (int x = 0; x < image.width(); ++x) white += QColor(image.pixel(x, y)) == QColor(Qt::white);
  // More than 20 white pixels in rows 10 to 29 means the white caption text was drawn there.
  EXPECT_GT(white, 20);
}

TEST(AboutBox, ShowsVersionDateAndModule) {
  testing_support::qtTestApp();
  // The box is made with no parent and owned by the unique_ptr.
  std::unique_ptr<QDialog> box(createAboutBox(nullptr));
  EXPECT_EQ(box->windowTitle(), "Vantrel");
  QStringList labels;
  for (QLabel* label : box->findChildren<QLabel*>()) labels.append(label->text());
  // Labels are compared in the order findChildren returns them.
  EXPECT_EQ(labels, (QStringList{" Vantrel version:", "2.01k(iv)", "Date:", "23rd September 2016", "Module:",
                                 "Laboratory Interface"}));
  // The button named OKButton accepts the dialog.
  box->findChild<QAbstractButton*>("OKButton")->click();
  EXPECT_EQ(box->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace vantrel
