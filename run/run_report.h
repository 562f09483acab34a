#pragma once
// What a run tells the user after it: a line for each thing worth knowing
// (codes dropped as repeated, assignments without their group, files read
// as UTF-8, ...), warnings marked, each with at most one line of detail.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gepa/text_encoding.h"

namespace tt {

struct ReportLine {
    // How the line bears on the backup that keeps what the run replaced.
    enum class BackupLink {
        None,
        NamesBackup,    // it names the backup
        RestoreUndoes,  // it warns of something that putting the backup back undoes
    };

    bool warning = false;  // something the user should look at
    std::string text;      // Windows-1252, one line
    std::string detail;    // one line that details it, or empty
    BackupLink backupLink = BackupLink::None;

    // The text marked as what it is: "Aviso: ..." or "Nota: ...".
    std::string marked() const;
};

// Codes met by a run: how many, and the first few, to be shown.
class CodeSample {
public:
    void add(std::string_view code);
    // The same, with the code made only when it might still be shown: a
    // long walk need not make the codes that would only be counted.
    template <class MakeCode>
    void addMade(MakeCode makeCode)
    {
        if (more_)
            ++count_;
        else
            add(makeCode());
    }
    // The codes of a later sample after these, as adding them one by one
    // would give: samples taken apart, each over its own run of codes, are
    // joined in the order of their runs.
    void append(const CodeSample& later);
    std::size_t count() const { return count_; }
    // The first different codes, separated by commas, an empty one as «»,
    // and "…" when there were more.
    std::string firstFew() const;

private:
    static constexpr std::size_t kShown = 5;
    std::size_t count_ = 0;
    std::vector<std::string> first_;
    bool more_ = false;  // codes beyond those shown
};

class RunReport {
public:
    void add(ReportLine line) { lines_.push_back(std::move(line)); }
    // When the sample holds codes: a line "<subject>: <count> <text>",
    // with the count's noun in singular or plural, detailed by
    // "<label>: <the first codes>".
    struct CodesLine {
        std::string_view subject, singular, plural, text, label;
    };
    void addCodes(bool warning, const CodeSample& codes, const CodesLine& shown);

    const std::vector<ReportLine>& lines() const { return lines_; }
    bool empty() const { return lines_.empty(); }
    void clear() { lines_.clear(); }

private:
    std::vector<ReportLine> lines_;
};

// A note when the file was not saved in Windows-1252; a warning when some
// of its characters had no equivalent there.
void reportTextSource(RunReport& report, std::string_view fileName, const TextSource& source);

// "1 registro", "2 registros", "0 registros".
std::string countOf(std::size_t count, std::string_view singular, std::string_view plural);

}  // namespace tt
