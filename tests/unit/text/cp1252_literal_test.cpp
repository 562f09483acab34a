// Texts written in UTF-8 in the sources become the Windows-1252 bytes of
// the same characters, every character of the code page, as the run-time
// conversion gives them.
#include "text/cp1252_literal.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/cp1252.h"

namespace tt {
namespace {

TEST(Cp1252Literal, IsTheWindows1252BytesOfTheText)
{
    EXPECT_EQ(std::string_view("línea"_cp1252), "l\xEDnea");
    EXPECT_EQ(std::string_view("¿Restaurar…? «año» €"_cp1252), "\xBFRestaurar\x85? \xAB" "a\xF1o\xBB \x80");
    EXPECT_EQ(std::string_view(""_cp1252), "");
    EXPECT_EQ(sizeof("ñ"_cp1252), 2u);  // one byte and the final NUL, as a literal's array
    EXPECT_EQ("No existe la tabla "_cp1252 + std::string("PROFT"), "No existe la tabla PROFT");
}

TEST(Cp1252Literal, EveryCharacterOfTheCodePage)
{
    std::string everyByte;  // 0x80 to 0xFF but the five that the code page leaves undefined
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        if (byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D)
            everyByte += static_cast<char>(byte);
    constexpr std::string_view kUtf8 = "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ ¡¢£¤¥¦§¨©ª«¬­®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ";
    EXPECT_EQ(std::string_view("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ ¡¢£¤¥¦§¨©ª«¬­®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ"_cp1252), everyByte);
    EXPECT_EQ(utf8ToCp1252(kUtf8), everyByte);
}

}  // namespace
}  // namespace tt
