#pragma once
// A run of SOLUC entries, the texts of their fields, handed to another
// thread that makes their lines while the table's walk goes on.
#include "dbase/record_reader.h"
#include "dbase/table_store.h"

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

class EntryBatch {
public:
    enum Text { Dia, Hora, Prof, Grupo, Tarea, Asig, Aula, Count };
    using Texts = std::array<std::string_view, Count>;

    // Empties the batch; its memory stays for the next run of entries.
    void clear()
    {
        entries_.clear();
        copies_.clear();
    }
    // An entry whose texts stay valid while the batch is used, as the
    // table's own texts do while it is open.
    void add(const Texts& texts) { entries_.push_back(texts); }
    // An entry whose texts do not outlive the table's next record: the
    // batch keeps copies of them.
    void addCopy(const Texts& texts);
    std::size_t size() const { return entries_.size(); }
    const Texts& operator[](std::size_t index) const { return entries_[index]; }

private:
    std::vector<Texts> entries_;
    std::deque<std::string> copies_;  // a deque: the texts stay where they are as it grows
};

// The walk over SOLUC, a batch at a time.
class SolucReader {
public:
    explicit SolucReader(Table& soluc);
    // The next entries whose day is not 0, as many as `capacity`, into
    // the batch (emptied first); false when none is left.
    bool read(EntryBatch& batch, std::size_t capacity);

private:
    bool hasNoDay(std::string_view dia) const;

    Table& soluc_;
    RecordReader dia_;
    // The fields of a detail line other than the day, in the batch's order.
    RecordReader others_;
};

}  // namespace tt
