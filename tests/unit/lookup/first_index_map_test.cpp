#include "lookup/first_index_map.h"
#include "text/bytes.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace tt {
namespace {

TEST(TextFirstIndexMap, KeepsTheFirstPositionOfEveryKey)
{
    FirstIndexMap map;
    EXPECT_FALSE(map.find("A").has_value());
    EXPECT_TRUE(map.insert("A", 0));
    EXPECT_FALSE(map.insert("A", 1));
    EXPECT_TRUE(map.insert("a", 2));  // exact keys: letter case counts
    EXPECT_TRUE(map.insert("", 3));   // the empty key is a key like any other
    EXPECT_EQ(map.find("A"), 0u);
    EXPECT_EQ(map.find("a"), 2u);
    EXPECT_EQ(map.find(""), 3u);
    EXPECT_FALSE(map.find("B").has_value());
    EXPECT_EQ(map.size(), 3u);
}

TEST(TextFirstIndexMap, StaysRightWhileItGrows)
{
    FirstIndexMap map;
    for (std::size_t i = 0; i < 100000; ++i)
        ASSERT_TRUE(map.insert(concat("K", std::to_string(i)), i));
    for (std::size_t i = 0; i < 100000; i += 7)
        ASSERT_FALSE(map.insert(concat("K", std::to_string(i)), 0));
    for (std::size_t i = 0; i < 100000; ++i)
        ASSERT_EQ(map.find(concat("K", std::to_string(i))), i);
    EXPECT_FALSE(map.find("K100000").has_value());
}

// A map sized beforehand, even for fewer keys than it gets, or after it
// holds some, answers as one grown key by key.
TEST(TextFirstIndexMap, ReservedRoomChangesNoAnswer)
{
    for (const std::size_t reserved : {0, 1, 100, 5000, 100000}) {
        FirstIndexMap map;
        ASSERT_TRUE(map.insert("first", 0));
        map.reserve(reserved);
        for (std::size_t i = 1; i < 5000; ++i)
            ASSERT_TRUE(map.insert(concat("K", std::to_string(i)), i)) << reserved;
        map.reserve(reserved);
        EXPECT_FALSE(map.insert("first", 1)) << reserved;
        EXPECT_EQ(map.find("first"), 0u) << reserved;
        for (std::size_t i = 1; i < 5000; ++i)
            ASSERT_EQ(map.find(concat("K", std::to_string(i))), i) << reserved;
        EXPECT_EQ(map.size(), 5000u) << reserved;
    }
}

TEST(TextFirstIndexMap, LongKeysAndKeysThatShareTheirStart)
{
    FirstIndexMap map;
    const std::string base(16, 'x');  // as long as a key can be to sit in its slot
    const std::string keys[] = {base, base + "y", base + "z", base + "yy", std::string(300, 'x'), base.substr(1)};
    for (std::size_t i = 0; i < std::size(keys); ++i)
        EXPECT_TRUE(map.insert(keys[i], i)) << keys[i];
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_FALSE(map.insert(keys[i], 99)) << keys[i];
        EXPECT_EQ(map.find(keys[i]), i) << keys[i];
    }
    EXPECT_FALSE(map.find(base + "w").has_value());
    EXPECT_FALSE(map.find(std::string(299, 'x')).has_value());
    for (std::size_t i = 0; i < 1000; ++i)  // long keys stay right while the table grows
        ASSERT_TRUE(map.insert(base + std::to_string(i) + "-long", 100 + i));
    for (std::size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(map.find(keys[i]), i) << keys[i];
    EXPECT_EQ(map.find(base + "999-long"), 1099u);
}

// Keys sit in their slots packed into two words: every byte of every
// length must still count, around each length where the packing changes.
TEST(TextFirstIndexMap, KeysThatDifferInOneByteAreDifferentKeys)
{
    for (std::size_t length = 0; length <= 40; ++length) {
        FirstIndexMap map;
        const std::string base(length, 'k');
        ASSERT_TRUE(map.insert(base, 0)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::string other = base;
            other[at] = 'K';
            ASSERT_TRUE(map.insert(other, at + 1)) << "length " << length << ", byte " << at;
        }
        ASSERT_TRUE(map.insert(base + 'k', 1000)) << length;  // one byte longer
        for (std::size_t at = 0; at < length; ++at) {
            std::string other = base;
            other[at] = 'K';
            ASSERT_EQ(map.find(other), at + 1) << "length " << length << ", byte " << at;
            other[at] = '\0';
            ASSERT_FALSE(map.find(other).has_value()) << "length " << length << ", byte " << at;
        }
        ASSERT_EQ(map.find(base), 0u) << length;
    }
}

TEST(TextFirstIndexMap, LookupKeyOfOnePartIsThatPart)
{
    LookupKey key;
    EXPECT_EQ(key.of({"ABC"}), "ABC");
    EXPECT_EQ(key.of({""}), "");
    std::string joined;
    appendKeyPart(joined, "L");
    appendKeyPart(joined, "1");
    EXPECT_EQ(key.of({"L", "1"}), joined);
}

// Keys of several parts are the same bytes however long their parts: put
// together in place when short, in a string when not.
TEST(TextFirstIndexMap, LookupKeysOfSeveralPartsAreTheirPartsInTurn)
{
    const std::vector<std::vector<std::string>> cases = {
        {"L", "1"},
        {"", ""},
        {"ABC", "", "DEF"},
        {std::string(31, 'a'), std::string(31, 'b')},  // 64 bytes in all: the most put together in place
        {std::string(31, 'a'), std::string(32, 'b')},
        {std::string(254, 'c'), "d"},
        {std::string(255, 'c'), "d"},
        {"x", std::string(300, 'e')},
    };
    LookupKey key;
    for (const auto& parts : cases) {
        std::string expected;
        std::vector<std::string_view> views;
        for (const std::string& part : parts) {
            appendKeyPart(expected, part);
            views.push_back(part);
        }
        EXPECT_EQ(key.of(views), expected) << expected.size();
    }
}

TEST(TextFirstIndexMap, KeyPartsNeverRunTogether)
{
    auto key = [](std::initializer_list<std::string_view> parts) {
        std::string k;
        for (std::string_view part : parts)
            appendKeyPart(k, part);
        return k;
    };
    EXPECT_NE(key({"AB", "C"}), key({"A", "BC"}));
    EXPECT_NE(key({"", "A"}), key({"A", ""}));
    EXPECT_NE(key({std::string(1, '\x01') + "A"}), key({"", "A"}));
    EXPECT_NE(key({std::string(300, 'x'), "y"}), key({std::string(301, 'x'), ""}));
    EXPECT_EQ(key({"L", "1"}), key({"L", "1"}));
}

}  // namespace
}  // namespace tt
