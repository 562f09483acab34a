// The window's decisions without a window: launch modes, the runs behind
// both buttons on real GEPA files and real dBase tables, the status handed
// to Vestrano, the Enter rule, help and the end of the program. The same
// tests hold for every face of the window.
#include "form/form_logic.h"
#include "recording_view.h"
#include "whole_files.h"
#include "dbase/dbf_table_store.h"
#include "platform/system_error_text.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/temp_folder.h"
#include "tests/unit/support/counted_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace tt::form {
namespace {

namespace fs = std::filesystem;
using testing::RecordingView;
using Requests = std::vector<std::string>;

using testing::makeReadOnly;
using testing::readFile;
using testing::writeFile;

std::string statusFile(const char* value) { return std::string("[Transformadores]\r\nTransformado=") + value + "\r\n"; }

class RecordingHelp : public HelpRequests {
public:
    Requests requests;
    void showContents(const std::string& file) override { requests.push_back("contents " + file); }
    void showContext(const std::string& file, int context) override
    {
        requests.push_back("context " + file + " " + std::to_string(context));
    }
};

using tt::testing::FixedClock;

// The form over a temporary folder with the GEPA files (gepa/), the
// working tables (vtemp/) and the program folder (programa/).
class FormRig {
public:
    FormRig() : programFolder_(programa().string()), store_(vtemp().string())
    {
        for (const char* name : {"gepa", "vtemp", "programa"})
            fs::create_directory(root() / name);
        view.folder = gepa().string();
    }

    fs::path gepa() const { return root() / "gepa"; }
    fs::path vtemp() const { return root() / "vtemp"; }
    fs::path programa() const { return root() / "programa"; }
    std::string ini() const { return readFile(programa() / "Vestrano.ini"); }
    std::string horario() const { return readFile(gepa() / "GEPA_HORARIO.TXT"); }

    FormLogic& open(const std::vector<std::string>& parameters)
    {
        const bool foreignWindowExists = view.foreignWindowExists;
        view = RecordingView{};
        view.foreignWindowExists = foreignWindowExists;
        view.folder = gepa().string();
        logic_ = std::make_unique<FormLogic>(view, FormServices{help, programFolder_, store_, clock_});
        view.attach(*logic_);
        logic_->FormCreate(parameters);
        return *logic_;
    }

    // The example school's GEPA files, every one of them well formed.
    void copyExampleSchool(const char* leaveOut = "")
    {
        for (const fs::directory_entry& file : fs::directory_iterator(fs::path(TT_EXAMPLES_DIR) / "escuela-ejemplo"))
            if (file.path().filename() != leaveOut)
                fs::copy_file(file.path(), gepa() / file.path().filename());
    }

    // The example school without its second teacher: other tables.
    void leaveOutSecondTeacher()
    {
        std::string teachers = readFile(gepa() / "gepa_prof.txt");
        const std::size_t secondLine = teachers.find("\r\n1P02");
        ASSERT_NE(secondLine, std::string::npos);
        teachers.erase(secondLine, teachers.find("\r\n", secondLine + 2) - secondLine);
        writeFile(gepa() / "gepa_prof.txt", teachers);
    }

    // The first teacher's line twice in the teachers' file.
    void repeatTheFirstTeacher()
    {
        std::string teachers = readFile(gepa() / "gepa_prof.txt");
        const std::size_t firstLine = teachers.find('\n') + 1;
        teachers.insert(firstLine, teachers.substr(firstLine, teachers.find('\n', firstLine) + 1 - firstLine));
        writeFile(gepa() / "gepa_prof.txt", teachers);
    }

    // The same school with teachers of other codes, as another school's
    // files would be.
    void useAnotherSchool()
    {
        std::string teachers = readFile(gepa() / "gepa_prof.txt");
        for (std::size_t at = teachers.find("\n1P0"); at != std::string::npos; at = teachers.find("\n1P0", at))
            teachers[at + 2] = 'Q';
        writeFile(gepa() / "gepa_prof.txt", teachers);
    }

    // A standalone exportar of the example school, then one of another
    // school's files in a window of its own, which is returned.
    FormLogic& exportAnotherSchool()
    {
        copyExampleSchool();
        open({}).BExportarClick();
        useAnotherSchool();
        FormLogic& form = open({});
        form.BExportarClick();
        return form;
    }

    // Vestrano's solution for the example school: one lesson on Monday's
    // first hour, and one not placed (day 0), which the export skips.
    void writeSoluc(const char* teacher = "P01")
    {
        std::vector<FieldDef> fields{{"DIA", FieldKind::Integer}};
        for (const char* name : {"HORA", "PROF", "CODGRUPO", "TAREA", "ASIG", "AULA"})
            fields.push_back({name, FieldKind::String, 10});
        store_.createTable("SOLUC", fields);
        auto table = store_.open("SOLUC", Access::ReadWrite, Sharing::Exclusive);
        for (const char* dia : {"1", "0"}) {
            table->append();
            table->setString("DIA", dia);
            table->setString("HORA", "1");
            table->setString("PROF", teacher);
            table->setString("CODGRUPO", "1ESOA");
            table->setString("TAREA", "");
            table->setString("ASIG", "MAT");
            table->setString("AULA", "AULA101");
            table->post();
        }
        table->close();
    }

    RecordingView view;
    RecordingHelp help;

private:
    fs::path root() const { return root_.path(); }

    tt::testing::TempFolder root_;
    ProgramFolder programFolder_;
    DbfTableStore store_;
    FixedClock clock_;
    std::unique_ptr<FormLogic> logic_;
};

const std::vector<std::string> kEmbeddedExportar{"exportar", "1A2B"};
const std::vector<std::string> kEmbeddedImportar{"importar", "1A2B"};
const std::string kNotAnInteger = "' no es un valor entero v\xE1lido.";

struct LaunchCase {
    const char* name;
    std::vector<std::string> parameters;
    Requests requests;
    VisibleHalf half;
};

class LaunchModes : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchModes, DockShowHalfOrStayStandalone)
{
    const LaunchCase& c = GetParam();
    FormRig rig;
    FormLogic& form = rig.open(c.parameters);
    const bool embedded = !c.requests.empty() && c.requests[0] == "no frame";
    EXPECT_EQ(rig.view.requests, c.requests);
    EXPECT_EQ(form.numParametros(), embedded ? 2 : 0);
    EXPECT_EQ(form.visibleHalf(), c.half);
    EXPECT_EQ(form.estadoProceso(), 0);
    EXPECT_EQ(rig.ini(), "<none>");
}

