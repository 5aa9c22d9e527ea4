#include "ResizeCtrl.h"

CResizeCtrl::~CResizeCtrl() = default;

int CResizeCtrl::PartOf(int percent, int extent) {
  return static_cast<int>(static_cast<float>(percent) / 100.0f * static_cast<float>(extent));
}

void CResizeCtrl::Add(HWND hWnd, int pctLeft, int pctTop, int pctRight, int pctBottom, int offLeft, int offTop,
                      int offRight, int offBottom) {
  m_Windows.Add(hWnd);
  m_PctLeft.Add(pctLeft);
  m_PctTop.Add(pctTop);
  m_PctRight.Add(pctRight);
  m_PctBottom.Add(pctBottom);
  m_OffLeft.Add(offLeft);
  m_OffTop.Add(offTop);
  m_OffRight.Add(offRight);
  m_OffBottom.Add(offBottom);
}

int CResizeCtrl::SetAnchors(HWND hWnd, int pctLeft, int pctTop, int pctRight, int pctBottom, int offLeft, int offTop,
                            int offRight, int offBottom) {
  int count = 0;
  for (INT_PTR i = 0; i < m_Windows.GetSize(); ++i) {
    if (m_Windows[i] != hWnd) continue;
    m_PctLeft[i] = pctLeft;
    m_PctTop[i] = pctTop;
    m_PctRight[i] = pctRight;
    m_PctBottom[i] = pctBottom;
    m_OffLeft[i] = offLeft;
    m_OffTop[i] = offTop;
    m_OffRight[i] = offRight;
    m_OffBottom[i] = offBottom;
    ++count;
  }
  return count;
}

int CResizeCtrl::GetAnchors(HWND hWnd, int& pctLeft, int& pctTop, int& pctRight, int& pctBottom, int& offLeft,
                            int& offTop, int& offRight, int& offBottom) const {
  int count = 0;
  for (INT_PTR i = 0; i < m_Windows.GetSize(); ++i) {
    if (m_Windows[i] != hWnd) continue;
    pctLeft = m_PctLeft[i];
    pctTop = m_PctTop[i];
    pctRight = m_PctRight[i];
    pctBottom = m_PctBottom[i];
    offLeft = m_OffLeft[i];
    offTop = m_OffTop[i];
    offRight = m_OffRight[i];
    offBottom = m_OffBottom[i];
    ++count;
  }
  return count;
}

void CResizeCtrl::Resize(const RECT& client) {
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return;
  for (INT_PTR i = 0; i < m_Windows.GetSize(); ++i) {
    // Every edge is measured from the rectangle's origin, so a rectangle
    // that does not start at (0, 0) gives the same sizes as one that does.
    const int left = client.left + m_OffLeft[i] + PartOf(m_PctLeft[i], width);
    const int top = client.top + m_OffTop[i] + PartOf(m_PctTop[i], height);
    const int right = client.left + m_OffRight[i] + PartOf(m_PctRight[i], width);
    const int bottom = client.top + m_OffBottom[i] + PartOf(m_PctBottom[i], height);
    ::SetWindowPos(m_Windows[i], nullptr, left, top, right - left, bottom - top, SWP_NOZORDER);
  }
}

BOOL CResizeCtrl::GetChildRect(HWND hParent, HWND hChild, RECT* rect) {
  if (!::IsWindow(hParent) || !::IsWindow(hChild)) return FALSE;
  RECT parent{};
  RECT child{};
  ::GetWindowRect(hParent, &parent);
  ::GetWindowRect(hChild, &child);
  ::OffsetRect(&child, -parent.left, -parent.top);
  if (rect != nullptr) *rect = child;
  return TRUE;
}

void CResizeCtrl::GetChildPos(HWND hParent, HWND hChild, int* x, int* y) {
  RECT r{};
  const BOOL ok = GetChildRect(hParent, hChild, &r);
  if (x != nullptr) *x = ok ? r.left : 0;
  if (y != nullptr) *y = ok ? r.top : 0;
}

int CResizeCtrl::GetChildWidth(HWND hParent, HWND hChild) {
  RECT r{};
  return GetChildRect(hParent, hChild, &r) ? r.right - r.left : 0;
}

int CResizeCtrl::GetChildHeight(HWND hParent, HWND hChild) {
  RECT r{};
  return GetChildRect(hParent, hChild, &r) ? r.bottom - r.top : 0;
}
