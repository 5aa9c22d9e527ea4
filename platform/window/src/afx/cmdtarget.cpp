// Command targets: message-map routing of commands, command states and
// control events; CCmdUI.
#include "afxstate.h"

// Routes commands, command-state queries and control events through tables that are chained from
// derived to base class, and lets CCmdUI adjust a menu item or control. The search starts at the
// object's most derived table and ends at the first handler that returns nonzero. With a handler
// info it is a dry run that names the target and calls nothing; CCmdUI::DoUpdate uses both modes.
// The wait cursor functions share one nesting count across all targets.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
  // The null pfn ends the entry loop and the null base getter in the map ends the chain; both
  // searches rely on these two marks.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_EVENTSINKMAP* PASCAL CCmdTarget::GetThisEventSinkMap() {
  static const AFX_EVENTSINKMAP_ENTRY entries[] = {{0, 0, 0, nullptr, nullptr}};
  static const AFX_EVENTSINKMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_EVENTSINKMAP* CCmdTarget::GetEventSinkMap() const { return GetThisEventSinkMap(); }

BOOL CCmdTarget::OnEvent(UINT idCtrl, AFX_EVENT* event, AFX_CMDHANDLERINFO* handlerInfo) {
  for (const AFX_EVENTSINKMAP* map = GetEventSinkMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_EVENTSINKMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
      if (e->dispid != event->dispid || idCtrl < e->nCtrlIDFirst || idCtrl > e->nCtrlIDLast) continue;
      if (handlerInfo) {
        handlerInfo->pTarget = this;
        return TRUE;
      }
      // Gives the handler a valid empty list to refer to when the event carries no arguments.
      static const std::vector<KesuVariant> none;
      if (e->pfn(this, idCtrl, event->args ? *event->args : none)) {
        event->handled = TRUE;
        return TRUE;
      }
    }
  }
  return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nCode == CN_EVENT) return OnEvent(nID, static_cast<AFX_EVENT*>(pExtra), pHandlerInfo);
  UINT nMsg = 0;
  // A notification packs its message in the high word: 0x004E0005 becomes message 0x4E (WM_NOTIFY)
  // and code 5. CN_UPDATE_COMMAND_UI stays whole because it is compared in full below.
  if (nCode != CN_UPDATE_COMMAND_UI) {
    nMsg = HIWORD(static_cast<UINT>(nCode));
    nCode = LOWORD(static_cast<UINT>(nCode));
  }
  if (nMsg == 0) nMsg = WM_COMMAND;
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
      if (e->nMessage != nMsg || e->pnRegistered) continue;
      // State handlers and command handlers are both filed under WM_COMMAND, so only the code
      // keeps an update query from running a command.
      bool updateEntry = e->nCode == static_cast<UINT>(CN_UPDATE_COMMAND_UI);
      if (nCode == CN_UPDATE_COMMAND_UI) {
        if (!updateEntry) continue;
      } else if (updateEntry || static_cast<WORD>(e->nCode) != static_cast<WORD>(nCode)) {
        continue;
      }
      if (nID < e->nID || nID > e->nLastID) continue;
      if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        return TRUE;
      }
      KesuMsgCall call;
      call.message = nMsg;
      call.nID = nID;
      call.nCode = nCode;
      call.pExtra = pExtra;
      // A handler that returns FALSE passes the command on to later entries and the base maps.
      if (e->pfn(this, call)) return TRUE;
    }
  }
  return FALSE;
}

namespace {
HCURSOR g_waitRestore = nullptr;
int g_waitCount = 0;
}  // namespace

void CCmdTarget::BeginWaitCursor() {
  // Only the outermost call saves the old cursor; a nested one would save the hourglass itself.
  if (g_waitCount++ == 0) g_waitRestore = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}

void CCmdTarget::EndWaitCursor() {
  if (g_waitCount > 0 && --g_waitCount == 0) ::SetCursor(g_waitRestore);
}

void CCmdTarget::RestoreWaitCursor() {
  if (g_waitCount > 0) ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}

// ---------------------------------------------------------------------------
// CCmdUI

void CCmdUI::Enable(BOOL bOn) {
  if (m_pMenu) {
    ::EnableMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
  } else if (m_pOther && m_pOther->m_hWnd) {
    // A control that is disabled while it has the focus passes it on.
    if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
      if (HWND parent = ::GetParent(m_pOther->m_hWnd)) ::SendMessageA(parent, WM_NEXTDLGCTL, 0, 0);
    }
    m_pOther->EnableWindow(bOn);
  }
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu) {
    ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther && m_pOther->m_hWnd) {
    m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
  }
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCSTR lpszText) {
  if (m_pMenu) {
    // ModifyMenuA replaces the item's state along with its text, so the grey and check marks are
    // read first and passed back in.
    UINT state = ::GetMenuState(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    ::ModifyMenuA(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
  } else if (m_pOther && m_pOther->m_hWnd) {
    CString current;
    m_pOther->GetWindowText(current);
    if (current != (lpszText ? lpszText : "")) m_pOther->SetWindowText(lpszText);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  if (!pTarget) return FALSE;
  m_bEnableChanged = FALSE;
  BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  // If no handler called Enable, the item is enabled exactly when the dry run finds a command
  // handler for its ID.
  if (bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr};
    BOOL hasHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(hasHandler);
  }
  return handled;
}
