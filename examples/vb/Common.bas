Attribute VB_Name = "Common"
' ‹¤’Êƒ‚ƒWƒ…[ƒ‹
Option Explicit

Public Function Greeting() As String
    Greeting = "‚±‚ñ‚É‚¿‚Í" ' ‚ ‚¢‚³‚Â
End Function
