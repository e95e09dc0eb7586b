# SPDX-License-Identifier: MIT
"""The program in a Wayland session, under the compositor tests/weston.sh started for it: Qt chooses
the native platform by itself (XDG_SESSION_TYPE=wayland, no DISPLAY), and the window reaches the
compositor with the menu entry's name as its app id, its title, one size (281 x 316, or that with
the decoration Qt draws around it) and a drawn buffer. Read from the requests the program sends, as
libwayland's WAYLAND_DEBUG prints them.

Usage: wayland_window_test.py PATH_TO_MILLCALC PATH_TO_DESKTOP_ENTRY"""

import os
import re
import subprocess
import sys
import threading

import desktop_session as session

SIZE = (281, 316)


def main():
    binary, entry = sys.argv[1], sys.argv[2]
    app_id = os.path.basename(entry).removesuffix(".desktop")
    env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "QT_QPA_PLATFORM")}
    env.update(XDG_SESSION_TYPE="wayland", WAYLAND_DEBUG="client", NO_AT_BRIDGE="1")
    program = subprocess.Popen([binary], env=env, stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                               errors="replace", start_new_session=True)
    requests, toplevel, geometry, mapped = [], {}, {}, threading.Event()

    def follow():
        # The main window is the first toplevel; it is mapped once a buffer is attached and committed
        # after the compositor's first configure was acknowledged.
        acknowledged = attached = False
        for line in iter(program.stderr.readline, ""):
            # libwayland 1.21 (Debian 12) writes an object as interface@id, 1.22 and later as
            # interface#id.
            found = re.search(r"-> (\w+)[@#](\d+)\.(\w+)\((.*)\)", line)
            if not found:
                continue
            interface, number, request, arguments = found.groups()
            requests.append(line.strip())
            if interface == "xdg_toplevel" and "id" not in toplevel:
                toplevel["id"] = number
            if interface == "xdg_toplevel" and number == toplevel.get("id"):
                toplevel[request] = arguments
            if interface == "xdg_surface" and request == "set_window_geometry":
                geometry["size"] = ", ".join(arguments.split(", ")[2:])
            acknowledged = acknowledged or (interface == "xdg_surface" and request == "ack_configure")
            attached = attached or (acknowledged and interface == "wl_surface" and request == "attach"
                                    and not arguments.startswith("nil"))
            if attached and interface == "wl_surface" and request == "commit":
                mapped.set()

    reader = threading.Thread(target=follow, daemon=True)
    reader.start()
    try:
        session.wait_for("the window to map", lambda: mapped.is_set() or program.poll() is not None)
        if not mapped.is_set():
            raise AssertionError(f"the program exited with {program.returncode} before its window mapped")
    finally:
        session.stop(program)
        reader.join(timeout=5)
        program.stderr.close()
    # The size limits are in window-geometry units, which take in a decoration drawn by the client:
    # Qt 6.4 sends the bare 281 x 316 and Qt 6.8 the window geometry around it. Either way, one size.
    bare = f"{SIZE[0]}, {SIZE[1]}"
    sizes = {bare, geometry.get("size", bare)}
    expected = {"set_app_id": f'"{app_id}"', "set_title": f'"{session.TITLE}"'}
    wrong = {request: toplevel.get(request) for request, arguments in expected.items()
             if toplevel.get(request) != arguments}
    if toplevel.get("set_min_size") not in sizes or toplevel.get("set_max_size") != toplevel.get("set_min_size"):
        wrong["size"] = (toplevel.get("set_min_size"), toplevel.get("set_max_size"))
    decorated = [int(n) for n in geometry.get("size", bare).split(", ")]
    if decorated[0] < SIZE[0] or decorated[1] < SIZE[1]:
        wrong["window geometry"] = geometry.get("size")
    if wrong:
        print("\n".join(line for line in requests if "xdg_" in line))
        raise AssertionError(f"the window's toplevel got {wrong}, expected {expected} and one size of "
                             f"{' or '.join(sorted(sizes))}")
    print(f"ok   native window mapped: app id {toplevel['set_app_id']}, {SIZE[0]} x {SIZE[1]}, "
          f"limits {toplevel['set_min_size']}")


if __name__ == "__main__":
    main()
