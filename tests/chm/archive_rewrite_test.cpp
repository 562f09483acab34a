// Topic names made root-relative after the help compiler: the string table
// rewritten in place, and the archive with that table moved into its
// uncompressed section, read back through chmlib.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chm/archive_rewrite.h"
#include "chm/byte_reader.h"
#include "chm/chm_file.h"
#include "chm/context_table.h"

namespace tt::help {
namespace {

using namespace std::string_literals;

TEST(RootRelativeStrings, NamesKeepTheirPlaceAndTheTableItsLength) {
    const std::set<std::string> objects{"/ventana.htm", "/temas/mensajes.htm"};
    const auto exists = [&objects](const std::string& path) { return objects.count(path) > 0; };
    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        {"\0/build/x/ventana.htm\0"s, "\0/ventana.htm\0\0\0\0\0\0\0\0\0"s},
        {"\0/b/temas/mensajes.htm#uno\0main\0"s, "\0/temas/mensajes.htm#uno\0\0\0main\0"s},
        // Already root-relative, or naming nothing at all: left alone.
        {"\0/ventana.htm\0/b/otra.htm\0"s, "\0/ventana.htm\0/b/otra.htm\0"s},
        {"\0C:\\ayuda\\ventana.htm\0"s, "\0/ventana.htm\0\0\0\0\0\0\0\0\0"s},
        {""s, ""s},
    };
    for (const auto& c : cases) EXPECT_EQ(rootRelativeStrings(c.before, exists), c.after);
}

TEST(ObjectReplacement, RefusesWhatItCannotRewrite) {
    EXPECT_THROW(withObjectReplaced("not an archive", "/#STRINGS", ""), std::runtime_error);
    EXPECT_THROW(withObjectReplaced(std::string(200, '\0'), "/#STRINGS", ""), std::runtime_error);
}

ChmFile openArchive(const char* file) {
    std::optional<ChmFile> archive = ChmFile::open(file);
    if (!archive) throw std::runtime_error(std::string("cannot open ") + file);
    return std::move(*archive);
}

// Every context number of the archive's table with its name, as stored.
std::vector<std::pair<std::uint32_t, std::string>> contextNames(const ChmFile& archive) {
    const std::string ivb = archive.read("/#IVB").value_or("");
    const std::string strings = archive.read("/#STRINGS").value_or("");
    std::vector<std::pair<std::uint32_t, std::string>> names;
    const ByteReader table(ivb);
    for (std::size_t at = 4; at + 8 <= ivb.size(); at += 8) {
        const std::uint32_t context = table.u32At(at).value_or(0);
        names.emplace_back(context, findContextName(ivb, strings, context).value_or("<none>"));
    }
    return names;
}

TEST(ProgramHelpFile, ContextThreeNamesTheMainWindowTopicFromTheArchiveRoot) {
    const ChmFile archive = openArchive(TT_PROGRAM_HELP_CHM);
    const auto names = contextNames(archive);
    ASSERT_EQ(names, (std::vector<std::pair<std::uint32_t, std::string>>{{3, "/ventana.htm"}}));
    EXPECT_TRUE(archive.contains("/ventana.htm"));
}

TEST(RootRelativeFixture, EveryContextNamesAnObjectAndEveryPageReadsAsCompiled) {
    const ChmFile mended = openArchive(TT_FIXTURE_ROOT_RELATIVE_CHM);
    const ChmFile compiled = openArchive(TT_FIXTURE_CHM);
    EXPECT_EQ(contextNames(mended), (std::vector<std::pair<std::uint32_t, std::string>>{
                                        {3, "/temas/ventana.htm"}, {42, "/temas/mensajes.htm"}}));
    for (const auto& [context, name] : contextNames(mended)) EXPECT_TRUE(mended.contains(name)) << name;
    // The pages are the compiler's own, whatever was moved (both files come
    // from the same sources, compiled in folders of their own).
    for (const char* page : {"/inicio.htm", "/temas/ventana.htm", "/temas/mensajes.htm",
                             "/imagenes/punto.png", "/estilo.css", "/contenido.hhc"}) {
        const std::optional<std::string> expected = compiled.read(page);
        ASSERT_TRUE(expected) << page;
        EXPECT_TRUE(mended.read(page) == expected) << page;
    }
}

}  // namespace
}  // namespace tt::help
