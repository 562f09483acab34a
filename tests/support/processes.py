"""The programs a test started, ended however the test went."""


def stop_all(processes):
    """Kills each process that still runs and waits for it."""
    for process in processes:
        if process.poll() is None:
            process.kill()
            process.wait()
