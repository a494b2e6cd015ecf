"""A checker for the engine's script language, used by the generator to
refuse a script source that the engine would reject, and to list what the
scripts define so that the generated pictures and sounds can be compared
with the names the scripts use.

It follows the engine's reading rules closely enough for that purpose: words
and tokens, comments, structure heads, value statements by key, commands and
conditions. Texts are handled as Python strings (the sources are UTF-8), so a
double-byte character is simply one character here."""

WHITESPACE = " \t\r\n"
DELIMITERS = set("{}(),;:=!<>&|*/+-%")
TOKEN_TABLE = ["==", "!=", ">=", "<=", "&&", "||", "<", ">", "{", "}", "(", ")", "=", ",", ";", ":",
               "//", "/*", "*/", "/+", "+", "-", "*", "/", "%"]
KINDS = ["workspace", "context", "sound", "attribute", "detail", "scenario", "story", "event",
         "power", "spot", "unit", "race", "class", "object", "field", "voice", "movetype",
         "skillset", "skill", "dungeon"]
UNIQUE = {"workspace", "context", "sound", "attribute", "detail"}

FORMS = {}
for _k in ("text",):
    FORMS[_k] = "text"
for _k in ("skill", "skill2", "color", "ray", "home", "multi", "learn", "activenum", "weapon",
           "weapon2", "poli", "camp"):
    FORMS[_k] = "value_list"
for _k in ("member", "merce", "add2", "next2", "next3", "just_next", "monster", "sound", "item",
           "item_sale", "item_hold"):
    FORMS[_k] = "repeated_list"
for _k in ("friend", "enemy", "staff", "offset", "delskill", "delskill2", "voice_type"):
    FORMS[_k] = "name_set"
for _k in ("icon", "consti", "leader_skill", "diplo", "league", "enemy_power", "merits", "loyals",
           "wave", "cutin", "yorozu"):
    FORMS[_k] = "counted_list"
for _k in ("change", "fkey", "str", "loyal", "arbeit", "brave", "afterdeath", "gun_delay"):
    FORMS[_k] = "counted_value"
for _k in ("power", "spot", "roam"):
    FORMS[_k] = "terminated_list"

# Value-statement words that, followed by "(", are read as commands.
ALSO_COMMANDS = ("cutin",)

OPERATORS = {"*": 0, "/": 0, "%": 0, "+": 1, "-": 1, "==": 2, "!=": 2, ">=": 2, "<=": 2, "<": 2,
             ">": 2, "&&": 3, "||": 4, ")": 9}


class ScriptError(Exception):
    pass


def is_number(tok):
    return len(tok) > 0 and all(c in "0123456789+-" for c in tok) or tok == ""


def number_value(tok):
    if not is_number(tok):
        return None
    sign = 1
    i = 0
    if i < len(tok) and tok[i] in "+-":
        sign = -1 if tok[i] == "-" else 1
        i += 1
    digits = ""
    while i < len(tok) and tok[i].isdigit():
        digits += tok[i]
        i += 1
    v = sign * int(digits) if digits else 0
    if v == -2147483640:
        return None
    return max(-2147483648, min(2147483647, v))


class Tokenizer:
    def __init__(self, text):
        self.lines = text.split("\n")
        self.next_line = 0
        self.line = ""
        self.line_pos = 0
        self.word = ""
        self.word_pos = 0
        self.pushed = None
        self.line_end = False
        self.line_count = 0
        self.ended = False

    def push(self, tok, line_end):
        self.pushed = (tok, line_end)

    def read(self, mode=0):
        if self.pushed is not None:
            tok, self.line_end = self.pushed
            self.pushed = None
            return tok
        self.line_end = False
        while self.word_pos >= len(self.word):
            i = self.line_pos
            while i < len(self.line) and self.line[i] in WHITESPACE:
                i += 1
            if i >= len(self.line):
                if self.line_count > 0 and not self.ended:
                    self.line_end = True
                if mode == 2:
                    return ""
                if self.next_line >= len(self.lines) or self.ended:
                    if not self.ended:
                        self.ended = True
                    else:
                        self.line_end = False
                    return ""
                self.line = self.lines[self.next_line]
                self.next_line += 1
                self.line_count += 1
                self.line_pos = 0
                self.word = ""
                self.word_pos = 0
                continue
            j = i
            while j < len(self.line) and self.line[j] not in WHITESPACE:
                j += 1
            self.word = self.line[i:j]
            self.word_pos = 0
            self.line_pos = j
        if mode == 2:
            self.word_pos = len(self.word)
            self.line_pos = len(self.line)
            return ""
        w, p = self.word, self.word_pos
        if mode == 1:
            if w[p] == ";":
                self.word_pos += 1
                return ";"
            q = w.find(";", p)
            q = len(w) if q < 0 else q
            self.word_pos = q
            return w[p:q]
        d = p
        while d < len(w) and w[d] not in DELIMITERS:
            d += 1
        if d > p:
            self.word_pos = d
            return w[p:d]
        for entry in TOKEN_TABLE:
            if entry in ("+", "-"):
                continue
            if w.startswith(entry, p):
                self.word_pos = p + len(entry)
                return entry
        d = p + 1
        while d < len(w) and w[d] not in DELIMITERS:
            d += 1
        self.word_pos = d
        return w[p:d]


