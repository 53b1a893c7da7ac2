object GridForm: TTestForm
  Left = 0
  Top = 0
  Caption = 'Grid'
  ClientWidth = 300
  ClientHeight = 200
  object Header: TTestPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 20
    Sections = <
      item
        Text = 'Name'
        Width = 120
      end
      item
        Text = 'Size'
        Width = 60.5
      end>
  end
end
