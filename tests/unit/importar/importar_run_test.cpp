// importar over real tables on disk and a fixed clock: the
// exact bytes of GEPA_HORARIO.TXT, the lookups, and what a failure leaves.
#include "gepa/horario_lines.h"
#include "importar/importar_run.h"

#include "tests/support/temp_folder.h"
#include "support/held_file.h"
#include "support/table_files.h"
#include "dbase/dbf_table_store.h"
#include "text/error.h"
#include "text/bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <vector>

namespace tt {
namespace {

namespace fs = std::filesystem;

// Answers the times it was given, one per call: the header's, then the trailer's.
class FixedClock : public Clock {
public:
    // Keeps the times in the order given; the fixture passes the header's time first and the
    // trailer's second.
    explicit FixedClock(std::vector<std::tm> times) : times_(std::move(times)) {}
    // Each call moves calls_ on, but the index stops at the last time, so any call after the list
    // runs out answers the last time again; a one-time list, as in the missing-folder test,
    // answers that time to every call.
    std::tm localNow() const override { return times_.at(std::min(calls_++, times_.size() - 1)); }

private:
    std::vector<std::tm> times_;
    // Mutable because localNow is const yet must count its calls.
    mutable std::size_t calls_ = 0;
};

// Sets only day, month, year, hour and minute, the rest zero; month 12 becomes tm_mon 11 and year
// 2026 becomes tm_year 126, which the header prints back as 1112 and 2026.
std::tm at(int day, int month, int year, int hour, int minute)
{
    std::tm t{};
    t.tm_mday = day;
    t.tm_mon = month - 1;
    t.tm_year = year - 1900;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
}

// Keeps every message the run shows, with its detail at the same position of the second vector,
// and the last busy state set.
class RecordingUi : public UserInterface {
public:
    std::vector<std::string> messages;
    std::vector<std::string> details;  // one for each message, empty when it has none
    // Holds the last value passed to setBusy; the tests expect false after a run, whether it
    // finished or threw.
    bool busy = false;
    void showMessage(const std::string& text, const std::string& detail) override
    {
        messages.push_back(text);
        details.push_back(detail);
    }
    void setBusy(bool on) override { busy = on; }
};

// One row of the SOLUC table as soluc() writes it; dia and hora go to numeric fields, the rest to
// text fields.
struct SolucEntry {
    int dia;
    int hora;
    std::string prof, codgrupo, tarea, asig, aula;
};

class ImportarRunTest : public ::testing::Test {
protected:
    // gepa is the folder the run reads and writes its text files in; workingFolder holds the DBF
    // tables the store opens.
    ImportarRunTest() : store(workingFolder.path())
    {
        // The subjects file under a lower-case name; its "0" line is 51 bytes of marker, name and
        // blanks, then the school code " 4100 12" in the next eight bytes; the date after it is
        // not used, since the header carries the clock's date, 2026 and not 2024.
        gepa.write("gepa_asignat.txt", "0GEPA_ASIGNAT.TXT" + std::string(34, ' ') + " 4100 12111220240830\r\n"
                                       "1MAT MATEMATICAS\r\n");
        // The ninth byte of the second line, L, sets the day format to letters.
        gepa.write("GEPA_SESIONES.TXT", "0GEPA_SESIONES.TXT\r\n1   0001L08000855\r\n");
        // GRUPOST holds 1ESOA twice and the lines expect 1A, so the first row is the one used;
        // VACIO is found but has an empty short code, which leaves the field blank.
        table("GRUPOST", {{"ABREV", FieldKind::String, 10}, {"ABREVCORTA", FieldKind::String, 4}},
              {{"1ESOA", "1A"}, {"1ESOA", "XX"}, {"VACIO", ""}, {"1esob", "1b"}});
        // LAB has a short code and SINCORTA an empty one; an entry's room is matched against
        // ABREV.
        table("AULAT", {{"ABREV", FieldKind::String, 10}, {"ABREVCORTA", FieldKind::String, 4}},
              {{"LAB", "LABO"}, {"SINCORTA", ""}});
        // *GUA maps to the task code GUA; *TUT and MAT are found with an empty task code, which
        // leaves the field blank, while a task not listed at all is written as LEC, as the first
        // test shows.
        table("ASIGNOMT", {{"COD", FieldKind::String, 10}, {"CODTAREA", FieldKind::String, 10}},
              {{"*GUA", "GUA"}, {"*TUT", ""}, {"MAT", ""}});
        // PROFT is left empty, so every teacher is an unknown code, yet the teacher is still
        // written as given.
        table("PROFT", {{"ABREV", FieldKind::String, 10}}, {});
        // Day and hour map to a four-byte code: L/1 appears twice and 0001 is expected, so the
        // first row counts; 8/1 and 1/1 serve the numeric day cases; there is no M row for hour 1
        // or 9, so those entries get a blank code.
        table("DIASHORAST", {{"DIA", FieldKind::String, 20}, {"HORA", FieldKind::String, 8},
                             {"CODDIHO", FieldKind::String, 10}},
              {{"L", "1", "0001"}, {"L", "1", "0099"}, {"M", "2", "0002"}, {"8", "1", "0008"}, {"1", "1", "N001"}});
    }

