#!/usr/bin/env python3
"""Groups a program's or library's files for compiling several as one source.

    unity_groups.py [--library] [--per-file NAME,...] SIZE HEADER_FOLDERS FILE...

HEADER_FOLDERS is one folder or several joined by ";" (a CMake list): the headers of ours an
included name is looked for in (beside the including file first).

Compiled together, test files share one file scope: two files that each define a helper, a
fixture, a constant or a macro of the same name in their own file scope no longer compile (or
worse, one's overload is chosen in the other). Each file's names at file scope are read from the
lines that start in its first column (the declarations of this code base's style, namespaces
unindented), and files are put in groups of at most SIZE that share no such name, in the order
given, each into the first group it fits. A name counted twice only makes groups smaller.

A file that brings a namespace's names into its file scope ("using namespace X;") would bring
them into the files compiled after it too, where they may clash with a name of a file's own: files
are only grouped with files that bring in the very same namespaces (each of which saw those names
compiled alone already). The names a file takes from elsewhere count as well: those of the test
tree's headers it includes (found beside it or under the tests folder, and what they include),
which may clash with a name of another file's own, and those a using-declaration names, which
may stand for something else in another file.

--library: the files are a library's, whose headers declare each name of a namespace once (a name
declared in two of its headers, a forward declaration and the definition, is one thing); only a
using-declaration may stand for something else in another file. A test tree's headers may each
define a helper of the same name.

--per-file names file-scope names that the build makes distinct in each file of a group (a macro
renames them there), so that files defining them may share a group.

Writes a line "<group>;<file>" per file, groups numbered from 0, in the order of the files given.
"""

import os
import re
import sys

# The name a line declares: a type, an alias, a macro, a function before its "(", a variable
# before its "=", "{", "[" or ";".
TYPE = re.compile(r"^(?:template\s*<.*>\s*)?(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)")
ALIAS = re.compile(r"^using\s+(\w+)\s*=")
MACRO = re.compile(r"^#\s*define\s+(\w+)")
FUNCTION = re.compile(r"(\w+)\s*\(")
VARIABLE = re.compile(r"(\w+)\s*(?:\[[^\]]*\]\s*)*(?:=|\{|;)")
# Lines that declare no name of the file's own: includes and other directives, comments, closing
# braces, namespaces, using-declarations and -directives (repeating them is allowed), test
# definitions (a repeated test name fails the link of the program already) and the lines of a
# declaration that continue at the first column.
NOT_A_DECLARATION = re.compile(
    r"^(?:#(?!\s*define)|//|/\*|\*|}|\)|namespace\b|using\s+(?:namespace\s+)?[\w:]+\s*;|extern\s+\"C|"
    r"TEST(?:_F|_P)?\s*\(|TYPED_TEST|INSTANTIATE_|REGISTER_|template\s*<[^>]*>\s*$)")
IMPORT = re.compile(r"^using\s+namespace\s+([\w:]+)\s*;")
USING = re.compile(r"^using\s+((?:[\w]+::)+(\w+))\s*;")
INCLUDE = re.compile(r'^#\s*include\s+"([^"]+)"')
# Namespaces open and close at the first column, closing with their comment.
OPEN_NAMESPACE = re.compile(r"^namespace\s*([\w:]*)\s*\{\s*(?://.*)?$")
CLOSE_NAMESPACE = re.compile(r"^}\s*//\s*namespace\b")
KEYWORDS = {"return", "if", "for", "while", "switch", "sizeof", "decltype", "alignof", "noexcept", "static_assert",
            "operator", "const", "constexpr", "static", "inline", "int", "void", "bool", "char", "auto"}


def declared_name(line):
    """The name a first-column line declares at file scope, or None."""
    if not line or line[0].isspace() or NOT_A_DECLARATION.match(line):
        return None
    for pattern in (MACRO, TYPE, ALIAS):
        found = pattern.match(line)
        if found:
            return found.group(1)
    # A function's name stands before the first parenthesis; a variable's before its initialiser.
    head = line.split("//")[0]
    paren = head.find("(")
    assign = min((i for i in (head.find("="), head.find("{"), head.find(";")) if i >= 0), default=-1)
    if paren >= 0 and (assign < 0 or paren < assign):
        names = [n for n in FUNCTION.findall(head[: paren + 1]) if n not in KEYWORDS]
        return own_name(head[: paren + 1], names)
    if assign >= 0:
        names = [n for n in VARIABLE.findall(head[: assign + 1]) if n not in KEYWORDS]
        return own_name(head[: assign + 1], names)
    return None


