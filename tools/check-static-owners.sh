#!/usr/bin/env bash
# Objects with static storage (a function's static, or one at namespace scope) are taken down by
# exit(), after the event loop, the application object and the main queue have gone. One that
# holds a window, a QObject, a timer, a thread, a child process or a pending save must go down with
# the event loop instead (on aboutToQuit, or at ProgramEnd::stopping) or never be destroyed when
# what it holds needs nothing of a live application. Prints every such object under Sources/ that
# tools/static-owners.txt does not list with the reason it is sound, and fails when there is one;
# also fails on a listed one that is no longer there.
#
# What holds what is read from the class definitions under Sources/: a class holds what its bases
# and its members hold by value or through an owning pointer (unique_ptr, shared_ptr, optional),
# not what it reaches through a raw pointer, a reference, a weak pointer or a callback; an
# interface holds what the classes made from it hold; a name given to a type (using, typedef) holds
# what the type holds. A static held through a pointer counts too, and so does a callback that
# owns what its lambda captures. Statics are read in each form: in a function, thread_local, at
# namespace scope (also made with parentheses), made in their class, Q_GLOBAL_STATIC, and `auto`
# ones told by what their value or the lambda that makes it makes. Each is listed with its kind
# (owning, never-destroyed, pointer), so a static whose kind changes is reviewed again.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec env PYTHONPATH="$(cd "$(dirname "$0")" && pwd)" python3 -B - "$root" <<'PYTHON'
import bisect, os, re, sys
from check_common import entries, files_under, finish, gone, LITERALS, read, without_comments

root = sys.argv[1]
listed_file = os.path.join(root, "tools", "static-owners.txt")

# What needs a live application or must be stopped before the program goes, by name.
QT_VALUES = set("""QString QStringList QByteArray QByteArrayList QImage QPixmap QBitmap QIcon QColor QFont
QFontMetrics QFontMetricsF QFontInfo QPoint QPointF QSize QSizeF QRect QRectF QRegion QPainterPath
QTransform QUrl QVariant QVariantMap QVariantList QList QVector QHash QMap QSet QPair QMultiHash
QDateTime QDate QTime QTimeZone QLocale QKeySequence QJsonObject QJsonArray QJsonDocument QJsonValue
QMetaObject QPointer QWeakPointer QSharedPointer QEasingCurve QCursor QPalette QBrush QPen
QGradient QLinearGradient QRadialGradient QConicalGradient QPolygon QPolygonF QLine QLineF QMargins
QMarginsF QSizePolicy QElapsedTimer QDeadlineTimer QMutex QMutexLocker QRecursiveMutex
QReadWriteLock QRandomGenerator QFileInfo QDir QRegularExpression QRegularExpressionMatch
QTextLayout QTextOption QStaticText QGlyphRun QRawFont QTextCharFormat QCollator QChar QLatin1String
QStringView QAnyStringView QUuid QCryptographicHash QMimeType QStandardPaths QVersionNumber
QMetaType QMetaMethod QModelIndex QPersistentModelIndex QKeyCombination QFlags QPageSize
QImageReader QImageWriter QPainter QTextBoundaryFinder QMessageLogContext QtMessageHandler
QNativeInterface QStringLiteral QLatin1StringView QAudioFormat QVideoFrame QMediaMetaData""".split())
SEEDS = set("""thread jthread future shared_future Cancellable Debouncer WorkerPool TimedWorker
QtMainQueue ChildRuns SessionWatcher Claim""".split())

def seed(name):
    if name in SEEDS:
        return True
    # A Qt class, not one of the program's own that its name only makes look like one.
    return bool(re.fullmatch(r"Q[A-Z]\w*", name)) and name not in QT_VALUES and name not in definitions

def directive(text, i):
    """A preprocessor line at `i`, continued lines with it, out; its lines kept."""
    if i and text[i - 1] != "\n":
        return None
    j = i
    while True:
        k = text.find("\n", j)
        if k < 0:
            j = len(text)
            break
        if text[k - 1] != "\\":
            j = k
            break
        j = k + 1
    return "\n" * text.count("\n", i, j), j

