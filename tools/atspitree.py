#!/usr/bin/python3
"""Reads the running Ondara through the accessibility bus, as a screen reader
does: finds the program, walks its tree of windows and controls, writes the
tree to a file and checks what a user of a screen reader depends on.

Usage: atspitree.py PID TREE_FILE MODE
  MODE biorhythm: a biorhythm was opened from the command line (graph window
    open); the weekly chart and the state window are opened by pressing the
    toolbar buttons through the bus.
  MODE system: a system was opened; its graph, statistics and compatibility
    windows are opened by pressing the system window's buttons through the bus.

Prints one line per check, "ok ..." or "FAIL ...", and exits 1 when a check
fails, 2 when the program cannot be found on the bus.
"""
import sys
import time

import pyatspi

pid, tree_file, mode = int(sys.argv[1]), sys.argv[2], sys.argv[3]
failures = []

# The controls a user operates or reads a value from, and the images: each
# needs a name (or a label it is labelled by: Qt names a combo box by its
# current item).
NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_LIST, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_IMAGE,
}


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def find_app():
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    return None


def labelled_by(node):
    try:
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                for i in range(relation.getNTargets()):
                    name = relation.getTarget(i).name
                    if name:
                        return name
    except Exception:
        pass
    return ""


class Node:
    """What one node of the tree said when it was read: the tree changes under
    the reader (a window closes), so every value is read once, in walk()."""

    def __init__(self, node, depth):
        self.node = node
        self.depth = depth
        self.role = node.getRole()
        self.role_name = node.getRoleName()
        self.name = node.name or ""
        self.description = node.description or ""
        self.label = labelled_by(node)


def walk(node, depth=0, out=None):
    """The nodes under node, showing ones only, as Node records."""
    if out is None:
        out = []
    try:
        if depth > 0 and not node.getState().contains(pyatspi.STATE_SHOWING):
            return out
        out.append(Node(node, depth))
        children = list(node)
    except Exception:
        return out  # gone while it was read
    for child in children:
        if child is not None:
            walk(child, depth + 1, out)
    return out


def write_tree(nodes, title):
    with open(tree_file, "a", encoding="utf-8") as f:
        f.write("== %s\n" % title)
        for n in nodes:
            line = "  " * n.depth + "[%s] %r" % (n.role_name, n.name)
            if n.description:
                line += " - %s" % n.description
            if n.label:
                line += " (etichetta: %r)" % n.label
            f.write(line + "\n")


def by_name(nodes, role, name):
    return [n for n in nodes if n.role == role and n.name == name]


def named(nodes, name):
    return [n for n in nodes if n.name == name]


def press(nodes, role, name):
    matches = by_name(nodes, role, name)
    check(bool(matches), "%s %r is on the bus" % (matches[0].role_name if matches else "control", name))
    if not matches:
        return
    try:
        action = matches[0].node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press") if "Press" in names else 0)
    except Exception as error:
        check(False, "pressing %r: %s" % (name, error))


def wait_for(app, predicate, what, seconds=10):
    end = time.time() + seconds
    nodes = walk(app)
    while time.time() < end and not predicate(nodes):
        time.sleep(0.3)
        nodes = walk(app)
    check(predicate(nodes), what)
    return nodes


def check_names(nodes, window):
    unnamed = []
    for n in nodes:
        if n.role in NAMED_ROLES and not n.name.strip() and not n.label:
            unnamed.append("%s in %s" % (n.role_name, window))
    check(not unnamed, "every control has a name (%s)%s" % (window, ": " + ", ".join(unnamed) if unnamed else ""))


def described(nodes, name, starts):
    # A window may carry the name of its picture: the picture is the one inside.
    pictures = [n for n in named(nodes, name) if n.role != pyatspi.ROLE_FRAME]
    ok = bool(pictures) and all(p.description.startswith(starts) for p in pictures)
    check(ok, "%r is described: %s" % (name, pictures[0].description if pictures else "not found"))
    return pictures


app = find_app()
if app is None:
    print("FAIL Ondara (process %d) is not on the accessibility bus" % pid)
    sys.exit(2)
open(tree_file, "w").close()

