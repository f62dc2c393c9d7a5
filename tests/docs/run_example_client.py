#!/usr/bin/python3
"""Runs the example client of docs/remote-protocol.md, exactly as the document shows it, against
the real Vantor, and checks in Vantor's events log that the starts it received were made.

The client runs in another time zone than Vantor, as a peer's computer may: it must find Vantor's
local time itself.

Usage: run_example_client.py <docs/remote-protocol.md> <Vantor binary>
Run it through tests/run-isolated.sh: Vantor's settings and data stay in the test's own home.
"""

import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

PORT = 21967
CLIENT_ZONE = "America/St_Johns"  # a zone of its own, half an hour off the whole hours
# The starts the client asks for: MANUAL for bib 7, AUTOSTART for bibs 21 and 22.
EXPECTED_BIBS = (7, 21, 22)


def client_source(document):
    match = re.search(r"<!-- example client: begin -->\n```python\n(.*?)```\n<!-- example client: end -->",
                      document.read_text(), re.S)
    if not match:
        sys.exit(f"{document}: no example client between its markers")
    return match.group(1)


def wait_for_port(vantor, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if vantor.poll() is not None:
            sys.exit(f"Vantor ended at start with status {vantor.returncode}")
        try:
            socket.create_connection(("127.0.0.1", PORT), timeout=1).close()
            return
        except OSError:
            time.sleep(0.1)
    sys.exit(f"Vantor does not accept connections on port {PORT}")


def logged_starts():
    """The bibs of the starts in Vantor's events logs that a run made itself (channel 9) and that count."""
    folder = Path(os.environ["XDG_DATA_HOME"]) / "Velmora" / "Vantor"
    bibs = set()
    for log in folder.glob("Events_*.log"):
        for line in log.read_text().splitlines()[1:]:
            fields = line.split(";")
            if len(fields) == 8 and fields[2] == "9" and fields[6] == "0":
                bibs.add(int(fields[1]))
    return bibs


def main():
    document, binary = Path(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        client = Path(folder) / "client.py"
        client.write_text(client_source(document))
        vantor = subprocess.Popen([binary], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for_port(vantor, 60)
            environment = dict(os.environ, TZ=CLIENT_ZONE)
            run = subprocess.run(["/usr/bin/python3", str(client), "127.0.0.1"], env=environment, timeout=180)
            if run.returncode != 0:
                sys.exit(f"the example client failed with status {run.returncode}")
            # A run's starts reach the events log a second after the run ends.
            deadline = time.monotonic() + 20
            while not set(EXPECTED_BIBS) <= logged_starts():
                if time.monotonic() > deadline:
                    sys.exit(f"starts of bibs {EXPECTED_BIBS} not in the events log: {sorted(logged_starts())}")
                time.sleep(0.2)
        finally:
            # Vantor ignores SIGTERM, as the device does.
            vantor.send_signal(signal.SIGKILL)
            vantor.wait()
    print("the example client ran as documented")


if __name__ == "__main__":
    main()
