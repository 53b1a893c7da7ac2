/*
 * Keeps four window layouts as nested object text and pairs each with a short name and with lists
 * of the objects in it, sorted into dock bars, the tools on them and other panels. The texts are
 * private constants; the table built from them on first use is the only way out of here, and the
 * lookup by name searches that same table. The lists are written by hand and nothing here compares
 * them with the texts, so an object that is added, renamed or removed has to be changed in both
 * places.
 */
#include "MonkeyForms.h"

namespace kw::monkey {

namespace {

// One bar at the top of a form, with buttons and a spacer.
const char* const kOneBar = R"(object MainForm: TForm
  Left = 120
  Top = 90
  Width = 480
  Height = 320
  Caption = 'One bar'
  object ToolBar1: TkwDockBar
    GapSize = 2
    Dock = dkTop
    object NewButton: TSpeedButton
      Left = 4
      Top = 4
      Width = 40
      Caption = 'New'
    end
    object OpenButton: TSpeedButton
      Left = 46
      Top = 4
      Width = 40
      Caption = 'Open'
    end
    object kwSpace1: TkwSpace
      Left = 88
      Top = 4
    end
    object SaveButton: TSpeedButton
      Left = 100
      Top = 4
      Width = 40
      Caption = 'Save'
    end
  end
  object Document: TPanel
    Align = alClient
    Caption = 'Document'
  end
end
)";

// Three bars: one at the top, one floating, one in a side panel.
const char* const kThreeBars = R"(object MainForm: TForm
  Left = 100
  Top = 80
  Width = 560
  Height = 380
  Caption = 'Three bars'
  object TopBar: TkwDockBar
    Dock = dkTop
    object TopA: TSpeedButton
      Left = 4
      Top = 4
    end
    object TopB: TSpeedButton
      Left = 30
      Top = 4
    end
  end
  object SidePanel: TPanel
    Align = alLeft
    Width = 90
    object SideBar: TkwDockBar
      Dock = dkLeft
      object SideA: TSpeedButton
        Left = 4
        Top = 4
      end
      object SideB: TSpeedButton
        Left = 4
        Top = 30
      end
    end
  end
  object FloatBar: TkwDockBar
    FloatLeft = 320
    FloatTop = 220
    Options = [opAllowFloat, opAllowSideDock, opAllowTopBtmDock, opAutoAlign, opAutoSize, opCaption, opCloseBox, opSizeable, opDblClkDock]
    Dock = dkFloat
    object FloatA: TSpeedButton
      Left = 4
      Top = 4
    end
    object FloatB: TSpeedButton
      Left = 30
      Top = 4
    end
    object FloatC: TSpeedButton
      Left = 56
      Top = 4
    end
  end
  object Document: TPanel
    Align = alClient
    Caption = 'Document'
  end
end
)";

// A floating bar whose tools and spacers wrap into rows, and a docked one with spacers.
const char* const kWrapped = R"(object MainForm: TForm
  Left = 60
  Top = 60
  Width = 520
  Height = 360
  Caption = 'Wrapped rows'
  object RowBar: TkwDockBar
    GapSize = 1
    Style = kwdWin97
    Dock = dkTop
    object R1: TSpeedButton
      Left = 4
      Top = 4
    end
    object RSpace1: TkwSpace
      Left = 28
      Top = 4
    end
    object R2: TSpeedButton
      Left = 40
      Top = 4
    end
    object RSpace2: TkwSpace
      Left = 64
      Top = 4
    end
    object R3: TSpeedButton
      Left = 76
      Top = 4
    end
  end
  object WrapBar: TkwDockBar
    FloatLeft = 300
    FloatTop = 150
    FloatWidth = 90
    FloatHeight = 120
    GapSize = 2
    SpacesSize = 8
    Dock = dkFloat
    object W1: TSpeedButton
      Left = 4
      Top = 4
    end
    object W2: TSpeedButton
      Left = 30
      Top = 4
    end
    object WSpace1: TkwSpace
      Left = 56
      Top = 4
    end
    object W3: TSpeedButton
      Left = 66
      Top = 4
    end
    object W4: TSpeedButton
      Left = 4
      Top = 30
    end
    object WSpace2: TkwSpace
      Left = 30
      Top = 30
    end
    object W5: TSpeedButton
      Left = 40
      Top = 30
    end
    object W6: TSpeedButton
      Left = 66
      Top = 30
    end
  end
end
)";

// Four bars sharing rows at the top and bottom, two of them with an overflow chevron.
const char* const kRows = R"(object MainForm: TForm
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
)";

} // namespace

// Returns the whole table by reference. It is a function-local static, so it is built once, on the
// first call, and lives until the program ends; callers can keep the reference, or pointers to its
// entries, without owning anything. Being const, it cannot grow or be reordered, which would
// otherwise leave such pointers dangling.
const std::vector<MonkeyForm>& MonkeyForms() {
    // Each entry is filled by position: name, text, bars, tools, windows. The last three have the
    // same type, so swapping two of them still compiles and would only show up as wrong names at
    // run time. The lists are flat and ignore nesting: in "three", SideBar sits inside SidePanel,
    // yet one is listed as a bar and the other as a window. The form object itself, MainForm, is
    // in none of the lists, and "wrapped" has no panels, so its last list is empty.
    static const std::vector<MonkeyForm> forms = {
        {"one",
         kOneBar,
         {"ToolBar1"},
         {"NewButton", "OpenButton", "kwSpace1", "SaveButton"},
         {"Document"}},
        {"three",
         kThreeBars,
         {"TopBar", "SideBar", "FloatBar"},
         {"TopA", "TopB", "SideA", "SideB", "FloatA", "FloatB", "FloatC"},
         {"SidePanel", "Document"}},
        {"wrapped",
         kWrapped,
         {"RowBar", "WrapBar"},
         {"R1", "RSpace1", "R2", "RSpace2", "R3", "W1", "W2", "WSpace1", "W3", "W4", "WSpace2",
          "W5", "W6"},
         {}},
        {"rows",
         kRows,
         {"Alpha", "Beta", "Gamma", "Delta"},
         {"A1", "A2", "B1", "B2", "B3", "G1", "G2", "G3", "G4", "G5", "D1", "D2"},
         {"Document"}},
    };
    // Every call after the first skips the initializer and comes straight here with the same
    // object.
    return forms;
}

// Looks a form up by its exact, case-sensitive name. The result points into the shared table, so
// it stays valid for the rest of the program and must not be deleted.
const MonkeyForm* FindMonkeyForm(const std::string& name) {
    // Iterating by reference matters, because the address of the element is returned; a copy would
    // be gone once the function ends. For "three" the first entry fails the comparison and the
    // address of the second is returned. If two entries had the same name, the earlier one would
    // win.
    for (const MonkeyForm& f : MonkeyForms())
        if (f.Name == name)
            return &f;
    // An unknown name ends here, and so does an empty one, since no entry has an empty name.
    // Callers must check for null before using the result.
    return nullptr;
}

} // namespace kw::monkey