def own_name(head, names):
    """The last of the names found, unless it is qualified ("Page::layout("): that defines a
    member or a namespace's name declared elsewhere, which every file may do for a name of its
    own."""
    if not names:
        return None
    name = names[-1]
    at = head.rfind(name + "(") if (name + "(") in head else head.rfind(name)
    before = head[:at].rstrip()
    return None if before.endswith("::") else name


class Scope:
    """What a file puts into the file scope it shares with the files compiled after it: its own
    names, the names it takes from elsewhere (each with where from) and the namespaces it brings
    in."""

    def __init__(self, own=(), taken=None, imports=()):
        self.own = set(own)
        self.taken = {name: set(origins) for name, origins in (taken or {}).items()}
        self.imports = frozenset(imports)

    def clashes(self, other, library=False):
        if self.own & other.own or self.own & other.taken.keys() or other.own & self.taken.keys():
            return True
        shared = self.taken.keys() & other.taken.keys()
        if library:
            return any(origins_by_using(self.taken[name]) != origins_by_using(other.taken[name]) for name in shared)
        return any(self.taken[name] != other.taken[name] for name in shared)

    def add(self, other):
        self.own |= other.own
        for name, origins in other.taken.items():
            self.taken.setdefault(name, set()).update(origins)


def origins_by_using(origins):
    return {origin for origin in origins if origin.startswith("using ")}


def read_lines(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        return source.read().splitlines()


def file_names(path):
    return {name for name in map(declared_name, read_lines(path)) if name}


def test_header(including, name, roots):
    """The header of ours an include names (beside the including file or under one of the
    roots), or None."""
    roots = [roots] if isinstance(roots, str) else list(roots or ())
    for folder in [os.path.dirname(including)] + roots:
        candidate = os.path.normpath(os.path.join(folder, name))
        inside = any(candidate.startswith(root + os.sep) for root in roots)
        if inside and os.path.isfile(candidate):
            return candidate
    return None


def file_scope(path, tests_root=None):
    """The file's Scope; the names of the test headers it includes count as taken from them."""
    own, taken, imports = set(), {}, set()
    seen = {path}
    pending = [(path, True)]
    while pending:
        current, is_file = pending.pop()
        namespaces = []
        for line in read_lines(current):
            opened = OPEN_NAMESPACE.match(line)
            if opened:
                namespaces.append(opened.group(1))
                continue
            if CLOSE_NAMESPACE.match(line) and namespaces:
                namespaces.pop()
                continue
            name = declared_name(line)
            # A name inside a named namespace is another name than the same one outside it.
            named = [space for space in namespaces if space]
            if name and not line.startswith("#"):
                name = "::".join(named + [name])
            if name and is_file:
                own.add(name)
            elif name:
                taken.setdefault(name, set()).add(current)
            found = USING.match(line)
            if found:
                taken.setdefault("::".join(named + [found.group(2)]), set()).add("using " + found.group(1))
            found = IMPORT.match(line)
            if found:
                imports.add(found.group(1))
            found = INCLUDE.match(line)
            header = found and test_header(current, found.group(1), tests_root)
            if header and header not in seen:
                seen.add(header)
                pending.append((header, False))
    return Scope(own, taken, imports)


def groups(paths, size, tests_root=None, per_file=(), library=False):
    """The group of each path: the first with room whose files bring in the same namespaces and
    clash with it in no name (the names per_file lists excepted, in whatever namespace)."""
    members = []  # per group: its count and the Scope of its files together
    chosen = []
    for path in paths:
        scope = file_scope(path, tests_root)
        scope.own = {name for name in scope.own if name.split("::")[-1] not in per_file}
        for index, (count, together) in enumerate(members):
            if count < size and together.imports == scope.imports and not together.clashes(scope, library):
                together.add(scope)
                members[index] = (count + 1, together)
                chosen.append(index)
                break
        else:
            members.append((1, Scope(scope.own, scope.taken, scope.imports)))
            chosen.append(len(members) - 1)
    return chosen


def main(argv):
    per_file = set()
    library = len(argv) > 1 and argv[1] == "--library"
    if library:
        argv = argv[:1] + argv[2:]
    if len(argv) > 2 and argv[1] == "--per-file":
        per_file = {name for name in argv[2].split(",") if name}
        argv = argv[:1] + argv[3:]
    if len(argv) < 3 or not argv[1].isdigit() or int(argv[1]) < 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    paths = argv[3:]
    roots = [os.path.abspath(folder) for folder in argv[2].split(";") if folder]
    for path, group in zip(paths, groups(paths, int(argv[1]), roots, per_file, library)):
        print(f"{group};{path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
