#pragma once
// The window's design, shared by its faces: sizes and positions in pixels
// at 96 dots per inch (relative to the parent panel), colours, fonts and
// fixed texts. Colours are kept as the design stores them, red in the low
// byte and blue in the high byte. The controls that the design names
// (BExportar, Directorios, ...) keep their names; the panels, labels and
// button that it numbers (Draw3D1, Label3, Button1) say what they are, with
// the design's name beside.
namespace tt::form::layout {

struct Box {
    int left;
    int top;
    int width;
    int height;
};

// A colour as the design stores it: 0x00BBGGRR.
struct DesignColour {
    unsigned bgr;
    constexpr int red() const { return static_cast<int>(bgr & 0xFF); }
    constexpr int green() const { return static_cast<int>((bgr >> 8) & 0xFF); }
    constexpr int blue() const { return static_cast<int>((bgr >> 16) & 0xFF); }
    bool operator==(const DesignColour&) const = default;
};

// The vertical gradient of a panel: from `end` at the top edge to `middle`
// at half height, and on to `start` at the bottom edge. `background` lies
// under it and shows only where an opaque label paints it.
struct Gradient {
    DesignColour start;
    DesignColour middle;
    DesignColour end;
    DesignColour background;
};

struct Font {
    const char* family;  // where the system lacks it, the nearest sans-serif
    int pixelHeight;
    bool bold;
};

inline constexpr const char* kWindowCaption = "Exportar e importar datos entre Vestrano y GEPA";
inline constexpr int kClientWidth = 599;
inline constexpr int kClientHeight = 270;
inline constexpr int kDesignDpi = 96;
inline constexpr int kHelpContext = 3;  // of the window and every focusable control

// The two halves of the top band and the bottom band below them.
inline constexpr Box kExportPanel{0, 0, 289, 101};    // Draw3D2 in the design
inline constexpr Box kImportPanel{289, 0, 310, 101};  // Draw3D3
inline constexpr Box kFolderPanel{0, 101, 599, 169};  // Draw3D1
// A half left alone fills the whole top band.
inline constexpr Box kWholeTopBand{0, 0, kClientWidth, 101};

inline constexpr Gradient kTopBandGradient{{8246265}, {0xFFFFFF}, {14544639}, {0x00FF00}};
inline constexpr Gradient kFolderPanelGradient{{16698818}, {16708303}, {15128780}, {15128780}};

// On the export half.
inline constexpr Box kExportCaption{24, 24, 265, 57};  // Label3
inline constexpr Box kBExportar{88, 72, 89, 25};
// On the import half.
inline constexpr Box kImportCaption{8, 24, 305, 57};  // Label4
inline constexpr Box kBImportar{96, 72, 89, 25};
// On the bottom band.
inline constexpr Box kFolderCaption{9, 5, 280, 13};    // Label5, opaque
inline constexpr Box kPathCaption{9, 19, 59, 13};      // Label6, opaque
inline constexpr Box kCurrentPath{70, 20, 0, 13};      // Label2, as wide as its text
inline constexpr Box kDirectorios{8, 34, 287, 106};    // the folder list
inline constexpr int kDirectoriosItemHeight = 16;
inline constexpr int kFolderIndentStep = 10;           // one level deeper in the folder list
inline constexpr Box kUnidades{8, 142, 137, 19};       // the drive list
inline constexpr Box kHelpButton{220, 142, 75, 21};    // Button1
inline constexpr Box kBClose{385, 105, 89, 25};
inline constexpr Box kVersionLabel{368, 142, 212, 13}; // Label1
// The report of a finished run, in the free area right of the folder list,
// below the path (which may reach past the list) and above BClose; not in
// the original design.
inline constexpr Box kReportList{301, 34, 292, 68};
// Inside it, a line: a margin, the mark of a warning or a note (an icon on
// an entry's first line), a gap, the text; an entry's detail further in.
inline constexpr int kReportMargin = 2;
inline constexpr int kReportIconSize = 12;
inline constexpr int kReportIconGap = 3;
inline constexpr int kReportDetailIndent = 12;

inline constexpr DesignColour kListBackground{16776176};
inline constexpr DesignColour kBlue{0xFF0000};
inline constexpr DesignColour kRed{0x0000FF};
// The text of a warning in the report of a run: dark red.
inline constexpr DesignColour kWarningText{0x000099};
// The tick of the direction buttons (the OK kind's glyph): green.
inline constexpr DesignColour kTickColour{0x008000};

// A one-line label widened to its text stays this far inside the window's
// right edge; the current path starts this far after its caption's text.
inline constexpr int kLabelMargin = 2;
inline constexpr int kPathCaptionGap = 3;

inline constexpr Font kWindowFont{"MS Sans Serif", 11, false};
inline constexpr Font kBoldWindowFont{"MS Sans Serif", 11, true};
inline constexpr Font kCaptionFont{"Arial", 16, true};

inline constexpr const char* kExportCaptionText = "Transformar datos desde GEPA hacia Vestrano ";
inline constexpr const char* kImportCaptionText = "Transformar datos desde Vestrano hacia GEPA";
inline constexpr const char* kDirectionButtonText = "Aceptar";
inline constexpr const char* kFolderCaptionText = "Carpeta en la que se encuentran los Ficheros TXT de GEPA";
inline constexpr const char* kPathCaptionText = "Ruta Actual:";
inline constexpr const char* kHelpButtonText = "F1 AYUDA";
inline constexpr const char* kCloseButtonText = "&Salir";
inline constexpr const char* kVersionText = "TransVestranoGEPA para VX20 V-1.0";

// The position of a docked window in its parent's client area.
inline constexpr int kDockedLeft = 2;
inline constexpr int kDockedTop = 2;

}  // namespace tt::form::layout
