"""The documents for whoever carries the code on (README.md and docs/): every
relative link leads to a file that exists and, into a Markdown document, to
one of its headings, as the Git host names them.

Environment: TT_TOP (the sources)."""
import os
import re
import unittest

TOP = os.environ.get("TT_TOP", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")


def documents():
    docs = os.path.join(TOP, "docs")
    return [os.path.join(TOP, "README.md")] + sorted(
        os.path.join(docs, name) for name in os.listdir(docs) if name.endswith(".md"))


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def heading_anchors(text):
    """Each heading as a link names it: lower case, without punctuation,
    blanks as hyphens; a repeated one gets -1, -2..."""
    anchors, seen = set(), {}
    inside_code = False
    for line in text.splitlines():
        if line.startswith("```"):
            inside_code = not inside_code
        match = None if inside_code else re.match(r"#{1,6}\s+(.*)", line)
        if not match:
            continue
        anchor = re.sub(r"[^\w\- ]", "", match.group(1).strip().lower()).replace(" ", "-")
        count = seen.get(anchor, 0)
        seen[anchor] = count + 1
        anchors.add(anchor if count == 0 else f"{anchor}-{count}")
    return anchors


class DocumentLinks(unittest.TestCase):
    def test_the_documents_are_there(self):
        names = {os.path.basename(path) for path in documents()}
        self.assertTrue({"README.md", "mapa.md", "recorrido.md", "pruebas.md"} <= names)

    def test_every_relative_link_leads_to_a_file_and_a_heading(self):
        for path in documents():
            for target in LINK.findall(read(path)):
                if re.match(r"[a-z]+:", target):
                    continue
                with self.subTest(document=os.path.relpath(path, TOP), link=target):
                    file, _, fragment = target.partition("#")
                    linked = os.path.normpath(os.path.join(os.path.dirname(path), file)) if file else path
                    self.assertTrue(os.path.exists(linked))
                    if fragment and linked.endswith(".md"):
                        self.assertIn(fragment, heading_anchors(read(linked)))


if __name__ == "__main__":
    unittest.main()