if mode == "biorhythm":
    nodes = wait_for(app, lambda ns: named(ns, "Grafico del bioritmo"), "the graph picture is on the bus")
    check(bool(by_name(nodes, pyatspi.ROLE_FRAME, "Ondara v1.1")), "the main window is on the bus")
    described(nodes, "Grafico del bioritmo", "Bioritmo di Prova Schermo, data di calcolo ")
    pictures = named(nodes, "Grafico del bioritmo")
    if pictures:
        for caption in ("Stato fisico: ", "Stato emotivo: ", "Stato intellettivo: ", "Media: "):
            check(caption in pictures[0].description, "the graph tells %r" % caption.strip())
    press(nodes, pyatspi.ROLE_PUSH_BUTTON, "Apre la finestra Grafico settimanale")
    nodes = wait_for(app, lambda ns: named(ns, "Stato settimanale MEDIA"), "the weekly chart opened")
    press(nodes, pyatspi.ROLE_PUSH_BUTTON, "Apre la finestra Statistiche")
    nodes = wait_for(app, lambda ns: named(ns, "Barra della media") or named(ns, "Andamento della media"),
                     "the state window opened")
    for label in ("MEDIA", "FISICO", "EMOTIVO", "INTELLETTIVO"):
        for p in described(nodes, "Stato settimanale " + label, label + ", settimana da lunedì "):
            classes = sum(p.description.count(c) for c in ("critico", "stabile", "ottimo"))
            check(classes == 14, "the weekly chart %s names 14 half days (%d)" % (label, classes))
    for caption, which in (("Stato fisico", "dello stato fisico"), ("Media", "della media")):
        arrows = named(nodes, "Andamento " + which)
        check(bool(arrows) and arrows[0].description in ("in crescita", "in calo"),
              "the trend of %s is told" % caption)
        bars = named(nodes, "Barra " + which)
        if bars:  # a value of 0 has no bar to show
            described(nodes, "Barra " + which, caption + ": ")
    boxes = [n for n in nodes if n.role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and n.name == "Stato fisico"]
    check(bool(boxes), "the state window's box is named by its label")
    press(nodes, pyatspi.ROLE_PUSH_BUTTON, "Apre la finestra Previsioni")
    forecast_boxes = lambda ns: [n for n in ns if n.role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
                                 and (n.name.endswith(", in data") or n.name.endswith(", tra giorni"))]
    nodes = wait_for(app, lambda ns: len(forecast_boxes(ns)) == 6,
                     "the forecast window opened, its six boxes named by row and column")
    check_names(nodes, "biorhythm windows")
    write_tree(nodes, "biorhythm")
elif mode == "system":
    # The file's calculation date (15 March 2024) is not today's: Ondara asks
    # whether to move it, and the question is answered through the bus too.
    nodes = wait_for(app, lambda ns: by_name(ns, pyatspi.ROLE_PUSH_BUTTON, "No"), "the question is on the bus")
    press(nodes, pyatspi.ROLE_PUSH_BUTTON, "No")
    nodes = wait_for(app, lambda ns: by_name(ns, pyatspi.ROLE_PUSH_BUTTON, "Grafico") and not named(ns, "Aggiornare?"),
                     "the system window's buttons are on the bus")
    press(nodes, pyatspi.ROLE_PUSH_BUTTON, "Grafico")
    nodes = wait_for(app, lambda ns: named(ns, "Grafico di sistema"), "the system graph opened")
    press(nodes, pyatspi.ROLE_PUSH_BUTTON, "Statistiche")
    nodes = wait_for(app, lambda ns: named(ns, "Barra della media") or named(ns, "Andamento della media"),
                     "the system statistics opened")
    press(nodes, pyatspi.ROLE_PUSH_BUTTON, "Compatibilità bioritmica")
    nodes = wait_for(app, lambda ns: named(ns, "Compatibilità fisica"), "the compatibility window opened")
    described(nodes, "Grafico di sistema", "Media di 3 bioritmi, data di calcolo ")
    for name in ("Compatibilità", "Compatibilità fisica", "Compatibilità emotiva", "Compatibilità intellettiva"):
        described(nodes, name, "Nessuna coppia scelta.")
    check_names(nodes, "system windows")
    write_tree(nodes, "system")

sys.exit(1 if failures else 0)
