object KeyForm: TForm
  Left = 100
  Top = 100
  Width = 300
  Height = 200
  Caption = 'Keys'
  object Edit1: TEdit
    Left = 10
    Top = 10
  end
  object Edit2: TEdit
    Left = 10
    Top = 40
  end
end
