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
# interface holds what the classes made from it hold. A static held through a pointer counts too:
# it is listed with the reason it is never destroyed.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec python3 - "$root" <<'PYTHON'
import bisect, os, re, sys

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
    return bool(re.fullmatch(r"Q[A-Z]\w*", name)) and name not in QT_VALUES

def clean(text):
    """Comments, strings and character literals out; the lines kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + "\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                out.append(c)  # a digit separator
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        elif c == "#" and (i == 0 or text[i - 1] == "\n"):
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    j = n
                    break
                if text[k - 1] != "\\":
                    j = k
                    break
                j = k + 1
            out.append("\n" * text.count("\n", i, j))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)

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

def scan(path, rel):
    """Class definitions with what they hold, and declarations with static storage."""
    text = clean(open(path, encoding="utf-8", errors="replace").read())
    newlines = [k for k, ch in enumerate(text) if ch == "\n"]
    def line_of(pos):
        return bisect.bisect_left(newlines, pos) + 1

    classes, statics = [], []
    stack = [{"kind": "namespace"}]
    start = 0

    def declaration(head_start, head_end):
        head = text[head_start:head_end]
        lead = len(head) - len(head.lstrip())
        head = head.strip()
        # A braced value belongs to the statement around it.
        around = next(scope for scope in reversed(stack) if scope["kind"] != "init")
        kind = around["kind"]
        if kind == "class":
            member = re.sub(r"^(?:(?:public|private|protected)\s*:\s*)+", "", head)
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
        if kind == "code" and not re.search(r"\bstatic\b", specifiers):
            return
        if rest.startswith("constexpr") or NOT_DECLARATIONS.match(rest):
            return
        d = declarator(rest)
        if not d:
            return
        type_text, name, follows, value = d
        if (follows == "(" and kind == "namespace") or name.split("::")[-1] == "operator":
            return  # a function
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
    return classes, statics

files = []
for base, dirs, names in os.walk(os.path.join(root, "Sources")):
    for name in names:
        if name.endswith((".cpp", ".hpp", ".h")):
            files.append(os.path.join(base, name))
files.sort()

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
statics = []
for path in files:
    rel = os.path.relpath(path, root)
    cls, sts = scan(path, rel)
    for name, f, members in cls:
        definitions.setdefault(name, []).append((f, members))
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
                    if base != name and (df, base) not in holds:
                        holds[(df, base)] = name
                        changed = True

def holder(type_text, value, f):
    """What a static of this type holds, also through a pointer (one never destroyed), or None."""
    words = [w.split("::")[-1] for w in re.findall(r"[A-Za-z_][\w:]*", drop_nested(type_text, NOT_HELD))]
    if "auto" in words:
        m = (re.search(r"\bnew\s+([\w:]+)", value) or re.search(r"make_(?:shared|unique)\s*<\s*([\w:]+)", value)
             or re.match(r"=\s*([\w:]+)\s*[({]", value) or re.search(r"->\s*([\w:]+)\s*[*&]?\s*\{", value))
        words = [m.group(1).split("::")[-1]] if m else []
    for word in words:
        if word in KEYWORDS:
            continue
        if seed(word):
            return word
        for df, _ in resolve(word, f):
            if (df, word) in holds:
                return word
    return None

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
with open(listed_file, encoding="utf-8") as lines:
    for number, raw in enumerate(lines, 1):
        entry = raw.strip()
        if not entry or entry.startswith("#"):
            continue
        parts = entry.split(None, 2)
        if len(parts) < 3:
            print(f"tools/static-owners.txt:{number}: a path, a name and the reason it is sound")
            sys.exit(1)
        listed[(parts[0], parts[1])] = number

found = set()
faults = 0
for rel, line, name, type_text, value in statics:
    what = holder(type_text, value, rel)
    if not what:
        continue
    key = (rel, name.split("::")[-1])
    found.add(key)
    if key in listed:
        continue
    how = "a pointer" if re.search(r"[*&]", drop_nested(type_text, r"[\w:]+")) else "a value"
    print(f"{rel}:{line}: the static {name} ({type_text}, held as {how}) holds {chain(what, rel)}")
    faults += 1
for key, number in sorted(listed.items(), key=lambda item: item[1]):
    if key not in found:
        print(f"tools/static-owners.txt:{number}: {key[0]} has no static {key[1]} that holds what needs the application")
        faults += 1
if faults:
    print(f"{faults} statics that the end may take down after the application: make each go with the event loop,")
    print("or never be destroyed, and list it in tools/static-owners.txt with the reason it is sound")
    sys.exit(1)
PYTHON
