object MainForm: TForm
  Left = 100
  Top = 80
  Width = 520
  Height = 360
  Caption = 'Rows'
  object Alpha: TkwDockBar
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock, opShareRow]
    Dock = dkTop
    GapSize = 2
    object A1: TSpeedButton
      Left = 4
      Top = 4
      Width = 40
    end
    object A2: TSpeedButton
      Left = 46
      Top = 4
      Width = 40
    end
  end
  object Beta: TkwDockBar
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock, opShareRow]
    Dock = dkTop
    GapSize = 2
    DockPos = 120
    object B1: TSpeedButton
      Left = 4
      Top = 4
      Width = 40
    end
    object B2: TSpeedButton
      Left = 46
      Top = 4
      Width = 40
    end
    object B3: TSpeedButton
      Left = 88
      Top = 4
      Width = 40
    end
  end
  object Gamma: TkwDockBar
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock, opShareRow, opOverflow]
    Dock = dkTop
    GapSize = 2
    DockPos = 300
    object G1: TSpeedButton
      Left = 4
      Top = 4
      Width = 40
    end
    object G2: TSpeedButton
      Left = 46
      Top = 4
      Width = 40
    end
    object G3: TSpeedButton
      Left = 88
      Top = 4
      Width = 40
    end
    object G4: TSpeedButton
      Left = 130
      Top = 4
      Width = 40
    end
    object G5: TSpeedButton
      Left = 172
      Top = 4
      Width = 40
    end
  end
  object Delta: TkwDockBar
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock, opShareRow, opOverflow]
    Dock = dkBottom
    GapSize = 2
    DockRow = 1
    DockPos = 40
    object D1: TSpeedButton
      Left = 4
      Top = 4
      Width = 40
    end
    object D2: TSpeedButton
      Left = 46
      Top = 4
      Width = 40
    end
  end
  object Document: TPanel
    Align = alClient
    Caption = 'Document'
  end
end
