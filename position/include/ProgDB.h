// The program database: the suite's table of modules and their variants,
// read once from the program-database files "pi\*.pi" of the program root
// and a fixed table of built-in entries. For each module and variant it
// knows the titles, the group, the program version, the interface library,
// the calculation and RTF-output libraries and routines, the icon and a few
// flags. Each entry can also call its module's interface routine with an
// interface document (the client side of the module interface).
#pragma once

#include "CalcDLL.h"
#include "InterfaceDoc.h"
#include "afx.h"
#include "afxcoll.h"

class CImageList;
class CWnd;

// Kinds of programs (CProgDB::CEntry::m_progType).
#define PROGTYPE_MODULE 0    // implemented by an interface library
#define PROGTYPE_RTFPOS 1    // built-in free text position
#define PROGTYPE_CLASSIC 2   // old-format program
#define PROGTYPE_VORRTF 4    // built-in free text
#define PROGTYPE_PLUGIN 6    // an outside program that opens files of one extension

class CProgDB {
 public:
  class CEntry {
   public:
    // Empty texts, zero flags, version 0.01, additional files ["%s.rtf"].
    CEntry();
    virtual ~CEntry();
    CEntry(const CEntry&) = delete;
    CEntry& operator=(const CEntry&) = delete;

    // Copies every field of `other`, lists included.
    void CopyFrom(const CEntry& other);

    // Whether the program the entry names is installed (by program type).
    bool ModuleFileExists() const;
    // The name shown for the program: "VQ-CODE", "VQ-CODE/VARIANT", ...
    CString GetDisplayName() const;
    // progGroupNew when the setting "bProgGroupNew" is set and it is not
    // empty, else progGroup.
    CString GetGroupName() const;
    // Plug-in entries only: writes a program-database file for the entry
    // from the template "Plugin_pi.vor" into the program root's "pi" folder.
    void WritePlugInFile(LPCSTR fileName);

    // --- The module's interface routine --------------------------------
    // A new interface document whose root carries "action" and, when
    // `bNotImplementedWarning` is set, "NotImplementedWarning" = 1.
    int CreateInterfaceDoc(LPCSTR action, BOOL bNotImplementedWarning);
    // Appends a "param" child numbered by the root's "numOfParams", which
    // then grows by one. Nothing without a root.
    void AddInterfaceParam(int document, LPCSTR type, int value);
    // Calls the module's interface routine with the document, closes the
    // document and returns the routine's result (0 when the library or the
    // routine is missing, after a message).
    int CallInterface(int document);

    // The actions. Objects travel as handle-table ids (InterfaceDoc.h); an
    // id entered only for the call is removed after it. The results are the
    // routine's: for "CreateInputDlg" and "CreatePreviewDlg" the id of the
    // new dialog ("CWnd*"), for "CreateEmptyDoc" a document handle.
    int Annotation(CWnd* window, CString* text, BOOL flag);
    int CanExportTo(vecExportToStruct* list, CString* variant);
    int CreateEmptyDoc(CWnd* window);
    int CreateInputDlg(CWnd* parent);
    int CreatePreviewDlg(CWnd* parent, CWnd* mainDlg, BOOL& flag);
    int Export(int document, CString* program, CString* variant, CString* path);
    int GetData(CWnd* window, int document);
    int PosAnnotation(CWnd* window, CString* text, BOOL flag);
    int PreTranslateMessage(MSG* message);
    int RegisterShowRtfTip(TYPE_SHOWRTFTIP callback);
    int SetData(CWnd* window, int document);
    int SilentCalc(int document);

