"""Short waits on the wall clock in tests, for tools/check-timed-tests.sh. A wait whose limit runs
out on a busy machine fails a case that would have passed: a condition waited for gets a long
limit (a minute), so only a real fault runs into it. What the wait is for is told by its spelling:
a condition helper's limit (spinUntil(done, 250), and any helper in Tests/ whose limit is one of
its parameters), QTRY_*_WITH_TIMEOUT, QSignalSpy::wait, QTest::qWaitFor, Qt's waitFor...(ms), a
future's or condition variable's wait_for, a deadline taken from a clock's now(), a loop on a
timer's elapsed(), poll(), a timer that quits an event loop, and a loop of a few sleeps; a fixed
sleep right before an assertion is one too.
Limits are followed through the names that hold them (constexpr int limit = 2000) and defaults.
A wait in a loop's condition is a step of that loop, not its limit. A wait that is meant to run
out (the absence of something, a step of a longer loop) says so at its line or the line before:
`// short wait: why`."""
import re

from check_common import balanced

SHORT_MS = 30_000
MARK = re.compile(r"//.*\bshort wait:\s*\S")
WALL_CLOCKS = ("steady_clock", "system_clock", "high_resolution_clock", "utc_clock", "file_clock")
SUFFIXES = {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1000, "min": 60_000, "h": 3_600_000}
CHRONO = {"nanoseconds": 1e-6, "microseconds": 1e-3, "milliseconds": 1, "seconds": 1000,
          "minutes": 60_000, "hours": 3_600_000}
# Sleeps whose length is all they do: before an assertion they decide it by the clock.
SLEEPS = {"spinFor": 1, "qWait": 1, "qSleep": 1, "msleep": 1, "usleep": 1e-3, "sleep_for": None}
# Qt's waits with a default limit shorter than a minute.
QT_DEFAULTS = {"QTRY_VERIFY": 5000, "QTRY_COMPARE": 5000, "QTRY_VERIFY2": 5000, "qWaitFor": 5000}
# The shared helper of Tests/Support, known wherever it is called.
SHARED = {"spinUntil": (1, None, 1)}
ASSERTION = re.compile(r"\s*(?:EXPECT_|ASSERT_|QVERIFY|QCOMPARE|QTRY_)")
NAME = re.compile(r"[A-Za-z_]\w*(?:\s*::\s*\w+)*")


def arguments(text, opening):
    """The top-level comma-separated pieces inside the bracket at `opening`, and its end."""
    end = balanced(text, opening)
    pieces, depth, last = [], 0, opening + 1
    for j in range(opening + 1, end - 1):
        c = text[j]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 0:
            pieces.append(text[last:j].strip())
            last = j + 1
    tail = text[last:end - 1].strip()
    if tail or pieces:
        pieces.append(tail)
    return pieces, end


def calls(text, pattern):
    """(match, arguments, end) of each call whose name matches `pattern` (a regex ending at the
    name); definitions and declarations are left out."""
    for m in re.finditer(pattern + r"\s*\(", text):
        opening = m.end() - 1
        args, end = arguments(text, opening)
        if re.match(r"\s*(?:const\s*)?(?:noexcept\s*)?(?:->\s*[\w:<>]+\s*)?\{", text[end:]) and \
                re.search(r"\b(?:bool|void|auto|int|inline|static)\s+(?:\w+::)*$|[>&*]\s*$", text[:m.start()]):
            continue
        yield m, args, end


