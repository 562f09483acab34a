#pragma once
// One table builder of exportar run in process: GEPA files written to a
// folder on disk, the tables built by the real store in a working folder
// beside it, and the records read back field by field.
#include "exportar/builder_context.h"
#include "dbase/dbf_table_store.h"
#include "platform/paths.h"

#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"

namespace tt::testing {

// A fixed-column line: each text placed at its 1-based column, blanks
// between them.
inline std::string fixedColumns(std::initializer_list<std::pair<std::size_t, std::string_view>> texts)
{
    std::string line;
    for (const auto& [column, text] : texts) {
        if (line.size() < column - 1)
            line.resize(column - 1, ' ');
        line.replace(column - 1, text.size(), text);
    }
    return line;
}

// Lines joined as a GEPA file writes them, each ended by CR LF.
inline std::string crlfLines(const std::vector<std::string>& lines)
{
    std::string file;
    for (const std::string& line : lines)
        file += line + "\r\n";
    return file;
}

// One case of a builder's table: the lines of its file and the records
// they give, each as its fields' texts joined by "|".
struct BuilderCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> records;
};

class MessageRecorder : public UserInterface {
public:
    std::vector<std::string> messages;
    void showMessage(const std::string& text, const std::string& detail) override
    {
        messages.push_back(detail.empty() ? text : text + " / " + detail);
    }
    void setBusy(bool) override {}
};

class BuilderRun {
public:
    BuilderRun()
    {
        std::filesystem::create_directory(folder_.withSeparator() + "gepa");
        std::filesystem::create_directory(folder_.withSeparator() + "vtemp");
    }

    // A GEPA file of the chosen folder, with exactly these bytes.
    void write(const std::string& name, const std::string& bytes) const { folder_.write("gepa/" + name, bytes); }

    void run(void (*builder)(BuilderContext&))
    {
        BuilderContext ctx{folder_.file("gepa"), store, ui, state};
        builder(ctx);
    }

    // Writes one GEPA file, runs the builder and answers the records of
    // its table; the run is to tell nothing and leave the status alone.
    std::vector<std::string> buildFrom(void (*builder)(BuilderContext&), const std::string& file,
                                       const std::vector<std::string>& lines, const std::string& table,
                                       const std::vector<std::string>& fields)
    {
        write(file, crlfLines(lines));
        run(builder);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(state.estadoProceso, 0);
        return records(table, fields);
    }

    // Every record of the table as the texts of its fields, in the order of
    // the table's fields, joined by "|".
    std::vector<std::string> records(const std::string& table, const std::vector<std::string>& fields)
    {
        auto opened = store.open(table, Access::ReadOnly, Sharing::Shared);
        std::vector<std::string> result;
        for (opened->first(); !opened->atEnd(); opened->next()) {
            std::string record;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i > 0)
                    record += '|';
                record += opened->getString(fields[i]);
            }
            result.push_back(std::move(record));
        }
        opened->close();
        return result;
    }

    // A file of the working folder.
    std::string workingFile(const std::string& name) const { return folder_.withSeparator() + "vtemp/" + name; }

private:
    TempFolder folder_;

public:
    DbfTableStore store{folder_.withSeparator() + "vtemp"};
    MessageRecorder ui;
    RunState state;
};

}  // namespace tt::testing
