// The Rich Textbox: an embedded control, class id
// {3B7C8860-D78F-101B-B9B5-04021C009402}, registered when a program that
// links this library loads it. It shows a read-only rich-edit child (the
// library "MSFTEDIT.DLL", loaded by name) that fills it, and answers
// InvokeHelper calls by dispatch id:
//   37 LoadFile(file, type)  type 0 RTF, 1 text
//   38 SaveFile(file, type)  written to a temporary file beside, then renamed
//   -501 BackColor, -517 Text ("\n" splits paragraphs), 8 SelStart,
//   5 SelLength (0 and 0 show the top), -550 Refresh;
// the other properties of the control's interface are kept as they are put.
#pragma once

#define KESU_RICHTEXTBOX_CLSID "{3B7C8860-D78F-101B-B9B5-04021C009402}"
#define KESU_RICHTEXTBOX_CLASS "KesuRichTextBox"

// The window class name (and proof that the library is linked).
extern "C" const char* KesuRichTextBoxClass();