class Parser:
    """Reads files into db: kind -> tag -> key -> value, where a value is
    ('data', text, number), ('list', [(text, number)...]) or ('set', [...]).
    Commands are collected in db_calls as (kind, tag, name, [args])."""

    def __init__(self):
        self.db = {k: {} for k in KINDS}
        self.calls = []
        self.markers = set()

    def parse(self, text, path):
        self.path = path
        self.t = Tokenizer(text)
        self.kind = None
        self.tag = None
        self.defn = None
        self.head_open = False
        self.depth = 0
        self.if_depths = {}
        self.else_if = set()
        try:
            self._run()
        except ScriptError as e:
            raise ScriptError("%s:%d: %s" % (path, self.t.line_count, e))

    def _run(self):
        t = self.t
        tok = t.read()
        while tok != "":
            key = tok.split("@", 1)[0]
            if tok == "//" or (tok == "/+"):
                t.read(2)
            elif tok == "/*":
                while True:
                    x = t.read()
                    if x in ("*/", ""):
                        break
            elif self.kind is None:
                self._head(tok)
            elif self.head_open:
                self._tagged_head(tok)
            elif tok == "}":
                self._close()
            elif self.kind in ("context", "workspace"):
                self._store(tok, self._repeated_list())
            elif self.kind == "detail":
                self._store(tok, self._text())
            elif self.kind == "attribute":
                self._store(tok, self._counted_value())
            elif key in ("if", "rif"):
                self._if()
            elif key == "while":
                self._while()
            elif key == "battle":
                self._expect("{", "battle文の始めで { を書き忘れてます")
                self.depth += 1
            elif key in ALSO_COMMANDS and self._call_next():
                # "cutin" is also the picture cut-in command.
                self._data_or_call(tok)
            elif key in FORMS:
                form = FORMS[key]
                self._store(tok, getattr(self, "_" + form)())
            else:
                self._data_or_call(tok)
            tok = t.read()

    def _expect(self, want, message):
        if self.t.read() != want:
            raise ScriptError(message)

    def _head(self, tok):
        word = "event" if tok in ("world", "fight") else tok
        if word not in KINDS:
            raise ScriptError("構造体の種類名が不正です (%s)" % tok)
        self.kind = word
        self.depth = 0
        if word in UNIQUE:
            self._expect("{", "ユニーク構造体（タグ不要）の書き始めが不正です")
            marker = word + "++"
            if word not in ("detail", "workspace") and marker in self.markers:
                raise ScriptError("構造体のタグ名が重複しています (%s)" % word)
            self.markers.add(marker)
            self.tag = word
            self.defn = self.db[word].setdefault(word, {})
            self.depth = 1
        else:
            self.head_open = True

    def _tagged_head(self, tok):
        marker = self.kind + "++" + tok
        if marker in self.markers:
            raise ScriptError("構造体のタグ名が重複しています (%s %s)" % (self.kind, tok))
        self.markers.add(marker)
        self.tag = tok
        self.defn = self.db[self.kind].setdefault(tok, {})
        self.head_open = False
        nxt = self.t.read()
        if nxt == ":":
            parent = self.t.read()
            self.defn.setdefault("super", ("data", parent, 0))
            self._expect("{", "構造体の書き始めが不正です。{ の書き忘れかもしれません")
        elif nxt != "{":
            raise ScriptError("構造体の書き始めが不正です")
        self.depth = 1

    def _close(self):
        self.depth -= 1
        if self.depth <= 0:
            self.kind = None
            self.defn = None
            return
        if self.depth in self.if_depths:
            del self.if_depths[self.depth]
            nxt = self.t.read()
            le = self.t.line_end
            if nxt == "else":
                self.depth += 1
                after = self.t.read()
                if after == "{":
                    return
                if after == "if":
                    self.else_if.add(self.depth)
                    self._if()
                    return
                raise ScriptError("else文の次が不正です")
            self.t.push(nxt, le)
        if self.depth in self.else_if:
            self.else_if.discard(self.depth)
            self._close()

    def _if(self):
        self._condition("if文の条件式が不正です")
        self.if_depths[self.depth] = True
        self._expect("{", "if文の始めで { を書き忘れてます")
        self.depth += 1

    def _while(self):
        self._condition("while文の条件式が不正です")
        self._expect("{", "while文の始めで { を書き忘れてます")
        self.depth += 1

    def _condition(self, message):
        t = self.t
        if t.read() != "(":
            raise ScriptError(message)
        ops, vals = [], []
        opened = closed = 0

        def reduce_top():
            op = ops.pop()
            if OPERATORS.get(op, 10) >= 9:
                return
            if len(vals) < 2:
                raise ScriptError(message)
            r = vals.pop()
            l = vals.pop()
            vals.append(("bin", op, l, r))

        while True:
            tok = t.read()
            if tok == "":
                raise ScriptError(message)
            if tok == ")" and closed >= opened:
                break
            if tok == "(":
                if not vals or vals[-1][0] != "str":
                    ops.append("(")
                    opened += 1
                    continue
                name = vals.pop()[1].lower()
                args = []
                a = t.read()
                if a == "":
                    raise ScriptError(message)
                while a != ")":
                    args.append(a)
                    s = t.read()
                    if s == ")":
                        break
                    if s != ",":
                        raise ScriptError(message)
                    a = t.read()
                    if a == "":
                        raise ScriptError(message)
                vals.append(("func", name, args))
                continue
            if tok in OPERATORS:
                if tok == ")":
                    closed += 1
                p = OPERATORS[tok]
                if not ops or p < OPERATORS.get(ops[-1], 10):
                    ops.append(tok)
                else:
                    while ops and OPERATORS.get(ops[-1], 10) <= p:
                        reduce_top()
                    ops.append(tok)
                continue
            if number_value(tok) is not None:
                vals.append(("num", number_value(tok)))
            else:
                vals.append(("str", "" if tok == "@" else tok))
        while ops:
            reduce_top()
        if len(vals) != 1 or vals[0][0] == "num":
            raise ScriptError(message)
        self._collect_funcs(vals[0])

    def _collect_funcs(self, node):
        if node[0] == "func":
            self.calls.append((self.kind, self.tag, "?" + node[1], node[2]))
        elif node[0] == "bin":
            self._collect_funcs(node[2])
            self._collect_funcs(node[3])

    def _call_next(self):
        nxt = self.t.read()
        self.t.push(nxt, self.t.line_end)
        return nxt == "("

    def _data_or_call(self, word):
        t = self.t
        nxt = t.read()
        if nxt == "=":
            self._store(word, self._plain_value())
            return
        if nxt != "(":
            raise ScriptError("データ文が不正です。又は関数の書き方が不正です (%s)" % word)
        if self.kind == "sound":
            raise ScriptError("データ文が不正です。又は関数の書き方が不正です (%s)" % word)
        args = []
        tok = t.read()
        if tok == "":
            raise ScriptError("関数の引数が不正です")
        if tok == ",":
            raise ScriptError("関数の引数が空文になってます")
        while tok != ")":
            if number_value(tok) is not None:
                args.append(tok)
                s = t.read()
                if s == ")":
                    break
                if s != ",":
                    raise ScriptError("関数の引数が不正です")
            else:
                text = tok
                while True:
                    s = t.read()
                    if s == "":
                        raise ScriptError("関数の引数が不正です")
                    if s in (",", ")"):
                        break
                    text += s
                args.append(text)
                if s == ")":
                    break
            tok = t.read()
            if tok == "":
                raise ScriptError("関数の引数が不正です")
            if tok == ",":
                raise ScriptError("関数の引数が空文になってます")
        self.calls.append((self.kind, self.tag, word.lower(), args))

    def _store(self, key, value):
        if self.defn is None:
            raise ScriptError("value outside a definition")
        self.defn.setdefault(key, value)

    # -- value forms ---------------------------------------------------------
    def _same_line(self):
        return not self.t.line_end

    def _plain_value(self):
        v = self.t.read()
        value = ("data", "" if v == "@" else v, number_value(v) or 0)
        nxt = self.t.read()
        le = self.t.line_end
        self.t.push(nxt, le)
        if not le and nxt != "":
            raise ScriptError("データ文が改行で区切られていません (%s)" % nxt)
        return value

    def _eq(self):
        if self.t.read() != "=":
            raise ScriptError("データ文で = を書き忘れてます")

    def _counted_value(self):
        self._eq()
        v = self.t.read()
        text, num = "", 0
        if v != "@":
            if number_value(v) is not None:
                num = number_value(v)
            else:
                text = v
        t = self.t.read()
        if t == "*":
            if number_value(v) is not None:
                raise ScriptError("数値の次にデータは指定できません")
            n = self.t.read()
            if number_value(n) is None:
                raise ScriptError("データ文で数量を示す部分が数値ではありません")
            num = number_value(n)
            t = self.t.read()
        le = self.t.line_end
        self.t.push(t, le)
        if not le and t != "":
            raise ScriptError("データ文が改行で区切られてません")
        return ("data", text, num)

    def _text(self):
        if self.kind != "detail":
            self._eq()
        elif self.t.read() != "=":
            raise ScriptError("データ文で = を書き忘れてます")
        pieces = ""
        first = True
        while True:
            p = self.t.read(1)
            if p == "":
                raise ScriptError("データ文が不正です")
            if p == ";":
                return ("data", pieces, 0)
            if first or self.t.line_end:
                pieces += p
            else:
                pieces += " " + p
            first = False

    def _item(self, tok):
        n = number_value(tok)
        return (tok, n if n is not None else 0)

    def _finish(self, items):
        if len(items) == 1 and items[0][0] == "@":
            return []
        return items

    def _line_list(self, read_item):
        """Items separated by commas up to the end of the line; read_item
        reads one item and returns the token after it."""
        while True:
            s = read_item()
            if self.t.line_end:
                self.t.push(s, True)
                return
            if s != ",":
                raise ScriptError("データ文の区切りが不正です (%s)" % s)

    def _item_count(self, s):
        """«item * count»: (count or None, the token after the item)."""
        if self.t.line_end or s != "*":
            return None, s
        n = self.t.read()
        if number_value(n) is None:
            raise ScriptError("データ文で数量を示す部分が数値ではありません")
        return number_value(n), self.t.read()

    def _value_list(self):
        self._eq()
        items = []

        def read_item():
            items.append(self._item(self.t.read()))
            return self.t.read()

        self._line_list(read_item)
        return ("list", self._finish(items))

    def _repeated_list(self):
        self._eq()
        items = []

        def read_item():
            it = self._item(self.t.read())
            count, s = self._item_count(self.t.read())
            items.extend([it] * max(0, 1 if count is None else count))
            return s

        self._line_list(read_item)
        return ("list", self._finish(items))

    def _counted_list(self):
        self._eq()
        items = []

        def read_item():
            name = self.t.read()
            count, s = self._item_count(self.t.read())
            items.append((name, count or 0))
            return s

        self._line_list(read_item)
        return ("list", self._finish(items))

    def _terminated_list(self):
        self._eq()
        items = []
        tok = self.t.read()
        while tok != ";":
            if tok == "":
                raise ScriptError("データ文の区切りが不正です")
            items.append(self._item(tok))
            s = self.t.read()
            if s == ";":
                break
            if s != ",":
                raise ScriptError("データ文の区切りが不正です (%s)" % s)
            tok = self.t.read()
        return ("list", self._finish(items))

    def _name_set(self):
        self._eq()
        names = set()

        def read_item():
            names.add(self.t.read())
            return self.t.read()

        self._line_list(read_item)
        if names == {"@"}:
            names = set()
        return ("set", sorted(names))


def parse_files(paths_and_texts):
    p = Parser()
    for path, text in paths_and_texts:
        p.parse(text, path)
    return p
