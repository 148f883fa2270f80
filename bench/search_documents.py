"""Documents of the search benchmark, built by the document writer.

Usage: search_documents.py LCNWRITER_DIR OUTDIR PAGES

Two linked members of PAGES/2 pages each, "hledani" linking "hledani2", written twice: into
OUTDIR/idx with their full-text indexes beside them and into OUTDIR/seq without, so the same query
runs once through the indexes and once page by page; and into OUTDIR/forms with indexes of Czech
stems (made by the stemming tool LCNWRITER_STEMMER names; without one the index has no stem entries,
and still asks for word forms in Czech). Every page holds a title and six rows of Czech
text; the word "vzácný" stands on every tenth page. OUTDIR/pages.txt holds the pages' text, a line a
row, as a plain export for grep."""
import json
import os
import subprocess
import sys

WRITER, OUT, PAGES = sys.argv[1], sys.argv[2], int(sys.argv[3])

BODY = ("Odstavec {row} stránky {page} obsahuje běžná slova, aby hledání mělo co číst: "
        "příliš žluťoučký kůň úpěl ďábelské ódy a text pokračuje dál.")


def rows_of(member, page):
    rows = [BODY.format(row=r + 1, page=page + 1) for r in range(6)]
    if page % 10 == 3:
        rows[4] += " Zde je vzácný výraz."
    return rows


def description(member, pages, indexed, stems=False):
    name = "hledani" if member == 0 else "hledani2"
    d = {"name": name, "title": "Hledání %d" % (member + 1),
         "names": {str(n): "Stránka %d.%d" % (member + 1, n + 1) for n in range(pages)},
         "pages": [{"rows": [{"text": t} for t in rows_of(member, n)]} for n in range(pages)]}
    if member == 0:
        d["links"] = ["hledani2.lcn"]
    if indexed:
        d["fullTextIndex"] = {"language": 1029, "stems": stems}
    return d


def main():
    half = PAGES // 2
    with open(os.path.join(OUT, "pages.txt"), "w", encoding="cp1250") as text:
        for member in (0, 1):
            for n in range(half):
                text.write("\n".join(rows_of(member, n)) + "\n")
    for folder, indexed, stems in (("idx", True, False), ("seq", False, False), ("forms", True, True)):
        target = os.path.join(OUT, folder)
        os.makedirs(target, exist_ok=True)
        for member in (0, 1):
            path = os.path.join(target, "hledani%s.json" % ("" if member == 0 else "2"))
            with open(path, "w", encoding="utf-8") as f:
                json.dump(description(member, half, indexed, stems), f, ensure_ascii=False)
            subprocess.run([sys.executable, "-B", WRITER, "build", path, target], check=True, stdout=subprocess.DEVNULL)


main()
