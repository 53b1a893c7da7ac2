object MainForm: TForm
  Left = 120
  Top = 90
  Width = 480
  Height = 320
  Caption = 'kwplay: bars sharing a row'
  object Bar1: TkwDockBar
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock, opShareRow]
    Dock = dkTop
    GapSize = 2
    object Bar1Tool1: TSpeedButton
      Left = 4
      Top = 4
      Width = 40
      Caption = '11'
    end
    object Bar1Tool2: TSpeedButton
      Left = 46
      Top = 4
      Width = 40
      Caption = '12'
    end
    object Bar1Tool3: TSpeedButton
      Left = 88
      Top = 4
      Width = 40
      Caption = '13'
    end
  end
  object Bar2: TkwDockBar
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock, opShareRow]
    Dock = dkTop
    GapSize = 2
    DockPos = 140
    object Bar2Tool1: TSpeedButton
      Left = 4
      Top = 4
      Width = 40
      Caption = '21'
    end
    object Bar2Tool2: TSpeedButton
      Left = 46
      Top = 4
      Width = 40
      Caption = '22'
    end
    object Bar2Tool3: TSpeedButton
      Left = 88
      Top = 4
      Width = 40
      Caption = '23'
    end
  end
  object Bar3: TkwDockBar
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock, opShareRow, opOverflow]
    Dock = dkTop
    GapSize = 2
    DockPos = 290
    object Bar3Tool1: TSpeedButton
      Left = 4
      Top = 4
      Width = 40
      Caption = '31'
    end
    object Bar3Tool2: TSpeedButton
      Left = 46
      Top = 4
      Width = 40
      Caption = '32'
    end
    object Bar3Tool3: TSpeedButton
      Left = 88
      Top = 4
      Width = 40
      Caption = '33'
    end
    object Bar3Tool4: TSpeedButton
      Left = 130
      Top = 4
      Width = 40
      Caption = '34'
    end
    object Bar3Tool5: TSpeedButton
      Left = 172
      Top = 4
      Width = 40
      Caption = '35'
    end
    object Bar3Tool6: TSpeedButton
      Left = 214
      Top = 4
      Width = 40
      Caption = '36'
    end
  end
  object Document: TPanel
    Align = alClient
    BevelOuter = bvLowered
  end
end
