#!/usr/bin/env python3
"""Serves a folder over HTTP on 127.0.0.1 for the demo. Writes its port to --port-file once listening
and each request line to --requests before answering. --hold PATH=SECONDS sends the head for that
path at once and its body only after SECONDS, so a program waiting for it can be looked at (a late
head would be taken for a missing one)."""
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
            f.write(self.requestline + "\n")
        body = self.send_head()
        if body is None:
            return
        try:
            self.wfile.flush()
            time.sleep(self.holds.get(self.path, 0))
            self.copyfile(body, self.wfile)
        finally:
            body.close()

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
