// A sample of codes joined to the one before it gives what one sample
// over both runs of codes would: the same count, the same first codes in
// the same order, and "…" exactly when there were more.
#include "run/run_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tt {
namespace {

// Builds the reference sample by adding each code in order, the way every joined sample in these
// tests is checked against.
CodeSample sampleOf(const std::vector<std::string>& codes)
{
    CodeSample sample;
    for (const std::string& code : codes)
        sample.add(code);
    return sample;
}

// Each case adds earlier then later codes one at a time, and separately appends a sample of the
// later codes to a sample of the earlier ones. Both results must agree. The cases cover repeats
// across the two samples, empty codes, and runs long enough that not every code can be shown.
TEST(CodeSample, AppendingALaterSampleIsAddingItsCodesOneByOne)
{
    const struct {
        const char* what;
        std::vector<std::string> earlier, later;
    } cases[] = {
        {"both empty", {}, {}},
        {"an empty later sample", {"A", "B"}, {}},
        {"an empty earlier sample", {}, {"A", "B", "A"}},
        {"different codes that fit", {"A", "B"}, {"C", "D"}},
        {"codes met again across samples", {"A", "B", "A"}, {"B", "C", "A", "C"}},
        {"an empty code on both sides", {"", "A"}, {"B", ""}},
        {"the later codes fill what is shown", {"A", "B", "C"}, {"D", "E"}},
        {"the later codes go beyond what is shown", {"A", "B", "C"}, {"D", "E", "F"}},
        {"earlier full, later only repeats", {"A", "B", "C", "D", "E"}, {"E", "A", "A"}},
        {"earlier full, later brings one more", {"A", "B", "C", "D", "E"}, {"A", "F", "B"}},
        {"earlier with more, later repeats", {"A", "B", "C", "D", "E", "F"}, {"A"}},
        {"earlier with more, later brings its own", {"A", "B", "C", "D", "E", "F"}, {"G", "H"}},
        {"later with more, earlier among its shown", {"A", "C"}, {"A", "B", "C", "D", "E", "F", "A"}},
        {"later with more, earlier apart", {"Z"}, {"A", "B", "C", "D", "E", "F"}},
        {"later with more, its sixth one shown earlier", {"F"}, {"A", "B", "C", "D", "E", "F"}},
        {"later shows five, all of them earlier's", {"A", "B", "C", "D", "E"}, {"E", "D", "C", "B", "A", "E"}},
        {"later with more of the earlier's five", {"A", "B", "C", "D", "E"}, {"E", "D", "C", "B", "A", "F"}},
    };
    for (const auto& c : cases) {
        // The earlier codes followed by the later ones, in that order, which is the run the joined
        // sample must match.
        std::vector<std::string> both = c.earlier;
        both.insert(both.end(), c.later.begin(), c.later.end());
        const CodeSample oneByOne = sampleOf(both);

        CodeSample joined = sampleOf(c.earlier);
        joined.append(sampleOf(c.later));
        // Both the count and the codes shown are compared, since a join could keep one right and
        // get the other wrong.
        EXPECT_EQ(joined.count(), oneByOne.count()) << c.what;
        EXPECT_EQ(joined.firstFew(), oneByOne.firstFew()) << c.what;
    }
}

TEST(CodeSample, AppendingSeveralSamplesInTheirOrder)
{
    // Runs of codes cut in every way into three samples, joined in order.
    const std::vector<std::string> codes = {"C", "A", "C", "", "B", "A", "D", "E", "C", "F", "G", "A"};
    // The cut points satisfy first <= second <= codes.size(), so any of the three parts may be
    // empty. With 12 codes that gives 91 pairs, from 13+12+...+1.
    for (std::size_t first = 0; first <= codes.size(); ++first) {
        for (std::size_t second = first; second <= codes.size(); ++second) {
            CodeSample joined = sampleOf({codes.begin(), codes.begin() + first});
            joined.append(sampleOf({codes.begin() + first, codes.begin() + second}));
            joined.append(sampleOf({codes.begin() + second, codes.end()}));
            // The expected count is 12 although the codes repeat and one is empty, so count
            // includes every added code.
            EXPECT_EQ(joined.count(), codes.size()) << first << ", " << second;
            // The reference is the whole run added to a single sample.
            EXPECT_EQ(joined.firstFew(), sampleOf(codes).firstFew()) << first << ", " << second;
        }
    }
}

}  // namespace
}  // namespace tt
