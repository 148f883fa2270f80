"""Writes a variant of the reader's sample description: the same document under another name,
with some of its stored view settings replaced and its embedded files found from anywhere.

    sample_variant.py SAMPLE.json NAME SETTINGS.json OUT.json
"""
import json
import os
import sys


def main(sample, name, settings, out):
    with open(sample, encoding="utf-8") as f:
        description = json.load(f)
    description["name"] = name
    with open(settings, encoding="utf-8") as f:
        description.setdefault("viewSettings", {}).update(json.load(f))
    base = os.path.dirname(os.path.abspath(sample))
    for item in description.get("embeddedFiles", []):
        if "file" in item:
            item["file"] = os.path.join(base, item["file"])
    with open(out, "w", encoding="utf-8") as f:
        json.dump(description, f, ensure_ascii=False)


if __name__ == "__main__":
    main(*sys.argv[1:5])
