#pragma once
// A QGuiApplication on the "offscreen" platform for commands that draw (fonts need one) without
// a display. The toolkit's own notes are dropped; its critical messages still go to stderr.
#include <QGuiApplication>
#include <memory>

namespace vantrel::cli {

// nullptr when an application object exists already.
std::unique_ptr<QGuiApplication> headlessGui();

}  // namespace vantrel::cli
