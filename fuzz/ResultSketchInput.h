// Bytes as a calculation's results and a result-sketch code: the numbers
// the result sketches read (missing markers, NaN, infinities and huge values
// among them), the section and joint lists of any length, section names and
// restraint types, the text size and the code of the selected entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KesuData.h"
#include "KesuResultsReader.h"
#include "WallSketchInput.h"

namespace kesufuzz {

// A result number: mostly what the wall-input bytes make of it, sometimes
// the reader's marker of a missing value.
inline double ResultNumber(WallBytes& in) {
  const uint8_t kind = in.Byte();
  if (kind < 24) return kKesuMissingDouble;
  return in.Number();
}

// Fills `data.results` and returns the code to draw.
inline int FillResults(CKesuData& data, const uint8_t* bytes, size_t size) {
  WallBytes in(bytes, size);
  CKesuResults& r = data.results;
  r.Clear();
  for (double* v : {&r.breite_tal, &r.breite_mitte, &r.breite_berg, &r.breite_gesamt, &r.abheben_q, &r.abheben_a,
                    &r.gleiten, &r.e6, &r.e3, &r.sohldruck, &r.grundbruch, &r.verschiebung}) {
    *v = ResultNumber(in);
  }
  static const char* const kNames[] = {"A-A", "a-a", "B-B", "b-b", "A-a", "1-1", "12-12", ""};
  static const char* const kRestraints[] = {"hydratation", "HYDRATATION", "Biegung", ""};
  const int sections = in.Byte() % 9;
  for (int i = 0; i < sections; ++i) {
    CKesuResults::CSectionResult s;
    s.name = kNames[in.Byte() % 8];
    for (double* v : {&s.as1, &s.as2, &s.asr1, &s.asr2, &s.riss.asZ}) *v = ResultNumber(in);
    s.riss.typ = kRestraints[in.Byte() % 4];
    s.riss.zwangValid = s.riss.valid = in.Byte() & 1;
    r.schnitte.Add(s);
  }
  const int joints = in.Byte() % 9;
  for (int i = 0; i < joints; ++i) {
    CKesuResults::CGabionSliding sliding;
    for (double* v : {&sliding.einwirkung, &sliding.widerstand, &sliding.ausnutzung}) *v = ResultNumber(in);
    r.gleiten_gabionen.Add(sliding);
    CKesuResults::CGabionTilting tilting;
    for (double* v : {&tilting.egk, &tilting.ausnutzung_g, &tilting.eqk, &tilting.ausnutzung_q}) *v = ResultNumber(in);
    r.kippen_gabionen.Add(tilting);
  }
  data.steu.schriftgrad2d = in.Number();
  // Codes of every sketch with section or joint numbers around the lists'
  // ends, and now and then any code at all.
  const uint8_t high = in.Byte();
  const int number = in.Byte() % 12;
  if (high >= 240) {
    uint32_t any = 0;
    for (int i = 0; i < 4; ++i) any = any << 8 | in.Byte();
    return static_cast<int>(any);
  }
  return (high % 8) << 8 | number;
}

// The fuzz target's body: the results drawn on a headless results graph;
// a call the control refused (a non-finite number) ends the run.
inline int DrawResultOnHeadlessControl(const uint8_t* bytes, size_t size) {
  static CWnd* host = [] {
    CWnd* h = new CWnd;
    h->CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 300, nullptr, nullptr);
    return h;
  }();
  CVistrel2D graph;
  graph.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 300), host, 1);
  CKesuData data;
  const int code = FillResults(data, bytes, size);
  data.m_pGraphResult = &graph;
  data.m_nSelectedResultSketch = code;
  data.m_nLastResultSketch = code == -1 ? 0 : -1;
  data.DrawResultSketch(code);
  data.DrawSectionSketch(code >> 8 & 0xFF);
  if (vistrel2d::RefusedCount(graph.m_hWnd) != 0) std::abort();
  graph.DestroyWindow();
  return 0;
}

}  // namespace kesufuzz