    CString m_shortProgName;      // module code (first half of the key)
    CString m_progName;           // program title, translated
    CString m_progNameOriginal;   // program title as stored
    CString m_shortModuleName;    // variant code ("" without variants, "classic" for old programs)
    CString m_moduleName;         // variant title, translated
    CString m_progGroup;          // group title, translated
    CString m_progGroupNew;       // alternative group title, translated
    CString m_progGroupNet;
    CString m_materialGroup;
    CString m_defaultTemplate;
    CString m_plugInExt;          // plug-ins: the extension they open, with its dot
    CString m_plugInExe;          // plug-ins: the program
    CString m_plugInTemplate;
    CString m_projectPath;
    CString m_versionDoc;
    CStringArray m_additionalFiles;       // file masks with one "%s" for the base name
    CStringArray m_contextMenuDescs;      // parallel to m_contextMenuCommands
    CStringArray m_contextMenuCommands;
    CString m_calcDLLName;
    CString m_calcProcName;
    CString m_rtfDLLName;
    CString m_rtfProcName;
    CString m_DLLName;            // the library with the module's interface routine
    CString m_ProcName;           // the interface routine
    int m_icon;                   // icon resource id, -1 (plug-in program's icon) or image index
    int m_progType;
    int m_bNeverDeleteWnds;
    int m_bInvisiblePos;
    int m_bModularisieren;
    int m_bUserPlugIn;
    int m_bNoQuotation;
    int m_bIncSubDir;
    int m_bOnlyForUpdate;
    double m_progVersion;
    LONGLONG m_fileTime;          // modification time of the .pi file; 0 for built-in entries
    // The module's windows, cached here by the host side.
    CWnd* m_pInputDlg;
    CWnd* m_pPreviewDlg;
    // The interface library (loaded on first call, kept) and its routine.
    HMODULE m_hModule;
    KESU_INTERFACEPROC m_pInterfaceProc;
  };

  // Reads the program-database files of the program root and adds the
  // built-in entries.
  CProgDB();
  virtual ~CProgDB();
  CProgDB(const CProgDB&) = delete;
  CProgDB& operator=(const CProgDB&) = delete;

  // The entry of the module and variant, or NULL.
  CEntry* FindEntry(LPCSTR shortProgName, LPCSTR shortModuleName) const;
  // The entry of the module that owns a position file of any kind, or NULL.
  CEntry* FindEntryForFile(LPCSTR path) const;
  // Iteration over every entry in map order.
  POSITION GetStartPosition() const;
  void GetNextEntry(POSITION& pos, CEntry*& entry) const;
  // Stores a copy of `entry` under the key, replacing an entry with it.
  void AddEntry(LPCSTR shortProgName, LPCSTR shortModuleName, const CEntry& entry);
  int GetCount() const { return static_cast<int>(m_entries.GetCount()); }

  // The icon resource id of an icon name ("IDI_KESU"); 101 for an unknown name.
  static int GetIconResourceId(LPCSTR iconName);

  // The 16 x 16 image list of module icons shared by the results page and
  // the value-import lists, built on the first call: the standard list icons,
  // every entry's icon once, then the list-row icons. A plug-in entry whose
  // icon is -1 gets the image index of its program's first icon (when the
  // program has one) in place of the -1. Owned by the database; NULL when
  // the list cannot be made.
  CImageList* GetImageList();
  // The image index of an icon resource id in that list (building it first
  // when needed); an id that is not in the list is returned unchanged.
  int GetImageIndex(int iconId);

 private:
  void ReadPiFiles();
  void ReadPiFile(const CString& path, class CRegSettings& settings);
  void AddBuiltinEntries();
  void Store(CEntry* entry);
  void BuildImageList();
  // Loads the icon resource `iconId`, appends it and records its index.
  void AppendIcon(int iconId);

  CMapStringToPtr m_entries;
  // Created on first use, deleted with the database.
  CImageList* m_pImageList;
  // Icon resource id -> image index in m_pImageList.
  CMap<int, int, int, int> m_iconMap;
};

// The base name of an old-format program's executable ("BALK" gives
// "BALKDW"; the two-part codes use their short form).
CString GetClassicExeName(LPCSTR code);

// The program database of the library, built when the library is loaded.
extern CProgDB g_ProgDB;