class Names:
    """What the names of one file hold: `name = value` and `name{value}` (a default of a
    parameter, a constant), and #define."""

    def __init__(self, text):
        self.held = {}
        for m in re.finditer(r"(?<![=!<>+\-*/])\b([A-Za-z_]\w*)\s*(?:=(?!=)\s*([^;,(){}]+?(?:\([^()]*\))?)|\{\s*([^;,(){}]+?)\s*\})\s*(?=[;,){}])", text):
            self.held.setdefault(m.group(1), []).append((m.group(2) or m.group(3)).strip())
        for m in re.finditer(r"^\s*#\s*define\s+(\w+)\s+(.+)$", text, re.M):
            self.held.setdefault(m.group(1), []).append(m.group(2).strip())

    def millis(self, expr, plain, depth=0):
        """The milliseconds `expr` stands for (a plain number counts in `plain` ms, or is no time
        when `plain` is None), or None when it is unknown."""
        e = expr.strip()
        while e.startswith("(") and balanced(e, 0) == len(e):
            e = e[1:-1].strip()
        e = re.sub(r"^(?:static_cast\s*<[^>]*>|std::chrono::duration\s*<[^>]*>)\s*", "", e)
        if depth > 8 or not e:
            return None
        m = re.fullmatch(r"(\d[\d']*(?:\.\d*)?)(?:[uU]?[lL]{0,2})?(ns|us|ms|s|min|h)?", e)
        if m:
            number = float(m.group(1).replace("'", ""))
            unit = SUFFIXES[m.group(2)] if m.group(2) else plain
            return None if unit is None else number * unit
        m = re.fullmatch(r"(?:std\s*::\s*)?(?:chrono\s*::\s*)?(\w+)\s*[({](.*)[)}]", e, re.S)
        if m and m.group(1) in CHRONO:
            return self.millis(m.group(2), CHRONO[m.group(1)], depth + 1)
        factors = e.split("*")
        if len(factors) > 1:
            values = [self.millis(f, None, depth + 1) for f in factors]
            counts = [self.number(f, depth + 1) for f in factors]
            timed = [v for v in values if v is not None]
            if len(timed) == 1 and sum(c is None for c in counts) <= 1:
                product = timed[0]
                for v, c in zip(values, counts):
                    if v is None:
                        if c is None:
                            return None
                        product *= c
                return product
            if all(c is not None for c in counts) and plain is not None:
                product = plain
                for c in counts:
                    product *= c
                return product
            return None
        if NAME.fullmatch(e):
            held = self.held.get(re.split(r"\s*::\s*", e)[-1], [])
            values = {self.millis(v, plain, depth + 1) for v in held}
            values.discard(None)
            return min(values) if values else None
        return None

    def number(self, expr, depth=0):
        e = expr.strip()
        m = re.fullmatch(r"(\d[\d']*(?:\.\d*)?)(?:[uU]?[lL]{0,2})?", e)
        if m:
            return float(m.group(1).replace("'", ""))
        if depth <= 8 and NAME.fullmatch(e):
            values = {self.number(v, depth + 1) for v in self.held.get(re.split(r"\s*::\s*", e)[-1], [])}
            values.discard(None)
            return min(values) if values else None
        return None


def loop_conditions(text):
    """(start, end) of each while loop's condition and each for loop's middle clause."""
    spans = []
    for m in re.finditer(r"\b(while|for)\s*\(", text):
        opening = m.end() - 1
        end = balanced(text, opening)
        if m.group(1) == "while":
            spans.append((opening, end))
        else:
            parts = [p.start() for p in re.finditer(";", text[opening:end])]
            if len(parts) == 2:
                spans.append((opening + parts[0], opening + parts[1]))
    return spans


def helpers(files):
    """path -> {name: (index of the limit among its parameters, the parameter's default or None,
    what a plain number counts in ms)} of each function in `files` (path -> cleaned text) that
    waits on the wall clock for as long as one of its parameters says."""
    bodies = []
    for path, text in files.items():
        if not re.search(r"elapsed|now|wait|hasExpired|spin", text):
            continue
        for m in re.finditer(r"\b(\w+)\s*\(([^;{}()]*(?:\([^()]*\)[^;{}()]*)*)\)\s*(?:const\s*)?(?:->\s*[\w:<>]+\s*)?\{", text):
            name = m.group(1)
            if name in ("if", "while", "for", "switch", "catch") or name in SLEEPS or not m.group(2).strip():
                continue
            body = text[m.end() - 1:balanced(text, m.end() - 1)]
            if re.search(r"elapsed|now|wait|hasExpired|spin", body):
                bodies.append((path, name, [p.strip() for p in m.group(2).split(",")], body))
    # (path, name, index, default, unit, parameter, body, whether the body waits for as long as
    # the parameter says by itself)
    limits = []
    for path, name, params, body in bodies:
        for index, param in enumerate(params):
            pm = re.match(r"(.*?)\b(\w+)\s*(?:=\s*(.+))?$", param, re.S)
            if not pm or not re.search(r"\b%s\b" % re.escape(pm.group(2)), body):
                continue
            p = re.escape(pm.group(2))
            wrapped = re.search(r"\b(%s)\s*\(\s*%s\s*\)" % ("|".join(CHRONO), p), body)
            unit = CHRONO[wrapped.group(1)] if wrapped else 1
            own = re.search(r"\.\s*elapsed\s*\(\s*\)\s*<=?\s*%s\b|hasExpired\s*\(\s*%s\s*\)|now\s*\(\s*\)\s*\+[^;]*\b%s\b"
                            r"|wait_for\s*\((?:\s*\w+\s*,)?\s*(?:[\w:]+\s*\(\s*)?%s\s*[,)]|\bwaitFor[A-Z]\w*\s*\(\s*%s\s*\)" % ((p,) * 5), body)
            limits.append((path, name, index, pm.group(3), unit, pm.group(2), body, bool(own)))
    found = {}
    while True:
        before = sum(len(named) for named in found.values())
        every = dict(SHARED, **{name: info for named in found.values() for name, info in named.items()})
        for path, name, index, default, unit, param, body, own in limits:
            if name in found.get(path, {}):
                continue
            passes = own or any(
                len(args) > every[h][0] and args[every[h][0]] == param
                for h in every if h != name and h in body
                for _, args, _ in calls(body, r"(?<![\w.])" + re.escape(h)))
            if passes:
                found.setdefault(path, {})[name] = (index, default, unit)
        if sum(len(named) for named in found.values()) == before:
            return found


