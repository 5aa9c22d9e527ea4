// The calculation run and the output operations built on it.
//
// A run brings the document up to date, decides from fingerprints whether
// the stored results and the output file are still valid, checks the input,
// calls the calculation routine the program database names, reads the
// results back and lets the output routine write the output file.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "BaseData.h"
#include "FileSystem.h"
#include "MateHandler.h"
#include "PlauCtrlV2.h"
#include "PlauDlg.h"
#include "PositionText.h"
#include "RichText.h"
#include "RtfOutput.h"
#include "ProgDB.h"
#include "RegSettings.h"
#include "VAVIR.h"
#include "kesupath.h"
#include "oRIXOutput.h"

using kesu_position::ShowMessage;
using kesu_position::Translate;

namespace {

constexpr int kFingerPrintSize = 16;

int FindOrAdd(int element, const char* name) {
  const int child = VAVIR_FindFirstChild(element, name);
  return child ? child : VAVIR_AddChildElement(element, name);
}

void DeleteChild(int element, const char* name) {
  if (const int child = VAVIR_FindFirstChild(element, name)) VAVIR_DeleteElement(child);
}

// The messages of an input check that refused the run, for the output: one
// a line, each with its kind, the levels of a message's tree joined. They
// go into "rtfFiles", which the run removes at its end, so the position
// file never keeps them.
void StoreRefusal(int document, const std::vector<std::pair<bool, CString>>& messages) {
  std::string text;
  for (const auto& [warning, message] : messages) {
    std::string line = message.GetString();
    for (size_t at = line.find_first_of("\\\r\n"); at != std::string::npos; at = line.find_first_of("\\\r\n", at)) {
      line.replace(at, 1, line[at] == '\\' ? ": " : " ");
    }
    text += std::string(warning ? "Warnung: " : "Fehler: ") + line + "\n";
  }
  const int root = VAVIR_GetRootElement(document);
  if (!root || text.empty()) return;
  VAVIR_SetBinData(FindOrAdd(root, "rtfFiles"), "plausibilitaet", static_cast<int>(text.size()), text.data(), 1);
}

// A fingerprint stored in the document's "info"; zero when missing.
CFingerPrint ReadFingerPrint(int document, const char* name) {
  CFingerPrint fingerPrint;
  const int info = VAVIR_FindFirstChild(VAVIR_GetRootElement(document), "info");
  if (info && VAVIR_GetBinDataLength(info, name) == kFingerPrintSize) {
    VAVIR_GetBinData(info, name, fingerPrint.m_Data, kFingerPrintSize);
  }
  return fingerPrint;
}

void WriteFingerPrint(int document, const char* name, const CFingerPrint& fingerPrint) {
  const int root = VAVIR_GetRootElement(document);
  if (!root) return;
  VAVIR_SetBinData(FindOrAdd(root, "info"), name, kFingerPrintSize, fingerPrint.m_Data, 0);
}

// A file as it stands: whether it exists, when it was last written and its
// size. A file written anew differs from what stood there before.
struct FileStamp {
  bool exists = false;
  std::filesystem::file_time_type written{};
  std::uintmax_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const CString& path) {
  FileStamp stamp;
  if (path.IsEmpty()) return stamp;
  const std::filesystem::path native(KesuToNativePath(path));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(native, ec)) return stamp;
  stamp.written = std::filesystem::last_write_time(native, ec);
  stamp.size = std::filesystem::file_size(native, ec);
  stamp.exists = !ec;
  return stamp;
}

// `path` with ".csx" at its end (any case) replaced by `extension`, else
// with `extension` appended; the rest of the path stays as it is.
CString ReplaceExtension(const CString& path, LPCSTR extension) {
  if (path.IsEmpty()) return path;
  if (path.GetLength() >= 4 && path.Right(4).CompareNoCase(".csx") == 0) {
    return path.Left(path.GetLength() - 4) + extension;
  }
  return path + extension;
}

}  // namespace

// ---------------------------------------------------------------------------
// Fingerprints and file names

bool CBaseData::IsCalculationNeeded() const {
  const int root = VAVIR_GetRootElement(m_hDoc);
  if (!VAVIR_FindFirstChild(root, "result")) return true;
  CFingerPrint current;
  GetInputFingerprint(current);
  return current != ReadFingerPrint(m_hDoc, "input_fingerprint");
}

void CBaseData::ClearInputFingerprint() {
  const int info = VAVIR_FindFirstChild(VAVIR_GetRootElement(m_hDoc), "info");
  if (info) VAVIR_SetBinData(info, "input_fingerprint", kFingerPrintSize, CFingerPrint().m_Data, 0);
}