def drop_nested(text, opener):
    """Removes every `opener<...>` with its balanced arguments."""
    while True:
        m = re.search(opener + r"\s*<", text)
        if not m:
            return text
        depth, j = 0, m.end() - 1
        while j < len(text):
            if text[j] == "<":
                depth += 1
            elif text[j] == ">":
                depth -= 1
                if depth == 0:
                    break
            j += 1
        text = text[: m.start()] + text[j + 1 :]

def drop_parens(text):
    while True:
        shorter = re.sub(r"\([^()]*\)", "", text)
        if shorter == text:
            return text
        text = shorter

NOT_HELD = r"(?:std::)?(?:function|weak_ptr|reference_wrapper|span)|QPointer|(?:platform::)?Signal|std::atomic"

def held_names(type_text):
    """The names a member or a static of this type holds."""
    text = drop_nested(type_text, NOT_HELD)
    text = re.sub(r"[\w:]+\s*(?:const\s*)?[*&]+", " ", text)  # raw pointers and references
    return [w.split("::")[-1] for w in re.findall(r"[A-Za-z_][\w:]*", text)]

KEYWORDS = set("""static const constexpr inline mutable volatile thread_local unsigned signed long short int
char bool double float void auto extern typename struct class enum union std platform desktop viewkit
tessel kettlemoor public private protected virtual final override nullptr new""".split())

BLOCK_END = re.compile(r"(\)|\]|\b(?:mutable|noexcept|else|do|try|const|override|final)|->\s*[\w:<>,\s*&]+)$")

def declarator(text):
    """(type, name, what follows) of a declaration that starts `text`, or None."""
    depth, j = 0, 0
    while j < len(text):
        c = text[j]
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif depth <= 0 and c in "=({;[":
            break
        j += 1
    m = re.match(r"(.*?)\s*([A-Za-z_]\w*(?:::[A-Za-z_~]\w*)*)\s*$", text[:j], re.S)
    if not m or not m.group(1).strip():
        return None
    return m.group(1).strip(), m.group(2), text[j:j + 1], text[j:]

SPECIFIERS = re.compile(r"((?:(?:static|inline|const|constinit|thread_local|volatile)\s+)*)")
NOT_DECLARATIONS = re.compile(r"(using|typedef|template|friend|namespace|extern|return|enum|class|struct|union|"
                              r"static_assert|operator|goto|case|default|delete|throw|co_return)\b")

def split_arguments(text):
    """The arguments of a call, split at the commas outside any brackets."""
    parts, depth, last = [], 0, 0
    for k, c in enumerate(text):
        if c in "(<[{":
            depth += 1
        elif c in ")>]}":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(text[last:k])
            last = k + 1
    parts.append(text[last:])
    return parts

def made_by_call(value):
    """Whether `(…)` after a name at namespace scope makes an object rather than declaring a
    function: an argument is a literal, an address, a call, a braced value or a lambda."""
    depth, j = 0, 0
    while j < len(value):
        depth += {"(": 1, ")": -1}.get(value[j], 0)
        if depth == 0:
            break
        j += 1
    return any(re.match(r"\s*(?:nullptr\b|true\b|false\b|[-+]?\d|\"|'|&|\[|[\w:]+(?:<.*>)?\s*[({])", argument)
               for argument in split_arguments(value[1:j]) if argument.strip())

