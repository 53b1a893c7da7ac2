object FocusForm: TForm
  ActiveControl = Edit2
  Left = 100
  Top = 100
  Width = 360
  Height = 260
  Caption = 'Focus'
  object Label1: TLabel
    Left = 10
    Top = 14
    Caption = '&Name'
    FocusControl = Edit3
  end
  object Edit1: TEdit
    Left = 80
    Top = 10
  end
  object Panel1: TPanel
    Left = 10
    Top = 50
    Width = 300
    Height = 100
    object Edit2: TEdit
      Left = 10
      Top = 10
    end
    object Edit3: TEdit
      Left = 10
      Top = 50
    end
  end
end
