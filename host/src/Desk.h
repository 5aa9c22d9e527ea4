// The host's desk: its frame window with the "Datei" menu, and in it, side
// by side, the module's input dialog and preview on one position, with the
// host's file operations (new, open, save, save as), the calculation, the
// output and the question before unsaved changes are dropped. The same desk
// runs on a display (kesuhost edit) and headless (its tests compare the two).
#pragma once

#include <optional>
#include <string>

#include "Module.h"
#include "afxwin.h"

namespace kesuhost {

class Desk {
 public:
  // The frame's menu commands.
  static constexpr UINT kNew = 0xE100;
  static constexpr UINT kOpen = 0xE101;
  static constexpr UINT kSave = 0xE103;
  static constexpr UINT kSaveAs = 0xE104;
  static constexpr UINT kCalculate = 0x8101;
  static constexpr UINT kOutput = 0x8102;
  static constexpr UINT kExit = 0xE141;
  // The frame's size on a screen that has room for it.
  static constexpr int kWidth = 1600;
  static constexpr int kHeight = 900;
  static constexpr int kMenuHeight = 20;

  explicit Desk(Module& module);
  ~Desk();
  Desk(const Desk&) = delete;
  Desk& operator=(const Desk&) = delete;

  // The frame (at most `width` x `height`), its menu strip and the module's
  // dialogs, laid out; the host's key messages go through its accelerators
  // and the module's "PreTranslateMessage" from now on. FALSE when the
  // module makes no dialogs.
  bool Create(int width = kWidth, int height = kHeight);
  // Opens a position file, or a new position for an empty path. A file that
  // cannot be read is said in a message box; the open position stays, and
  // only when none is open a new position opens. FALSE when the file was
  // not opened. A position opened `readOnly` is saved only under another
  // name.
  bool Open(const std::string& path, bool readOnly = false);
  // Saves into the position's file (asking for one for a new position);
  // FALSE when nothing was saved. A file or folder without write
  // permission, or a position opened read-only, is not written, and a save
  // that fails (a full disk) leaves the file as it was: a box says why and
  // offers another name. A file that changed on disk since it was opened or
  // last saved (another desk or program saved it) is overwritten only when
  // the person says so.
  bool Save();
  bool SaveAs();
  // Calculates as the results page does: the main dialog goes to it.
  void Calculate();
  // Opens the output of the position with the desktop's program for it.
  void OpenOutput();
  // Whether the dialogs hold changes that are not saved. The comparison
  // goes through a snapshot in the temporary folder (TMPDIR, else /tmp);
  // when none can be written there the position counts as changed, and a
  // box says so once.
  bool Modified();
  // Before the position is dropped: with changes, asks whether to save
  // them. FALSE when the person cancels (or saving failed).
  bool MayDropPosition();
  // Saves the dialogs' position beside its file (or in the current folder)
  // as "<name>.recovery.csx" when it holds changes; the file's path or "".
  std::string SaveRecovery();

  HWND Frame() const { return frame_.GetSafeHwnd(); }
  HWND MenuStrip() const { return strip_; }
  HWND MainDialog() const;
  HWND Preview() const;
  HMENU FileMenu() const { return menu_; }
  const std::string& Path() const { return path_; }
  bool ReadOnly() const { return readOnly_; }
  int Document() const { return doc_; }
  bool Closed() const { return closed_; }

  // The frame's messages (the window procedure hands them over).
  LRESULT OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The host's pre-translation of every message: accelerators, then the
  // module's "PreTranslateMessage".
  BOOL PreTranslate(MSG* msg);

 private:
  void Layout();
  BOOL MenuKey(const MSG* msg);
  BOOL PaneKey(const MSG* msg);
  void Command(UINT id);
  void UpdateCaption();
  std::optional<std::string> Snapshot(bool tell);
  bool Changed(bool tell);
  bool SaveTo(const std::string& path, bool sameFile);
  bool OfferAnotherName(const std::string& why);
  std::string OpenedReadOnly() const;
  void TakeDocument(int doc, const std::string& path, bool readOnly = false);
  std::string AskFileName(bool save, bool* readOnly = nullptr);
  int Box(const std::string& text, UINT type);

  Module& module_;
  CWnd frame_;
  HWND strip_ = nullptr;
  HMENU menu_ = nullptr;
  HACCEL accelerators_ = nullptr;
  int frameId_ = 0;
  int mainId_ = 0;
  int previewId_ = 0;
  int doc_ = 0;
  std::string path_;
  // The position as last opened or saved, as Snapshot() gives it; none when
  // that could not be written down (the position then counts as changed).
  std::optional<std::string> saved_;
  bool snapshotTold_ = false;  // the person knows that snapshots cannot be written
  bool readOnly_ = false;      // opened read-only: saved only under another name
  // The file's text as last opened or saved (its hash and size), to notice
  // that another desk or program wrote it since.
  std::optional<std::pair<size_t, size_t>> onDisk_;
  bool closed_ = false;
  bool altAlone_ = false;  // Alt went down and nothing else since
  int mainWidth_ = 0;      // the input dialog's own width, as it was made
  HWND paneFocus_[2] = {};  // where the keys were when they left the input dialog, the preview
};

}  // namespace kesuhost