    // Creates the table and appends one record per row, setting values by field position; the
    // table is opened exclusively and closed again before the run opens it.
    void table(const std::string& name, const std::vector<FieldDef>& fields,
               const std::vector<std::vector<std::string>>& rows)
    {
        store.createTable(name, fields);
        auto t = store.open(name, Access::ReadWrite, Sharing::Exclusive);
        for (const auto& row : rows) {
            t->append();
            for (std::size_t i = 0; i < row.size(); ++i)
                t->setString(fields[i].name, row[i]);
            t->post();
        }
        t->close();
    }

    void soluc(const std::vector<SolucEntry>& entries)
    {
        const std::vector<FieldDef> fields = {
            {"DIA", FieldKind::Integer},          {"HORA", FieldKind::Integer},
            {"PROF", FieldKind::String, 10},      {"CODGRUPO", FieldKind::String, 10},
            {"TAREA", FieldKind::String, 10},     {"ASIG", FieldKind::String, 10},
            {"AULA", FieldKind::String, 12}};
        store.createTable("SOLUC", fields);
        auto t = store.open("SOLUC", Access::ReadWrite, Sharing::Exclusive);
        for (const SolucEntry& e : entries) {
            t->append();
            // DIA and HORA are Integer fields, written through setFloat.
            t->setFloat("DIA", e.dia);
            t->setFloat("HORA", e.hora);
            t->setString("PROF", e.prof);
            t->setString("CODGRUPO", e.codgrupo);
            t->setString("TAREA", e.tarea);
            t->setString("ASIG", e.asig);
            t->setString("AULA", e.aula);
            t->post();
        }
        t->close();
    }

    // A fresh clock for each run, so the header's time always ends 0830 and the trailer's 0831.
    RunEnd run(RunState& state)
    {
        FixedClock clock({at(11, 12, 2026, 8, 30), at(11, 12, 2026, 8, 31)});
        return runImportar(gepa.path(), store, ui, state, clock);
    }

