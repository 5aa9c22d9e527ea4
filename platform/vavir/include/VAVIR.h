// The document library: trees of elements with typed attributes, kept in
// memory and read from and written to XML files.
//
// Handles. Documents, elements and attributes are passed as small non-zero
// int ids of the process's handle table (one id per document, per element
// and per attribute, handed out on first use and stable for the object's
// life). An id dies with its object: after VAVIR_DeleteElement,
// VAVIR_DeleteAttr or VAVIR_CloseDoc every call with it does nothing and
// returns 0, 0.0, the empty text or FALSE, as does every call with 0 or an
// id that was never handed out. One instance of the library serves the whole
// process, so the module and the libraries it loads share the handles.
//
// Model. A document has one root element ("root" for a new document unless
// it is created with a name of its own). An element has a name, attributes
// in the order they were first set, and children in order; several children
// may share a name. An attribute has one of four types: int, double, string
// or binary. Setting an attribute that exists replaces its value and type in
// place; a new one is appended (on a document's root, "progname",
// "modulename" and "version" always stand first and in that order, so that a
// file's owner can be read from its first bytes without parsing it).
//
// Reading across types goes by the attribute's text: an int reads as its
// decimal text, a double as its shortest round-trip text, binary data as its
// base64 text; VAVIR_GetInt/VAVIR_GetDouble read the number the text starts
// with ("12.00" is 12 and 12.0; an int read of "2.7" gives 2). A missing
// attribute reads as 0, 0.0 or the empty text.
//
// Names. Any non-empty UTF-8 text may name an element or attribute; what an
// XML name cannot hold is escaped in the file and restored on reading.
// VAVIR_MakeValidElementName gives a name that needs no escaping.
//
// Texts returned as const char* belong to the library: copy them at once
// (they stay valid until the object changes or, for computed texts, until a
// few more library calls). Text is UTF-8.
//
// Files. Paths are in Windows form as the module writes them and are turned
// into this system's paths inside. The file is XML in UTF-8. Element and
// attribute order are kept; the types of an element's non-string attributes
// are kept in its reserved attribute "_t" (one letter per attribute in order:
// 'i' int, 'd' double, 's' string, 'b' binary; missing letters are 's'), so a
// hand-written file without "_t" reads as strings. Doubles are written in
// their shortest round-trip form and read back bit for bit; binary data are
// written as base64.
//
// Threads: the library is used from one thread at a time.
#pragma once

#include "wintypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Documents ----

// A new, empty document (a root element "root") with the given file name
// ("" or NULL for an unnamed document). Never 0.
int VAVIR_CreateDoc(const char* fileName);
// As VAVIR_CreateDoc, with the root element called `rootName` (documents
// exchanged with other modules name their root themselves). 0 for an empty
// or NULL name.
int VAVIR_CreateDocWithRoot(const char* fileName, const char* rootName);
// Reads a document file; 0 when it is missing, unreadable, empty, truncated,
// not well-formed XML, has no single root element, nests elements deeper
// than 256 levels or holds an int or double attribute whose text is not
// wholly a number of its type as this library writes it ("3,5" would read
// as 3): nothing stays open.
int VAVIR_OpenDoc(const char* path);
// Writes the document to its file name. The old file is never lost: the data
// go to a temporary file in the same folder, which is flushed to disk and
// then renamed over the old file; on any failure the old file stays as it
// was, the temporary file is removed and the result is FALSE, with the
// system's reason in errno (0 when the failure was not the system's). FALSE
// also for an unnamed document.
BOOL VAVIR_SaveDoc(int doc);
// As VAVIR_SaveDoc, to `path`; on success the document takes that name.
// A document nesting elements deeper than 256 levels is not written (it
// could not be opened again): FALSE, nothing on disk changes.
BOOL VAVIR_SaveDocAs(int doc, const char* path);
// Why the last VAVIR_OpenDoc, VAVIR_SaveDoc or VAVIR_SaveDocAs failed, as a
// German phrase a message can add ("nicht lesbar", "kein wohlgeformtes
// XML", "Elemente tiefer als 256 Ebenen verschachtelt", for a number the
// element's path, the attribute and the text: 'Element "root/input/geom",
// Attribut "wand_hw": "3,5" ist keine Zahl ...'); "" after one that
// succeeded.
const char* VAVIR_GetLastError(void);
// Frees the document; its id and all its element and attribute ids die.
BOOL VAVIR_CloseDoc(int doc);
// The root element, or 0.
int VAVIR_GetRootElement(int doc);
// The file name of a document (as given when it was created, opened or last
// saved with VAVIR_SaveDocAs), or of the document an element or attribute
// belongs to. "" for an unnamed document or a dead id.
const char* VAVIR_GetCompleteFileName(int docOrElement);

// ---- Elements ----

