"""The office's manual (help/sources, compiled into GEPA.chm) against the
tool it documents and the readers it serves: every command, option and exit
status that `transtaleno-cli --help` names is described in the topic of the
command-line tool, and nothing that the tool no longer has; every page is in
the project and the contents, every link and anchor leads somewhere; the
pages are usable with a screen reader and in high contrast; every silent
install command that the office's documents give also keeps Windows from
restarting on its own.

Environment: TT_CLI (the tool built for this system), TT_TOP (the sources)."""
import html.parser
import os
import re
import subprocess
import unittest

TOP = os.environ.get("TT_TOP", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCES = os.path.join(TOP, "help", "sources")
PROJECT = os.path.join(SOURCES, "GEPA.hhp")
CONTENTS = os.path.join(SOURCES, "contenido.hhc")
TOOL_TOPIC = "linea_de_ordenes.htm"


def read(path):
    with open(path, encoding="ascii") as f:
        return f.read()


def usage_text():
    result = subprocess.run([os.environ["TT_CLI"], "--help"], capture_output=True, check=True)
    return result.stdout.decode("utf-8")


def usage_commands(usage):
    """The command of each form of use: the word after the bracketed options."""
    return set(re.findall(r"transtaleno-cli\s+(?:\[[^\]]*\]\s+)*([a-z]+)", usage))


def usage_options(usage):
    return set(re.findall(r"(?<![\w-])--[a-z]+", usage))


def usage_statuses(usage):
    """Every number of the exit-status paragraph, to the end of the text."""
    paragraph = usage[usage.index("Estado de salida:"):]
    return set(re.findall(r"\b\d+\b", paragraph))


def project_section(name):
    """The lines of one [SECTION] of the help project."""
    lines, inside = [], False
    for line in read(PROJECT).splitlines():
        if line.startswith("["):
            inside = line.strip() == f"[{name}]"
        elif inside and line.strip():
            lines.append(line.strip())
    return lines


def pages():
    return [name for name in project_section("FILES") if name.endswith(".htm")]


class Page(html.parser.HTMLParser):
    """What the checks need of one page: its elements in order with their
    attributes, the text of each, and the anchors it defines."""

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.elements = []   # [tag, attributes, text], in document order
        self.anchors = set()
        self.open = []       # elements whose text is still being read
        self.feed(text)
        self.close()

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        element = [tag, attributes, ""]
        self.elements.append(element)
        for key in ("name", "id"):
            if key in attributes and (key == "id" or tag == "a"):
                self.anchors.add(attributes[key])
        if tag not in ("br", "img", "link", "meta", "param", "input", "hr"):
            self.open.append(element)

    def handle_endtag(self, tag):
        for i in range(len(self.open) - 1, -1, -1):
            if self.open[i][0] == tag:
                del self.open[i:]
                return

    def handle_data(self, data):
        for element in self.open:
            element[2] += data

    def all(self, tag):
        return [e for e in self.elements if e[0] == tag]

    def text_of(self, tag):
        return [" ".join(e[2].split()) for e in self.all(tag)]


def parsed(name):
    return Page(read(os.path.join(SOURCES, name)))


def table_rows(page, caption_start):
    """The cells' text of each row of the table whose caption starts so."""
    rows, inside, row = [], False, None
    for tag, _, text in page.elements:
        if tag == "caption":
            inside = " ".join(text.split()).startswith(caption_start)
        elif inside and tag == "tr":
            row = []
            rows.append(row)
        elif inside and tag in ("td", "th") and row is not None:
            row.append(" ".join(text.split()))
        elif tag == "table" and inside:
            break
    return rows


class ToolInTheManual(unittest.TestCase):
    """The tool's usage text and the manual's topic of the tool, both ways."""

    @classmethod
    def setUpClass(cls):
        cls.usage = usage_text()
        cls.topic = parsed(TOOL_TOPIC)
        terms = [term.split()[0] for term in cls.topic.text_of("dt") if term]
        cls.described_options = {term for term in terms if term.startswith("--")}
        cls.described_commands = {term for term in terms if not term.startswith("-")}

    def test_the_usage_text_is_read_whole(self):
        # A usage text that the patterns no longer match must fail here,
        # not pass the checks below with nothing to check.
        self.assertTrue({"exportar", "comprobar", "importar", "copias", "restaurar"} <= usage_commands(self.usage))
        self.assertTrue({"--vtemp", "--tiempos", "--help", "--version"} <= usage_options(self.usage))
        self.assertTrue({"0", "1", "2", "64", "129", "130", "143"} <= usage_statuses(self.usage))

    def test_every_command_is_described_and_only_those(self):
        self.assertEqual(self.described_commands, usage_commands(self.usage))

    def test_every_option_is_described_and_only_those(self):
        self.assertEqual(self.described_options, usage_options(self.usage))

    def test_every_exit_status_is_described_and_only_those(self):
        rows = table_rows(self.topic, "Estados de salida")
        described = {row[0] for row in rows[1:]}
        self.assertEqual(described, usage_statuses(self.usage))
        for row in rows[1:]:
            with self.subTest(status=row[0]):
                self.assertEqual(len(row), 3, "status, meaning and what to do")
                self.assertTrue(all(row), "no empty cell")

    def test_each_command_option_and_status_has_its_anchor_for_the_index(self):
        wanted = {name.lstrip("-") for name in usage_commands(self.usage) | usage_options(self.usage)}
        wanted |= {"estado" + status for status in usage_statuses(self.usage)}
        self.assertEqual(wanted - self.topic.anchors, set())
        index_links = {e[1].get("href") for e in parsed("indice.htm").all("a")}
        for anchor in sorted(wanted):
            with self.subTest(anchor=anchor):
                self.assertIn(f"{TOOL_TOPIC}#{anchor}", index_links)


class ManualStructure(unittest.TestCase):
    def test_the_project_lists_every_source_file(self):
        listed = set(project_section("FILES"))
        present = set(os.listdir(SOURCES)) - {"GEPA.hhp", "contenido.hhc"}
        self.assertEqual(listed, present)

    def test_the_contents_reach_every_page(self):
        contents = re.findall(r'<param name="Local" value="([^"#]+)', read(CONTENTS))
        self.assertEqual(sorted(set(contents)), sorted(pages()))
        self.assertEqual(len(contents), len(set(contents)), "a page listed twice")

    def test_context_three_is_the_main_window(self):
        self.assertIn("IDH_VENTANA=ventana.htm", project_section("ALIAS"))
        self.assertIn("#define IDH_VENTANA 3", project_section("MAP"))

    def test_every_link_leads_to_a_page_and_an_anchor_that_exist(self):
        anchors = {name: parsed(name).anchors for name in pages()}
        for name in pages():
            for tag, attributes, _ in parsed(name).elements:
                link = attributes.get("href") if tag in ("a", "link") else attributes.get("src")
                if not link or ":" in link:
                    continue
                with self.subTest(page=name, link=link):
                    target, _, fragment = link.partition("#")
                    target = target or name
                    self.assertTrue(os.path.exists(os.path.join(SOURCES, target)))
                    if fragment:
                        self.assertIn(fragment, anchors.get(target, set()))


class ManualForEveryReader(unittest.TestCase):
    """What a screen reader, the keyboard and a high-contrast theme need."""

    def test_pages_say_their_language_and_title_and_nest_their_headings(self):
        for name in pages():
            page = parsed(name)
            with self.subTest(page=name):
                self.assertEqual(page.all("html")[0][1].get("lang"), "es")
                self.assertEqual(page.text_of("h1"), page.text_of("title"), "one h1, the page's title")
                levels = [int(tag[1]) for tag, _, _ in page.elements if re.fullmatch(r"h[1-6]", tag)]
                for before, after in zip(levels, levels[1:]):
                    self.assertLessEqual(after, before + 1, "a heading level skipped")

    def test_tables_hold_data_with_a_caption_and_column_headers(self):
        for name in pages():
            page = parsed(name)
            tables = len(page.all("table"))
            with self.subTest(page=name):
                self.assertEqual(len(page.all("caption")), tables, "every table says what it holds")
                headers = page.all("th")
                self.assertTrue(all(h[1].get("scope") == "col" for h in headers))
                if tables:
                    self.assertGreater(len(headers), 0)

    def test_images_have_a_text_and_links_say_where_they_lead(self):
        for name in pages():
            page = parsed(name)
            with self.subTest(page=name):
                for _, attributes, _ in page.all("img"):
                    self.assertTrue(attributes.get("alt", "").strip())
                for tag, attributes, text in page.all("a"):
                    if "href" in attributes:
                        self.assertTrue(text.strip(), f"a link without text to {attributes['href']}")
                        self.assertNotIn(text.strip().lower(), ("aqu\xed", "clic aqu\xed", "pulse aqu\xed"))

    def test_no_colours_of_their_own(self):
        # A high-contrast theme shows the reader's colours only if the pages
        # set none; borders take the text's colour.
        for name in pages():
            source = read(os.path.join(SOURCES, name))
            with self.subTest(page=name):
                self.assertNotRegex(source, r"(?i)\b(bgcolor|color)\s*=|\bstyle\s*=|<font\b")
        self.assertNotRegex(read(os.path.join(SOURCES, "estilo.css")), r"(?i)(^|[;{\s])(background|color)\s*:")


class SilentInstallCommands(unittest.TestCase):
    def test_every_silent_install_also_forbids_the_restart(self):
        documents = [os.path.join(SOURCES, name) for name in pages()]
        documents += [os.path.join(TOP, "packaging", "windows", "LEEME.txt"), os.path.join(TOP, "README.md")]
        docs = os.path.join(TOP, "docs")
        if os.path.isdir(docs):
            documents += [os.path.join(docs, name) for name in sorted(os.listdir(docs)) if name.endswith(".md")]
        found = 0
        for path in documents:
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    if "msiexec" in line and "/qn" in line:
                        found += 1
                        with self.subTest(file=os.path.relpath(path, TOP), line=number):
                            self.assertIn("/norestart", line)
        self.assertGreater(found, 0)


if __name__ == "__main__":
    unittest.main()