def scan(path, rel):
    """Class definitions with what they hold, and declarations with static storage."""
    text = without_comments(read(path), {**LITERALS, "#": directive})
    newlines = [k for k, ch in enumerate(text) if ch == "\n"]
    def line_of(pos):
        return bisect.bisect_left(newlines, pos) + 1

    classes, statics, aliases = [], [], []
    for m in re.finditer(r"\bQ_GLOBAL_STATIC(?:_WITH_ARGS)?\s*\(", text):
        depth, j = 0, m.end() - 1
        while j < len(text):
            depth += {"(": 1, ")": -1}.get(text[j], 0)
            if depth == 0:
                break
            j += 1
        arguments = split_arguments(text[m.end():j])
        if len(arguments) >= 2:
            statics.append((rel, line_of(m.start()), arguments[1].strip(), arguments[0].strip(), ""))
        text = text[:m.start()] + re.sub(r"[^\n]", " ", text[m.start():j + 1]) + text[j + 1:]
    stack = [{"kind": "namespace"}]
    start = 0

    def statement_end(pos):
        """Where the statement that goes on at pos ends: its `;` outside any brackets."""
        depth = 0
        while pos < len(text):
            c = text[pos]
            if c in "([{":
                depth += 1
            elif c in ")]}":
                depth -= 1
                if depth < 0:
                    return pos
            elif c == ";" and depth == 0:
                return pos
            pos += 1
        return pos

    def declaration(head_start, head_end):
        head = text[head_start:head_end]
        lead = len(head) - len(head.lstrip())
        head = head.strip()
        # A braced value belongs to the statement around it.
        around = next(scope for scope in reversed(stack) if scope["kind"] != "init")
        kind = around["kind"]
        bare = re.sub(r"^(?:(?:public|private|protected)\s*:\s*)+", "", head)
        alias = (re.match(r"using\s+([A-Za-z_]\w*)\s*=\s*(?:typename\s+)?(.+)$", bare, re.S)
                 or re.match(r"typedef\s+(?P<target>.+?)\s*\b(?P<name>[A-Za-z_]\w*)\s*$", bare, re.S))
        if alias and kind in ("class", "namespace", "code"):
            name, target = (alias.group(1), alias.group(2)) if bare.startswith("using") else alias.group("name", "target")
            aliases.append((name, rel, target))
            return
        if kind == "class":
            member = bare
            if re.match(r"(?:inline\s+)?static\s+(?:inline\s+)?(?!constexpr)", member):
                # A static member made in the class itself; one only declared there is made,
                # and found, where it is defined.
                rest = re.sub(r"^(?:(?:inline|static|const|constinit|thread_local|volatile)\s+)+", "", member)
                d = declarator(rest)
                if d and d[2] != "(" and (re.match(r"inline|static\s+inline", member) or d[2] in "={"):
                    value = d[3] + text[head_end:statement_end(head_end)]
                    statics.append((rel, line_of(head_start + lead), f"{around['name']}::{d[1]}", d[0], value))
                return
            if not member or re.match(r"(static|using|friend|typedef|template|enum|class|struct|union)\b", member):
                return
            d = declarator(drop_nested(member, NOT_HELD))
            if d and d[2] != "(":
                around["members"].append(d[0])
            return
        if kind not in ("code", "namespace"):
            return
        m = SPECIFIERS.match(head)
        specifiers, rest = m.group(1), head[m.end():]
        if kind == "code" and not re.search(r"\b(?:static|thread_local)\b", specifiers):
            return
        if rest.startswith("constexpr") or NOT_DECLARATIONS.match(rest):
            return
        d = declarator(rest)
        if not d:
            return
        type_text, name, follows, value = d
        if follows == "(" and kind == "namespace" and not (text[head_end:head_end + 1] == ";" and made_by_call(value)):
            return  # a function
        value += text[head_end:statement_end(head_end)]
        if name.split("::")[-1] == "operator":
            return
        if re.search(r"[=()]|\b(return|else|new|delete|co_await)\b", drop_nested(type_text, r"std::function")):
            return
        statics.append((rel, line_of(head_start + lead), name, type_text, value))

    for i, ch in enumerate(text):
        if ch not in "{};":
            continue
        scope = stack[-1]
        if ch == ";":
            declaration(start, i)
            start = i + 1
        elif ch == "}":
            if len(stack) > 1:
                stack.pop()
            if scope["kind"] == "class":
                classes.append((scope["name"], rel, scope["members"]))
            if scope["kind"] != "init":
                start = i + 1
        else:
            head = text[start:i].strip()
            cut = max(head.rfind(b) for b in "{};,(")
            tail = head[cut + 1:].strip()
            boundary = head[cut] if cut >= 0 else ";"
            class_head = re.search(r"(?:^|[\s>])(?:class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?((?:\w+::)*[A-Za-z_]\w*)"
                                   r"(?:\s+final)?\s*(?::(.*))?$", head, re.S)
            if scope["kind"] in ("namespace", "class") and re.search(r"(\bnamespace\b[\w:\s]*|extern\s*\"\")$", head):
                stack.append({"kind": "namespace"})
                start = i + 1
            elif scope["kind"] in ("namespace", "class") and re.search(r"\benum\b", head) and "(" not in head:
                stack.append({"kind": "enum"})
                start = i + 1
            elif scope["kind"] in ("namespace", "class") and class_head and "(" not in head.split("=")[0]:
                stack.append({"kind": "class", "name": class_head.group(1).split("::")[-1],
                              "members": [class_head.group(2) or ""]})
                start = i + 1
            elif scope["kind"] in ("namespace", "class") and BLOCK_END.search(tail):
                declaration(start, i)  # a function's head: a namespace-scope object only when it is none
                stack.append({"kind": "code"})
                start = i + 1
            elif scope["kind"] in ("code", "init") and (BLOCK_END.search(tail) or (not tail and boundary in "{};")):
                # A block or a lambda's body: statements go on inside. A static whose value a
                # lambda makes is told by its head here.
                declaration(start, i)
                stack.append({"kind": "code"})
                start = i + 1
            else:
                stack.append({"kind": "init"})
    return classes, statics, aliases

