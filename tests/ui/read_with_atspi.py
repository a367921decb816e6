#!/usr/bin/python3
"""Prints what a screen reader finds in the application of process PID: one
line per accessible object, "role<TAB>name<TAB>text", the text (of objects
with AT-SPI's Text interface) with its line feeds as \\n."""
import sys

import pyatspi


def walk(accessible, depth, out):
    if accessible is None or depth > 40:
        return
    text = ""
    try:
        reader = accessible.queryText()
        text = reader.getText(0, reader.characterCount)
    except NotImplementedError:
        pass
    out.append("%s\t%s\t%s" % (accessible.getRoleName(), accessible.name or "",
                               text.replace("\\", "\\\\").replace("\n", "\\n")))
    for child in accessible:
        walk(child, depth + 1, out)


def main():
    pid = int(sys.argv[1])
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid:
            out = []
            walk(application, 0, out)
            print("\n".join(out))
            return 0
    print("no application of process %d" % pid, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
