"""Waiting in tests for the condition they need, never for a fixed time."""
import time


def wait_for(condition, what, timeout=60.0, every=0.1):
    """Calls condition every `every` seconds until it answers something
    true, and returns that; fails naming `what` after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(every)
    raise AssertionError("timed out waiting for " + what)
