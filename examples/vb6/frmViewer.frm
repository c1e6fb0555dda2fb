VERSION 5.00
Object = "{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0"; "MSCOMCTL.OCX"
Begin VB.Form frmViewer 
   Caption         =   "ファイル一覧"
   ClientHeight    =   4215
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   6360
   LinkTopic       =   "Form1"
   ScaleHeight     =   4215
   ScaleWidth      =   6360
   StartUpPosition =   3  'Windows の既定値
   Begin VB.CommandButton cmdRefresh 
      Caption         =   "更新"
      Height          =   375
      Left            =   4920
      TabIndex        =   1
      Top             =   3720
      Width           =   1335
   End
   Begin MSComctlLib.ListView lvwFiles 
      Height          =   3495
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   6135
      _ExtentX        =   10821
      _ExtentY        =   6165
      View            =   3
      BeginProperty Font {0BE35203-8F91-11CE-9DE3-00AA004BB851} 
         Name            =   "ＭＳ Ｐゴシック"
         Size            =   9
         Charset         =   128
      EndProperty
   End
End
Attribute VB_Name = "frmViewer"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
' フォルダのファイルを一覧に出す
Option Explicit

Private Sub Form_Load()
    lvwFiles.ColumnHeaders.Add , , "名前"
    Refresh
End Sub

Private Sub cmdRefresh_Click()
    Refresh
End Sub

' 一覧を作り直す
Private Sub Refresh()
    Dim name As String
    lvwFiles.ListItems.Clear
    name = FirstFile(App.Path)
    Do While Len(name) > 0
        lvwFiles.ListItems.Add , , name
        name = Dir()
    Loop
End Sub