def seen_from(path, raw, found):
    """The helpers of `found` that `path` sees: its own and those of the headers it includes."""
    included = set(re.findall(r'#\s*include\s*"([^"]+)"', raw))
    seen = dict(SHARED)
    for home, named in found.items():
        if home == path or any(home.endswith("/" + header) for header in included):
            seen.update(named)
    return seen


class File:
    """The short waits of one test file."""

    def __init__(self, path, raw, text, known):
        self.path, self.raw, self.text, self.known = path, raw.split("\n"), text, known
        self.names = Names(text)
        self.steps = loop_conditions(text)
        # Where the statement of a loop without braces starts: a sleep there is a step of the loop.
        self.bodies = {end + len(text[end:]) - len(text[end:].lstrip())
                       for end in (balanced(text, m.end() - 1) for m in re.finditer(r"\b(?:for|while)\s*\(", text))}
        self.faults = []

    def line(self, at):
        return self.text.count("\n", 0, at) + 1

    def marked(self, start, end):
        first, last = self.line(start), self.line(end)
        return any(MARK.search(self.raw[n - 1]) for n in range(max(1, first - 1), last + 1) if n <= len(self.raw))

    def in_step(self, at):
        return any(s <= at < e for s, e in self.steps)

    def short(self, start, end, limit, plain, what):
        ms = self.names.millis(limit, plain) if isinstance(limit, str) else limit
        # A limit of nothing asks how things are now: no wait.
        if ms is None or ms == 0 or ms >= SHORT_MS or self.marked(start, end):
            return
        call = " ".join(self.text[start:end].split())
        self.faults.append(f"{self.path}:{self.line(start)}: {call}: " + what.format(f"{ms / 1000:g} s"))

    def scan(self):
        text = self.text
        for name, (index, default, unit) in self.known.items():
            for m, args, end in calls(text, r"(?<!\w)" + re.escape(name)):
                if len(args) <= index or self.in_step(m.start()):
                    continue
                if re.search(r"\breturn\s+false\s*;", args[0]):
                    if self.before_assertion(end):
                        self.short(m.start(), end, args[index], unit, "an assertion after a fixed wait of {}")
                else:
                    self.short(m.start(), end, args[index], unit, "a condition waited for {} at most")
            if default is not None:
                for m in re.finditer(r"\b%s\s*\(" % re.escape(name), text):
                    args, end = arguments(text, m.end() - 1)
                    if len(args) > index and "=" in args[index] and re.match(r"\s*\{", text[end:]):
                        self.short(m.start(), end, default, unit, "a condition waited for {} by default")
        for m, args, end in calls(text, r"\bQTRY_\w+"):
            name = m.group().split("(")[0].strip()
            if name.endswith("_WITH_TIMEOUT") and args:
                self.short(m.start(), end, args[-1], 1, "a condition waited for {} at most")
            elif name in QT_DEFAULTS:
                self.short(m.start(), end, QT_DEFAULTS[name], 1, "a condition waited for {} by Qt's default")
        for m, args, end in calls(text, r"\bQTest\s*::\s*qWaitFor"):
            limit = args[1] if len(args) > 1 else QT_DEFAULTS["qWaitFor"]
            self.short(m.start(), end, limit, 1, "a condition waited for {} at most")
        spies = {m.group(1) for m in re.finditer(r"\bQSignalSpy\s+(\w+)", text)}
        if spies:
            for m, args, end in calls(text, r"\b(?:%s)\s*\.\s*wait" % "|".join(map(re.escape, sorted(spies)))):
                if not self.in_step(m.start()):
                    self.short(m.start(), end, args[0] if args else 5000, 1, "a signal waited for {} at most")
        for m, args, end in calls(text, r"(?<![\w:])waitFor[A-Z]\w*"):
            name = re.match(r"\w+", m.group()).group()
            if name not in self.known and len(args) == 1 and not self.in_step(m.start()):
                self.short(m.start(), end, args[0], 1, "an event waited for {} at most")
        for m, args, end in calls(text, r"(?<![\w.])(?:::\s*)?poll"):
            if len(args) == 3 and not self.in_step(m.start()):
                self.short(m.start(), end, args[2], 1, "an event waited for {} at most")
        for m, args, end in calls(text, r"\bQTimer\s*::\s*singleShot"):
            if len(args) >= 2 and re.search(r"\b(?:quit|exit)\w*\b", " ".join(args[1:])):
                self.short(m.start(), end, args[0], 1, "an event loop ended after {}")
        for m, args, end in calls(text, r"\.\s*wait_for"):
            if args and not self.in_step(m.start()):
                self.short(m.start(), end, args[0] if len(args) == 1 else args[1], None, "a future or a condition waited for {} at most")
        clock = r"\b(?:\w+::)*(?:%s)\s*::\s*now\s*\(\s*\)" % "|".join(self.clocks())
        for m in re.finditer(clock + r"\s*\+\s*", text):
            limit = re.match(r"(?:[^;,(){}]|\([^()]*\))+", text[m.end():])
            if limit:
                self.short(m.start(), m.end() + limit.end(), limit.group(), None, "a deadline {} away")
        for s, e in self.steps:
            for m in re.finditer(r"\.\s*elapsed\s*\(\s*\)\s*<=?\s*((?:[^;&|(){}]|\([^()]*\))+)", text[s:e]):
                self.short(s + m.start(), s + m.end(), m.group(1), 1, "a loop on the clock for {} at most")
            for m in re.finditer(r"!\s*\w+\s*\.\s*hasExpired\s*\(([^()]*)\)", text[s:e]):
                self.short(s + m.start(), s + m.end(), m.group(1), 1, "a loop on the clock for {} at most")
        self.counted_loops()
        self.sleeps_before_assertions()
        return self.faults

    def clocks(self):
        clocks = set(WALL_CLOCKS)
        while True:
            more = {m.group(1) for m in re.finditer(r"\busing\s+(\w+)\s*=\s*([\w:]+)\s*;", self.text)
                    if m.group(2).split("::")[-1] in clocks}
            if more <= clocks:
                return sorted(clocks)
            clocks |= more

    def sleep(self, statement):
        """The milliseconds a statement that only sleeps sleeps, or None."""
        m = re.search(r"(?<![\w.>])(?:[\w:]*::\s*)?(%s)\s*\(" % "|".join(SLEEPS), statement)
        if not m or m.group(1) not in SLEEPS:
            return None
        args, _ = arguments(statement, m.end() - 1)
        if not args:
            return None
        unit = SLEEPS[m.group(1)]
        return self.names.millis(args[-1], unit)

    def before_assertion(self, end):
        """Whether the statement ending at `end` is followed by an assertion."""
        after = re.match(r"\s*;", self.text[end:])
        return bool(after) and bool(ASSERTION.match(self.text[end + after.end():]))

    def counted_loops(self):
        text = self.text
        for m in re.finditer(r"\bfor\s*\(", text):
            opening = m.end() - 1
            end = balanced(text, opening)
            header = text[opening + 1:end - 1].split(";")
            if len(header) != 3:
                continue
            bound = re.match(r"\s*\w+\s*(<=?)\s*((?:[^&|]|&(?!&)|\|(?!\|))+?)\s*(?:&&|$)", header[1])
            count = self.names.number(bound.group(2)) if bound else None
            if count is None:
                continue
            body = text[end:]
            body = body[:balanced(body, body.index("{"))] if body.lstrip().startswith("{") else body[:body.find(";") + 1]
            if re.search(r"\b(?:for|while)\s*\(", body):
                continue
            each = None
            for statement in re.split(r"[;{}]", body):
                ms = self.sleep(statement)
                if ms is not None:
                    each = ms
            if each is not None:
                self.short(m.start(), end + len(body), (count + (bound.group(1) == "<=")) * each, None,
                           "a loop of sleeps for {} at most")

    def sleeps_before_assertions(self):
        text = self.text
        for m in re.finditer(r"(?<![\w.>:])(?:[\w:]*::)?(?:%s)\s*\(" % "|".join(SLEEPS), text):
            if self.in_step(m.start()) or m.start() in self.bodies:
                continue
            end = balanced(text, m.end() - 1)
            if not self.before_assertion(end):
                continue
            ms = self.sleep(text[m.start():end])
            if ms is not None:
                self.short(m.start(), end, ms, None, "an assertion after a fixed sleep of {}")


def short_waits(files):
    """path -> cleaned text of the files to read; the faults found, one line each."""
    found = helpers({path: text for path, (_, text) in files.items()})
    faults = []
    for path, (raw, text) in files.items():
        faults += File(path, raw, text, seen_from(path, raw, found)).scan()
    return faults