void CBaseData::ClearOutputFingerprint() {
  const int info = VAVIR_FindFirstChild(VAVIR_GetRootElement(m_hDoc), "info");
  if (info) VAVIR_SetBinData(info, "output_fingerprint", kFingerPrintSize, CFingerPrint().m_Data, 0);
}

void CBaseData::GetOutputFileName(CString& name) const {
  name = ReplaceExtension(VAVIR_GetCompleteFileName(m_hDoc), ".rtf");
}

void CBaseData::GetPrintoutFileName(CString& name) const {
  // Beside the output under a short hidden name of this run's own: two runs
  // on one position never share it (one would store or remove the other's
  // part), and it fits however long the position's name is.
  static std::atomic<unsigned> counter{0};
  CString output;
  GetOutputFileName(output);
  name.Empty();
  if (output.IsEmpty()) return;
  CString own;
  own.Format(".~%d-%u.tmp.rtf", static_cast<int>(getpid()), counter++);
  name = GetSketchPicturePath(own);
}

namespace {

// The length of the folder part of a path (up to and with its last
// separator), 0 for a bare name.
int FolderLength(const CString& path) { return std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1; }

}  // namespace

CString CBaseData::GetSketchPictureName(LPCSTR suffix) const {
  CString output;
  GetOutputFileName(output);
  const CString file = output.Mid(FolderLength(output));
  const int dot = file.Find('.');
  const CString base = dot >= 0 ? file.Left(dot) : file;
  if (base.IsEmpty()) return CString();
  return base + suffix;
}

CString CBaseData::GetSketchPicturePath(const CString& name) const {
  if (name.IsEmpty() || FolderLength(name) > 0 || (name.GetLength() > 1 && name[1] == ':')) return name;
  CString output;
  GetOutputFileName(output);
  return output.Left(FolderLength(output)) + name;
}

void CBaseData::GetOutputFingerprint(CFingerPrint& fingerPrint) const {
  fingerPrint = CFingerPrint();
  CString output;
  GetOutputFileName(output);
  if (!output.IsEmpty()) VAVIR_GetFingerPrintOfFile(output, fingerPrint.m_Data);
}

void CBaseData::GetInputFingerprint(CFingerPrint& fingerPrint) const {
  fingerPrint = CFingerPrint();
  const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(m_hDoc), "input");
  if (input) VAVIR_GetFingerPrint(input, fingerPrint.m_Data);
}

void CBaseData::StoreInputFingerprint() {
  CFingerPrint fingerPrint;
  GetInputFingerprint(fingerPrint);
  WriteFingerPrint(m_hDoc, "input_fingerprint", fingerPrint);
}

void CBaseData::StoreOutputFingerprint() {
  CFingerPrint fingerPrint;
  CString output;
  GetOutputFileName(output);
  // A file held open by another program, or one that may not be written,
  // counts as missing, so that the next run produces it again. Unless it is
  // the very file this input's run wrote, protected since: that stays this
  // input's output, shown and opened as such.
  if (!output.IsEmpty() && CFileSystem::FileExists(output)) {
    if (FILE* file = std::fopen(KesuToNativePath(output).c_str(), "a")) {
      std::fclose(file);
      GetOutputFingerprint(fingerPrint);
    } else {
      CFingerPrint current;
      GetOutputFingerprint(current);
      if (current != CFingerPrint() && current == ReadFingerPrint(m_hDoc, "output_fingerprint")) fingerPrint = current;
    }
  }
  WriteFingerPrint(m_hDoc, "output_fingerprint", fingerPrint);
}

bool CBaseData::IsOutputStale() const {
  CFingerPrint current;
  GetOutputFingerprint(current);
  return current != ReadFingerPrint(m_hDoc, "output_fingerprint");
}

bool CBaseData::IsOutputCurrent() const {
  CString output;
  GetOutputFileName(output);
  const CFingerPrint stored = ReadFingerPrint(m_hDoc, "output_fingerprint");
  return !output.IsEmpty() && CFileSystem::FileExists(output) && stored != CFingerPrint() && !IsOutputStale();
}

