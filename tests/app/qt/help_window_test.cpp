// The help viewer: pages from the program folder's "HelpHTML", the five links and their hover
// colours, silence over missing pages, its place in the main window, and the shipped pages.
#include "app/qt/help_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <filesystem>
#include <fstream>

#include "base/program_folder.h"
#include "main_form_fixture.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Creates the HelpHTML folder on every call, so a page can be written again after the folder is
// removed. Writing a page replaces any earlier file of that name.
void writePage(const fs::path& folder, const std::string& name, const std::string& body) {
  fs::create_directories(folder / "HelpHTML");
  std::ofstream(folder / "HelpHTML" / name) << "<html><body>" << body << "</body></html>";
}

// Builds a left-button mouse event from local coordinates. A move carries no button, a press holds
// the left button, and a release reports the left button with none left held, as Qt does for a
// real click.
void sendMouse(QWidget* target, QEvent::Type type, QPoint at = QPoint(2, 2)) {
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// Only the file name of the browser's current source is compared, so results do not depend on the
// scratch folder's path.
QString shownFile(const HelpHTMLWindow& help) { return QFileInfo(help.browser()->source().toLocalFile()).fileName(); }

class HelpWindowTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    // Each page's body names its own file, so the text shown identifies which page loaded.
    const char* pages[] = {"contents.htm", "intro.htm", "templog.htm", "builder.htm", "support.htm"};
    for (const char* page : pages) writePage(folder_, page, std::string("<p>page ") + page + "</p>");
  }
};

TEST_F(HelpWindowTest, OpensTheContentsAndEachLinkShowsItsPage) {
  HelpHTMLWindow help;
  // The window title "HelpHTMLWindow" is the caption the main window's tests look the viewer up
  // by.
  EXPECT_EQ(help.windowTitle(), "HelpHTMLWindow");
  EXPECT_EQ(shownFile(help), "contents.htm");
  EXPECT_TRUE(help.browser()->toPlainText().contains("page contents.htm"));
  ASSERT_EQ(help.linkLabels().size(), 5);
  const char* expected[][2] = {{"Contents", "contents.htm"},   {"Introduction", "intro.htm"},
                               {"Laboratory Interface", "templog.htm"}, {"Builder", "builder.htm"},
                               {"Support", "support.htm"}};
  // The links are walked from last to first because the viewer opens on contents.htm. Clicking the
  // first link first would show a page already on screen and prove nothing.
  for (int i = 4; i >= 0; --i) {
    QLabel* label = help.linkLabels()[i];
    EXPECT_EQ(label->text(), expected[i][0]);
    // Press and release are both sent, as in a real click.
    sendMouse(label, QEvent::MouseButtonPress);
    sendMouse(label, QEvent::MouseButtonRelease);
    EXPECT_EQ(shownFile(help), expected[i][1]) << i;
    EXPECT_TRUE(help.browser()->toPlainText().contains(expected[i][1])) << i;
  }
}

TEST_F(HelpWindowTest, RelativeLinksInsideThePagesAreFollowed) {
  // Replaces the generated contents page with one holding a relative link.
  writePage(folder_, "contents.htm", "<p><a href=\"intro.htm\">Introduction page</a></p>");
  HelpHTMLWindow help;
  help.resize(600, 400);
  // The window is shown and events are processed so the document has a layout. Without one,
  // cursorRect and anchorAt cannot find where the link text is.
  help.show();
  QApplication::processEvents();
  QTextCursor link = help.browser()->document()->find("Introduction page");
  // Moving 3 characters into the link text puts the point inside the anchor rather than on its
  // edge.
  link.setPosition(link.selectionStart() + 3);
  const QPoint at = help.browser()->cursorRect(link).center();
  // Confirms the point lands on the anchor before clicking, so a failure here is the test's
  // geometry, not link following.
  ASSERT_EQ(help.browser()->anchorAt(at), "intro.htm");
  // QTextBrowser handles mouse clicks on its viewport, so the events go there.
  sendMouse(help.browser()->viewport(), QEvent::MouseButtonPress, at);
  sendMouse(help.browser()->viewport(), QEvent::MouseButtonRelease, at);
  EXPECT_EQ(shownFile(help), "intro.htm");
  EXPECT_TRUE(help.browser()->toPlainText().contains("page intro.htm"));
}

