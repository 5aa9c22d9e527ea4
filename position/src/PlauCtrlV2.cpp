// The message list of an input check and the jump to a message's place.
#include "PlauCtrlV2.h"

#include <algorithm>

#include "afxwin.h"

namespace {

CPlauCtrlV2::CJumpHandlers& JumpHandlers() {
  static CPlauCtrlV2::CJumpHandlers handlers;
  return handlers;
}

}  // namespace

CPlauCtrlV2::CMessage::CMessage(int type_, const CString& text_, int tab_, CZUXGridCtrl* grid_, int row_, int col_,
                                CWnd* focus_, bool sendCommand_)
    : image(type_ == kError ? 0 : 1),
      type(type_),
      text(text_),
      tab(tab_),
      grid(grid_),
      row(row_),
      col(col_),
      focus(focus_),
      sendCommand(sendCommand_) {}

CPlauCtrlV2::CJumpHandlers CPlauCtrlV2::SetJumpHandlers(const CJumpHandlers& handlers) {
  const CJumpHandlers previous = JumpHandlers();
  JumpHandlers() = handlers;
  return previous;
}

void CPlauCtrlV2::AddMessage(int type, const CString& text, int tab, CZUXGridCtrl* grid, int row, int col) {
  m_Messages.emplace_back(type, text, tab, grid, row, col, nullptr, false);
}

void CPlauCtrlV2::AddControlMessage(int type, const CString& text, int tab, CWnd* focus, bool sendCommand) {
  m_Messages.emplace_back(type, text, tab, nullptr, -1, -1, focus, sendCommand);
}

int CPlauCtrlV2::CountType(int type) const {
  return static_cast<int>(
      std::count_if(m_Messages.begin(), m_Messages.end(), [type](const CMessage& m) { return m.type == type; }));
}

CPlauCtrlV2::CMessage CPlauCtrlV2::GetMessage(int index) const {
  ASSERT(index >= 0 && index < GetCount());
  return m_Messages.at(static_cast<size_t>(index));
}

void CPlauCtrlV2::JumpTo(const CMessage& message) const {
  if (!message.HasLocation() || m_pMainDlg == nullptr || m_pTabCtrl == nullptr) return;
  const CJumpHandlers& handlers = JumpHandlers();
  if (handlers.selectTab != nullptr) handlers.selectTab(m_pMainDlg, message.tab, m_pTabCtrl);
  if (message.grid != nullptr && handlers.gotoCell != nullptr)
    handlers.gotoCell(message.grid, message.row, message.col);
  if (message.focus != nullptr && ::IsWindow(message.focus->GetSafeHwnd())) {
    message.focus->SetFocus();
    if (message.sendCommand) {
      if (CWnd* parent = message.focus->GetParent(); parent != nullptr)
        parent->SendMessage(WM_COMMAND, static_cast<WPARAM>(message.focus->GetDlgCtrlID() & 0xFFFF), 0);
    }
  }
  if (handlers.redraw != nullptr) handlers.redraw(m_pMainDlg);
}
