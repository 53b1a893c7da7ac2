object MainForm: TForm
  Left = 120
  Top = 90
  Width = 480
  Height = 320
  Caption = 'A bar from a stored form'
  object EditBar: TkwDockBar
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoSave, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock]
    Caption = 'Edit'
    FloatLeft = 640
    FloatTop = 120
    GapSize = 2
    Dock = dkTop
    OnDocked = EditBarDocked
    object CutButton: TSpeedButton
      Left = 4
      Top = 4
      Width = 40
      Caption = 'Cut'
    end
    object CopyButton: TSpeedButton
      Left = 46
      Top = 4
      Width = 40
      Caption = 'Copy'
    end
    object kwSpace1: TkwSpace
      Left = 88
      Top = 4
    end
    object PasteButton: TSpeedButton
      Left = 100
      Top = 4
      Width = 40
      Caption = 'Paste'
    end
  end
  object Document: TPanel
    Align = alClient
    BevelOuter = bvLowered
    Caption = 'Drag the bar to another edge; it is there again next time'
  end
end