void CBaseData::RemoveStaleOutput(const CString& output) {
  const std::string native = KesuToNativePath(output);
  CString message;
  std::error_code ec;
  // A report the user protected is not removed behind the user's back; it
  // is only never shown as current.
  BYTE attributes = 0;
  if (CFileSystem::GetAttributes(output, attributes) && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    message.Format(Translate("BaseData", "Die Ausgabedatei \"%s\" gehört zu einer früheren Eingabe; sie ist "
                                         "schreibgeschützt und bleibt stehen, gilt aber nicht als Ausgabe.")
                       .GetString(),
                   native.c_str());
  } else if (std::filesystem::remove(native, ec)) {
    message.Format(Translate("BaseData", "Die Ausgabedatei \"%s\" gehörte zu einer früheren Eingabe und wurde "
                                         "gelöscht.")
                       .GetString(),
                   native.c_str());
  } else {
    message.Format(Translate("BaseData", "Die Ausgabedatei \"%s\" gehört zu einer früheren Eingabe und konnte nicht "
                                         "gelöscht werden: %s")
                       .GetString(),
                   native.c_str(), ec.message().c_str());
  }
  ShowMessage(message);
}

// ---------------------------------------------------------------------------
// Printout part and sketch pictures

void CBaseData::StorePrintoutRtf() {
  if (m_strProgName == "oRIX") return;
  int editorMode = 0;
  theRegSettings.GetInt("", "boRIX", &editorMode, 0);
  // The printout part comes from the editor document (editor mode) or from
  // the printout variables; the editor's evaluation and the variables' RTF
  // belong to the printout library, and a position without either has no
  // part to store.
  if (editorMode && m_strProgName != "VARDEF") {
    if (m_oRIXData.isEmpty || m_oRIXData.text.GetCount() != 1) return;
    const COLORREF formulaColour = RGB(7, 13, 255);
    const int code = CalculateDocument(m_oRIXData.text, &formulaColour, &m_oRIXData, -1);
    CString path;
    GetPrintoutFileName(path);
    if (path.IsEmpty()) return;
    // A text whose evaluation ended early is kept out of the printout.
    const bool written = code <= 9 && WriteRtfDocument(path, m_oRIXData.iPage, nullptr, m_oRIXData.text);
    const int rtfFiles = FindOrAdd(VAVIR_GetRootElement(m_hDoc), "rtfFiles");
    if (written && CFileSystem::FileExists(path)) {
      VAVIR_StoreFileInAttr(rtfFiles, "vardef", path, 1);
    } else {
      VAVIR_DeleteAttr(rtfFiles, "vardef");
    }
    CFileSystem::RemoveFile(path);
    return;
  }
  if (m_VarDef.entries.GetSize() == 0) return;
  CString path;
  GetPrintoutFileName(path);
  if (path.IsEmpty()) return;
  const BOOL written = m_VarDef.WriteRtf(path, 0);
  // A part that was written is stored even when something in it could not
  // be printed; the user is told either way.
  if (CFileSystem::FileExists(path)) {
    VAVIR_StoreFileInAttr(FindOrAdd(VAVIR_GetRootElement(m_hDoc), "rtfFiles"), "vardef", path, 1);
    CFileSystem::RemoveFile(path);
  }
  if (!written) {
    CString message;
    message.Format(Translate("VarDef", "Die Vortexttabelle konnte nicht geschrieben werden: %s"), path.GetString());
    ShowMessage(message);
  }
}

BOOL (*CBaseData::s_pfnSaveMetafile)(CVistrel2D* pControl, LPCSTR path) = nullptr;
BOOL (*CBaseData::s_pfnSaveBitmap)(CVistrel3D* pControl, LPCSTR path) = nullptr;

CString CBaseData::Export2DSketch(CString& name, CVistrel2D* pControl, int enable) {
  name.Empty();
  if (!enable || !pControl) return name;
  const CString picture = GetSketchPictureName("2D.emf");
  if (picture.IsEmpty()) return name;
  Draw2DSketch(0);
  if (s_pfnSaveMetafile && s_pfnSaveMetafile(pControl, GetSketchPicturePath(picture))) name = picture;
  return name;
}

CString CBaseData::Export3DSketch(CString& name, CVistrel3D* pControl, int enable) {
  name.Empty();
  if (!enable || !pControl) return name;
  const CString picture = GetSketchPictureName("3D.bmp");
  if (picture.IsEmpty()) return name;
  Draw3DSketch(0);
  if (s_pfnSaveBitmap && s_pfnSaveBitmap(pControl, GetSketchPicturePath(picture))) name = picture;
  return name;
}

void CBaseData::CopyPrintoutElements(int source, int target) {
  for (const char* name : {"vardef", "oRIX"}) {
    const int child = VAVIR_FindFirstChild(source, name);
    if (!child) continue;
    VAVIR_DeleteAllElements(target, name);
    VAVIR_CloneElementTree(child, target);
  }
}