const char* VAVIR_GetElementName(int element);
// The first child called `name`, or 0.
int VAVIR_FindFirstChild(int element, const char* name);
// The next sibling after `child` called `name`, or 0.
int VAVIR_FindNextChild(int child, const char* name);
// All children in order, whatever their names.
int VAVIR_GetFirstChild(int element);
int VAVIR_GetNextChild(int child);
// The first child (any name) whose attribute `attrName` has the text `text`
// (an int matches its decimal text, a double its shortest text), or 0.
int VAVIR_FindFirstChildWithAttr(int element, const char* attrName, const char* text);
// A new last child called `name`; 0 for a dead element or an empty name.
int VAVIR_AddChildElement(int element, const char* name);
// Removes the element with its subtree. The root element cannot be removed
// (a document always has one): FALSE.
BOOL VAVIR_DeleteElement(int element);
// Removes every child of `element` called `name`; returns how many.
int VAVIR_DeleteAllElements(int element, const char* name);
// Appends a copy of `source` with its subtree as the last child of `target`
// (which may belong to another document, or lie inside `source`); returns
// the copy, or 0.
int VAVIR_CloneElementTree(int source, int target);
// `text` made a valid element name: characters a name cannot hold become
// "_", a backslash-separated part that cannot start a name this way gets a
// leading "_"; backslashes stay. The empty text gives "_".
const char* VAVIR_MakeValidElementName(const char* text);

// ---- Attributes ----

int VAVIR_GetInt(int element, const char* name);
BOOL VAVIR_SetInt(int element, const char* name, int value);
double VAVIR_GetDouble(int element, const char* name);
BOOL VAVIR_SetDouble(int element, const char* name, double value);
const char* VAVIR_GetString(int element, const char* name);
// NULL is stored as the empty text.
BOOL VAVIR_SetString(int element, const char* name, const char* value);
// `defaultValue` for a missing attribute. With `flag` non-zero the default
// is also returned for an attribute whose text does not start with a number
// (the empty text, for one); with `flag` 0 such a text reads as 0.
int VAVIR_GetIntWithDefault(int element, const char* name, int defaultValue, int flag);
double VAVIR_GetDoubleWithDefault(int element, const char* name, double defaultValue, int flag);
BOOL VAVIR_DoesAttributeExist(int element, const char* name);
BOOL VAVIR_DeleteAttr(int element, const char* name);

// By element path: backslash-separated child names ("input\steu"), each the
// first child of that name, starting at the root of a document or at an
// element; the empty path is the start itself. The getters return the
// default when an element on the path or the attribute is missing; the
// setter adds missing elements.
int VAVIR_GetIntByPath(int docOrElement, const char* path, const char* name, int defaultValue);
BOOL VAVIR_SetIntByPath(int docOrElement, const char* path, const char* name, int value);
double VAVIR_GetDoubleByPath(int docOrElement, const char* path, const char* name, double defaultValue);
// The double `name` of the first child `childName` of `element`; 0.0 when
// either is missing.
double VAVIR_GetDoubleUnderNode(int element, const char* childName, const char* name);

// Attribute walk in document order (the reserved "_t" is not part of it).
int VAVIR_GetFirstAttrHandle(int element);
int VAVIR_GetNextAttrHandle(int attr);
const char* VAVIR_GetAttrNameByHandle(int attr);
int VAVIR_GetIntByHandle(int attr);
const char* VAVIR_GetStringByHandle(int attr);
// Copies at most `length` bytes of a binary attribute into `buffer`; returns
// the number copied (0 for an attribute that is not binary).
int VAVIR_GetBinDataByHandle(int attr, void* buffer, int length);

// ---- Binary data ----

// Length in bytes of a binary attribute; 0 when missing or not binary.
int VAVIR_GetBinDataLength(int element, const char* name);
// Copies at most `length` bytes into `buffer`; returns the number copied.
int VAVIR_GetBinData(int element, const char* name, void* buffer, int length);
// Stores `length` bytes as a binary attribute. `flag` does not change what
// is stored (callers pass 0 or 1); the bytes are kept exactly as given.
BOOL VAVIR_SetBinData(int element, const char* name, int length, const void* data, int flag);
// Stores the bytes of the file `path` as a binary attribute; FALSE (and the
// attribute unchanged) when the file cannot be read. `flag` as for
// VAVIR_SetBinData.
BOOL VAVIR_StoreFileInAttr(int element, const char* name, const char* path, int flag);

// ---- Fingerprints (16 bytes, MD5) ----

// Digest of the subtree's content: element names, attribute names, types and
// values, children in order. Equal content gives an equal digest, whatever
// the handles, the document or the file. FALSE (buffer untouched) for a dead
// element.
BOOL VAVIR_GetFingerPrint(int element, unsigned char* digest);
// Digest of a file's bytes; FALSE and 16 zero bytes when it cannot be read.
BOOL VAVIR_GetFingerPrintOfFile(const char* path, unsigned char* digest);

#ifdef __cplusplus
}
#endif
