object RowsForm: TForm
  Left = 180
  Top = 110
  Width = 340
  Height = 300
  Caption = 'Dock bars sharing a row'
  Color = clBtnFace
  object FileBar: TkwDockBar
    Caption = 'File'
    FloatLeft = 200
    FloatTop = 60
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock, opShareRow]
    Style = kwdWin95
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
  end
  object EditBar: TkwDockBar
    Caption = 'Edit'
    FloatLeft = 200
    FloatTop = 60
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock, opShareRow]
    Style = kwdWin95
    Dock = dkTop
    DockPos = 90
    OnDocked = BarDocked
    OnHide = BarHidden
    OnShow = BarShown
    object CutButton: TSpeedButton
      Left = 4
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Cut'
      Flat = True
      OnClick = ToolClick
    end
    object CopyButton: TSpeedButton
      Left = 27
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Copy'
      Flat = True
      OnClick = ToolClick
    end
    object PasteButton: TSpeedButton
      Left = 50
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Paste'
      Flat = True
      OnClick = ToolClick
    end
  end
  object HelpBar: TkwDockBar
    Caption = 'Help'
    FloatLeft = 200
    FloatTop = 60
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock, opShareRow]
    Style = kwdWin95
    Dock = dkTop
    DockPos = 190
    OnDocked = BarDocked
    OnHide = BarHidden
    OnShow = BarShown
    object HelpButton: TSpeedButton
      Left = 4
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
    FloatLeft = 200
    FloatTop = 60
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock, opShareRow, opOverflow]
    Style = kwdWin95
    Dock = dkTop
    DockRow = 1
    OnDocked = BarDocked
    OnHide = BarHidden
    OnShow = BarShown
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
      Left = 27
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Brush'
      Flat = True
      OnClick = ToolClick
    end
    object EraserButton: TSpeedButton
      Left = 50
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Eraser'
      Flat = True
      OnClick = ToolClick
    end
    object LineButton: TSpeedButton
      Left = 73
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Line'
      Flat = True
      OnClick = ToolClick
    end
    object RectButton: TSpeedButton
      Left = 96
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Rect'
      Flat = True
      OnClick = ToolClick
    end
    object EllipseButton: TSpeedButton
      Left = 119
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Ellipse'
      Flat = True
      OnClick = ToolClick
    end
    object TextButton: TSpeedButton
      Left = 142
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Text'
      Flat = True
      OnClick = ToolClick
    end
    object BoldButton: TSpeedButton
      Left = 165
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Bold'
      Flat = True
      OnClick = ToolClick
    end
    object ItalicButton: TSpeedButton
      Left = 188
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Italic'
      Flat = True
      OnClick = ToolClick
    end
    object UnderlineButton: TSpeedButton
      Left = 211
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Underline'
      Flat = True
      OnClick = ToolClick
    end
    object AlignleftButton: TSpeedButton
      Left = 234
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Alignleft'
      Flat = True
      OnClick = ToolClick
    end
    object AligncenterButton: TSpeedButton
      Left = 257
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Aligncenter'
      Flat = True
      OnClick = ToolClick
    end
    object AlignrightButton: TSpeedButton
      Left = 280
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Alignright'
      Flat = True
      OnClick = ToolClick
    end
    object UndoButton: TSpeedButton
      Left = 303
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Undo'
      Flat = True
      OnClick = ToolClick
    end
    object RedoButton: TSpeedButton
      Left = 326
      Top = 4
      Width = 23
      Height = 22
      Hint = 'Redo'
      Flat = True
      OnClick = ToolClick
    end
  end
  object HelpLabel1: TLabel
    Left = 24
    Top = 96
    Caption = 'Three short bars share the top row: drag one along it,'
  end
  object HelpLabel2: TLabel
    Left = 24
    Top = 116
    Caption = 'or below it for a new row. The Drawing bar is too short:'
  end
  object HelpLabel3: TLabel
    Left = 24
    Top = 136
    Caption = 'its chevron lists the tools that do not fit.'
  end
  object StatusLabel: TLabel
    Left = 24
    Top = 156
    Caption = 'Ready.'
    Font.Color = clMaroon
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
end