    // Read in binary so the \r\n endings come back byte for byte.
    std::string horario() const
    {
        std::ifstream in(gepa.withSeparator() + "GEPA_HORARIO.TXT", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Sorted so the expected lists do not depend on directory order; byte order puts upper-case
    // names before lower-case ones.
    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(gepa.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared before store, so store's constructor sees workingFolder already built.
    testing::TempFolder gepa, workingFolder;
    DbfTableStore store;
    RecordingUi ui;
};

// Sixteen bytes of name and 34 blanks: the 50-byte name field of both header and trailer.
const std::string kHead = "GEPA_HORARIO.TXT" + std::string(34, ' ');

TEST_F(ImportarRunTest, WritesHeaderDetailsAndTrailerByteForByte)
{
    soluc({
        {1, 1, "P1", "1ESOA", "*GUA", "MAT", "LAB"},          // everything found; the first of two slots
        {2, 9, "P2", "ZZ", "NOPE", "LEN", "AULAXYZLONG"},     // nothing found, after a found entry
        {0, 1, "SKIP", "1ESOA", "*GUA", "MAT", "LAB"},        // day 0: no line
        {1, 1, "PROF5", "VACIO", "*TUT", "MAT", "SINCORTA"},  // found with empty codes; five-byte teacher
        {8, 1, "P3", "1esoa", "MAT", "M", "lab"},             // day 8 stays 8; letter case matters
    });
    RunState state;
    EXPECT_EQ(run(state), RunEnd::Finished);
    // Each detail line is "1", the four-byte day-and-hour code, the one-byte day, then teacher,
    // group, task, subject and room in four bytes each; an unfound group or room is cut to four
    // bytes (1eso, AULA), while the teacher PROF5 keeps all five and pushes the rest right; the
    // trailer ends with the count 4, as the day-0 entry has no line.
    EXPECT_EQ(horario(), "0" + kHead + " 4100 12" + "111220260830\r\n"
                         "10001LP1  1A  GUA MAT LABO\r\n"
                         "1    MP2  ZZ  LEC LEN AULA\r\n"
                         "10001LPROF5        MAT     \r\n"
                         "100088P3  1eso    M   lab \r\n"
                         "9" + kHead + " 4100 12" + "1112202608314\r\n");
    // A finished run sets estadoProceso to 1 and shows a single message.
    EXPECT_EQ(state.estadoProceso, 1);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Proceso finalizado"});
    EXPECT_FALSE(ui.busy);
    // One file written, counting only the four lines made.
    ASSERT_EQ(state.written.size(), 1u);
    EXPECT_EQ(state.written[0].records, 4u);
}

TEST_F(ImportarRunTest, NumberFormatUsesTheDayAsRead)
{
    gepa.write("GEPA_SESIONES.TXT", "1   0001L08000855\r\n1   0001108000855\r\n");  // line 1 is never looked at
    soluc({{1, 1, "P1", "1ESOA", "*GUA", "MAT", "LAB"}});
    RunState state;
    run(state);
    // The second line's ninth byte is 1, so days are written as numbers: day 1 is "1" and
    // DIASHORAST's 1/1 row gives N001.
    EXPECT_NE(horario().find("\r\n1N0011P1  1A  GUA MAT LABO\r\n"), std::string::npos) << horario();
}

TEST_F(ImportarRunTest, DayFormatComesFromColumnNineOfTheSecondLine)
{
    // column6 is the expected day byte of the first detail line: the digits 1 and 7 give the
    // number format, while 8, a letter, a blank, a line too short to have a ninth byte and an
    // empty line give letters.
    struct Case {
        std::string secondLine;
        char column6;
    } cases[] = {{"1   0001108000855", '1'}, {"1   0001708000855", '1'}, {"1   0001L08000855", 'L'},
                 {"1   0001 08000855", 'L'}, {"1   0001", 'L'}, {"1   00018", 'L'}, {"", 'L'}};
    soluc({{1, 1, "P1", "1ESOA", "*GUA", "MAT", "LAB"}});
    for (const Case& c : cases) {
        fs::remove(gepa.withSeparator() + "GEPA_SESIONES.TXT");  // the same file where names ignore case
        // Lines end in a bare \n here and the name is lower case, so the run must accept both.
        gepa.write("gepa_sesiones.txt", "0GEPA_SESIONES.TXT\n" + c.secondLine + "\n");
        RunState state;
        run(state);
        const std::string file = horario();
        // The first detail line starts after the header's \r\n; its byte 5 follows "1" and the
        // four-byte code.
        const std::size_t detail = file.find("\r\n") + 2;
        EXPECT_EQ(file[detail + 5], c.column6) << c.secondLine;
    }
}

TEST_F(ImportarRunTest, SchoolCodeIsTakenAsItStands)
{
    // The code is the eight bytes from byte 51 of the first line that starts with 0: after a 0 and
    // 50 blanks, "1234" fills bytes 51 to 54 and four blanks the rest; "  AB CDEFGH" gives "  AB
    // CDE" untrimmed, and a later 0 line is ignored.
    struct Case {
        std::string subjects;
        std::string code;
    } cases[] = {
        {"1MAT\r\n", "        "},                                        // no "0" line
        {"0GEPA_ASIGNAT.TXT\r\n", "        "},                          // a "0" line of fewer than 52 bytes
        {concat("0", std::string(50, ' '), "1234\r\n"), "1234    "},           // ends at column 55
        {"1X\r\n0" + std::string(50, ' ') + "  AB CDEFGH\r\n0" + std::string(50, ' ') + "SECOND\r\n",
         "  AB CDE"},                                                        // the first "0" line, untrimmed
    };
    soluc({});
    for (const Case& c : cases) {
        gepa.write("gepa_asignat.txt", c.subjects);
        RunState state;
        run(state);
        // With no entries only the header and trailer are written, the count being 0.
        EXPECT_EQ(horario(), "0" + kHead + c.code + "111220260830\r\n9" + kHead + c.code + "1112202608310\r\n");
    }
}

TEST_F(ImportarRunTest, ReplacesAnExistingFileUnderAnyLetterCase)
{
    // The old timetable is 5000 bytes, so its backup copy can be told from the new file.
    gepa.write("gepa_horario.txt", std::string(5000, 'x'));
    soluc({});
    RunState state;
    run(state);
    // The new file takes the old lower-case name, no upper-case one appears, and a backup folder
    // is made beside them.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"GEPA_SESIONES.TXT", "copias-transTalenoGepa",
                                                         "gepa_asignat.txt", "gepa_horario.txt"}));
    auto sizeOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()).size();
    };
    // Header 73 bytes (1 + 50 + 8 + 12 + 2) and trailer 74, its count "0" adding one: 147 in all.
    EXPECT_EQ(sizeOf(gepa.withSeparator() + "gepa_horario.txt"), 2 * 73u + 1);
    // The replaced one is kept under its own name in the copy the run names.
    EXPECT_EQ(sizeOf(gepa.withSeparator() + "copias-transTalenoGepa/" + state.backup + "/gepa_horario.txt"), 5000u);
}

