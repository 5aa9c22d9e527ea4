#include "RichText.h"

IMPLEMENT_DYNCREATE(CRichText, CWnd)
IMPLEMENT_DYNCREATE(CRichTextCtrl, CRichText)

namespace {

enum Access : unsigned { kGet = 1, kPut = 2, kPutRef = 4 };

struct PropertyKind {
  DISPID id;
  VARTYPE type;
  unsigned access;
};

// The control's properties: dispatch id, type and the accesses it offers.
constexpr PropertyKind kProperties[] = {
    {1, VT_I4, kGet | kPut},        {4, VT_I4, kGet | kPut},        {5, VT_I4, kGet | kPut},
    {8, VT_I4, kGet | kPut},        {12, VT_I4, kGet | kPut},       {23, VT_I4, kGet | kPut},
    {29, VT_I4, kGet | kPut},       {1550, VT_I4, kGet | kPut},     {1551, VT_I4, kGet | kPut},
    {-501, VT_I4, kGet | kPut},     {-515, VT_I4, kGet | kPut},     {2, VT_BOOL, kGet | kPut},
    {3, VT_BOOL, kGet | kPut},      {7, VT_BOOL, kGet | kPut},      {22, VT_BOOL, kGet | kPut},
    {43, VT_BOOL, kGet | kPut},     {-514, VT_BOOL, kGet | kPut},   {9, VT_BSTR, kGet | kPut},
    {10, VT_BSTR, kGet | kPut},     {11, VT_BSTR, kGet | kPut},     {19, VT_BSTR, kGet | kPut},
    {-517, VT_BSTR, kGet | kPut},   {13, VT_VARIANT, kGet | kPut},  {14, VT_VARIANT, kGet | kPut},
    {15, VT_VARIANT, kGet | kPut},  {16, VT_VARIANT, kGet | kPut},  {17, VT_VARIANT, kGet | kPut},
    {18, VT_VARIANT, kGet | kPut},  {20, VT_VARIANT, kGet | kPut},  {21, VT_VARIANT, kGet | kPut},
    {24, VT_VARIANT, kGet | kPut},  {25, VT_VARIANT, kGet | kPut},  {26, VT_VARIANT, kGet | kPut},
    {27, VT_VARIANT, kGet | kPut},  {28, VT_VARIANT, kGet | kPut},  {31, VT_VARIANT, kGet | kPut},
    {48, VT_VARIANT, kGet | kPut},  {30, VT_R4, kGet | kPut},       {32, VT_R4, kGet | kPut},
    {6, VT_DISPATCH, kGet | kPut | kPutRef}, {-512, VT_DISPATCH, kGet | kPutRef}, {42, VT_DISPATCH, kGet},
};

// The methods by their argument lists.
enum Signature { kLongToLong, kTextThreeValues, kTextTwoValues, kLongValue, kNoArguments };
struct MethodKind {
  DISPID id;
  Signature signature;
};
constexpr MethodKind kMethods[] = {
    {33, kLongToLong}, {34, kTextThreeValues}, {35, kTextTwoValues}, {36, kTextTwoValues},
    {39, kLongValue},  {1552, kNoArguments},   {-550, kNoArguments},
};

void Refuse(DISPID id) {
  CString text;
  text.Format("the Rich Textbox offers no such call for the dispatch id %ld", static_cast<long>(id));
  throw new COleDispatchException(text, id);
}

void CheckProperty(DISPID id, VARTYPE type, unsigned access) {
  for (const PropertyKind& p : kProperties) {
    if (p.id == id && p.type == type && (p.access & access) == access) return;
  }
  Refuse(id);
}

void CheckMethod(DISPID id, Signature signature) {
  for (const MethodKind& m : kMethods) {
    if (m.id == id && m.signature == signature) return;
  }
  Refuse(id);
}

constexpr DISPID kLoadFile = 37;
constexpr DISPID kSaveFile = 38;
constexpr DISPID kIndexed = 40;
constexpr DISPID kBackColor = -501;
constexpr DISPID kText = -517;
constexpr DISPID kSelStart = 8;
constexpr DISPID kSelLength = 5;
constexpr DISPID kRefresh = -550;

}  // namespace

const GUID& CRichText::GetClsid() {
  static const GUID clsid = {0x3B7C8860, 0xD78F, 0x101B, {0xB9, 0xB5, 0x04, 0x02, 0x1C, 0x00, 0x94, 0x02}};
  return clsid;
}

BOOL CRichText::Create(LPCSTR, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext*) {
  return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void CRichText::LoadFile(LPCSTR fileName, const VARIANT& fileType) {
  InvokeHelper(kLoadFile, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_VARIANT, fileName, &fileType);
}

void CRichText::SaveFile(LPCSTR fileName, const VARIANT& fileType) {
  InvokeHelper(kSaveFile, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_VARIANT, fileName, &fileType);
}

long CRichText::GetBackColor() { return GetLongProperty(kBackColor); }
void CRichText::SetBackColor(long colour) { SetLongProperty(kBackColor, colour); }
CString CRichText::GetText() { return GetStringProperty(kText); }
void CRichText::SetText(LPCSTR text) { SetStringProperty(kText, text); }
long CRichText::GetSelStart() { return GetLongProperty(kSelStart); }
void CRichText::SetSelStart(long start) { SetLongProperty(kSelStart, start); }
long CRichText::GetSelLength() { return GetLongProperty(kSelLength); }
void CRichText::SetSelLength(long length) { SetLongProperty(kSelLength, length); }
void CRichText::Refresh() { CallMethod(kRefresh); }

long CRichText::GetLongProperty(DISPID id) {
  CheckProperty(id, VT_I4, kGet);
  long value = 0;
  InvokeHelper(id, DISPATCH_PROPERTYGET, VT_I4, &value, VTS_NONE);
  return value;
}

void CRichText::SetLongProperty(DISPID id, long value) {
  CheckProperty(id, VT_I4, kPut);
  InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_I4, value);
}

