Attribute VB_Name = "Files"
' ファイル名の取り出し
Option Explicit

Public Function FirstFile(ByVal folder As String) As String
    FirstFile = Dir(folder & "\*.*")
End Function
