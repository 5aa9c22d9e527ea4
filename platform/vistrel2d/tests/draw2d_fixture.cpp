#include "draw2d_fixture.h"

namespace draw2dtest {

BEGIN_EVENTSINK_MAP(Host, CWnd)
  ON_EVENT(Host, kControlId, 2, Host::OnDragMove, VTS_R8 VTS_R8)
  ON_EVENT(Host, kControlId, 3, Host::OnItemClick, VTS_I4 VTS_R8 VTS_R8 VTS_BOOL VTS_BOOL)
  ON_EVENT(Host, kControlId, 7, Host::OnMenuCommand, VTS_I4)
END_EVENTSINK_MAP()

}  // namespace draw2dtest
