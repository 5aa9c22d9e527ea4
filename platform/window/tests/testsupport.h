// Helpers of the window-system tests: a window class that records the
// messages it gets, and a fixture that leaves a clean window system behind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "winhost.h"

struct RecordedMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Every window of the class "Recorder" appends its messages here; a handler
// may answer a message instead of DefWindowProcA.
struct Recorder {
  static std::vector<RecordedMessage>& Log() {
    static std::vector<RecordedMessage> log;
    return log;
  }
  using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
  static Handler& OnMessage() {
    static Handler handler;
    return handler;
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, message, wParam, lParam});
    LRESULT result = 0;
    if (OnMessage() && OnMessage()(hwnd, message, wParam, lParam, &result)) return result;
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  static void Register() {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "Recorder";
    RegisterClassA(&wc);
    WNDCLASSA plain{};
    plain.lpfnWndProc = Proc;
    plain.lpszClassName = "RecorderNoDbl";
    RegisterClassA(&plain);
  }
  // The messages of `hwnd` (any window when null) among `wanted` (all when
  // empty), in order.
  static std::vector<UINT> Messages(HWND hwnd = nullptr, std::vector<UINT> wanted = {}) {
    std::vector<UINT> out;
    for (const RecordedMessage& m : Log()) {
      if (hwnd && m.hwnd != hwnd) continue;
      if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), m.message) == wanted.end()) continue;
      out.push_back(m.message);
    }
    return out;
  }
  static std::vector<std::pair<HWND, UINT>> Sequence(std::vector<UINT> wanted) {
    std::vector<std::pair<HWND, UINT>> out;
    for (const RecordedMessage& m : Log()) {
      if (std::find(wanted.begin(), wanted.end(), m.message) != wanted.end()) out.push_back({m.hwnd, m.message});
    }
    return out;
  }
  static const RecordedMessage* Last(HWND hwnd, UINT message) {
    for (auto it = Log().rbegin(); it != Log().rend(); ++it) {
      if (it->hwnd == hwnd && it->message == message) return &*it;
    }
    return nullptr;
  }
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Recorder::Register();
    KesuResetWindowSystem();
    Recorder::Log().clear();
    Recorder::OnMessage() = nullptr;
    logged_.clear();
    previousLog_ = KesuSetWindowLogSink([this](const std::string& line) { logged_.push_back(line); });
  }
  void TearDown() override {
    Recorder::OnMessage() = nullptr;
    KesuResetWindowSystem();
    KesuSetModalHook(nullptr);
    KesuSetMenuHook(nullptr);
    KesuSetWindowLogSink(std::move(previousLog_));
  }

  HWND Top(int x, int y, int cx, int cy, DWORD style = WS_POPUP | WS_VISIBLE, const char* cls = "Recorder") {
    return CreateWindowExA(0, cls, "top", style, x, y, cx, cy, nullptr, nullptr, nullptr, nullptr);
  }
  HWND Child(HWND parent, int id, int x, int y, int cx, int cy, DWORD style = WS_CHILD | WS_VISIBLE,
             const char* cls = "Recorder") {
    return CreateWindowExA(0, cls, "", style, x, y, cx, cy, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  }

  // The log lines that contain `part` (other lines, such as the notes about
  // classes not registered yet, depend on what ran before in the process).
  std::vector<std::string> Logged(const char* part) const {
    std::vector<std::string> out;
    for (const std::string& line : logged_) {
      if (line.find(part) != std::string::npos) out.push_back(line);
    }
    return out;
  }

  std::vector<std::string> logged_;
  KesuWindowLogSink previousLog_;
};
