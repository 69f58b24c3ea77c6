#pragma once
// Every modal message box of the program goes through one replaceable object, so that automated
// runs (and tests) answer boxes without a modal loop.
#include <QString>
#include <deque>
#include <vector>

class QWidget;

namespace vantrel {

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Information with an OK button.
  virtual void information(QWidget* parent, const QString& text) = 0;
  // Warning with an OK button.
  virtual void warning(QWidget* parent, const QString& text) = 0;
  // Confirmation with Yes and No; true for Yes.
  virtual bool confirm(QWidget* parent, const QString& text) = 0;
  // Confirmation with OK and Cancel; true for OK.
  virtual bool confirmOkCancel(QWidget* parent, const QString& text) = 0;
  // A box that does not wait: it is shown and the caller goes on at once (the logging cycle
  // reports a failed write this way and keeps scanning while the box is read). A warning or an
  // information box, with OK.
  virtual void notify(QWidget* parent, const QString& text, bool warning);
};

// The boxes in force: real modal boxes unless replaced.
MessageBoxes& messageBoxes();
// Replaces the boxes (not owned); nullptr restores the real ones.
void setMessageBoxes(MessageBoxes* boxes);

// Shows nothing: records each box and answers confirmations from a script (then `defaultAnswer`).
class ScriptedMessageBoxes : public MessageBoxes {
 public:
  enum class Kind { Information, Warning, Confirmation };
  struct Shown {
    Kind kind;
    QString text;
    bool waited = true;  // false for a box shown through notify()
  };

  void information(QWidget*, const QString& text) override { shown.push_back({Kind::Information, text}); }
  void warning(QWidget*, const QString& text) override { shown.push_back({Kind::Warning, text}); }
  void notify(QWidget*, const QString& text, bool warning) override {
    shown.push_back({warning ? Kind::Warning : Kind::Information, text, false});
  }
  bool confirm(QWidget*, const QString& text) override { return answer(text); }
  bool confirmOkCancel(QWidget*, const QString& text) override { return answer(text); }

  std::vector<Shown> shown;
  std::deque<bool> answers;  // consumed front first
  bool defaultAnswer = false;

 private:
  bool answer(const QString& text) {
    shown.push_back({Kind::Confirmation, text});
    if (answers.empty()) return defaultAnswer;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
};

// Installs `boxes` for the lifetime of the guard (tests).
class ScopedMessageBoxes {
 public:
  explicit ScopedMessageBoxes(MessageBoxes& boxes) { setMessageBoxes(&boxes); }
  ~ScopedMessageBoxes() { setMessageBoxes(nullptr); }
  ScopedMessageBoxes(const ScopedMessageBoxes&) = delete;
  ScopedMessageBoxes& operator=(const ScopedMessageBoxes&) = delete;
};

}  // namespace vantrel
