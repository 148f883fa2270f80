"""Documents of the reader start-up benchmark, built by the document writer.

Usage: reader_startup_documents.py LCNWRITER_DIR SAMPLE_JSON OUTDIR PAGES...

For each page count, OUTDIR/pagesN.json and the document OUTDIR/pagesN.lcn: N pages, each named
("Kapitola n: ...") and holding a main title, a subtitle and four body rows with bold, italic and
coloured runs, a tab and a link to the next page. The fonts, colours, styles and page defaults are
the sample document's, so the pages format and paint as its pages do; nothing else of the sample
(pictures, sounds, contents, index) is taken, so the document grows in its pages alone."""
import json
import os
import subprocess
import sys

WRITER, SAMPLE, OUT = sys.argv[1], sys.argv[2], sys.argv[3]
COUNTS = [int(n) for n in sys.argv[4:]]

BODY = ("Odstavec {row} stránky {page} se zalamuje na šířku okna; obsahuje dost slov, aby zabral "
        "několik řádků a formátování mělo co měřit: příliš žluťoučký kůň úpěl ďábelské ódy.")


def body_row(page, row, pages):
    runs = [BODY.format(row=row + 1, page=page + 1), " ", {"char": {"weight": 6}}, "tučně",
            {"char": {"weight": 3, "flags": 0}}, ", ", {"char": {"flags": 2}}, "kurzívou",
            {"char": {"weight": 3, "flags": 0}}, ", ", {"colours": [12, 255]}, "barevně",
            {"colours": [0, 255]}, "\tza tabulátorem."]
    if row == 3:
        runs += [" Dále: ", {"link": {"kind": 2, "page": (page + 1) % pages}, "text": "další stránka"}, "."]
    return {"style": 0, "text": runs}


def page_of(page, pages):
    rows = [{"style": 5, "text": "Kapitola %d" % (page + 1)},
            {"style": 3, "text": "Oddíl %d.1" % (page + 1)}]
    rows += [body_row(page, row, pages) for row in range(4)]
    return {"rows": rows, "style": {"flags": 34, "width": 560, "bannerOn": 1, "bannerStyle": 8}}


def description(sample, pages):
    d = {key: sample[key] for key in ("colours", "fonts", "styles", "pageDefaults") if key in sample}
    d["name"] = "pages%d" % pages
    d["title"] = "Dokument o %d stránkách" % pages
    d["properties"] = {"startPage": 0, "contentsPage": 0, "language": sample["properties"].get("language", 1029)}
    d["names"] = {str(n): "Kapitola %d: stránka %d z %d" % (n + 1, n + 1, pages) for n in range(pages)}
    d["pages"] = [page_of(n, pages) for n in range(pages)]
    return d


def main():
    with open(SAMPLE, encoding="utf-8") as f:
        sample = json.load(f)
    for pages in COUNTS:
        path = os.path.join(OUT, "pages%d.json" % pages)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(description(sample, pages), f, ensure_ascii=False)
        subprocess.run([sys.executable, "-B", WRITER, "build", path, OUT], check=True, stdout=subprocess.DEVNULL)


main()
