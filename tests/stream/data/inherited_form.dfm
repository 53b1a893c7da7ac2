inherited ChildForm: TTestForm
  Caption = 'Inherited'
  PixelsPerInch = 96
  TextHeight = 13
  inherited ToolBar1: TTestPanel [0]
    Visible = False
    inline Frame1: TTestPanel
      Left = 8
      Top = 8
      Width = 120
      Height = 40
      ExplicitTop = 10
      ExplicitHeight = 44
    end
  end
  object Extra: TTestTimer [1]
    Enabled = False
  end
end