TEST_F(ImportarRunTest, MissingFolderSetsZeroOnlyWhenEmbedded)
{
    // Both modes share one ui, so two messages are expected at the end.
    for (bool embedded : {false, true}) {
        RunState state;
        state.embedded = embedded;
        // 5 shows whether the run changed the status; only the embedded run resets it to 0.
        state.estadoProceso = 5;
        FixedClock clock({at(1, 1, 2026, 0, 0)});
        // A missing folder ends the run with a result rather than an exception, the path being the
        // message's detail.
        EXPECT_EQ(runImportar(gepa.withSeparator() + "missing", store, ui, state, clock), RunEnd::FolderMissing);
        EXPECT_EQ(state.estadoProceso, embedded ? 0 : 5);
    }
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"No existe la carpeta", "No existe la carpeta"}));
    EXPECT_EQ(ui.details, (std::vector<std::string>(2, gepa.withSeparator() + "missing")));
}

TEST_F(ImportarRunTest, ASessionsFileOfOneLineNamesTheLineItLacks)
{
    soluc({});
    // One line and no lines; the message names index 1, the second line, and the detail gives the
    // count found, singular or plural.
    for (const char* content : {"0GEPA_SESIONES.TXT\r\n", ""}) {
        gepa.write("GEPA_SESIONES.TXT", content);
        RunState state;
        try {
            run(state);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "\xCDndice de lista fuera de l\xEDmites (1)");
            EXPECT_EQ(e.detail(), std::string("GEPA_SESIONES.TXT, l\xEDnea 2: no existe (el archivo tiene ") +
                                      (*content ? "1 l\xEDnea" : "0 l\xEDneas") +
                                      "; de la segunda se toma el formato de los d\xED" "as)");
        }
    }
}