files = [os.path.join(root, rel) for rel in sorted(files_under(root, "Sources", (".cpp", ".hpp", ".h")))]

includes = {}  # file -> the files it includes
for path in files:
    rel = os.path.relpath(path, root)
    with open(path, encoding="utf-8", errors="replace") as source:
        includes[rel] = [os.path.join("Sources", m) for m in re.findall(r'^\s*#\s*include\s*"([^"]+)"', source.read(), re.M)]

reached = {}
def reach(f):
    """The file and every file it includes, also through others."""
    if f not in reached:
        seen, todo = {f}, [f]
        stem = os.path.splitext(f)[0]
        for own in (stem + ".hpp", stem + ".h", stem + ".cpp"):
            if own in includes and own not in seen:
                seen.add(own)
                todo.append(own)
        while todo:
            for g in includes.get(todo.pop(), []):
                if g not in seen:
                    seen.add(g)
                    todo.append(g)
        reached[f] = seen
    return reached[f]

definitions = {}  # name -> list of (file, members)
alias_keys = set()  # (file, name) of each name given to a type
statics = []
for path in files:
    rel = os.path.relpath(path, root)
    cls, sts, als = scan(path, rel)
    for name, f, members in cls:
        definitions.setdefault(name, []).append((f, members))
    # A name for a type holds what the type holds (no bases of its own).
    for name, f, target in als:
        definitions.setdefault(name, []).append((f, ["", target]))
        alias_keys.add((f, name))
    statics.extend(sts)

# A class holds what needs a live application when a base or a member does, seen through the
# definitions of that name (a private class of a .cpp shadows the others for that file's own uses).
holding = {}
def resolve(name, f):
    """The definitions a use of the name in file f can mean: its own file's, else those it includes."""
    defs = definitions.get(name, [])
    own = [d for d in defs if d[0] == f]
    return own or [d for d in defs if d[0] in reach(f)]

changed = True
holds = {}  # (file, name) -> what it holds, one name
while changed:
    changed = False
    for name, defs in definitions.items():
        for f, members in defs:
            key = (f, name)
            if key in holds:
                continue
            for member in members:
                for word in held_names(member):
                    if word == name or word in KEYWORDS:
                        continue
                    if seed(word):
                        holds[key] = word
                        break
                    if any((df, word) in holds for df, _ in resolve(word, f)):
                        holds[key] = word
                        break
                if key in holds:
                    changed = True
                    break
    # An interface held through an owning pointer holds what the classes made from it hold: the
    # panel behind a `std::unique_ptr<Stage>` is a window.
    for name, defs in definitions.items():
        for f, members in defs:
            if (f, name) not in holds:
                continue
            for base in held_names(members[0]):
                for df, _ in resolve(base, f):
                    if base != name and (df, base) not in holds and (df, base) not in alias_keys:
                        holds[(df, base)] = name
                        changed = True

