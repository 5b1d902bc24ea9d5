#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 for the key download tests. `start` runs it in the background and
writes its port and process id; `stop` ends it. Missing files answer 404 with an HTML page."""
import http.server
import os
import signal
import socketserver
import sys


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(root, state):
    os.chdir(root)
    with socketserver.TCPServer(("127.0.0.1", 0), Quiet) as server:
        with open(os.path.join(state, "port.tmp"), "w") as f:
            f.write(str(server.server_address[1]))
        os.rename(os.path.join(state, "port.tmp"), os.path.join(state, "port"))
        server.serve_forever()


def main():
    command, state = sys.argv[1], sys.argv[2]
    if command == "start":
        root = sys.argv[3]
        os.makedirs(state, exist_ok=True)
        for name in ("port", "pid"):
            if os.path.exists(os.path.join(state, name)):
                os.remove(os.path.join(state, name))
        pid = os.fork()
        if pid == 0:
            os.setsid()
            devnull = os.open(os.devnull, os.O_RDWR)
            for fd in (0, 1, 2):
                os.dup2(devnull, fd)
            serve(root, state)
            os._exit(0)
        with open(os.path.join(state, "pid"), "w") as f:
            f.write(str(pid))
        import time
        for _ in range(100):
            if os.path.exists(os.path.join(state, "port")):
                return 0
            time.sleep(0.05)
        return 1
    if command == "stop":
        try:
            with open(os.path.join(state, "pid")) as f:
                os.kill(int(f.read()), signal.SIGTERM)
        except (OSError, ValueError):
            pass
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main())
