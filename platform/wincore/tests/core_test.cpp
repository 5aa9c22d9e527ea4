// Runtime classes, exceptions, message boxes, the handle table, times and
// rectangles.
#include <gtest/gtest.h>

#include <cstring>

#include "afx.h"
#include "handletable.h"
#include "msgbox.h"

// sides shows which constructor ran: a plain shape keeps 0 and a square sets 4.
class CShape : public CObject {
  DECLARE_DYNCREATE(CShape)
 public:
  int sides = 0;
};
class CSquare : public CShape {
  DECLARE_DYNCREATE(CSquare)
 public:
  CSquare() { sides = 4; }
};
// Declared with run-time class information but without creation support, so that CreateObject can
// be tested on a class that does not offer it.
class CNamed : public CObject {
  DECLARE_DYNAMIC(CNamed)
};

// The second argument names the direct base class. IsKindOf and IsDerivedFrom follow this chain,
// so it must match the C++ inheritance; a macro of each kind must also pair with its DECLARE
// counterpart.
IMPLEMENT_DYNCREATE(CShape, CObject)
IMPLEMENT_DYNCREATE(CSquare, CShape)
IMPLEMENT_DYNAMIC(CNamed, CObject)

namespace {

TEST(RuntimeClass, KindAndDerivation) {
  CSquare square;
  CObject* object = &square;
  // The calls go through a CObject pointer, so the answers must come from the object's actual
  // class, not from the pointer's type.
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CSquare)));
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(object->IsKindOf(RUNTIME_CLASS(CNamed)));
  EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, "CSquare");
  EXPECT_TRUE(RUNTIME_CLASS(CSquare)->IsDerivedFrom(RUNTIME_CLASS(CShape)));
  EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CSquare)));
}

TEST(RuntimeClass, DynamicCreationByClassAndName) {
  CObject* created = RUNTIME_CLASS(CSquare)->CreateObject();
  ASSERT_NE(created, nullptr);
  EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CSquare)));
  // A value of 4 proves that CSquare's constructor ran and not just that of its base. The caller
  // owns the created object and deletes it.
  EXPECT_EQ(static_cast<CSquare*>(created)->sides, 4);
  delete created;

  CObject* byName = CRuntimeClass::CreateObject("CShape");
  ASSERT_NE(byName, nullptr);
  EXPECT_STREQ(byName->GetRuntimeClass()->m_lpszClassName, "CShape");
  delete byName;

  // Only dynamic, not creatable; unknown names give nothing.
  EXPECT_EQ(RUNTIME_CLASS(CNamed)->CreateObject(), nullptr);
  EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
}

