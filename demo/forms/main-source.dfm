object MainForm: TForm
  Left = 180
  Top = 110
  Width = 640
  Height = 480
  Caption = 'Dock bar demo'
  Color = clBtnFace
  object StandardBar: TkwDockBar
    Caption = 'Standard'
    FloatLeft = 180
    FloatTop = 50
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoSave, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock]
    Style = kwdWin97
    Dock = dkTop
    OnDocked = BarDocked
    OnHide = BarHidden
    OnShow = BarShown
    object NewButton: TSpeedButton
      Left = 4
      Top = 4
      Width = 23
      Height = 22
      Hint = 'New'
      Flat = True
      OnClick = ToolClick
    end
    object OpenButton: TSpeedButton
      Left = 27
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Open'
      Flat = True
      OnClick = ToolClick
    end
    object SaveButton: TSpeedButton
      Left = 50
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Save'
      Flat = True
      OnClick = ToolClick
    end
    object StandardSpace1: TkwSpace
      Left = 73
      Top = 4
    end
    object CutButton: TSpeedButton
      Left = 83
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Cut'
      Flat = True
      OnClick = ToolClick
    end
    object CopyButton: TSpeedButton
      Left = 106
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Copy'
      Flat = True
      OnClick = ToolClick
    end
    object PasteButton: TSpeedButton
      Left = 129
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Paste'
      Flat = True
      OnClick = ToolClick
    end
    object StandardSpace2: TkwSpace
      Left = 152
      Top = 4
    end
    object UndoButton: TSpeedButton
      Left = 162
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Undo'
      Flat = True
      OnClick = ToolClick
    end
    object RedoButton: TSpeedButton
      Left = 185
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Redo'
      Flat = True
      OnClick = ToolClick
    end
    object StandardSpace3: TkwSpace
      Left = 208
      Top = 4
    end
    object HelpButton: TSpeedButton
      Left = 218
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Help'
      Flat = True
      OnClick = ToolClick
    end
  end
  object DrawingBar: TkwDockBar
    Caption = 'Drawing'
    FloatLeft = 826
    FloatTop = 230
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoSave, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock]
    Color = $00FFF4E8
    Style = kwdWin95
    Dock = dkLeft
    OnDocked = BarDocked
    OnHide = BarHidden
    OnShow = BarShown
    Background.Style = kwdGradient
    Background.Gradient = $00C08040
    object PencilButton: TSpeedButton
      Left = 4
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Pencil'
      Flat = True
      OnClick = ToolClick
    end
    object BrushButton: TSpeedButton
      Left = 4
      Top = 27
      Width = 23
      Height = 22
      Hint = 'Brush'
      Flat = True
      OnClick = ToolClick
    end
    object DrawingSpace1: TkwSpace
      Left = 4
      Top = 50
    end
    object LineButton: TSpeedButton
      Left = 4
      Top = 60
      Width = 23
      Height = 22
      Hint = 'Line'
      Flat = True
      OnClick = ToolClick
    end
    object RectButton: TSpeedButton
      Left = 4
      Top = 83
      Width = 23
      Height = 22
      Hint = 'Rectangle'
      Flat = True
      OnClick = ToolClick
    end
    object EllipseButton: TSpeedButton
      Left = 4
      Top = 106
      Width = 23
      Height = 22
      Hint = 'Ellipse'
      Flat = True
      OnClick = ToolClick
    end
    object DrawingSpace2: TkwSpace
      Left = 4
      Top = 129
    end
    object EraserButton: TSpeedButton
      Left = 4
      Top = 139
      Width = 23
      Height = 22
      Hint = 'Eraser'
      Flat = True
      OnClick = ToolClick
    end
    object TextButton: TSpeedButton
      Left = 4
      Top = 162
      Width = 23
      Height = 22
      Hint = 'Text'
      Flat = True
      OnClick = ToolClick
    end
  end
  object FormatBar: TkwDockBar
    Caption = 'Format'
    FloatLeft = 826
    FloatTop = 350
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoSave, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock]
    Style = kwdWin31
    Dock = dkBottom
    OnDocked = BarDocked
    OnHide = BarHidden
    OnShow = BarShown
    Background.Style = kwdPicturePattern
    object AlignleftButton: TSpeedButton
      Left = 4
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Align left'
      OnClick = ToolClick
    end
    object AligncenterButton: TSpeedButton
      Left = 27
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Centre'
      OnClick = ToolClick
    end
    object AlignrightButton: TSpeedButton
      Left = 50
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Align right'
      OnClick = ToolClick
    end
    object FormatSpace1: TkwSpace
      Left = 73
      Top = 4
    end
    object BoldButton: TSpeedButton
      Left = 83
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Bold'
      OnClick = ToolClick
    end
    object ItalicButton: TSpeedButton
      Left = 106
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Italic'
      OnClick = ToolClick
    end
    object UnderlineButton: TSpeedButton
      Left = 129
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Underline'
      OnClick = ToolClick
    end
  end
  object ColourBar: TkwDockBar
    Width = 80
    Height = 56
    Caption = 'Colours'
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoSave, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock]
    FloatLeft = 650
    FloatTop = 400
    FloatWidth = 88
    FloatHeight = 84
    Style = kwdWin97
    Dock = dkFloat
    OnDocked = BarDocked
    OnHide = BarHidden
    OnShow = BarShown
    object RedButton: TSpeedButton
      Left = 4
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Red'
      Flat = True
      OnClick = ColourClick
    end
    object GreenButton: TSpeedButton
      Left = 27
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Green'
      Flat = True
      OnClick = ColourClick
    end
    object BlueButton: TSpeedButton
      Left = 50
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Blue'
      Flat = True
      OnClick = ColourClick
    end
    object YellowButton: TSpeedButton
      Left = 73
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Yellow'
      Flat = True
      OnClick = ColourClick
    end
    object BlackButton: TSpeedButton
      Left = 96
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Black'
      Flat = True
      OnClick = ColourClick
    end
    object WhiteButton: TSpeedButton
      Left = 119
      Top = 4
      Width = 23
      Height = 22
      Hint = 'White'
      Flat = True
      OnClick = ColourClick
    end
  end
  object TitleLabel: TLabel
    Left = 96
    Top = 96
    Caption = 'Dock bars'
    Font.Color = clNavy
    Font.Height = -20
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object HelpLabel1: TLabel
    Left = 96
    Top = 136
    Caption = 'Drag a bar by its border to another edge of the window, or into the middle to float it.'
  end
  object HelpLabel2: TLabel
    Left = 96
    Top = 156
    Caption = 'Double-click a bar, or the title of a floating bar, to float it or dock it back.'
  end
  object HelpLabel3: TLabel
    Left = 96
    Top = 176
    Caption = 'The close box of a floating bar hides it; click a tool button to see its name below.'
  end
  object ShowBarsButton: TSpeedButton
    Left = 96
    Top = 252
    Width = 120
    Height = 24
    Caption = 'Show all bars'
    OnClick = ShowBars
  end
  object StatusLabel: TLabel
    Left = 96
    Top = 216
    Caption = 'Ready.'
    Font.Color = clMaroon
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
end
