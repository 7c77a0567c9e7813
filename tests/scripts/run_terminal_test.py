#!/usr/bin/env python3
"""scripts/run.sh at a terminal, as a person uses it, on a build made before (QV_BUILD_DIR: the
script builds nothing then).

- Ctrl-C at the application's prompt belongs to the application: the stand-in merchant service
  runs in a session of its own, so it keeps serving (the sign-in that follows works), and the end
  of the run stops it.
- A service that ends during the run is reported once, with its status.

    run_terminal_test.py SOURCE_DIR BUILD_DIR
"""

import os
import pty
import select
import signal
import sys
import tempfile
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

    def __init__(self, home):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["QV_BUILD_DIR"] = BUILD
            os.execv("/bin/bash", ["bash", os.path.join(SOURCE, "scripts/run.sh"), "--home", home])
        self.output = b""
        self.ended = False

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
        os.close(self.fd)
        return os.waitstatus_to_exitcode(status)

    def service(self):
        """The pid of the stand-in service this run started (a descendant of run.sh)."""
        parents = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as stat:
                        parents[int(entry)] = int(stat.read().rsplit(")", 1)[1].split()[1])
                except OSError:
                    pass
        for pid in parents:
            ancestor = parents.get(pid)
            while ancestor and ancestor != self.pid:
                ancestor = parents.get(ancestor)
            try:
                if ancestor == self.pid and os.path.realpath(f"/proc/{pid}/exe") == SERVICE:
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
    os.kill(run.service(), signal.SIGKILL)
    at = run.wait_for(b"\r\n" + ENDED + b"137); restart scripts/run.sh", at)
    run.type("quit\r")
    status = run.finish()
    # Said once, on a line of its own, and not by the shell again ("Killed" and a line number).
    if status != 0 or run.output.count(ENDED) != 1 or b"Killed" in run.output:
        raise Failure(f"run.sh ended with {status}; the terminal showed:\n{run.shown()}")


def main():
    failed = 0
    for case in (ctrl_c_leaves_the_service_running, a_service_that_ends_is_reported_once):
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
