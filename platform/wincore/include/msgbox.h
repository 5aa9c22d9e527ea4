// Every message box of the process (MessageBoxA, AfxMessageBox,
// CWnd::MessageBox) goes to one sink. The default sink writes the box to the
// log (standard error) and answers with the box's default button, so that no
// run ever blocks. Tests and the host install their own sink.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "wintypes.h"

struct KesuMessageBox {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
  UINT helpId = 0;
};

// A sink returns the button id that answers the box.
using KesuMessageBoxSink = std::function<int(const KesuMessageBox&)>;

// Installs `sink` (an empty function restores the default) and returns the
// previous one.
KesuMessageBoxSink KesuSetMessageBoxSink(KesuMessageBoxSink sink);

// The button a user who just presses Enter chooses: the box's default button.
int KesuDefaultMessageBoxAnswer(UINT type);

// Shows a box through the current sink.
int KesuShowMessageBox(const KesuMessageBox& box);

// A scripted sink for tests: installed while it lives, records every box and
// answers from a queue; when the queue is empty it answers the default button.
class KesuScriptedMessageBoxes {
 public:
  KesuScriptedMessageBoxes();
  ~KesuScriptedMessageBoxes();
  KesuScriptedMessageBoxes(const KesuScriptedMessageBoxes&) = delete;
  KesuScriptedMessageBoxes& operator=(const KesuScriptedMessageBoxes&) = delete;

  void Answer(int button) { answers_.push_back(button); }
  const std::vector<KesuMessageBox>& Boxes() const { return boxes_; }
  void Clear() { boxes_.clear(); }

 private:
  std::vector<KesuMessageBox> boxes_;
  std::deque<int> answers_;
  KesuMessageBoxSink previous_;
};
