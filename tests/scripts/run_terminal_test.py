#!/usr/bin/env python3
"""scripts/run.sh at a terminal, as a person uses it, on a build made before (QV_BUILD_DIR: the
script builds nothing then).

- Ctrl-C at the application's prompt belongs to the application: the stand-in merchant service
  runs in a session of its own, so it keeps serving (the sign-in that follows works), and the end
  of the run stops it.
- A service that ends during the run is reported once, with its status, on a line of its own;
  the prompt and what was typed at it are drawn again below it.
- Every end of the run leaves no service behind: the application's own end, Ctrl-\\ at its
  prompt, a kill of the whole run, and a closed terminal (the shell that leads the terminal's
  session gets SIGHUP, and its end hangs up everything that ran in the terminal).

    run_terminal_test.py SOURCE_DIR BUILD_DIR
"""

import os
import pty
import select
import signal
import sys
import tempfile
import termios
import time

SOURCE, BUILD = sys.argv[1], sys.argv[2]
SERVICE = os.path.realpath(os.path.join(BUILD, "tools/merchant-service/merchant-service"))
ENDED = b"the stand-in merchant service ended (status "
# Only guards against a hang: the application and the service answer in milliseconds.
HANG_BOUND = 60


class Failure(Exception):
    pass


class RunAtATerminal:
    """run.sh started on a pseudo-terminal of its own, with a home folder of its own."""

    def __init__(self, home, under_a_shell=False, offer_version=None):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["QV_BUILD_DIR"] = BUILD
            if offer_version:
                os.environ["QV_OFFER_VERSION"] = offer_version
            run = ["bash", os.path.join(SOURCE, "scripts/run.sh"), "--home", home]
            if under_a_shell:
                # A plain sh leads the terminal's session, as a terminal window's shell does.
                os.execv("/bin/sh", ["sh", "-c", '"$@"; exit $?', "sh"] + run)
            os.execv("/bin/bash", run)
        self.output = b""
        self.ended = False
        # The terminal's settings as the application finds them (nothing has changed them yet).
        self.found = termios.tcgetattr(self.fd)

    def _read(self, deadline):
        if self.ended:
            return False
        ready, _, _ = select.select([self.fd], [], [], max(0, deadline - time.monotonic()))
        if not ready:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:  # the terminal's last holder has gone
            data = b""
        if not data:
            self.ended = True
        self.output += data
        return True

    def wait_for(self, text, after=0):
        deadline = time.monotonic() + HANG_BOUND
        while text not in self.output[after:]:
            if self.ended or not self._read(deadline) and time.monotonic() >= deadline:
                raise Failure(f"never saw {text.decode()!r}; the terminal showed:\n{self.shown()}")
        return self.output.index(text, after) + len(text)

    def type(self, text):
        os.write(self.fd, text.encode())

    def finish(self):
        """Reads the terminal to its end and returns run.sh's exit status."""
        deadline = time.monotonic() + HANG_BOUND
        while not self.ended:
            if not self._read(deadline) and time.monotonic() >= deadline:
                raise Failure(f"run.sh did not end; the terminal showed:\n{self.shown()}")
        _, status = os.waitpid(self.pid, 0)
        self.settings_at_end = termios.tcgetattr(self.fd)
        os.close(self.fd)
        return os.waitstatus_to_exitcode(status)

    def descendants(self):
        """Every process this run started, to any depth."""
        parents = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as stat:
                        parents[int(entry)] = int(stat.read().rsplit(")", 1)[1].split()[1])
                except OSError:
                    pass
        found = []
        for pid in parents:
            ancestor = parents.get(pid)
            while ancestor and ancestor != self.pid:
                ancestor = parents.get(ancestor)
            if ancestor == self.pid:
                found.append(pid)
        return found

    def service(self):
        """The pid of the stand-in service this run started (a descendant of run.sh)."""
        for pid in self.descendants():
            try:
                if os.path.realpath(f"/proc/{pid}/exe") == SERVICE:
                    return pid
            except OSError:
                pass
        raise Failure(f"no stand-in service runs under run.sh; the terminal showed:\n{self.shown()}")

    def shown(self):
        return self.output.decode(errors="replace")[-3000:]


def prompt_after_start(run):
    at = run.wait_for("(登录)".encode())
    return run.wait_for(b"> ", at)


