// Help archives on any bytes: the input is opened as a compiled help file,
// and the viewer's requests are resolved on it: the contents, the default
// topic, context 3 (the main window) and a topic by name, each page read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "chm/help_archive.h"
#include "chm/sitemap.h"

namespace {

using namespace tt::help;

void readTopic(const HelpArchive& archive, const std::optional<TopicLocation>& topic)
{
    if (topic)
        (void)archive.read(topic->path);
}

// Every entry of the contents, as the contents tree resolves them.
void resolveEntries(const HelpArchive& archive, const std::vector<SitemapEntry>& entries)
{
    for (const SitemapEntry& entry : entries) {
        if (!entry.local.empty())
            (void)archive.locate(entry.local);
        resolveEntries(archive, entry.children);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const tt::fuzz::ScratchFolder scratch("ayuda");
    const auto file = scratch.path() / "GEPA.chm";
    tt::fuzz::writeFile(file, tt::fuzz::bytesOf(data, size));

    const auto archive = HelpArchive::open(file);
    if (!archive)
        return 0;
    (void)archive->title();
    if (const auto contents = archive->contentsPath())
        if (const auto page = archive->read(*contents))
            resolveEntries(*archive, parseSitemap(*page));
    readTopic(*archive, archive->defaultTopic());
    readTopic(*archive, archive->topicForContext(3));
    readTopic(*archive, archive->locate("temas/ventana.htm"));
    (void)archive->contains("/index.htm");
    return 0;
}
