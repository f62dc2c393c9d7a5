#!/usr/bin/python3
"""Keeps docs/remote-protocol.md whole against the command server.

The commands are read from the dispatcher itself: SerialPathFinder::handleData names the request
types it serves and the command groups it hands each type to, or the one command word it takes of
that type; each group's execute() compares the command word with the words it serves. The errors
are read from SerialPathFinder::errorText and errorIndex.

Fails when the server dispatches a command that the reference's command tables for its type do not
name, when those tables name a command the server does not dispatch with that type, and when an
error's "ErrorIndex" and text are not a row of the reference's error table.

Usage: check_protocol_reference.py <source root>
"""

import re
import sys
from pathlib import Path

REMOTE = Path("src/vantor/remote")
REFERENCE = Path("docs/remote-protocol.md")
LITERAL = r'QLatin1String\("([^"]+)"\)'


class FormChanged(Exception):
    """The dispatcher is no longer written as this check reads it."""


def body(source, signature):
    """The text between the braces of the function whose definition starts with signature."""
    start = source.find(signature)
    if start < 0:
        raise FormChanged(f"no definition of {signature}")
    return block(source, source.index("{", start))


def block(source, opening):
    """The text inside the braces that open at index opening; string literals are skipped."""
    depth = 0
    index = opening
    while index < len(source):
        char = source[index]
        if char == '"':
            index = source.index('"', index + 1)
            while source[index - 1] == "\\":
                index = source.index('"', index + 1)
        elif char == "{":
            depth += 1
        elif char == "}":
            depth -= 1
            if depth == 0:
                return source[opening + 1:index]
        index += 1
    raise FormChanged("unbalanced braces")


def dispatched(root):
    """The command words the server executes, as {type: {word}}."""
    remote = root / REMOTE
    handle = body((remote / "serialpathfinder.cpp").read_text(), "void SerialPathFinder::handleData(")
    commands = {}
    # Each branch: if (type == "T" [&& command == "W"]) { ... Group::execute(...) ... }
    for branch in re.finditer(r'if \((type == ' + LITERAL + r'[^{]*)\{', handle):
        condition, kind = branch.group(1), branch.group(2)
        words = commands.setdefault(kind, set())
        single = re.search(r'command == ' + LITERAL, condition)
        if single:
            words.add(single.group(1))
            continue
        for group in re.findall(r'(\w+)::execute\(', block(handle, branch.end() - 1)):
            source = (remote / (group.lower() + ".cpp")).read_text()
            served = re.findall(r'word == ' + LITERAL, body(source, f"bool {group}::execute("))
            if not served:
                raise FormChanged(f"{group}::execute compares no command word")
            words.update(served)
    if not any(commands.values()):
        raise FormChanged("handleData dispatches no type")
    return commands


def errors(root):
    """The remote errors as {(index, text)}."""
    source = (root / REMOTE / "serialpathfinder.cpp").read_text()

    def cases(function, result):
        mapping = {}
        pending = []
        for line in body(source, function).splitlines():
            case = re.search(r'case RemoteError::(\w+):', line)
            value = re.search(result, line)
            if case:
                pending.append(case.group(1))
            elif value:
                mapping.update((name, value.group(1)) for name in pending)
                pending = []
        if not mapping:
            raise FormChanged(f"{function} maps no error")
        return mapping

    texts = cases("QString SerialPathFinder::errorText(", r'return tr\("([^"]+)"\)')
    indexes = cases("int SerialPathFinder::errorIndex(", r'return (\d+);')
    if texts.keys() != indexes.keys():
        raise FormChanged("errorText and errorIndex name different errors")
    return {(int(indexes[name]), texts[name]) for name in texts}


def section(text, heading):
    """The lines of the level-2 section whose heading starts with heading."""
    match = re.search(r'^## ' + re.escape(heading) + r'.*?$(.*?)(?=^## |\Z)', text, re.M | re.S)
    return match.group(1).splitlines() if match else []


def first_cells(lines):
    """The backticked words in the first cell of every table row."""
    words = set()
    for line in lines:
        if line.startswith("|") and not re.match(r'^\|\s*-', line):
            words.update(re.findall(r'`(\w+)`', line.split("|")[1]))
    return words


def error_rows(lines):
    """The (index, text) pairs of the table rows: "ErrorIndex" in the first cell, quoted texts in the second."""
    rows = set()
    for line in lines:
        cells = line.split("|")
        if line.startswith("|") and len(cells) > 2 and cells[1].strip().isdigit():
            rows.update((int(cells[1]), text) for text in re.findall(r'"([^"]+)"', cells[2]))
    return rows


def check(root):
    text = (root / REFERENCE).read_text()
    problems = []
    for kind, words in sorted(dispatched(root).items()):
        named = first_cells(section(text, f'Commands of Type "{kind}"'))
        problems += [f'dispatched with Type "{kind}" but not in its command tables: {w}' for w in sorted(words - named)]
        problems += [f'in the command tables of Type "{kind}" but not dispatched: {w}' for w in sorted(named - words)]
    rows = error_rows(section(text, "Errors"))
    problems += [f'error not in the error table: {index} "{text}"' for index, text in sorted(errors(root) - rows)]
    return problems


def main():
    root = Path(sys.argv[1])
    try:
        problems = check(root)
    except FormChanged as change:
        print(f"The dispatcher is not written as this check reads it ({change}): update {Path(__file__).name}.")
        return 1
    for problem in problems:
        print(f"{REFERENCE}: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