def ctrl_c_leaves_the_service_running(home):
    run = RunAtATerminal(home)
    at = prompt_after_start(run)
    service = run.service()
    if os.getsid(service) == os.getsid(run.pid):
        raise Failure("the service shares the terminal's session")
    # Ctrl-C at the prompt, half a command typed.
    run.type("type ibInputUser")
    at = run.wait_for(b"ibInputUser", at)
    run.type("\x03")
    at = run.wait_for(b"> ", at)
    for line in ("type ibInputUserName demo", "type ibInputPassword demo123", "tap 登录"):
        run.type(line + "\r")
        at = run.wait_for(b"> ", run.wait_for(line.encode(), at))
    run.type("waitfor 待发货订单\r")
    at = run.wait_for("待发货订单 |".encode(), at)
    run.type("quit\r")
    status = run.finish()
    if status != 0 or ENDED in run.output or "未能连接到服务器".encode() in run.output:
        raise Failure(f"run.sh ended with {status}; the terminal showed:\n{run.shown()}")
    if os.path.exists(f"/proc/{service}"):
        raise Failure("the service outlived run.sh")


def a_service_that_ends_is_reported_once(home):
    run = RunAtATerminal(home)
    at = prompt_after_start(run)
    # Half a command typed when the service ends.
    run.type("type ibInputUser")
    at = run.wait_for(b"ibInputUser", at)
    os.kill(run.service(), signal.SIGKILL)
    at = run.wait_for(b"\r\n" + ENDED + b"137); restart scripts/run.sh", at)
    # The prompt and the half-typed text come back below the message, and the line goes on.
    at = run.wait_for(b"> type ibInputUser", at)
    run.type("Name demo\r")
    at = run.wait_for(b"> ", run.wait_for(b"[ibInputUserName: demo]", at))
    run.type("quit\r")
    status = run.finish()
    # Said once, on a line of its own, and not by the shell again ("Killed" and a line number).
    if status != 0 or run.output.count(ENDED) != 1 or b"Killed" in run.output:
        raise Failure(f"run.sh ended with {status}; the terminal showed:\n{run.shown()}")


def wait_until_gone(pids):
    """Waits, bounded, until each of the processes has ended; returns those still running."""
    watched = {}
    for pid in pids:
        try:
            watched[os.pidfd_open(pid)] = pid
        except OSError:  # gone already
            pass
    deadline = time.monotonic() + HANG_BOUND
    while watched and time.monotonic() < deadline:
        ended, _, _ = select.select(list(watched), [], [], max(0, deadline - time.monotonic()))
        for fd in ended:
            del watched[fd]
            os.close(fd)
    left = list(watched.values())
    for fd in watched:
        os.close(fd)
    return left


def no_service_is_left_by_any_end(home):
    def close_the_terminal(run):
        os.close(run.fd)
        os.waitpid(run.pid, 0)
        return None

    def ctrl_backslash(run):
        run.type("\x1c")
        return run.finish()

    def kill_the_run(run):
        os.killpg(os.getpgid(run.pid), signal.SIGTERM)
        return run.finish()

    def accept_the_update(run):
        run.type("alert 确定\r")
        return run.finish()

    # How each ends, and run.sh's status then (the application's: ended by SIGQUIT; its own: by
    # SIGTERM).
    for name, end, status, under_a_shell, offer_version in (
        ("the terminal closed", close_the_terminal, None, True, None),
        ("Ctrl-\\ at the prompt", ctrl_backslash, 128 + signal.SIGQUIT, False, None),
        ("the whole run killed", kill_the_run, -signal.SIGTERM, False, None),
        ("the update accepted", accept_the_update, 0, False, "9.0.0"),
    ):
        run = RunAtATerminal(home, under_a_shell, offer_version)
        prompt_after_start(run)
        if offer_version:
            run.wait_for("确定".encode())
        service = run.service()
        started = run.descendants()
        ended = end(run)
        if ended != status:
            raise Failure(f"{name}: run.sh ended with {ended}; the terminal showed:\n{run.shown()}")
        # The terminal as the application found it (a closed one has no settings left to read).
        if status is not None and run.settings_at_end != run.found:
            raise Failure(f"{name}: the terminal was not given back as it was found")
        left = wait_until_gone(started)
        if left:
            which = "the service" if service in left else "a process of the run"
            raise Failure(f"{name}: {which} outlived it: {left}")
        if ENDED in run.output:
            raise Failure(f"{name}: the end was reported as the service's own:\n{run.shown()}")


def main():
    failed = 0
    for case in (ctrl_c_leaves_the_service_running, a_service_that_ends_is_reported_once, no_service_is_left_by_any_end):
        with tempfile.TemporaryDirectory(prefix="qvrun-") as home:
            try:
                case(home)
                print(f"ok: {case.__name__}")
            except Failure as failure:
                failed += 1
                print(f"FAILED: {case.__name__}: {failure}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