// ---------------------------------------------------------------------------
// The run

CBaseData::CCalcResult& CBaseData::Calculate(CCalcResult& result, BOOL bWithOutput, BOOL bRedraw2D) {
  const CCalcResult refused{0, 1, 0, 0};
  if (m_bCalculating || !m_hDoc) {
    result = refused;
    return result;
  }
  m_bCalculating = 1;
  CCalcResult run;
  try {
    int saveAlways = 0;
    theRegSettings.GetInt("", "bSaveAlways", &saveAlways, 0);
    Save(m_hDoc);

    const CProgDB::CEntry* entry = g_ProgDB.FindEntry(m_strProgName, m_strModuleName);
    if (!entry) {
      CString message;
      message.Format(Translate("BaseData", "Unbekannte Programm-Kennung %s/%s").GetString(), m_strProgName.GetString(),
                     m_strModuleName.GetString());
      ShowMessage(message);
      m_bCalculating = 0;
      result = CCalcResult{};
      return result;
    }
    const int root = VAVIR_GetRootElement(m_hDoc);

    bool needed = IsCalculationNeeded();
    // Load combinations that cannot be formed (the norm's data damaged) leave
    // the stored results and the report without ground: the run goes
    // through the input check, which refuses it by name.
    if (!m_LKData.GetNormFault().IsEmpty()) needed = true;
    // The same for a material catalogue that cannot be read: the materials
    // cannot be checked, and the check says so by the catalogue's name
    // where the wall needs one.
    if (!g_MateHandler.GetStandardFault().IsEmpty()) needed = true;
    bool outputStale = false;
    CString output;
    FileStamp outputBefore;
    if (bWithOutput) {
      GetOutputFileName(output);
      outputStale = needed || !CFileSystem::FileExists(output) || IsOutputStale();
      // A stale output stays until a whole new one replaces it (the output
      // routine writes beside it and renames over it): a run that cannot
      // write one leaves the previous output, marked as not current.
      outputBefore = StampOf(output);
    }
    const bool outputToReplace = outputStale;
    const bool hasRtfLibrary = !entry->m_rtfDLLName.IsEmpty();
    const bool hasRtfRoutine = hasRtfLibrary && !entry->m_rtfProcName.IsEmpty();
    // Without an output routine the calculation writes the output itself.
    if (outputStale && entry->m_rtfDLLName.IsEmpty() && entry->m_rtfProcName.IsEmpty()) needed = true;
    if (outputStale) {
      // The load-combination protocols reach the output through "rtfFiles".
      m_LKData.StoreProtocols();
      StorePrintoutRtf();
    }

    // Only this run's refusal reaches the output, never one a failed run
    // left behind.
    if (const int parts = VAVIR_FindFirstChild(root, "rtfFiles")) VAVIR_DeleteAttr(parts, "plausibilitaet");

    if (needed) {
      if (saveAlways) VAVIR_SaveDoc(m_hDoc);
      if (m_bDetailedCheck) {
        CPlauCtrlV2 messages;
        run.m_bInputOK = CheckInputDetailed(&messages, 0) ? 1 : 0;
        if (!run.m_bInputOK || messages.GetWarningCount() != 0) {
          CPlauCtrlV2::CPlauDlg dialog(nullptr);
          dialog.SetPlauCtrl(&messages);
          const INT_PTR answer = dialog.DoModal();
          if (answer == 1) {
            messages.JumpTo(dialog.GetSelectedMessage());
            run.m_bInputOK = 0;
          } else if (answer == 2) {
            run.m_bCancelled = 1;
          }
          ClearInputFingerprint();
        }
        if (!run.m_bInputOK || run.m_bCancelled) {
          std::vector<std::pair<bool, CString>> said;
          for (int i = 0; i < messages.GetCount(); ++i) {
            const CPlauCtrlV2::CMessage message = messages.GetMessage(i);
            said.emplace_back(message.type == CPlauCtrlV2::kWarning, message.text);
          }
          StoreRefusal(m_hDoc, said);
        }
      } else {
        CStringArray texts;
        run.m_bInputOK = CheckInput(texts, 0) ? 1 : 0;
        if (!run.m_bInputOK) {
          outputStale = false;
          if (texts.GetSize() != 0) {
            CPlausibilitaetDlg dialog(nullptr);
            dialog.SetMessages(texts);
            dialog.DoModal();
          }
          std::vector<std::pair<bool, CString>> said;
          for (INT_PTR i = 0; i < texts.GetSize(); ++i) said.emplace_back(false, texts[i]);
          StoreRefusal(m_hDoc, said);
          ClearInputFingerprint();
        }
      }
      // A cancelled check calculates nothing.
      if (run.m_bInputOK && !run.m_bCancelled) {
        CCalcDLL calculation(entry->m_calcDLLName, entry->m_calcProcName);
        DeleteChild(root, "result");
        DeleteChild(root, "results");
        DeleteChild(root, "exports");
        calculation.Call(m_hDoc, bWithOutput && !hasRtfLibrary ? 1 : 0);
        int results = VAVIR_FindFirstChild(root, "result");
        if (!results) results = VAVIR_FindFirstChild(root, "results");
        if (!results) {
          run.m_bCalculated = 0;
          run.m_bNoResult = 1;
        } else {
          run.m_bCalculated = VAVIR_GetIntWithDefault(results, "abbruch", 0, 1) == 0 ? 1 : 0;
        }
        // Only results make the input's fingerprint current: after a stopped
        // run the results stay stale, so that the page says there are none.
        if (run.m_bCalculated) {
          StoreInputFingerprint();
        } else {
          ClearInputFingerprint();
        }
      }
    }

    if (outputStale && hasRtfRoutine) {
      CCalcDLL output(entry->m_rtfDLLName, entry->m_rtfProcName);
      output.Call(m_hDoc, 1);
    }
    if (bWithOutput) {
      if (outputToReplace && StampOf(output) == outputBefore) {
        // Not written anew: what stands there does not belong to this input.
        WriteFingerPrint(m_hDoc, "output_fingerprint", CFingerPrint());
        if (outputBefore.exists) RemoveStaleOutput(output);
      } else {
        StoreOutputFingerprint();
      }
    } else if (needed) {
      ClearOutputFingerprint();
      WriteFingerPrint(m_hDoc, "output_fingerprint", CFingerPrint());
    }
    LoadResults(m_hDoc);
    if (!bWithOutput && bRedraw2D) Draw2DSketch(0);
    DeleteChild(root, "rtfFiles");
    if (saveAlways) VAVIR_SaveDoc(m_hDoc);
  } catch (CException* e) {
    // The framework's exceptions are thrown as objects of their own.
    e->Delete();
    m_bCalculating = 0;
    result = refused;
    return result;
  } catch (...) {
    m_bCalculating = 0;
    result = refused;
    return result;
  }
  m_bCalculating = 0;
  result = run;
  return result;
}

