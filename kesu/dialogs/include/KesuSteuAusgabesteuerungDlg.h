// "Ausgabe": which chapters the output prints. Twelve chapters of the text
// output and six graphic listings are check boxes in two grids; the preset
// "Vorgabe:" fills all of them at once ("benutzerdef.", "minimal",
// "optimal", "maximal"). The user's own selection is kept apart from the
// preset in force, so that going back to "benutzerdef." restores it. The
// dialog edits a working copy of the position and copies it back on OK.
#pragma once

#include "DlgBaseKesu.h"
#include "KesuData.h"
#include "ZUXGridCtrlKesu.h"

// One output switch of a grid row.
struct CKesuOutputSwitch {
  const char* title;
  BOOL CKesuData::CAusgValues::*field;
};

// The grid of the text output's chapters.
class CKesuSteuAusgabesteuerungGrid01 : public CZUXGridCtrlKesu {
 public:
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
  // A toggled check turns the preset to "benutzerdef."; the cells are
  // stored only on OK.
  void OnCheckClicked(int nRow, int nCol) override;

  // The owning dialog, whose combo shows the preset.
  CWnd* m_pOwner = nullptr;

 protected:
  // The grid's rows after the title row, and its title.
  virtual const CKesuOutputSwitch* Switches(int& count) const;
  virtual const char* Title() const { return "Textausgabe"; }
};

// The grid of the graphic listings.
class CKesuSteuAusgabesteuerungGrid02 : public CKesuSteuAusgabesteuerungGrid01 {
 protected:
  const CKesuOutputSwitch* Switches(int& count) const override;
  const char* Title() const override { return "Grafische Ausgabe"; }
};

class CKesuSteuAusgabesteuerungDlg : public CDlgBaseKesu {
 public:
  static constexpr UINT IDD = 5558;
  static constexpr int IDC_TEXT_GRID = 24093;
  static constexpr int IDC_GRAPHICS_GRID = 24095;
  static constexpr int IDC_PRESET = 24094;
  static constexpr int IDC_ALLGEMEINES = 13376;

  explicit CKesuSteuAusgabesteuerungDlg(CWnd* pParent = nullptr);
  ~CKesuSteuAusgabesteuerungDlg() override;

  // Fills the switches with the user's selection (0) or a fixed preset (1
  // to 3); a preset the user picked also sets the sketch exports.
  void ApplyPreset(int index, BOOL bChosen);
  // The fixed presets "minimal", "optimal" and "maximal" (1 to 3).
  static CKesuData::CAusgValues FixedPreset(int index);

  const CKesuData& GetWorkingCopy() const { return m_Work; }
  CKesuSteuAusgabesteuerungGrid01 m_TextGrid;
  CKesuSteuAusgabesteuerungGrid02 m_GraphicsGrid;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelchangePreset();
  DECLARE_MESSAGE_MAP()

 private:
  // Row 0 the user's selection when the dialog opened, rows 1 to 3 the
  // fixed presets.
  CKesuData::CAusgValues m_Presets[4];
  // The data the grids and the combo edit.
  CKesuData m_Work;
};