def made(value):
    """The type a value makes (`= new T`, `std::make_unique<T>`, `= T(…)`, a lambda's `-> T`), or None."""
    m = (re.search(r"\bnew\s+([\w:]+)", value) or re.search(r"make_(?:shared|unique)\s*<\s*([\w:]+)", value)
         or re.match(r"=?\s*([\w:]+)\s*[({]", value) or re.search(r"->\s*([\w:]+)\s*[*&]?\s*\{", value))
    return m.group(1).split("::")[-1] if m else None

def captured(value):
    """The types the lambdas of a value make for their own captures: `[w = std::make_shared<T>()]`."""
    types = []
    for intro in re.findall(r"\[([^\[\]]*)\]\s*(?:\([^()]*\)\s*)?(?:mutable\s*)?(?:->[^{]*)?\{", value):
        for capture in split_arguments(intro):
            m = re.match(r"\s*&?\s*\w+\s*=\s*(.+)", capture, re.S)
            if m and made(m.group(1).strip()):
                types.append(made(m.group(1).strip()))
    return types

def holder(type_text, value, f):
    """What a static of this type holds, also through a pointer (one never destroyed) or a
    callback's captures, or None."""
    words = [w.split("::")[-1] for w in re.findall(r"[A-Za-z_][\w:]*", drop_nested(type_text, NOT_HELD))]
    if "auto" in words:
        # A lambda kept, not called, holds only what it captures.
        closure = re.match(r"[={]?\s*\[", value) and not re.search(r"\}\s*\(\s*\)\s*\}?\s*$", value)
        words = [made(value)] if made(value) and not closure else []
    words += captured(value)
    for word in words:
        if word in KEYWORDS:
            continue
        if seed(word):
            return word
        for df, _ in resolve(word, f):
            if (df, word) in holds:
                return word
    return None

def kind(type_text, value):
    """owning: destroyed at exit, held by value or an owning pointer; never-destroyed: made with
    new and held through a raw pointer or a reference; pointer: to what something else owns."""
    outer = drop_nested(type_text, r"[\w:]+")
    if re.search(r"[*&]", outer) or ("auto" in type_text.split() and re.search(r"\bnew\b", value)
                                      and not re.search(r"make_(?:unique|shared)|(?:unique|shared)_ptr", value)):
        return "never-destroyed" if re.search(r"\bnew\b", value) else "pointer"
    return "owning"

KINDS = ("owning", "never-destroyed", "pointer")

def chain(name, f):
    """What holds what, down to what needs the application: `Clone > HotspotPanel > QWidget`."""
    steps, seen = [name], {name}
    while not seed(name):
        held = next((holds[(df, name)] for df, _ in resolve(name, f) if (df, name) in holds), None)
        if held is None or held in seen:
            break
        f = next(df for df, _ in resolve(name, f) if (df, name) in holds)
        steps.append(held)
        seen.add(held)
        name = held
    return " > ".join(steps)

listed = {}
for number, entry in entries(listed_file):
    parts = entry.split(None, 3)
    if len(parts) < 4 or parts[2] not in KINDS:
        print(f"tools/static-owners.txt:{number}: a path, a name, its kind ({', '.join(KINDS)}) and the reason it is sound")
        sys.exit(1)
    listed[(parts[0], parts[1])] = (number, parts[2])

found = set()
faults = 0
for rel, line, name, type_text, value in statics:
    what = holder(type_text, value, rel)
    if not what:
        continue
    key = (rel, name.split("::")[-1])
    found.add(key)
    how = kind(type_text, value)
    if key in listed and listed[key][1] == how:
        continue
    if key in listed:
        print(f"tools/static-owners.txt:{listed[key][0]}: {rel}:{line}: the static {name} is listed as {listed[key][1]}, and is {how}")
    else:
        print(f"{rel}:{line}: the static {name} ({type_text}, {how}) holds {chain(what, rel)}")
    faults += 1
for (number, _), key in gone(listed, found):
    print(f"tools/static-owners.txt:{number}: {key[0]} has no static {key[1]} that holds what needs the application")
    faults += 1
finish(faults, "statics that the end may take down after the application: make each go with the event loop,",
       "or never be destroyed, and list it in tools/static-owners.txt with the reason it is sound")
PYTHON
