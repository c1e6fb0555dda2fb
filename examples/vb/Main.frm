VERSION 5.00
Begin VB.Form frmMain
   Caption         =   "サンプル"
   ClientHeight    =   3000
   ClientWidth     =   4000
End
Attribute VB_Name = "frmMain"
' メインフォーム
Option Explicit

Private Sub Form_Load()
    ' 起動時の処理
    Me.Caption = Greeting()
End Sub
