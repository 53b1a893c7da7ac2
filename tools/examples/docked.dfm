object MainForm: TForm
  Left = 120
  Top = 90
  Width = 480
  Height = 320
  Caption = 'kwplay: a docked bar'
  object ToolBar1: TkwDockBar
    GapSize = 2
    Dock = dkTop
    object NewButton: TSpeedButton
      Left = 4
      Top = 4
      Width = 40
      Caption = 'New'
    end
    object OpenButton: TSpeedButton
      Left = 46
      Top = 4
      Width = 40
      Caption = 'Open'
    end
    object SaveButton: TSpeedButton
      Left = 88
      Top = 4
      Width = 40
      Caption = 'Save'
    end
    object kwSpace1: TkwSpace
      Left = 130
      Top = 4
    end
    object CutButton: TSpeedButton
      Left = 142
      Top = 4
      Width = 40
      Caption = 'Cut'
    end
    object CopyButton: TSpeedButton
      Left = 184
      Top = 4
      Width = 40
      Caption = 'Copy'
    end
  end
  object Document: TPanel
    Align = alClient
    BevelOuter = bvLowered
    Caption = 'Drag the bar by an empty spot'
  end
end
