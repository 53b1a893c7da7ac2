object MainForm: TForm
  Left = 120
  Top = 90
  Width = 480
  Height = 320
  Caption = 'kwplay: a bar that keeps its place'
  object ToolBar1: TkwDockBar
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoSave, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock]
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
  end
end
