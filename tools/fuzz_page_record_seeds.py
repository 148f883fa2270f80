#!/usr/bin/env python3
"""Seed files of the page-record fuzz target, written by the independent document writer.

    fuzz_page_record_seeds.py NAME

writes the seed NAME (one of SEEDS) into the current folder: the whole record of a page of the
demonstration document (samples/ukazka.json) or of the writer's reference documents, with keyword
items, related pages in both formats and the page's own style, as tests/fuzz/page_record_fuzz.cpp
splits it. tools/make_fuzz_seeds.py runs it once per seed.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lcnwriter import page, reference  # noqa: E402
from seed_script import write_named_seed  # noqa: E402

SAMPLE = os.path.join(os.path.dirname(HERE), "samples", "ukazka.json")
DOCUMENTS = {"links": reference.links, "table": reference.table, "pictures": reference.pictures}
# A page of every part, its related pages in the format before link numbers.
OLD_RELATIONS = {"rows": [{"text": "star\u00fd form\u00e1t"}], "keywords": [[3, "slovo"]],
                 "relations": [[1, 0, 0], [2, 1, 0]], "relationFormat": 1,
                 "style": {"flags": 0x2022, "width": 300, "bannerOn": 1, "bannerStyle": 2,
                           "timedPage": 1, "timedTicks": 5}}


def _seeds():
    with open(SAMPLE, encoding="utf-8") as f:
        sample = json.load(f)
    seeds = {"sample-%d" % n: page.page_record(p).bytes() for n, p in enumerate(sample["pages"])}
    for name, document in DOCUMENTS.items():
        for number, p in enumerate(document()["pages"][:2]):
            seeds["%s-%d" % (name, number)] = page.page_record(p).bytes()
    seeds["old-relations"] = page.page_record(OLD_RELATIONS).bytes()
    return seeds


SEEDS = sorted(_seeds())


def main(argv):
    return write_named_seed(__doc__, _seeds, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