TEST(Exceptions, ThrownAsPointersAndDeleted) {
  try {
    AfxThrowFileException(CFileException::fileNotFound, 2, "C:\\data\\wall.csx");
  } catch (CException* e) {
    // An ASSERT rather than an EXPECT, because the static_cast below is only valid if the
    // exception really is a CFileException.
    ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
    auto* fe = static_cast<CFileException*>(e);
    EXPECT_EQ(fe->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(fe->m_lOsError, 2);
    char text[256];
    EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
    // Checks only that the file name appears, so the wording of the message can change freely.
    EXPECT_NE(std::strstr(text, "wall.csx"), nullptr);
    e->Delete();
  }
}

TEST(Exceptions, MessageIsCutToTheCallersBuffer) {
  CInvalidArgException e;
  char small[8];
  std::memset(small, 'x', sizeof small);
  // A limit of 4 leaves room for three characters and the terminator. The array is larger and
  // filled with 'x', so the untouched byte at index 4 shows that nothing was written past the
  // limit.
  EXPECT_TRUE(e.GetErrorMessage(small, 4));
  EXPECT_STREQ(small, "Inv");
  EXPECT_EQ(small[4], 'x');
}

TEST(Exceptions, ErrnoCauses) {
  // The first four codes have a cause of their own; EXDEV stands for the rest, which become
  // genericException.
  struct Case {
    int error;
    int cause;
  } cases[] = {{ENOENT, CFileException::fileNotFound}, {EACCES, CFileException::accessDenied},
               {ENOSPC, CFileException::diskFull}, {ENOTDIR, CFileException::badPath},
               {EXDEV, CFileException::genericException}};
  for (const Case& c : cases) EXPECT_EQ(CFileException::ErrnoToCause(c.error), c.cause) << c.error;
}

TEST(MessageBoxes, DefaultAnswerIsTheDefaultButton) {
  // Icon flags must not affect the answer, and the default-button flag counts from the left: the
  // third button of Yes/No/Cancel is Cancel, the second of Abort/Retry/Ignore is Retry.
  struct Case {
    UINT type;
    int answer;
  } cases[] = {{MB_OK, IDOK},
               {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
               {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
               {MB_YESNO, IDYES},
               {MB_YESNO | MB_DEFBUTTON2, IDNO},
               {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
               {MB_RETRYCANCEL, IDRETRY},
               {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY}};
  for (const Case& c : cases) EXPECT_EQ(KesuDefaultMessageBoxAnswer(c.type), c.answer) << c.type;
}

TEST(MessageBoxes, ScriptRecordsAndAnswersEveryKindOfBox) {
  KesuScriptedMessageBoxes script;
  // One answer is queued for two boxes. The first box uses it up, and IDNO differs from its
  // default of IDYES, so the answer can only have come from the queue.
  script.Answer(IDNO);
  EXPECT_EQ(AfxMessageBox("Werte übernehmen?", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBox(nullptr, "Fehler", "Titel", MB_OKCANCEL), IDOK);  // queue empty: default
  ASSERT_EQ(script.Boxes().size(), 2u);
  EXPECT_EQ(script.Boxes()[0].text, "Werte übernehmen?");
  // AfxMessageBox takes no caption, so the recorded one must be the application title.
  EXPECT_EQ(script.Boxes()[0].caption, KesuGetAppTitle());
  EXPECT_EQ(script.Boxes()[0].type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(script.Boxes()[1].caption, "Titel");
}

TEST(MessageBoxes, ScriptsNestAndRestore) {
  KesuScriptedMessageBoxes outer;
  {
    KesuScriptedMessageBoxes inner;
    inner.Answer(IDCANCEL);
    EXPECT_EQ(AfxMessageBox("inner", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(inner.Boxes().size(), 1u);
  }
  // The inner script's destructor has put the outer sink back, so this box reaches outer. The size
  // of 1 also shows that the inner box was not recorded twice.
  AfxMessageBox("outer");
  EXPECT_EQ(outer.Boxes().size(), 1u);
  EXPECT_EQ(outer.Boxes()[0].text, "outer");
}

TEST(StringResources, LoadStringFindsRegisteredTexts) {
  KesuRegisterStringResource(61001, "Erddruck");
  // Five bytes hold four characters and the terminator, so the eight-character text must be cut.
  char buffer[5];
  EXPECT_EQ(LoadStringA(nullptr, 61001, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "Erdd");
  // The buffer still holds "Erdd" here; an unknown id must clear it as well as return 0.
  EXPECT_EQ(LoadStringA(nullptr, 61999, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  const char* before = KesuFindStringResource(61001);
  KesuRegisterStringResource(61001, "Wasserdruck");
  EXPECT_STREQ(before, "Erddruck");  // a text handed out stays valid
  EXPECT_STREQ(KesuFindStringResource(61001), "Wasserdruck");
}

// Doc and Elem have the same layout, so only the type recorded with an id can tell them apart.
struct Doc {
  int value = 0;
};
struct Elem {
  int value = 0;
};

TEST(HandleTable, IdsAreSmallNonZeroAndTyped) {
  Doc doc;
  Elem elem;
  int d = CHandleTable::Add(&doc);
  int e = CHandleTable::Add(&elem);
  EXPECT_GT(d, 0);
  EXPECT_NE(d, e);
  EXPECT_EQ(CHandleTable::Add(&doc), d);  // same object, same id
  EXPECT_EQ(CHandleTable::Find<Doc>(d), &doc);
  EXPECT_EQ(CHandleTable::Find<Elem>(d), nullptr);  // wrong type
  EXPECT_EQ(CHandleTable::IdOf(&elem), e);
  // One entry is removed by id and the other by object pointer. The table is used without an
  // instance, so entries on these local objects would otherwise outlive the test.
  EXPECT_TRUE(CHandleTable::Remove(d));
  CHandleTable::RemoveObject(&elem);
  EXPECT_EQ(CHandleTable::Find<Elem>(e), nullptr);
}

TEST(HandleTable, StaleUnknownAndZeroIdsFindNothing) {
  auto* doc = new Doc;
  int id = CHandleTable::Add(doc);
  // The id is withdrawn before the object is deleted, so the table does not keep a pointer to
  // freed memory.
  CHandleTable::Remove(id);
  delete doc;
  auto* other = new Doc;  // may reuse the address, never the id
  int otherId = CHandleTable::Add(other);
  EXPECT_NE(otherId, id);
  EXPECT_EQ(CHandleTable::Find<Doc>(id), nullptr);
  EXPECT_EQ(CHandleTable::Find<Doc>(0), nullptr);
  EXPECT_EQ(CHandleTable::Find<Doc>(-5), nullptr);
  EXPECT_EQ(CHandleTable::Find<Doc>(0x7fffffff), nullptr);
  EXPECT_FALSE(CHandleTable::Remove(id));
  // A null object gets id 0, the same value that finds nothing, so 0 can serve as "no object".
  EXPECT_EQ(CHandleTable::Add<Doc>(nullptr), 0);
  CHandleTable::Remove(otherId);
  delete other;
}

TEST(Times, SystemTimeIsUtcAndFileTimesRoundTrip) {
  // The fields are year, month, day of week, day, hour, minute, second and milliseconds. A leap
  // day one second before midnight exercises the calendar arithmetic, and 999 ms shows that
  // fractions of a second survive the conversion.
  SYSTEMTIME st{2024, 2, 4, 29, 23, 59, 58, 999};
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  SYSTEMTIME back{};
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
  EXPECT_EQ(back.wYear, 2024);
  EXPECT_EQ(back.wMonth, 2);
  EXPECT_EQ(back.wDay, 29);
  EXPECT_EQ(back.wDayOfWeek, 4);  // a Thursday
  EXPECT_EQ(back.wHour, 23);
  EXPECT_EQ(back.wMilliseconds, 999);
  // Month 13 must be refused rather than carried over into January of the next year.
  SYSTEMTIME bad{2024, 13, 0, 1, 0, 0, 0, 0};
  EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));

  SYSTEMTIME now;
  GetSystemTime(&now);
  EXPECT_EQ(CTime::GetCurrentTime().FormatGmt("%Y"), CTime(time(nullptr)).FormatGmt("%Y"));
  EXPECT_GE(now.wYear, 2024);
}

TEST(Times, SpanFormat) {
  // Days, hours, minutes, seconds: 2 * 24 + 3 = 51 hours, 3064 minutes, 183845 seconds in total.
  // Format splits this up again, with %H showing only the 3 hours left after whole days.
  CTimeSpan span(2, 3, 4, 5);
  EXPECT_EQ(span.GetTotalSeconds(), ((2 * 24 + 3) * 60 + 4) * 60 + 5);
  EXPECT_EQ(span.Format("%D Tage %H:%M:%S %%"), "2 Tage 03:04:05 %");
  // 86400 seconds is exactly one day after the epoch. Formatting in GMT keeps the expected text
  // independent of the machine's time zone.
  CTime t(static_cast<time_t>(86400));
  EXPECT_EQ(t.FormatGmt("%d.%m.%Y %H:%M"), "02.01.1970 00:00");
  EXPECT_EQ((t + CTimeSpan(1, 0, 0, 0)) - t, CTimeSpan(86400));
}

TEST(Rectangles, Operations) {
  CRect r(10, 20, 110, 70);
  EXPECT_EQ(r.Width(), 100);
  EXPECT_EQ(r.Height(), 50);
  EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(110, 20)));  // right and bottom edges are outside
  // The intersection takes the larger left and top and the smaller right and bottom: (100, 20,
  // 110, 30). Disjoint rectangles give all zeros instead of an inverted rectangle.
  CRect i = r & CRect(100, 0, 200, 30);
  EXPECT_EQ(i, CRect(100, 20, 110, 30));
  EXPECT_TRUE((r & CRect(200, 200, 300, 300)).IsRectNull());
  EXPECT_EQ(r | CRect(0, 0, 0, 0), r);  // an empty rectangle takes no part
  // TopLeft gives access to the rectangle's own corner, so only left and top change and the size
  // grows from 100 x 50 to 110 x 70; it does not move the rectangle.
  r.TopLeft() = CPoint(0, 0);
  EXPECT_EQ(r, CRect(0, 0, 110, 70));
  // Each side moves inwards by 10, so width and height both shrink by 20.
  r.DeflateRect(10, 10);
  EXPECT_EQ(r, CRect(10, 10, 100, 60));
  CRect n(5, 5, 1, 1);
  // Swaps left with right and top with bottom where they are reversed, giving a positive size.
  n.NormalizeRect();
  EXPECT_EQ(n, CRect(1, 1, 5, 5));
}

}  // namespace
