// The load transfers of a position: support reactions taken over from other
// positions.
#pragma once

class CBaseData;

class CLUData {
 public:
  CLUData();
  CLUData(const CLUData&) = delete;
  CLUData& operator=(const CLUData&) = delete;

  // The owning position data; NULL until the position has been loaded.
  CBaseData* m_pOwner;
};
