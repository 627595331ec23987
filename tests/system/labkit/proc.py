"""Processes the bench starts, and waiting on conditions."""

import ctypes
import os
import signal
import subprocess
import time

# How long a wait for something that should happen may take. It is generous, for a machine that
# is busy with other work; a passing run never waits it out, so it costs nothing there.
PATIENCE = 30.0

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def die_with_parent():
    # A bench killed outright (a CTest time-out) must not leave its display or its hosts'
    # programs behind; the kernel ends them when the bench's main thread goes.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def spawn(argv, env=None, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
          stderr=subprocess.DEVNULL, cwd=None):
    return subprocess.Popen(argv, env=env, stdin=stdin, stdout=stdout, stderr=stderr, cwd=cwd,
                            preexec_fn=die_with_parent)


def run(argv, input=None, check=True, timeout=20, env=None):
    """Runs a short command and returns its stdout as bytes."""
    done = subprocess.run(argv, input=input, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=timeout, env=env, preexec_fn=die_with_parent)
    if check and done.returncode != 0:
        raise RuntimeError('%s failed with exit code %d: %s' % (
            ' '.join(argv), done.returncode, done.stderr.decode(errors='replace').strip()))
    return done.stdout


def stop(proc, sig=signal.SIGKILL, timeout=5):
    """Ends one process that the bench started, by its own PID."""
    if proc is None or proc.poll() is not None:
        return
    try:
        os.kill(proc.pid, sig)
    except ProcessLookupError:
        return
    try:
        proc.wait(timeout)
    except subprocess.TimeoutExpired:
        os.kill(proc.pid, signal.SIGKILL)
        proc.wait(timeout)


def pid_alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    return True


class WaitTimeout(AssertionError):
    pass


def wait_until(condition, what, timeout=PATIENCE, interval=0.05, describe=None):
    """Polls `condition` until it gives a true value and returns that value.

    Fails with `what` (and, when given, `describe()` of the last state) after `timeout` seconds.
    The time-out only bounds a wait for something that should happen; it never decides a result.
    """
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            detail = ''
            if describe is not None:
                try:
                    detail = '\nlast seen: %s' % (describe(),)
                except Exception as error:  # the description is only a help for the reader
                    detail = '\n(could not describe the last state: %s)' % error
            raise WaitTimeout('timed out after %.1f s waiting for %s%s' % (timeout, what, detail))
        time.sleep(interval)


def socket_inodes(pid):
    """Inodes of the sockets that process `pid` holds open."""
    inodes = set()
    fd_dir = '/proc/%d/fd' % pid
    try:
        fds = os.listdir(fd_dir)
    except OSError:
        return inodes
    for fd in fds:
        try:
            link = os.readlink(os.path.join(fd_dir, fd))
        except OSError:
            continue
        if link.startswith('socket:['):
            inodes.add(int(link[len('socket:['):-1]))
    return inodes
