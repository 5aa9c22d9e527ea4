' Macro functions for the printout documents: a formula calls them with the
' prefix "@", e.g. "A = @KreisFlaeche(d) = 0.00 [cm²]".
Option Explicit

' Area of a circle of diameter d.
Function KreisFlaeche(d)
  KreisFlaeche = 3.14159265358979 * d * d / 4
End Function

' The larger of two values.
Function Groesser(a, b)
  If a > b Then Groesser = a Else Groesser = b
End Function

' A verdict text for a utilisation: "erfüllt" up to 1, else "nicht erfüllt".
Function Nachweis(eta)
  If eta <= 1 Then
    Nachweis = "erfüllt"
  Else
    Nachweis = "nicht erfüllt"
  End If
End Function

Sub OnInitDocument(name, folder)
End Sub

Sub OnExitDocument(name, folder)
End Sub

Sub OnStartCalculation(name, folder)
End Sub

Sub OnEndCalculation(name, folder)
End Sub
