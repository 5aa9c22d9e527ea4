// Brings position files of older module versions up to the current module
// and variant codes before their module is looked up. A converter is chosen
// by the file's "progname" followed by its "modulename" and rewrites the file
// in place.
#pragma once

#include "afx.h"
#include "afxcoll.h"

class CPosConverter {
 public:
  // The base of every converter: Convert does nothing.
  class CBaseConverter {
   public:
    CBaseConverter() = default;
    virtual ~CBaseConverter() = default;
    CBaseConverter(const CBaseConverter&) = delete;
    CBaseConverter& operator=(const CBaseConverter&) = delete;

    // Rewrites the position file in place.
    virtual void Convert(LPCSTR path);

    // The "version" of the file's header, set before Convert runs.
    CString m_strVersion;
  };

  // Files of this module written before it had variants: the variant comes
  // from the control value "berart" ("G2" for 3, "G1" for 0, 1, 2 and 4,
  // none otherwise).
  class CKesuConverter : public CBaseConverter {
   public:
    void Convert(LPCSTR path) override;
  };

  // Fills the map with every converter.
  CPosConverter();
  virtual ~CPosConverter();
  CPosConverter(const CPosConverter&) = delete;
  CPosConverter& operator=(const CPosConverter&) = delete;

  // Runs the converter registered for progname + modulename on the file,
  // with the file's version text; false when there is none.
  bool Convert(LPCSTR path, LPCSTR progname, LPCSTR modulename, LPCSTR version);

  // The converter of a key, or NULL.
  CBaseConverter* GetConverter(LPCSTR key) const;
  int GetCount() const { return static_cast<int>(m_converters.GetCount()); }

 private:
  void Add(LPCSTR key, CBaseConverter* converter);

  CMapStringToPtr m_converters;
};

// The library's converter, built when the library is loaded.
extern CPosConverter g_PosConverter;
