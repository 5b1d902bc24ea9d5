#!/usr/bin/env python3
"""Local HTTP server for the updater's download tests (127.0.0.1 only).

  fixture_server.py start STATE   starts a daemon serving STATE/root, writes STATE/port and STATE/pid
  fixture_server.py stop STATE    ends the daemon named by STATE/pid

Paths are /<mode>/<file> (leading slashes ignored, query dropped), the file taken from STATE/root:
  files     the file; a Range request gets 206 and the asked bytes
  norange   the whole file with 200, Range or not
  close     head and half of the file's bytes, then the connection closes
  slow      the file in 1000-byte pieces with 20 ms pauses
  longhead  the file behind a head with a 600-byte header line
  error     a 404 head and an HTML error page; the file is not read
  endless   a head and then bytes until the client goes away
  stall     sends nothing for 6 s, then the file without any head
Every request head is appended to STATE/requests.log as one JSON line (the raw text).
"""
import json
import os
import re
import signal
import socket
import socketserver
import sys
import time


class Handler(socketserver.BaseRequestHandler):
    def read_head(self):
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = self.request.recv(4096)
            if not chunk:
                break
            data += chunk
        return data

    def send_head(self, status, headers):
        lines = [f"HTTP/1.0 {status}"] + [f"{k}: {v}" for k, v in headers] + ["", ""]
        self.request.sendall("\r\n".join(lines).encode())

    def handle(self):
        state = self.server.state
        head = self.read_head()
        with open(os.path.join(state, "requests.log"), "a", encoding="latin-1") as log:
            log.write(json.dumps(head.decode("latin-1")) + "\n")
        first = head.split(b"\r\n", 1)[0].decode("latin-1").split(" ")
        target = first[1] if len(first) > 1 else "/"
        parts = target.split("?", 1)[0].lstrip("/").split("/", 1)
        mode, name = (parts + [""])[:2]
        if mode == "error":
            page = b"<html><body><h1>404 Not Found</h1></body></html>\n"
            self.send_head("404 Not Found", [("Content-Type", "text/html"), ("Content-Length", len(page))])
            self.request.sendall(page)
            return
        if mode == "endless":
            self.send_head("200 OK", [("Content-Type", "application/octet-stream")])
            try:
                while True:
                    self.request.sendall(b"x" * 65536)
            except OSError:
                return
        path = os.path.join(state, "root", os.path.basename(name))
        try:
            with open(path, "rb") as f:
                body = f.read()
        except OSError:
            self.send_head("404 Not Found", [("Content-Length", 0)])
            return
        headers = [("Content-Type", "application/octet-stream")]
        status = "200 OK"
        ranged = re.search(rb"\r\nRange: bytes=(\d+)-(\d+)", head)
        if ranged and mode == "files":
            first_byte, last_byte = int(ranged.group(1)), int(ranged.group(2))
            if first_byte >= len(body):
                self.send_head("416 Range Not Satisfiable", [("Content-Range", f"bytes */{len(body)}")])
                return
            status = "206 Partial Content"
            headers.append(("Content-Range", f"bytes {first_byte}-{min(last_byte, len(body) - 1)}/{len(body)}"))
            body = body[first_byte:last_byte + 1]
        headers.append(("Content-Length", len(body)))
        if mode == "longhead":
            headers.append(("X-Padding", "p" * (600 - len("X-Padding: ") - 2)))
        if mode == "stall":
            time.sleep(6)
            self.request.sendall(body)
            return
        self.send_head(status, headers)
        if mode == "close":
            self.request.sendall(body[: len(body) // 2])
            self.request.shutdown(socket.SHUT_RDWR)
        elif mode == "slow":
            for at in range(0, len(body), 1000):
                self.request.sendall(body[at:at + 1000])
                time.sleep(0.02)
        else:
            self.request.sendall(body)


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def start(state):
    os.makedirs(os.path.join(state, "root"), exist_ok=True)
    server = Server(("127.0.0.1", 0), Handler)
    server.state = state
    port = server.server_address[1]
    pid = os.fork()
    if pid:
        with open(os.path.join(state, "port"), "w") as f:
            f.write(str(port))
        with open(os.path.join(state, "pid"), "w") as f:
            f.write(str(pid))
        return
    os.setsid()
    devnull = os.open(os.devnull, os.O_RDWR)
    for fd in (0, 1, 2):
        os.dup2(devnull, fd)
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    server.serve_forever()


def stop(state):
    try:
        with open(os.path.join(state, "pid")) as f:
            pid = int(f.read())
        os.kill(pid, signal.SIGTERM)
    except (OSError, ValueError):
        pass


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("start", "stop"):
        sys.exit(__doc__)
    (start if sys.argv[1] == "start" else stop)(sys.argv[2])
