"""Prints, as JSON, the accessibility tree of the running program whose process id is the first
argument, as a screen reader reads it through AT-SPI: each object's role, name, description,
whether it is showing, can take the focus and is checked, the names of the labels it is labelled by, and
its children. Run by the system's Python, which has the AT-SPI bindings (python3-gi,
gir1.2-atspi-2.0); the end-to-end tests call it through accessibility.py."""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

MAX_DEPTH = 40


def labelled_by(node):
    names = []
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for index in range(relation.get_n_targets()):
                names.append(relation.get_target(index).get_name())
    return names


def describe(node, depth):
    states = node.get_state_set()
    entry = {"role": node.get_role_name(), "name": node.get_name() or "",
             "description": node.get_description() or "",
             "showing": states.contains(Atspi.StateType.SHOWING),
             "focusable": states.contains(Atspi.StateType.FOCUSABLE),
             "checked": states.contains(Atspi.StateType.CHECKED),
             "labelled_by": labelled_by(node), "children": []}
    if depth < MAX_DEPTH:
        for index in range(node.get_child_count()):
            child = node.get_child_at_index(index)
            if child is not None:
                entry["children"].append(describe(child, depth + 1))
    return entry


def main():
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None and application.get_process_id() == pid:
            json.dump(describe(application, 0), sys.stdout)
            return 0
    print(f"no application with process id {pid} on the accessibility bus", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