const Requests kDocked{"no frame", "dock into 1A2B at 2,2"};
Requests docked(const char* half)
{
    Requests requests = kDocked;
    requests.push_back(half);
    return requests;
}
Requests errorBox(const std::string& handle) { return {"error: '$" + handle + kNotAnInteger}; }

INSTANTIATE_TEST_SUITE_P(
    Form, LaunchModes,
    ::testing::Values(
        LaunchCase{"NoParameters", {}, {}, VisibleHalf::Both},
        LaunchCase{"ModeWordAlone", {"importar"}, {}, VisibleHalf::Both},
        LaunchCase{"ThreeParameters", {"importar", "1A2B", "x"}, {}, VisibleHalf::Both},
        LaunchCase{"Importar", kEmbeddedImportar, docked("only the import half"), VisibleHalf::Importar},
        LaunchCase{"ExportarUpperCaseSmallHexLetters", {"EXPORTAR", "1a2b"}, docked("only the export half"),
                   VisibleHalf::Exportar},
        LaunchCase{"MixedCaseModeWord", {"ImPoRtAr", "1A2B"}, docked("only the import half"),
                   VisibleHalf::Importar},
        LaunchCase{"LeadingZeros", {"importar", "000000001A2B"}, docked("only the import half"),
                   VisibleHalf::Importar},
        LaunchCase{"LargestHandle", {"exportar", "FFFFFFFF"},
                   {"no frame", "dock into FFFFFFFF at 2,2", "only the export half"}, VisibleHalf::Exportar},
        LaunchCase{"UnknownModeWordShowsBothHalves", {"convertir", "1A2B"}, kDocked, VisibleHalf::Both},
        LaunchCase{"HexPrefix", {"importar", "0x1A2B"}, errorBox("0x1A2B"), VisibleHalf::Both},
        LaunchCase{"DollarPrefix", {"importar", "$1A2B"}, errorBox("$1A2B"), VisibleHalf::Both},
        LaunchCase{"Beyond32Bits", {"importar", "123456789"}, errorBox("123456789"), VisibleHalf::Both},
        LaunchCase{"EmptyHandle", {"importar", ""}, errorBox(""), VisibleHalf::Both},
        LaunchCase{"BlankInTheHandle", {"importar", "1A 2B"}, errorBox("1A 2B"), VisibleHalf::Both},
        LaunchCase{"LetterBeyondF", {"exportar", "1G"}, errorBox("1G"), VisibleHalf::Both},
        LaunchCase{"SignedHandle", {"exportar", "-1"}, errorBox("-1"), VisibleHalf::Both}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

TEST(Form, AHandleThatNamesNoWindowStaysEmbeddedWithoutFrameAtTheSamePlace)
{
    FormRig rig;
    rig.view.foreignWindowExists = false;
    FormLogic& form = rig.open(kEmbeddedImportar);
    EXPECT_EQ(rig.view.requests,
              (Requests{"no frame", "dock into 1A2B at 2,2", "move to 2,2", "only the import half"}));
    EXPECT_EQ(form.numParametros(), 2);
    EXPECT_TRUE(form.closeRequested());
    EXPECT_EQ(rig.ini(), statusFile("0"));
}

class StatusOnClose : public ::testing::TestWithParam<std::pair<std::vector<std::string>, const char*>> {};

TEST_P(StatusOnClose, WrittenOnlyWhenEmbedded)
{
    const auto& [parameters, written] = GetParam();
    FormRig rig;
    FormLogic& form = rig.open(parameters);
    EXPECT_TRUE(form.closeRequested());
    EXPECT_EQ(rig.ini(), written);
    EXPECT_EQ(rig.view.programEnds, 1);
    // A second close after the end changes nothing.
    EXPECT_TRUE(form.closeRequested());
    EXPECT_EQ(rig.view.programEnds, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Form, StatusOnClose,
    ::testing::Values(std::make_pair(std::vector<std::string>{}, "<none>"),
                      std::make_pair(std::vector<std::string>{"importar"}, "<none>"),
                      std::make_pair(std::vector<std::string>{"importar", "0x1A2B"}, "<none>"),
                      std::make_pair(std::vector<std::string>{"importar", "1A2B"}, "[Transformadores]\r\nTransformado=0\r\n"),
                      std::make_pair(std::vector<std::string>{"otra", "1A2B"}, "[Transformadores]\r\nTransformado=0\r\n")));

TEST(Form, BCloseAsksTheWindowToClose)
{
    FormRig rig;
    FormLogic& form = rig.open(kEmbeddedExportar);
    rig.view.requests.clear();
    form.BCloseClick();
    EXPECT_EQ(rig.view.requests, (Requests{"close", "end"}));
    EXPECT_EQ(rig.ini(), statusFile("0"));
}

// The box of a status file that cannot be written: the prescribed words,
// why, and what becomes of the window.
std::string unwrittenStatusBox(const FormRig& rig, const std::string& why, const char* consequence)
{
    return "error: Unable to write to " + (rig.programa() / "Vestrano.ini").string() + ".\n\n" + why + ".\n\n" +
           consequence;
}

constexpr const char* kSecondCloseEnds =
    "Al cerrar de nuevo la ventana se vuelve a intentar; si tampoco entonces puede escribirse, la ventana se "
    "cierra igualmente y Vestrano no recibe el resultado de este proceso.";

TEST(Form, AStatusFileThatCannotBeWrittenKeepsTheWindowForOneMoreClose)
{
    for (const bool writableBySecondClose : {false, true}) {
        SCOPED_TRACE(writableBySecondClose ? "writable by the second close" : "never writable");
        FormRig rig;
        const std::string before = statusFile("1");
        writeFile(rig.programa() / "Vestrano.ini", before);
        makeReadOnly(rig.programa() / "Vestrano.ini");
        FormLogic& form = rig.open(kEmbeddedExportar);
        rig.view.requests.clear();
        EXPECT_FALSE(form.closeRequested());
        EXPECT_EQ(rig.view.requests, Requests{unwrittenStatusBox(rig, "El archivo es de solo lectura", kSecondCloseEnds)});
        EXPECT_EQ(rig.view.programEnds, 0);

        // The second close tries again and ends the program, without
        // another box when the file still cannot be written.
        if (writableBySecondClose)
            fs::permissions(rig.programa() / "Vestrano.ini", fs::perms::owner_write, fs::perm_options::add);
        rig.view.requests.clear();
        EXPECT_TRUE(form.closeRequested());
        EXPECT_EQ(rig.view.requests, Requests{"end"});
        EXPECT_EQ(rig.view.programEnds, 1);
        EXPECT_EQ(rig.ini(), writableBySecondClose ? statusFile("0") : before);
        fs::permissions(rig.programa() / "Vestrano.ini", fs::perms::owner_write, fs::perm_options::add);
    }
}

TEST(Form, TheBoxSaysWhyTheStatusFileCannotBeWritten)
{
    FormRig rig;
    FormLogic& form = rig.open(kEmbeddedExportar);
    const fs::path ini = rig.programa() / "Vestrano.ini";
    fs::remove(rig.programa());  // the program's folder is gone: nothing can be created there
    rig.view.requests.clear();
    EXPECT_FALSE(form.closeRequested());
    ASSERT_EQ(rig.view.requests.size(), 1u);
    // The system's words: which file, and that its folder is missing.
    EXPECT_EQ(rig.view.requests[0],
              unwrittenStatusBox(rig, "No se puede crear el archivo " + ini.string() + ": no existe", kSecondCloseEnds));
}

TEST(Form, OnlyTheStatusKeyChangesInAnExistingFile)
{
    FormRig rig;
    const std::string before = "; Vestrano\n[General]\r\nRuta=C:\\VTEMP\r\n\r\n[TRANSFORMADORES]\r\n"
                               "Otro=\xF1\r\ntransformado=1\r\n\r\n[Final]\nX=1";
    std::string after = before;
    after.replace(after.find("transformado=1"), 14, "transformado=0");
    writeFile(rig.programa() / "Vestrano.ini", before);
    FormLogic& form = rig.open(kEmbeddedImportar);
    EXPECT_TRUE(form.closeRequested());
    EXPECT_EQ(rig.ini(), after);
}

TEST(Form, ForeignWindowGoneWritesTheStatusAndEndsTheProgram)
{
    FormRig rig;
    FormLogic& form = rig.open(kEmbeddedImportar);
    rig.view.requests.clear();
    form.parentWindowGone();
    EXPECT_EQ(rig.view.requests, Requests{"end"});
    EXPECT_EQ(rig.ini(), statusFile("0"));
    // The close that follows the end writes nothing more.
    fs::remove(rig.programa() / "Vestrano.ini");
    EXPECT_TRUE(form.closeRequested());
    form.parentWindowGone();
    EXPECT_EQ(rig.view.programEnds, 1);
    EXPECT_EQ(rig.ini(), "<none>");
}

TEST(Form, ForeignWindowGoneEndsTheProgramEvenWhenTheStatusCannotBeWritten)
{
    FormRig rig;
    FormLogic& form = rig.open(kEmbeddedImportar);
    writeFile(rig.programa() / "Vestrano.ini", statusFile("1"));
    makeReadOnly(rig.programa() / "Vestrano.ini");
    rig.view.requests.clear();
    form.parentWindowGone();
    EXPECT_EQ(rig.view.requests,
              (Requests{unwrittenStatusBox(rig, "El archivo es de solo lectura",
                                           "La ventana de Vestrano se ha cerrado: el programa termina y Vestrano no "
                                           "recibe el resultado de este proceso."),
                        "end"}));
    fs::permissions(rig.programa() / "Vestrano.ini", fs::perms::owner_write, fs::perm_options::add);
}

TEST(Form, ExportarStandaloneDisablesBothDirectionsAndKeepsTheWindow)
{
    FormRig rig;
    rig.copyExampleSchool();
    FormLogic& form = rig.open({});
    rig.view.click(Control::BExportar);
    EXPECT_EQ(rig.view.requests, (Requests{"click BExportar", "info: Proceso finalizado", "direction buttons off",
                                           "report of 6", "focus informe"}));
    EXPECT_EQ(form.estadoProceso(), 1);
    EXPECT_FALSE(rig.view.busy);
    for (const char* table : {"ASIGNOMT", "PROFT", "AULAT", "GRUPOST", "ASIGT", "DIASHORAST"})
        EXPECT_TRUE(fs::exists(rig.vtemp() / (std::string(table) + ".DBF"))) << table;
    EXPECT_EQ(form.written().size(), 6u);
    EXPECT_TRUE(form.closeRequested());
    EXPECT_EQ(rig.ini(), "<none>");
}

struct EmbeddedExportarCase {
    const char* name;
    const char* leaveOut;
    Requests messages;
    const char* status;
    const char* reportOf;  // the entries of the report shown after the run
};

class EmbeddedExportar : public ::testing::TestWithParam<EmbeddedExportarCase> {};

TEST_P(EmbeddedExportar, ClosesItselfAndHandsTheStatusToVestrano)
{
    const EmbeddedExportarCase& c = GetParam();
    FormRig rig;
    rig.copyExampleSchool(c.leaveOut);
    FormLogic& form = rig.open(kEmbeddedExportar);
    rig.view.requests.clear();
    form.BExportarClick();
    Requests expected = c.messages;
    for (const char* last : {"direction buttons off", c.reportOf, "focus informe", "close", "end"})
        expected.push_back(last);
    EXPECT_EQ(rig.view.requests, expected);
    EXPECT_FALSE(rig.view.open);
    EXPECT_EQ(rig.ini(), statusFile(c.status));
}

INSTANTIATE_TEST_SUITE_P(
    Form, EmbeddedExportar,
    ::testing::Values(
        EmbeddedExportarCase{"AllFiles", "", {"info: Proceso finalizado"}, "1", "report of 6"},
        EmbeddedExportarCase{"TeachersFileMissing",
                               "gepa_prof.txt",
                               {"info: No existe archivo de profesores (GEPA_PROF.TXT) [busy]",
                                "info: Proceso finalizado"},
                               "-1",
                               "report of 5"},
        // The activities file is optional: the status stays 1.
        EmbeddedExportarCase{"ActivitiesFileMissing", "GEPA_ACTIVIDADES.TXT", {"info: Proceso finalizado"}, "1",
                               "report of 6"}),
    [](const ::testing::TestParamInfo<EmbeddedExportarCase>& info) { return std::string(info.param.name); });

struct MissingFolderCase {
    const char* name;
    Control button;
    bool embedded;
    const char* written;
};

class MissingFolder : public ::testing::TestWithParam<MissingFolderCase> {};

TEST_P(MissingFolder, SaysSoAndLeavesBothDirectionsOn)
{
    const MissingFolderCase& c = GetParam();
    FormRig rig;
    rig.open(c.embedded ? std::vector<std::string>{"otra", "1A2B"} : std::vector<std::string>{});
    // The chosen folder goes away after it was chosen.
    fs::remove_all(rig.gepa());
    rig.view.requests.clear();
    rig.view.click(c.button);
    // The folder that is gone, as a second paragraph of the same box.
    Requests expected{std::string("click ") + testing::nameOf(c.button),
                      "info: No existe la carpeta\n\n" + rig.gepa().string()};
    if (c.embedded) {
        expected.push_back("close");
        expected.push_back("end");
    }
    EXPECT_EQ(rig.view.requests, expected);
    EXPECT_TRUE(rig.view.directionButtonsEnabled);
    EXPECT_EQ(rig.ini(), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Form, MissingFolder,
    ::testing::Values(MissingFolderCase{"ExportarStandalone", Control::BExportar, false, "<none>"},
                      MissingFolderCase{"ExportarEmbedded", Control::BExportar, true,
                                        "[Transformadores]\r\nTransformado=-1\r\n"},
                      MissingFolderCase{"ExportStandalone", Control::BImportar, false, "<none>"},
                      MissingFolderCase{"ExportEmbedded", Control::BImportar, true,
                                        "[Transformadores]\r\nTransformado=0\r\n"}),
    [](const ::testing::TestParamInfo<MissingFolderCase>& info) { return std::string(info.param.name); });

TEST(Form, AnExportarEndedByAnErrorShowsTheErrorBoxAndTheWindowGoesOn)
{
    FormRig rig;
    rig.copyExampleSchool();
    fs::remove_all(rig.vtemp());  // the working folder is never created
    FormLogic& form = rig.open(kEmbeddedExportar);
    rig.view.requests.clear();
    form.BExportarClick();
    ASSERT_EQ(rig.view.requests.size(), 1u);
    const std::string& box = rig.view.requests[0];
    EXPECT_EQ(box.rfind("error: ", 0), 0u) << box;
    EXPECT_EQ(box.back(), '.') << box;
    EXPECT_EQ(box.find("[busy]"), std::string::npos) << box;
    EXPECT_TRUE(rig.view.open);
    EXPECT_TRUE(rig.view.directionButtonsEnabled);
    // The run ended without success, so Vestrano must not read 1.
    EXPECT_TRUE(form.closeRequested());
    EXPECT_EQ(rig.ini(), statusFile("-1"));
}

TEST(Form, TheExampleSchoolGoesBothWaysDocked)
{
    FormRig rig;
    rig.copyExampleSchool();
    rig.open(kEmbeddedExportar).BExportarClick();
    EXPECT_EQ(rig.ini(), statusFile("1"));

    rig.writeSoluc();
    FormLogic& form = rig.open(kEmbeddedImportar);
    rig.view.requests.clear();
    form.BImportarClick();
    EXPECT_EQ(rig.view.requests,
              (Requests{"info: Proceso finalizado", "direction buttons off", "report of 1", "focus informe", "close",
                        "end"}));
    EXPECT_EQ(rig.view.report, (std::vector<ReportEntry>{{ReportEntry::Kind::Table, "GEPA_HORARIO.TXT: 1 l\xEDnea", ""}}));
    EXPECT_EQ(rig.ini(), statusFile("1"));
    const std::string horario = rig.horario();
    ASSERT_NE(horario, "<none>");
    const std::string title = "GEPA_HORARIO.TXT" + std::string(34, ' ');
    EXPECT_EQ(horario.rfind("0" + title, 0), 0u) << horario;
    EXPECT_NE(horario.find("\r\n10001" "1" "P01 "), std::string::npos) << horario;
    EXPECT_EQ(horario.substr(horario.size() - 3), "1\r\n") << horario;
}

TEST(Form, TheReportListsTheTablesThenWhatTheRunNoticed)
{
    FormRig rig;
    rig.copyExampleSchool();
    // A teacher twice, and an assignment to a group that does not exist.
    rig.repeatTheFirstTeacher();
    std::ofstream(rig.gepa() / "gepa_asignatgrupo.txt", std::ios::app) << "1NOGRP         P01\r\n";
    FormLogic& form = rig.open({});
    form.BExportarClick();
    using Kind = ReportEntry::Kind;
    const std::vector<ReportEntry>& report = rig.view.report;
    ASSERT_EQ(report.size(), 9u);
    // Warnings first, then the note, then the tables.
    EXPECT_EQ(report[3], (ReportEntry{Kind::Table, "ASIGNOMT: 8 registros", ""}));
    EXPECT_EQ(report[8], (ReportEntry{Kind::Table, "DIASHORAST: 30 registros", ""}));
    EXPECT_EQ(report[0].kind, Kind::Warning);
    EXPECT_EQ(report[0].text.rfind("Aviso: PROFT: 1 l\xEDnea de GEPA_PROF.TXT con un c\xF3" "digo ya le\xED" "do", 0), 0u)
        << report[0].text;
    EXPECT_EQ(report[1], (ReportEntry{Kind::Warning,
                                      "Aviso: ASIGT: 1 asignaci\xF3n con un grupo que no est\xE1 en GRUPOST (sin turno, "
                                      "nivel, curso ni grupo)",
                                      "grupos: NOGRP"}));
    EXPECT_EQ(report[2].kind, Kind::Note);
    EXPECT_EQ(report[2].detail, "asignatura/grupo: P01/NOGRP");
}

TEST(Form, ARunOnAnotherSchoolIsWarnedOfFirstInTheReport)
{
    FormRig rig;
    rig.exportAnotherSchool();
    using Kind = ReportEntry::Kind;
    const std::vector<ReportEntry>& report = rig.view.report;
    ASSERT_EQ(report.size(), 9u);
    EXPECT_EQ(report[0].kind, Kind::Warning);
    EXPECT_EQ(report[0].text, "Aviso: Quedan menos de la mitad de los profesores que hab\xED" "a en la carpeta "
                              "de trabajo: \xBF" "es el centro correcto?");
    // Next to the name of the copy that undoes it.
    EXPECT_EQ(report[0].detail.rfind("siguen en ella: 0 de 6 profesores (PROFT); revise la carpeta de GEPA elegida; "
                                     "las tablas anteriores quedan en la copia ", 0), 0u) << report[0].detail;
    EXPECT_EQ(report[1], (ReportEntry{Kind::Note,
                                      "Nota: PROFT: 6 registros nuevos y 6 quitados respecto de la tabla anterior",
                                      "nuevos: Q01, Q02, Q03, Q04, Q05, \x85; quitados: P01, P02, P03, P04, P05, \x85"}));
    // The window's note on the backup says how to put the tables back, by
    // mouse and by keyboard.
    EXPECT_EQ(report[2].text.rfind("Nota: Las tablas sustituidas quedan en la copia ", 0), 0u) << report[2].text;
    EXPECT_TRUE(report[2].text.ends_with("; para restaurarlas: clic derecho aqu\xED o May\xFAs+F10")) << report[2].text;
    EXPECT_EQ(report[3], (ReportEntry{Kind::Table, "ASIGNOMT: 8 registros", ""}));
}

// The backup of a timetable lies in the GEPA folder, which the report's
// menu does not restore: its note keeps the tool's words.
TEST(Form, TheNoteOnABackupOfTheTimetableGivesNoWayToTheMenu)
{
    FormRig rig;
    rig.copyExampleSchool();
    rig.open({}).BExportarClick();
    rig.writeSoluc();
    rig.open({}).BImportarClick();
    rig.writeSoluc("P02");
    rig.open({}).BImportarClick();
    const std::vector<ReportEntry>& report = rig.view.report;
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].text.rfind("Nota: El horario sustituido queda en la copia ", 0), 0u) << report[0].text;
    EXPECT_EQ(report[0].text.find("restaurarlas"), std::string::npos) << report[0].text;
}

// Before Vestrano's window takes over again, an embedded window that
// finished a run with warnings shows them whole.
TEST(Form, AnEmbeddedRunWithAWarningShowsItWholeBeforeClosing)
{
    FormRig rig;
    rig.copyExampleSchool();
    // A teacher twice: the second line is dropped, with a warning.
    rig.repeatTheFirstTeacher();
    FormLogic& form = rig.open(kEmbeddedExportar);
    rig.view.requests.clear();
    form.BExportarClick();
    EXPECT_EQ(rig.view.requests,
              (Requests{"info: Proceso finalizado", "direction buttons off", "report of 7", "focus informe",
                        "info: El proceso ha terminado con avisos que conviene revisar:\n\n"
                        "Aviso: PROFT: 1 l\xEDnea de GEPA_PROF.TXT con un c\xF3" "digo ya le\xED" "do (vale la primera)\n"
                        "c\xF3" "digos repetidos: P01",
                        "close", "end"}));
    EXPECT_EQ(rig.ini(), statusFile("1"));
}

TEST(Form, AnEmbeddedImportarWithAWarningShowsItBeforeClosing)
{
    FormRig rig;
    rig.copyExampleSchool();
    rig.open({}).BExportarClick();
    rig.writeSoluc("P99");
    FormLogic& form = rig.open(kEmbeddedImportar);
    rig.view.requests.clear();
    form.BImportarClick();
    ASSERT_EQ(rig.view.requests.size(), 7u);
    EXPECT_EQ(rig.view.requests[4], "info: El proceso ha terminado con avisos que conviene revisar:\n\n"
                                    "Aviso: SOLUC: 1 entrada con un profesor que no est\xE1 en PROFT\nprofesores: P99");
    EXPECT_EQ(rig.view.requests[5], "close");
    EXPECT_EQ(rig.ini(), statusFile("1"));
}

struct AnotherSchoolCase {
    const char* name;
    const char* leaveOut;   // a required file missing as well
    bool restore;           // the answer to the box
    const char* status;     // Transformado
    const char* restored;   // the report of the restore: the tables put back and the note on the backup
};

class EmbeddedAnotherSchool : public ::testing::TestWithParam<AnotherSchoolCase> {};

// The warning of another school offers, in the same box, to put the tables
// back at once; keeping what was done is the default.
TEST_P(EmbeddedAnotherSchool, TheBoxOffersToPutTheTablesBack)
{
    const AnotherSchoolCase& c = GetParam();
    FormRig rig;
    rig.copyExampleSchool();
    rig.open(kEmbeddedExportar).BExportarClick();
    const std::string before = readFile(rig.vtemp() / "PROFT.DBF");
    rig.useAnotherSchool();
    if (*c.leaveOut != '\0')
        fs::remove(rig.gepa() / c.leaveOut);
    FormLogic& form = rig.open(kEmbeddedExportar);
    rig.view.confirmAnswer = c.restore;
    rig.view.requests.clear();
    form.BExportarClick();
    const std::string after = readFile(rig.vtemp() / "PROFT.DBF");
    EXPECT_EQ(after == before, c.restore);

    const auto box = std::find_if(rig.view.requests.begin(), rig.view.requests.end(),
                                  [](const std::string& request) { return request.starts_with("confirm: "); });
    ASSERT_NE(box, rig.view.requests.end());
    const std::string copyMark = "las tablas anteriores quedan en la copia ";
    const std::size_t copyAt = box->find(copyMark);
    ASSERT_NE(copyAt, std::string::npos) << *box;
    const std::string copy = box->substr(copyAt + copyMark.size(), box->find('\n', copyAt) - copyAt - copyMark.size());
    EXPECT_EQ(*box, "confirm: El proceso ha terminado con avisos que conviene revisar:\n\n"
                    "Aviso: Quedan menos de la mitad de los profesores que hab\xED" "a en la carpeta de trabajo: "
                    "\xBF" "es el centro correcto?\n"
                    "siguen en ella: 0 de 6 profesores (PROFT); revise la carpeta de GEPA elegida; " + copyMark + copy +
                    "\n\n\xBFRestaurar ahora las tablas anteriores de la copia " + copy +
                    "?\nAceptar las vuelve a poner; Cancelar deja las nuevas.");
    // After the box: the restore as the menu does it, then the close.
    Requests rest(box + 1, rig.view.requests.end());
    if (c.restore)
        EXPECT_EQ(rest, (Requests{"info: Proceso finalizado", c.restored, "focus informe", "close", "end"}));
    else
        EXPECT_EQ(rest, (Requests{"close", "end"}));
    EXPECT_EQ(rig.ini(), statusFile(c.status));
}

INSTANTIATE_TEST_SUITE_P(
    Form, EmbeddedAnotherSchool,
    ::testing::Values(AnotherSchoolCase{"Kept", "", false, "1", ""},
                      // Back as Vestrano had them: no run came to its end.
                      AnotherSchoolCase{"Restored", "", true, "0", "report of 7"},
                      AnotherSchoolCase{"KeptWithAFileMissing", "gepa_aulas.txt", false, "-1", ""},
                      // AULAT was not replaced: five tables go back.
                      AnotherSchoolCase{"RestoredWithAFileMissing", "gepa_aulas.txt", true, "0", "report of 6"}),
    [](const ::testing::TestParamInfo<AnotherSchoolCase>& info) { return std::string(info.param.name); });

TEST(Form, ARestoreFromTheBoxThatFailsLeavesTheWindowOpenWithItsReport)
{
    FormRig rig;
    rig.copyExampleSchool();
    rig.open(kEmbeddedExportar).BExportarClick();
    rig.useAnotherSchool();
    FormLogic& form = rig.open(kEmbeddedExportar);
    // The backup is damaged while the box asks.
    rig.view.whileAsking = [&] {
        for (const fs::directory_entry& copy : fs::directory_iterator(rig.vtemp() / "copias-transTalenoGepa"))
            fs::remove(copy.path() / "PROFT.DBF");
    };
    rig.view.requests.clear();
    form.BExportarClick();
    ASSERT_GE(rig.view.requests.size(), 2u);
    const std::string& error = rig.view.requests.back();
    EXPECT_EQ(error.rfind("error: La copia ", 0), 0u) << error;
    EXPECT_NE(error.find("incompleta o da\xF1" "ada"), std::string::npos) << error;
    EXPECT_TRUE(rig.view.open);
    EXPECT_EQ(rig.view.report.size(), 9u);  // the run's report stays, its menu at hand
    EXPECT_EQ(form.estadoProceso(), 1);     // the new tables are still in place
    EXPECT_TRUE(form.closeRequested());
    EXPECT_EQ(rig.ini(), statusFile("1"));
}

TEST(Form, AnEntryOfTheReportOpensWholeInABox)
{
    FormRig rig;
    FormLogic& form = rig.exportAnotherSchool();
    rig.view.requests.clear();
    form.reportEntryOpened(1);
    form.reportEntryOpened(3);
    form.reportEntryOpened(rig.view.report.size());  // none such: nothing
    EXPECT_EQ(rig.view.requests,
              (Requests{"info: Nota: PROFT: 6 registros nuevos y 6 quitados respecto de la tabla anterior\n\n"
                        "nuevos: Q01, Q02, Q03, Q04, Q05, \x85; quitados: P01, P02, P03, P04, P05, \x85",
                        "info: ASIGNOMT: 8 registros"}));
}

// The way to the restore without a mouse: after a run the focus is on the
// report list, a tab stop, where Enter opens an entry instead of running
// again, and where the menu keys open the menu of the restore.
TEST(Form, TheKeyboardReachesTheRestore)
{
    FormRig rig;
    FormLogic& form = rig.exportAnotherSchool();
    EXPECT_EQ(rig.view.focused, Control::ReportList);
    EXPECT_NE(std::find(std::begin(kTabOrder), std::end(kTabOrder), Control::ReportList), std::end(kTabOrder));
    rig.view.directionButtonsEnabled = true;  // whatever their state, Enter stays in the list
    EXPECT_EQ(form.controlForEnter(Control::ReportList), std::nullopt);
    EXPECT_FALSE(form.enterPressed(Control::ReportList));
    ASSERT_TRUE(form.canRestore());
    form.restoreRequested();
    EXPECT_EQ(form.estadoProceso(), 0);
}

TEST(Form, RestoringAsksNamingTheBackupThenPutsTheTablesBack)
{
    FormRig rig;
    rig.copyExampleSchool();
    FormLogic& first = rig.open({});
    EXPECT_FALSE(first.canRestore());
    first.restoreRequested();
    EXPECT_EQ(rig.view.requests.back(), "info: No hay copias que restaurar");
    rig.view.click(Control::BExportar);
    const std::string firstTeachers = readFile(rig.vtemp() / "PROFT.DBF");
    EXPECT_FALSE(first.canRestore());  // nothing was replaced yet

    // A second start on a school with one teacher less replaces the tables.
    rig.leaveOutSecondTeacher();

    FormLogic& second = rig.open({});
    rig.view.click(Control::BExportar);
    ASSERT_TRUE(second.canRestore());
    const std::string secondTeachers = readFile(rig.vtemp() / "PROFT.DBF");
    ASSERT_NE(secondTeachers, firstTeachers);

    for (bool answer : {false, true}) {
        rig.view.requests.clear();
        rig.view.confirmAnswer = answer;
        second.restoreRequested();
        ASSERT_FALSE(rig.view.requests.empty());
        const std::string& question = rig.view.requests.front();
        EXPECT_EQ(question.rfind("confirm: \xBFRestaurar las tablas anteriores de la copia ", 0), 0u) << question;
        EXPECT_NE(question.find("Las sustituy\xF3 exportar el "), std::string::npos) << question;
        EXPECT_EQ(readFile(rig.vtemp() / "PROFT.DBF"), answer ? firstTeachers : secondTeachers);
    }
    // Six tables and the note naming the new backup, with the focus on them.
    EXPECT_EQ(rig.view.requests.back(), "focus informe");
    EXPECT_EQ(rig.view.report.size(), 7u);
    EXPECT_EQ(rig.view.report.front().kind, ReportEntry::Kind::Note);
    // The tables this start's exportar replaced are back: for Vestrano, as
    // if no run had come to its end.
    EXPECT_EQ(second.estadoProceso(), 0);
    EXPECT_TRUE(second.canRestore());  // the second set, kept in its turn

    // Putting that one back in its turn gives Vestrano a new set again.
    second.restoreRequested();
    EXPECT_EQ(readFile(rig.vtemp() / "PROFT.DBF"), secondTeachers);
    EXPECT_EQ(second.estadoProceso(), 1);
}

TEST(Form, AStepLeftHalfDoneHandsMinusOneToVestranoAndTheNextStartFinishesIt)
{
    FormRig rig;
    rig.copyExampleSchool();
    rig.open({}).BExportarClick();
    const std::string firstTeachers = readFile(rig.vtemp() / "PROFT.DBF");
    rig.leaveOutSecondTeacher();
    rig.open({}).BExportarClick();
    const std::string secondTeachers = readFile(rig.vtemp() / "PROFT.DBF");

    // Restoring the first set from the window docked in Vestrano: once the
    // first table is back, the system refuses every rename, those that
    // would undo it too.
    FormLogic& docked = rig.open(kEmbeddedExportar);
    {
        bool refusing = false;
        tt::testing::CountedFaults faults({0,
                                           [&refusing](FileCall kind, std::string_view path) {
                                               refusing = refusing || (kind == FileCall::Rename &&
                                                                       path.find(".PROFT.DBF.tmp") != std::string_view::npos);
                                               return refusing && kind == FileCall::Rename;
                                           },
                                           0, systemCodeOf(Refusal::Busy), true});
        docked.restoreRequested();
    }
    const std::string& box = rig.view.requests.back();
    EXPECT_NE(box.find("han quedado a medio sustituir: la pr\xF3xima vez que se abra transTalenoGepa"),
              std::string::npos)
        << box;
    EXPECT_EQ(docked.estadoProceso(), -1);
    EXPECT_TRUE(docked.closeRequested());
    EXPECT_EQ(rig.ini(), statusFile("-1"));
    EXPECT_FALSE(fs::exists(rig.vtemp() / "PROFT.DBF"));  // moved into the copy, its successor not yet in place

    rig.open({});
    EXPECT_EQ(readFile(rig.vtemp() / "PROFT.DBF"), firstTeachers);
    EXPECT_NE(firstTeachers, secondTeachers);
    EXPECT_FALSE(fs::exists(rig.vtemp() / ".transTalenoGepa.journal"));
}

TEST(Form, AnErrorInAGepaValueSaysWhereInTheSameBox)
{
    FormRig rig;
    rig.copyExampleSchool();
    const fs::path sessions = rig.gepa() / "gepa_sesiones.txt";
    const std::string mended = readFile(sessions);
    writeFile(sessions, mended + "1   000511\r\n");
    FormLogic& form = rig.open({});
    rig.view.requests.clear();
    form.BExportarClick();
    ASSERT_EQ(rig.view.requests.size(), 1u);
    EXPECT_EQ(rig.view.requests[0], "error: '' no es un valor entero v\xE1lido.\n\nGEPA_SESIONES.TXT, l\xEDnea 33: "
                                    "\xAB" "1   000511\xBB");
    EXPECT_TRUE(rig.view.report.empty());
    // Mended, the next run reports only itself.
    writeFile(sessions, mended);
    form.BExportarClick();
    EXPECT_EQ(rig.view.report.size(), 6u);
}

TEST(Form, AnImportarEndedByAnErrorLeavesNoFileAndTheStatusAlone)
{
    FormRig rig;
    rig.copyExampleSchool();
    FormLogic& form = rig.open(kEmbeddedImportar);
    rig.view.requests.clear();
    // No working tables at all: the export ends with the table store's error.
    form.BImportarClick();
    ASSERT_EQ(rig.view.requests.size(), 1u);
    EXPECT_EQ(rig.view.requests[0].rfind("error: ", 0), 0u);
    EXPECT_FALSE(rig.view.busy);
    EXPECT_TRUE(rig.view.directionButtonsEnabled);
    EXPECT_EQ(rig.horario(), "<none>");
    EXPECT_TRUE(form.closeRequested());
    EXPECT_EQ(rig.ini(), statusFile("0"));
}

struct EnterCase {
    const char* name;
    std::vector<std::string> parameters;
    bool buttonsOff;
    Control focused;
    std::optional<Control> clicked;
};

class EnterKey : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterKey, ClicksTheFirstDefaultButtonThatIsShownAndEnabled)
{
    const EnterCase& c = GetParam();
    FormRig rig;
    FormLogic& form = rig.open(c.parameters);
    if (c.buttonsOff)
        rig.view.directionButtonsEnabled = false;
    EXPECT_EQ(form.controlForEnter(c.focused), c.clicked);
}

INSTANTIATE_TEST_SUITE_P(
    Form, EnterKey,
    ::testing::Values(EnterCase{"FolderListBothShown", {}, false, Control::Directorios, Control::BExportar},
                      EnterCase{"DriveListBothShown", {}, false, Control::Unidades, Control::BExportar},
                      EnterCase{"OnlyImportShown", kEmbeddedImportar, false, Control::Directorios,
                                Control::BImportar},
                      EnterCase{"OnlyExportShown", kEmbeddedExportar, false, Control::Unidades,
                                Control::BExportar},
                      EnterCase{"BothOffTheFolderListOpensItsFolder", {}, true, Control::Directorios, std::nullopt},
                      EnterCase{"BothOffTheDriveListTakesIt", {}, true, Control::Unidades, std::nullopt},
                      EnterCase{"APushButtonClicksItself", {}, false, Control::HelpButton, Control::HelpButton},
                      EnterCase{"BCloseClicksItself", {}, false, Control::BClose, Control::BClose}),
    [](const ::testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });

// Without a mouse a folder is opened with Space while Enter clicks a
// direction button; in the report, Space opens an entry as Enter does.
TEST(Form, SpaceOpensWhatTheListsHighlight)
{
    for (Control control : kTabOrder)
        EXPECT_EQ(FormLogic::spaceOpens(control),
                  control == Control::Directorios || control == Control::ReportList)
            << testing::nameOf(control);
}

TEST(Form, EnterClicksTheExportButtonWhichRunsExportar)
{
    FormRig rig;
    rig.copyExampleSchool();
    FormLogic& form = rig.open({});
    EXPECT_TRUE(form.enterPressed(Control::Directorios));
    EXPECT_EQ(form.estadoProceso(), 1);
    // Both directions are now off: the folder list gets the key.
    EXPECT_FALSE(form.enterPressed(Control::Directorios));
    EXPECT_EQ(rig.view.requests, (Requests{"click BExportar", "info: Proceso finalizado", "direction buttons off",
                                           "report of 6", "focus informe"}));
}

TEST(Form, HelpButtonOpensTheContentsAndF1TheWindowsTopic)
{
    FormRig rig;
    FormLogic& form = rig.open({});
    form.helpButtonClick();
    form.helpKeyPressed();
    EXPECT_EQ(rig.help.requests, (Requests{"contents GEPA.chm", "context GEPA.chm 3"}));
    EXPECT_TRUE(rig.view.requests.empty());
}

// The mark that a browser leaves on a downloaded help file: an alternate
// data stream on Windows (a file beside it under Wine), where the system's
// help would show blank pages; elsewhere a file of that name means nothing.
TEST(Form, HelpFileMarkedAsDownloadedIsExplainedInsteadOfOpened)
{
    for (const char* zone : {"3", "4", "1"}) {
        FormRig rig;
        writeFile(rig.programa() / "GEPA.chm", "ITSF");
        const std::string mark = std::string("[ZoneTransfer]\r\nZoneId=") + zone + "\r\n";
        writeFile(rig.programa() / "GEPA.chm:Zone.Identifier", mark);
        FormLogic& form = rig.open({});
        form.helpKeyPressed();
        form.helpButtonClick();
#ifdef _WIN32
        if (std::string(zone) != "1") {
            EXPECT_TRUE(rig.help.requests.empty()) << zone;
            ASSERT_EQ(rig.view.requests.size(), 2u) << zone;
            for (const std::string& box : rig.view.requests) {
                EXPECT_EQ(box.rfind("info: No se puede abrir la ayuda: Windows marca el archivo "
                                    + (rig.programa() / "GEPA.chm").string() + " como descargado de Internet",
                                    0),
                          0u)
                    << box;
            }
            // The mark is the user's to remove.
            EXPECT_EQ(readFile(rig.programa() / "GEPA.chm:Zone.Identifier"), mark);
            continue;
        }
#endif
        EXPECT_EQ(rig.help.requests, (Requests{"context GEPA.chm 3", "contents GEPA.chm"})) << zone;
        EXPECT_TRUE(rig.view.requests.empty()) << zone;
    }
}

TEST(Form, UnreadableFolderOrDriveShowsAnErrorBox)
{
    FormRig rig;
    FormLogic& form = rig.open({});
    form.driveUnreadable("A:\\");
    form.folderUnreadable("C:\\A\xF1o");
    EXPECT_EQ(rig.view.requests,
              (Requests{"error: No se puede leer la unidad A:\\.", "error: No se puede abrir la carpeta C:\\A\xF1o."}));
}

TEST(Form, AnUnreadableDriveSendsTheDriveListBackToTheFolderShown)
{
    FormRig rig;
    FormLogic& form = rig.open({});
    form.folderUnreadable("/sin/permiso");
    EXPECT_EQ(rig.view.drivesOfCurrentFolderShown, 0);
    form.driveUnreadable("/sin/medio");
    EXPECT_EQ(rig.view.drivesOfCurrentFolderShown, 1);
    // After the box that names the drive.
    EXPECT_EQ(rig.view.requests.back(), "error: No se puede leer la unidad /sin/medio.");
}

struct FocusCase {
    const char* name;
    std::vector<std::string> parameters;
    Control focused;
};

class InitialFocus : public ::testing::TestWithParam<FocusCase> {};

TEST_P(InitialFocus, IsOnTheDirectionButtonOfTheHalfShown)
{
    FormRig rig;
    EXPECT_EQ(rig.open(GetParam().parameters).initialFocus(), GetParam().focused);
}

INSTANTIATE_TEST_SUITE_P(
    Form, InitialFocus,
    ::testing::Values(FocusCase{"Standalone", {}, Control::BExportar},
                      FocusCase{"OnlyImportar", kEmbeddedImportar, Control::BImportar},
                      FocusCase{"OnlyExportar", kEmbeddedExportar, Control::BExportar},
                      FocusCase{"BothHalvesDocked", {"convertir", "1A2B"}, Control::BExportar},
                      FocusCase{"InvalidHandleStaysStandalone", {"importar", "0x1A2B"}, Control::BExportar}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tt::form