void CBaseData::CalculateAndExport() {
  // Values taken over from other positions are read again first.
  m_VarDef.UpdateImportedValues();
  UpdateVariables();
  CCalcResult result;
  Calculate(result, TRUE, TRUE);
  const int root = VAVIR_GetRootElement(m_hDoc);
  const int input = VAVIR_FindFirstChild(root, "input");
  if (!root || !input) return;
  // The exports are written afresh, so that repeated runs do not pile them
  // up.
  VAVIR_DeleteAllElements(root, "exports");
  const int exports = VAVIR_AddChildElement(root, "exports");
  m_VarDef.WriteExports(exports);
  if (m_oRIXData.text.GetCount() == 1) m_oRIXData.WriteData(FindOrAdd(input, "oRIX"), exports);
}

// A control without a window is not shown anything, so nothing is
// calculated for it either.
void CBaseData::CalculateAndShowOutput(CRichTextCtrl* pControl) {
  if (!pControl || !::IsWindow(pControl->m_hWnd)) return;
  CCalcResult result;
  Calculate(result, TRUE, TRUE);
  // Only the output of this input is shown; one that a run could not
  // replace was removed or named by the run.
  CString output;
  GetOutputFileName(output);
  if (IsOutputCurrent()) {
    LoadRtfIntoControl(pControl, output);
  } else {
    pControl->SetText(Translate("BaseData", "\n\nAusgabedatei nicht vorhanden!"));
  }
}

void CBaseData::CalculateAndOpenOutput() {
  CCalcResult result;
  Calculate(result, TRUE, TRUE);
  // The output goes where the settings say: viewer, PDF or Word document.
  CString output;
  GetOutputFileName(output);
  if (IsOutputCurrent()) ProcessRtfOutput(output);
}

void CBaseData::RecalculateAndOpenOutput() {
  ClearInputFingerprint();
  CalculateAndOpenOutput();
}
