#pragma once
// What a screen reader says of each control of the window, for every face
// (the texts are in messages.h).
#include "form/form_view.h"
#include "form/messages.h"

namespace tt::form {

constexpr const char* accessibleName(Control control)
{
    switch (control) {
    case Control::BExportar:
        return messages::kBExportarName;
    case Control::BImportar:
        return messages::kBImportarName;
    case Control::BClose:
        return messages::kBCloseName;
    case Control::HelpButton:
        return messages::kHelpButtonName;
    case Control::Directorios:
        return messages::kDirectoriosName;
    case Control::Unidades:
        return messages::kUnidadesName;
    case Control::ReportList:
        break;
    }
    return messages::kReportListName;
}

// How to use the control, where its name does not say it; empty for most.
constexpr const char* accessibleDescription(Control control)
{
    return control == Control::ReportList ? messages::kReportListDescription : "";
}

}  // namespace tt::form
