"""What the checks under tools/ share: reading C++ without its comments, walking a folder's
sources, reading a check's list and ending with its faults. Each check's embedded Python imports
it from the check's own folder."""
import os, re, sys


def read(path):
    return open(path, encoding="utf-8", errors="replace").read()


def pieces(text, readers):
    """(where it starts, what stands for it) for each piece of `text`, comments out and the lines
    of a block comment kept. `readers` maps a character to what reads from it outside a comment:
    given the text and a place, it returns what stands for the text from there and where that
    ends, or None; what no reader takes stands for itself."""
    stop = re.compile("[/" + re.escape("".join(readers)) + "]")
    i, n = 0, len(text)
    while i < n:
        m = stop.search(text, i)
        j = n if m is None else m.start()
        if j > i:
            yield i, text[i:j]
            i = j
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            yield i, "\n" * text.count("\n", i, j)
            i = j
        else:
            reader = readers.get(text[i])
            taken = reader(text, i) if reader else None
            if taken:
                yield i, taken[0]
                i = taken[1]
            else:
                yield i, text[i]
                i += 1


def without_comments(text, readers):
    """`text` with its comments out, the lines kept; `readers` as for pieces()."""
    return "".join(piece for _, piece in pieces(text, readers))


def literal(text, i):
    """A string or character literal at `i` emptied to "" or '', a raw string's lines kept; a
    digit separator (in a number: 1'000) stays itself, a prefixed character literal (U'a') does not."""
    c = text[i]
    if text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
        m = re.match(r'R"([^(\s]*)\(', text[i:])
        end = text.find(")" + m.group(1) + '"', i) if m else -1
        j = len(text) if end < 0 else end + len(m.group(1)) + 2
        return '""' + "\n" * text.count("\n", i, j), j
    if c not in "\"'":
        return None
    if c == "'" and i + 1 < len(text) and text[i + 1].isalnum():
        start = i
        while start > 0 and (text[start - 1].isalnum() or text[start - 1] in "'._"):
            start -= 1
        if start < i and text[start].isdigit():
            return c, i + 1
    j = i + 1
    while j < len(text) and text[j] != c and text[j] != "\n":
        j += 2 if text[j] == "\\" else 1
    return c + c, j + 1


LITERALS = dict.fromkeys("R\"'", literal)


def balanced(text, start):
    """The end of the bracket that opens at `start`."""
    depth, j = 0, start
    while j < len(text):
        depth += {"(": 1, "[": 1, "{": 1, ")": -1, "]": -1, "}": -1}.get(text[j], 0)
        j += 1
        if depth == 0:
            break
    return j


def files_under(root, top, endings):
    """The paths, from `root`, of the files under root/top whose names end in one of `endings`:
    folder by folder in sorted order, each folder's files sorted."""
    for folder, _, names in sorted(os.walk(os.path.join(root, top))):
        for name in sorted(names):
            if name.endswith(endings):
                yield os.path.relpath(os.path.join(folder, name), root)


def entries(path):
    """(line number, entry) of each line of a check's list that is neither blank nor a comment."""
    with open(path, encoding="utf-8") as lines:
        for number, raw in enumerate(lines, 1):
            entry = raw.strip()
            if entry and not entry.startswith("#"):
                yield number, entry


def gone(listed, present):
    """(what the list holds for it, entry) of each listed entry not in `present`, in the list's
    order."""
    return [(held, key) for key, held in sorted(listed.items(), key=lambda item: item[1]) if key not in present]


def finish(faults, summary, *advice):
    """Ends a check that found `faults`: its count and summary on one line, then what to do."""
    if faults:
        print(f"{faults} {summary}")
        for line in advice:
            print(line)
        sys.exit(1)
