// The load transfers of a position: support reactions taken over from other
// positions.
#pragma once

class CBaseData;

class CLUData {
 public:
  CLUData();
  ~CLUData();
  CLUData(const CLUData&) = delete;
  CLUData& operator=(const CLUData&) = delete;

  // Reads the transfers from the child "lastUebernahme" of the position's
  // input element.
  void ReadXml(int input);
  // Replaces the child "lastUebernahme" of the position's input element by
  // the one read last, as it was; an empty one when none was read.
  void WriteXml(int input);
  // Recalculates every active transfer from its source position.
  void RecalcAll();

  // The owning position data; NULL until the position has been loaded.
  CBaseData* m_pOwner;

 private:
  // The transfers cannot be held as records yet, so the "lastUebernahme"
  // element read last is kept as it was, in a document of its own, and
  // written back unchanged; 0 = none was read.
  int m_hKeptDoc;
};