TEST_F(HelpWindowTest, HoverPaintsThatLinkRedAndTheOthersBlack) {
  HelpHTMLWindow help;
  auto colours = [&] {
    QStringList out;
    // Reads each label's WindowText colour as "#rrggbb", which is how the link colour is checked.
    for (QLabel* label : help.linkLabels()) out << label->palette().color(QPalette::WindowText).name();
    return out;
  };
  EXPECT_EQ(colours(), QStringList(5, "#000000"));
  sendMouse(help.linkLabels()[2], QEvent::MouseMove);
  // Moving over label 2 paints only that one red.
  EXPECT_EQ(colours(), (QStringList{"#000000", "#000000", "#ff0000", "#000000", "#000000"}));
  sendMouse(help.linkLabels()[4], QEvent::MouseMove);
  // Moving on to label 4 turns label 2 back to black, so only one link is red at a time.
  EXPECT_EQ(colours(), (QStringList{"#000000", "#000000", "#000000", "#000000", "#ff0000"}));
}

TEST_F(HelpWindowTest, MissingPagesShowNothingAndSayNothing) {
  // With no HelpHTML folder at all, even the opening contents page is missing.
  fs::remove_all(folder_ / "HelpHTML");
  HelpHTMLWindow help;
  EXPECT_TRUE(help.browser()->toPlainText().isEmpty());
  writePage(folder_, "intro.htm", "<p>only intro</p>");
  // intro.htm is written only after the viewer exists, and the next navigation is to a page that
  // is still missing.
  help.navigate("intro.htm");
  help.navigate("builder.htm");  // missing again
  // The missing page leaves the view empty even right after a page that does exist.
  EXPECT_TRUE(help.browser()->toPlainText().isEmpty());
  // No message box was shown at any point.
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(HelpWindowTest, HelpCommandPlacesOneBorderlessViewerAcrossTheMainWindow) {
  form_->setHelpFactory(createHelpWindow);
  form_->resize(1000, 700);
  form_->HelpCommand();
  QMdiSubWindow* frame = form_->findChildWindow("HelpHTMLWindow");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
  // The expected frame sits at the area's origin, four pixels narrower than the area and as tall
  // as childClientHeight.
  const QRect expected(0, 0, frame->mdiArea()->width() - 4, form_->childClientHeight());
  EXPECT_EQ(frame->geometry(), expected);

  form_->InterfaceCommand();  // narrows the viewer and sends it back
  // Parked as a strip 50 pixels wide.
  EXPECT_EQ(frame->width(), 50);
  form_->HelpCommand();
  // The help command brings back the same frame rather than making a second one.
  EXPECT_EQ(form_->findChildWindow("HelpHTMLWindow"), frame);
  EXPECT_EQ(captions().count("HelpHTMLWindow"), 1);
  // Bringing it back also restores the full size it had before.
  EXPECT_EQ(frame->geometry(), expected);
}

// The pages shipped with the program: all five exist, and every link between them leads to a page
// that exists.
TEST(ShippedHelpPages, AllFivePagesExistAndTheirLinksResolve) {
  // The copy the build puts beside the programs, which is what ships.
  testing_support::qtTestApp();
  // The test reads the HelpHTML folder beside the running test program.
  const fs::path folder = fs::path(QCoreApplication::applicationDirPath().toStdString()) / "HelpHTML";
  const QRegularExpression link("href=\"([^\"#:]+)\"");
  for (const QString& page : HelpHTMLWindow::pages()) {
    QFile file(QString::fromStdString((folder / page.toStdString()).string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    // Pages are read as Latin-1 bytes, and only their tags and link targets matter here.
    const QString html = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(html.contains("<title>")) << page.toStdString();
    int links = 0;
    // The loop's increment counts the links on the page, which the check below needs to be above
    // zero.
    for (auto it = link.globalMatch(html); it.hasNext(); ++links) {
      const QString target = it.next().captured(1);
      EXPECT_TRUE(fs::exists(folder / target.toStdString())) << page.toStdString() << " -> " << target.toStdString();
    }
    EXPECT_GT(links, 0) << page.toStdString() << " leads nowhere";
  }
}

}  // namespace
}  // namespace vantrel
