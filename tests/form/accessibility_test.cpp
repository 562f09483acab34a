// What the window gives screen readers and high-contrast themes, for every
// face: each control's name, and the colours the window paints with.
#include "form/accessible_names.h"
#include "form/window_colours.h"
#include "form/window_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tt::form {
namespace {

TEST(AccessibleNames, EachControlSaysWhatItDoes)
{
    const std::pair<Control, std::string> names[] = {
        {Control::BExportar, "Aceptar: Transformar datos desde GEPA hacia Vestrano"},
        {Control::BImportar, "Aceptar: Transformar datos desde Vestrano hacia GEPA"},
        {Control::BClose, "Salir"},
        {Control::HelpButton, "F1 AYUDA: \xEDndice de la ayuda"},
        {Control::Directorios, "Carpeta en la que se encuentran los Ficheros TXT de GEPA"},
        {Control::Unidades, "Unidad"},
        {Control::ReportList, "Informe del proceso"},
    };
    std::set<std::string> distinct;
    for (const auto& [control, name] : names) {
        EXPECT_EQ(accessibleName(control), name);
        distinct.insert(accessibleName(control));
    }
    EXPECT_EQ(distinct.size(), std::size(kTabOrder)) << "every control of the tab order, each its own name";
}

TEST(AccessibleNames, TheNamesHoldWhatTheScreenShows)
{
    // A user of speech input says what is on screen: the button's text and
    // the caption of its half; the folder list's caption.
    const std::string exportName = accessibleName(Control::BExportar);
    const std::string importName = accessibleName(Control::BImportar);
    EXPECT_TRUE(exportName.starts_with(layout::kDirectionButtonText));
    EXPECT_TRUE(importName.starts_with(layout::kDirectionButtonText));
    EXPECT_NE(exportName.find("Transformar datos desde GEPA hacia Vestrano"), std::string::npos);
    EXPECT_NE(std::string(layout::kExportCaptionText).find("Transformar datos desde GEPA hacia Vestrano"), std::string::npos);
    EXPECT_NE(importName.find(layout::kImportCaptionText), std::string::npos);
    EXPECT_EQ(accessibleName(Control::Directorios), std::string(layout::kFolderCaptionText));
    EXPECT_NE(std::string(accessibleName(Control::HelpButton)).find(layout::kHelpButtonText), std::string::npos);
    // The report list says how to reach the restore.
    EXPECT_NE(std::string(accessibleDescription(Control::ReportList)).find("May\xFAs+F10"), std::string::npos);
    EXPECT_EQ(std::string(accessibleDescription(Control::BExportar)), "");
}

TEST(WindowColours, ContrastAsTheGuidelinesMeasureIt)
{
    EXPECT_DOUBLE_EQ(contrastRatio({0, 0, 0}, {255, 255, 255}), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio({255, 255, 255}, {0, 0, 0}), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio({12, 34, 56}, {12, 34, 56}), 1.0);
    // #777777 on white: 4.48, just short of 4.5.
    EXPECT_NEAR(contrastRatio({0x77, 0x77, 0x77}, {255, 255, 255}), 4.48, 0.01);
}

TEST(WindowColours, SystemColoursOnlyUnderHighContrastOrWhereSystemTextWouldNotStandOut)
{
    struct Case {
        const char* name;
        bool highContrast;
        Rgb text;
        bool systemOnly;
    };
    const Case cases[] = {
        {"the usual black text", false, {0, 0, 0}, false},
        {"dark grey text", false, {0x33, 0x33, 0x33}, false},
        {"a high-contrast theme with black text", true, {0, 0, 0}, true},
        {"white text of a dark theme", false, {255, 255, 255}, true},
        // Readable on white but not on the gradient's deepest colour.
        {"mid grey text", false, {0x70, 0x70, 0x70}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(systemColoursOnly(c.highContrast, c.text), c.systemOnly) << c.name;
}

TEST(WindowColours, UnderHighContrastNothingOfTheDesignIsPainted)
{
    const WindowColours system = windowColours(true);
    EXPECT_FALSE(system.gradients);
    const Paint all[] = {system.panel,          system.captionText,   system.folderCaptionText,
                         system.folderCaptionBackground, system.pathText, system.versionText,
                         system.listBackground, system.listText,      system.warningText,
                         system.selectionBackground, system.selectionText, system.glyph,
                         system.disabledGlyph};
    for (const Paint& paint : all)
        EXPECT_TRUE(paint.fromSystem);
    // Text on the lists and on the panels in the system's pairs.
    EXPECT_EQ(system.listText, Paint::of(SystemColour::WindowText));
    EXPECT_EQ(system.listBackground, Paint::of(SystemColour::Window));
    EXPECT_EQ(system.captionText, Paint::of(SystemColour::ButtonText));
    EXPECT_EQ(system.panel, Paint::of(SystemColour::ButtonFace));

    // Otherwise the design as it was.
    const WindowColours design = windowColours(false);
    EXPECT_TRUE(design.gradients);
    EXPECT_EQ(design.listBackground, Paint::of(layout::kListBackground));
    EXPECT_EQ(design.warningText, Paint::of(layout::kWarningText));
    EXPECT_EQ(design.folderCaptionText, Paint::of(layout::kBlue));
    EXPECT_EQ(design.versionText, Paint::of(layout::kRed));
}

}  // namespace
}  // namespace tt::form
