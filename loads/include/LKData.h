// The load-combination data of a position: load cases, actions and the
// combinations generated from them.
#pragma once

class CBaseData;

class CLKData {
 public:
  // `pOwner` is the position data the object belongs to.
  explicit CLKData(CBaseData* pOwner);
  CLKData(const CLKData&) = delete;
  CLKData& operator=(const CLKData&) = delete;

  // The position data that owns this object; its document receives the
  // protocols.
  CBaseData* owner;
};
