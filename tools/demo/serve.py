#!/usr/bin/env python3
"""Serves a folder over HTTP on 127.0.0.1 for the demo. Writes its port to --port-file once listening
and one line per request to --requests before answering. --hold PATH=SECONDS delays the answer to
one path, so a window waiting for it can be looked at."""
import argparse
import functools
import http.server
import os
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    requests_file = None
    holds = {}

    def do_GET(self):
        with open(self.requests_file, "a") as f:
            f.write(f"GET {self.path}\n")
        delay = self.holds.get(self.path)
        if delay:
            time.sleep(delay)
        super().do_GET()

    def log_message(self, format, *args):
        sys.stderr.write("%s\n" % (format % args))
        sys.stderr.flush()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--requests", required=True)
    parser.add_argument("--hold", action="append", default=[], metavar="PATH=SECONDS")
    args = parser.parse_args()

    Handler.requests_file = args.requests
    Handler.holds = {p: float(s) for p, s in (h.split("=", 1) for h in args.hold)}
    open(args.requests, "w").close()
    handler = functools.partial(Handler, directory=args.root)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as e:
        sys.stderr.write(f"cannot listen on 127.0.0.1:{args.port}: {e.strerror}\n")
        return 1
    # Written under another name and moved: a reader never sees a half-written port.
    with open(args.port_file + ".part", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(args.port_file + ".part", args.port_file)
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
