#pragma once
// Start-up options for a bench that should come up reading and logging without anyone at the
// keyboard (and for the demo):
//   --start-devices   presses "Start" in every device window once the default interface is loaded;
//   --log BASE        then starts the datalogger in "Immediate" mode, logging to BASE.txt, with the
//                     usual questions answered Yes and its notes printed to the terminal.
#include <QStringList>
#include <string>

namespace vantrel {

class TMainForm;

struct UnattendedStart {
  bool startDevices = false;
  std::string logBase;  // empty: the datalogger waits for the user
};

// Reads the options (the toolkit's own arguments already removed); false on an unknown argument.
bool parseUnattendedStart(const QStringList& arguments, UnattendedStart& out, QString& error);

// The datalogger window factory: with a log base, Start takes that folder and data-block name
// instead of showing the "Select Data Folder" dialog.
void installDataloggerFactory(TMainForm& form, const UnattendedStart& start);

// From here on, when the options start the bench unattended, message boxes answer themselves and
// print one line each on the terminal. Called before the main window is made, so that a damaged
// translation file read while it is made is reported on the terminal instead of in a box that
// nobody is there to close (the start would wait for it for ever).
void answerUnattended(const UnattendedStart& start);

// Schedules what the options ask for, after the start-up timer has loaded the default interface.
void scheduleUnattendedStart(TMainForm& form, const UnattendedStart& start);

}  // namespace vantrel