BOOL CRichText::GetBoolProperty(DISPID id) {
  CheckProperty(id, VT_BOOL, kGet);
  BOOL value = FALSE;
  InvokeHelper(id, DISPATCH_PROPERTYGET, VT_BOOL, &value, VTS_NONE);
  return value;
}

void CRichText::SetBoolProperty(DISPID id, BOOL value) {
  CheckProperty(id, VT_BOOL, kPut);
  InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_BOOL, value);
}

CString CRichText::GetStringProperty(DISPID id) {
  CheckProperty(id, VT_BSTR, kGet);
  CString value;
  InvokeHelper(id, DISPATCH_PROPERTYGET, VT_BSTR, &value, VTS_NONE);
  return value;
}

void CRichText::SetStringProperty(DISPID id, LPCSTR value) {
  CheckProperty(id, VT_BSTR, kPut);
  InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_BSTR, value);
}

VARIANT CRichText::GetVariantProperty(DISPID id) {
  CheckProperty(id, VT_VARIANT, kGet);
  VARIANT value;
  InvokeHelper(id, DISPATCH_PROPERTYGET, VT_VARIANT, &value, VTS_NONE);
  return value;
}

void CRichText::SetVariantProperty(DISPID id, const VARIANT& value) {
  CheckProperty(id, VT_VARIANT, kPut);
  InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_VARIANT, &value);
}

float CRichText::GetFloatProperty(DISPID id) {
  CheckProperty(id, VT_R4, kGet);
  float value = 0;
  InvokeHelper(id, DISPATCH_PROPERTYGET, VT_R4, &value, VTS_NONE);
  return value;
}

void CRichText::SetFloatProperty(DISPID id, float value) {
  CheckProperty(id, VT_R4, kPut);
  InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_R4, static_cast<double>(value));
}

LPDISPATCH CRichText::GetDispatchProperty(DISPID id) {
  CheckProperty(id, VT_DISPATCH, kGet);
  LPDISPATCH value = nullptr;
  InvokeHelper(id, DISPATCH_PROPERTYGET, VT_DISPATCH, &value, VTS_NONE);
  return value;
}

void CRichText::SetDispatchProperty(DISPID id, LPDISPATCH value) {
  CheckProperty(id, VT_DISPATCH, kPut);
  InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_DISPATCH, value);
}

void CRichText::SetDispatchPropertyRef(DISPID id, LPDISPATCH value) {
  CheckProperty(id, VT_DISPATCH, kPutRef);
  // A put by reference hands the object itself; our dispatch seam has no
  // separate flag for it, so it travels as a put of the object.
  InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_DISPATCH, value);
}

VARIANT CRichText::GetIndexedProperty(short index) {
  VARIANT value;
  InvokeHelper(kIndexed, DISPATCH_PROPERTYGET, VT_VARIANT, &value, VTS_I2, index);
  return value;
}

void CRichText::SetIndexedProperty(short index, const VARIANT& value) {
  InvokeHelper(kIndexed, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_I2 VTS_VARIANT, index, &value);
}

long CRichText::CallMethod(DISPID id, long value) {
  CheckMethod(id, kLongToLong);
  long result = 0;
  InvokeHelper(id, DISPATCH_METHOD, VT_I4, &result, VTS_I4, value);
  return result;
}

long CRichText::CallMethod(DISPID id, LPCSTR text, const VARIANT& a, const VARIANT& b, const VARIANT& c) {
  CheckMethod(id, kTextThreeValues);
  long result = 0;
  InvokeHelper(id, DISPATCH_METHOD, VT_I4, &result, VTS_BSTR VTS_VARIANT VTS_VARIANT VTS_VARIANT, text, &a, &b, &c);
  return result;
}

void CRichText::CallMethod(DISPID id, LPCSTR text, const VARIANT& a, const VARIANT& b) {
  CheckMethod(id, kTextTwoValues);
  InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_VARIANT VTS_VARIANT, text, &a, &b);
}

void CRichText::CallMethod(DISPID id, long value, const VARIANT& a) {
  CheckMethod(id, kLongValue);
  InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_VARIANT, value, &a);
}

void CRichText::CallMethod(DISPID id) {
  CheckMethod(id, kNoArguments);
  InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
}

void LoadRtfIntoControl(CRichText* control, const char* path) {
  VARIANT fileType;
  VariantInit(&fileType);
  fileType = KesuVariant::Short(0);  // RTF
  control->LoadFile(path, fileType);
  control->Invalidate(TRUE);
  // The shown text starts at its beginning.
  control->SetSelStart(0);
  control->SetSelLength(0);
  VariantClear(&fileType);
}

HRESULT SaveRtfFromControl(CRichText* control, const char* path) {
  VARIANT fileType;
  VariantInit(&fileType);
  fileType = KesuVariant::Short(0);
  control->SaveFile(path, fileType);
  return VariantClear(&fileType);
}
