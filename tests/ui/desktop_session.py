# SPDX-License-Identifier: MIT
"""What a desktop session gives the window, for the tests that drive it from outside: a private
session bus with the accessibility (AT-SPI) bus on it, the program on the X server named by
DISPLAY, and the tools to find its window. Everything started here is stopped here, by its id."""

import contextlib
import os
import signal
import subprocess
import sys
import time

# The window's title as users see it, kept here on purpose beside ui/texts.h, like the tests' other
# texts of the window.
TITLE = "Расчет режимов резания"
SKIP = 77  # ctest's SKIP_RETURN_CODE for these tests


def require_private_display():
    """Skips unless DISPLAY is an X server this run started, so that no input reaches the user's own."""
    display = os.environ.get("DISPLAY")
    if not display or display != os.environ.get("MILLCALC_PRIVATE_DISPLAY"):
        print("skipped: this test sends input, so it runs only on an X server its own run started"
              " (run it through tests/hermetic.sh --x11, as ctest does)")
        sys.exit(SKIP)


def wait_for(what, probe, timeout=30.0, interval=0.05):
    """Polls probe() until it returns something true, and returns that; fails after timeout. The
    default is generous: a loaded machine can take seconds to start a program, and a passing run
    never waits it out."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True, timeout=10).stdout


def stop(process):
    """Ends a process this module started, and the process group it leads."""
    if process.poll() is None:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(process.pid, signal.SIGKILL)
            process.wait(timeout=5)


@contextlib.contextmanager
def started(command, env):
    # A group of its own, so that the helpers a bus launcher starts end with it.
    process = subprocess.Popen(command, env=env, start_new_session=True, stdin=subprocess.DEVNULL)
    try:
        yield process
    finally:
        stop(process)


@contextlib.contextmanager
def accessibility_bus():
    """A private session bus and the AT-SPI bus launcher on it; yields the environment to use."""
    daemon = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
        stdout=subprocess.PIPE, text=True, start_new_session=True)
    try:
        address = daemon.stdout.readline().strip()
        if not address:
            raise AssertionError("dbus-daemon printed no address")
        # This process is a client of the bus too: the AT-SPI library reads the address from here.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        env = dict(os.environ)
        with started(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env):
            yield env
    finally:
        stop(daemon)
        daemon.stdout.close()


@contextlib.contextmanager
def calculator(binary, env, by_title=True):
    """The program on the X server with accessibility on; yields (process, id of the mapped window),
    the window found by its title, or with by_title=False by the program's process alone."""
    env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("QT_QPA_PLATFORM", None)
    title = ["--name", TITLE] if by_title else []
    with started([binary], env) as process:
        def window():
            if process.poll() is not None:
                raise AssertionError(f"the program exited with {process.returncode}")
            found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(process.pid), *title],
                                   capture_output=True, text=True, timeout=10, check=False).stdout.split()
            return found[0] if found else None

        yield process, wait_for("the window", window)


def atspi():
    """The AT-SPI client library; imported late, once DBUS_SESSION_BUS_ADDRESS points at our bus."""
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    return Atspi


def application(Atspi, pid, timeout=30.0):
    """The accessible application of the process, as a screen reader finds it on the bus."""
    def find():
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
                return app
        return None

    return wait_for("the program on the accessibility bus", find, timeout)


def read(node, what):
    """what(node), or None when the node has left the bus meanwhile: the objects of a window that
    closes vanish while a walk may still be reading them, and a vanished object is simply gone."""
    from gi.repository import GLib
    try:
        return what(node)
    except GLib.Error as error:
        message = str(error)
        if "No such object path" in message or "UnknownObject" in message:
            return None
        raise


def descendants(node):
    """The node and every node below it that is still there when the walk reaches it."""
    yield node
    for i in range(read(node, lambda n: n.get_child_count()) or 0):
        child = read(node, lambda n, i=i: n.get_child_at_index(i))
        if child is not None:
            yield from descendants(child)
