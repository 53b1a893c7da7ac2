object MainForm: TTestForm
  Left = 192
  Top = 107
  Width = 544
  Height = 375
  Caption = 'Main window'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  ClientWidth = 536
  ClientHeight = 348
  OldCreateOrder = False
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object ToolBar1: TTestPanel
    Left = 0
    Top = 0
    Width = 536
    Height = 30
    Tag = -1
    Caption = 
      'A caption that the designer split because it is longer than sixty' +
      '-four characters, with a line break'#13#10'and a quote: '''
    Color = $00E0E0E0
    Align = taTop
    Options = [toFloat, toSideDock, toAutoSize, toSave]
    BorderWidth = 2
    Background.Style = bsTiled
    Background.Opacity = $80
    TitleFont.Charset = ANSI_CHARSET
    TitleFont.Color = clCaptionText
    TitleFont.Height = -9
    TitleFont.Name = 'Small Fonts'
    TitleFont.Style = [fsBold]
    Buddy = Timer1
    OnDocked = ToolBar1Docked
    DesignSize = (
      536
      30)
    object SpeedButton1: TTestButton
      Left = 4
      Top = 4
      Width = 23
      Height = 22
      Caption = #8364' '#$263A
      ParentColor = True
      OnClick = SpeedButton1Click
      GroupIndex = 1
      Down = True
      Data = {
        000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
        2021}
      ExplicitLeft = 6
      ExplicitWidth = 25
    end
  end
  object Timer1: TTestTimer
    Interval = 500
    OnTimer = Timer1Timer
    Left = 16
    Top = 48
  end
end