TEST_F(ImportarRunTest, FailuresWriteNothingAndKeepTheStatus)
{
    soluc({{1, 1, "P1", "1ESOA", "*GUA", "MAT", "LAB"}});
    gepa.write("GEPA_HORARIO.TXT", "old timetable\r\n");
    // The cases share one fixture: each breaks one input, runs, checks what is left, and mends the
    // input, so every case starts from working inputs.
    struct Case {
        const char* what;
        std::function<void()> breakIt, mendIt;
        std::string expected;  // part of the error's text
    } cases[] = {
        {"one-line sessions file", [&] { gepa.write("GEPA_SESIONES.TXT", "0GEPA_SESIONES.TXT\r\n"); },
         [&] { gepa.write("GEPA_SESIONES.TXT", "0GEPA_SESIONES.TXT\r\n1   0001L08000855\r\n"); },
         "\xCDndice de lista fuera de l\xEDmites (1)"},
        {"missing subjects file", [&] { fs::rename(gepa.withSeparator() + "gepa_asignat.txt", gepa.withSeparator() + "x"); },
         [&] { fs::rename(gepa.withSeparator() + "x", gepa.withSeparator() + "gepa_asignat.txt"); }, "gepa_asignat.txt"},
        {"missing table", [&] { fs::rename(workingFolder.withSeparator() + "PROFT.DBF", workingFolder.withSeparator() + "x"); },
         [&] { fs::rename(workingFolder.withSeparator() + "x", workingFolder.withSeparator() + "PROFT.DBF"); }, "PROFT"},
        {"missing field",
         [&] { table("AULAT", {{"ABREV", FieldKind::String, 10}}, {{"LAB"}}); },
         [&] { table("AULAT", {{"ABREV", FieldKind::String, 10}, {"ABREVCORTA", FieldKind::String, 4}}, {}); },
         "ABREVCORTA"},
    };
    for (const Case& c : cases) {
        c.breakIt();
        RunState state;
        // The run must leave -1 as it found it when it fails.
        state.estadoProceso = -1;
        try {
            run(state);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_EQ(state.estadoProceso, -1) << c.what;
        EXPECT_FALSE(ui.busy) << c.what;
        // The earlier GEPA_HORARIO.TXT keeps its bytes.
        EXPECT_EQ(horario(), "old timetable\r\n") << c.what;
        // Restores the input so the next case fails only for its own reason.
        c.mendIt();
    }
}

TEST_F(ImportarRunTest, ATableHeldByAnotherProgramStopsTheRun)
{
    soluc({});
    {
        // DIASHORAST.DBF is held open while the run tries it; the block ends the hold before the
        // folder is checked.
        const testing::HeldFile held(workingFolder.withSeparator() + "DIASHORAST.DBF", false);
        RunState state;
        try {
            run(state);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("DIASHORAST"), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(fs::exists(gepa.withSeparator() + "GEPA_HORARIO.TXT"));
    // Only GEPA_SESIONES.TXT and gepa_asignat.txt remain: no timetable, temporary file or backup
    // folder.
    EXPECT_EQ(folderEntries().size(), 2u);  // no temporary file either
}

// The day of a SOLUC entry as other programs may write it: only what reads
// as the number 0 leaves the entry out; the line shows the day as read.
TEST_F(ImportarRunTest, DaysWrittenInAnyWayAreReadAsNumbers)
{
    // Empty, 00 and -0 all read as 0 and give no line; 01 and 1.0 read as day 1, and +2 as day 2,
    // written M, whose M/1 pair has no DIASHORAST row, hence the blank code.
    const struct {
        std::string dia;  // the field's bytes, right-aligned to its width
        const char* line; // nullptr: no line
    } cases[] = {
        {"0", nullptr}, {"", nullptr}, {"00", nullptr}, {"-0", nullptr},
        {"1", "10001LP1  1A  GUA MAT LABO\r\n"},  {"01", "10001LP1  1A  GUA MAT LABO\r\n"},
        {"1.0", "10001LP1  1A  GUA MAT LABO\r\n"}, {"+2", "1    MP1  1A  GUA MAT LABO\r\n"},
    };
    // One SOLUC row per case, all day 1 until their bytes are rewritten below.
    soluc(std::vector<SolucEntry>(std::size(cases), {1, 1, "P1", "1ESOA", "*GUA", "MAT", "LAB"}));
    const std::string path = workingFolder.withSeparator() + "SOLUC.DBF";
    std::string file = testing::readBytes(path);
    // In the dBASE header, bytes 8 and 9 hold the header length and bytes 10 and 11 the record
    // length, low byte first.
    const std::size_t headerLength = static_cast<unsigned char>(file[8]) | static_cast<unsigned char>(file[9]) << 8;
    const std::size_t recordLength = static_cast<unsigned char>(file[10]) | static_cast<unsigned char>(file[11]) << 8;
    // Field descriptors start at byte 32, 32 bytes each, with the field's width at byte 16.
    const std::size_t width = static_cast<unsigned char>(file[32 + 16]);  // DIA, the first field
    std::string expected;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The +1 skips the deletion flag at the start of each record; DIA is the first field, so
        // its bytes follow directly.
        file.replace(headerLength + i * recordLength + 1, width, std::string(width - cases[i].dia.size(), ' ') + cases[i].dia);
        if (cases[i].line)
            expected += cases[i].line;
    }
    testing::writeBytes(path, file);
    RunState state;
    EXPECT_EQ(run(state), RunEnd::Finished);
    const std::string written = horario();
    ASSERT_GT(written.size(), 2 * (kHead.size() + 15));
    // The header line is 73 bytes (50 + 23), so the detail lines start there, in the order of the
    // cases.
    EXPECT_EQ(written.substr(kHead.size() + 23, expected.size()), expected);
}

// Many more lines than one block holds, each whole and in its order.
TEST_F(ImportarRunTest, LongTimetablesAreWrittenWhole)
{
    const SolucEntry found{1, 1, "P1", "1ESOA", "*GUA", "MAT", "LAB"};
    const SolucEntry unknown{2, 9, "P2", "ZZ", "NOPE", "LEN", "AULAXYZLONG"};
    // 6000 lines of 28 bytes each make 168,000 bytes.
    constexpr std::size_t kEntries = 6000;  // about 170 KB of lines
    std::vector<SolucEntry> entries;
    std::string expected;
    for (std::size_t i = 0; i < kEntries; ++i) {
        // Every third entry is the unknown one, so found and unfound lines interleave throughout.
        entries.push_back(i % 3 == 2 ? unknown : found);
        expected += i % 3 == 2 ? "1    MP2  ZZ  LEC LEN AULA\r\n" : "10001LP1  1A  GUA MAT LABO\r\n";
    }
    soluc(entries);
    RunState state;
    EXPECT_EQ(run(state), RunEnd::Finished);
    // The trailer count is the full 6000.
    EXPECT_EQ(horario(), "0" + kHead + " 4100 12" + "111220260830\r\n" + expected + "9" + kHead + " 4100 12" +
                             "111220260831" + std::to_string(kEntries) + "\r\n");
}

// The lines are made a run of entries at a time on another thread: the
// codes the tables do not hold are counted, and the first ones shown, as
// one walk from the first entry meets them, wherever the runs break.
TEST_F(ImportarRunTest, UnknownCodesAreSampledInTheOrderOfTheEntries)
{
    constexpr std::size_t kEntries = 9000;  // several runs
    // P0 is also every other entry's teacher; the others first appear at their positions, near the
    // start, around 2048, in the middle and at the end.
    const std::size_t firstMet[] = {0, 2047, 2048, 4100, 8998, 8999};  // each a new teacher
    std::vector<SolucEntry> entries(kEntries, {1, 1, "P0", "1ESOA", "*GUA", "MAT", "LAB"});
    for (std::size_t i = 0; i < std::size(firstMet); ++i)
        entries[firstMet[i]].prof = "P" + std::to_string(i);
    std::size_t withDay = kEntries;
    // Every tenth entry from 5 gets day 0: 900 of them, leaving 8100 counted; none of the
    // positions above, nor 3000 or 6500, is among them.
    for (std::size_t i = 5; i < kEntries; i += 10) {
        entries[i].dia = 0;  // no line, and not counted
        --withDay;
    }
    // Two unknown groups, each counted once.
    entries[3000].codgrupo = "G1";
    entries[6500].codgrupo = "G2";
    soluc(entries);
    RunState state;
    EXPECT_EQ(run(state), RunEnd::Finished);
    ASSERT_EQ(state.written.size(), 1u);
    EXPECT_EQ(state.written[0].records, withDay);
    std::vector<std::string> report;
    // Each report line as its marked text, then its detail listing the first codes met.
    for (const ReportLine& line : state.report.lines())
        report.push_back(line.marked() + " | " + line.detail);
    // All 8100 counted entries have an unknown teacher, PROFT being empty; the sample lists P0 to
    // P4 in entry order and then a closing marker.
    EXPECT_EQ(report, (std::vector<std::string>{
                          "Aviso: SOLUC: " + std::to_string(withDay) +
                              " entradas con un profesor que no est\xE1 en PROFT | profesores: P0, P1, P2, P3, P4, \x85",
                          "Aviso: SOLUC: 2 entradas con un grupo que no est\xE1 en GRUPOST | grupos: G1, G2",
                      }));
}

// Empty fields give "1" and 25 blanks: a four-byte code, a one-byte day and five four-byte fields;
// longer values such as 00012 or LU push everything after them right.
TEST(TimetableLines, DetailFieldsAreFilledToTheirWidthsAndLongerOnesMoveTheRestRight)
{
    // Longer than any field width, to show nothing is cut.
    const std::string longRoom(300, 'x');
    const struct {
        HorarioEntry entry;
        std::string line;
    } cases[] = {
        {{"0001", "L", "P1", "1A", "GUA", "MAT", "LABO"}, "10001LP1  1A  GUA MAT LABO"},
        {{"", "", "", "", "", "", ""}, "1" + std::string(25, ' ')},
        {{"00012", "LU", "PROF5", "1A", "", "MATES", "AULA1"}, "100012LUPROF51A      MATESAULA1"},
        {{"N001", "7", "\xD1" "AND", "\xC1", "LEC", "M", longRoom}, "1N0017\xD1" "AND\xC1   LEC M   " + longRoom},
    };
    for (const auto& c : cases) {
        // Filled with # so any byte the writer skips stays visible; the computed length must match
        // the expected line exactly.
        std::string line(horarioDetailLength(c.entry), '#');
        ASSERT_EQ(line.size(), c.line.size()) << c.line;
        // The writer returns the end of what it wrote, which must be the end of the buffer.
        EXPECT_EQ(writeHorarioDetail(line.data(), c.entry), line.data() + line.size()) << c.line;
        EXPECT_EQ(line, c.line);
    }
}

// A width of 120 with an empty value gives only 95 blanks, so the fill stops at 95 bytes, while
// "X" at width 95 gets 94.
TEST(TimetableLines, RellenarCampoFillsButNeverCuts)
{
    struct Case {
        std::string value;
        int width;
        std::string expected;
    } cases[] = {{"AB", 4, "AB  "}, {"ABCD", 4, "ABCD"}, {"ABCDE", 4, "ABCDE"}, {"", 1, " "},
                 {"", 0, ""},       {"X", 95, concat("X", std::string(94, ' '))}, {"", 120, std::string(95, ' ')}};
    for (const Case& c : cases) {
        // Starts with "1" so the value is checked to be appended after what the line already
        // holds.
        std::string line = "1";
        RellenarCampo(line, c.value, c.width);
        EXPECT_EQ(line, concat("1", c.expected)) << c.value << " " << c.width;
    }
}

}  // namespace
}  // namespace tt
