object AboutBox: TTestForm
  Left = 200
  Top = 108
  Caption = 'About'
  ClientHeight = 213
  ClientWidth = 298
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TTestPanel
    Left = 8
    Top = 8
    Width = 281
    Height = 161
    object ProgramIcon: TImage
      Left = 8
      Top = 8
      Width = 65
      Height = 57
      Picture.Data = {
        055449636F6E0000010001002020100000000000E80200001600000028000000
        2000000040000000010004000000000000020000000000000000000000000000}
      Stretch = True
    end
  end
end
