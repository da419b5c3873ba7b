#!/usr/bin/env python3
"""Serves the web page (build/web/site) on 127.0.0.1 for play and tests.

  serve.py SITE_DIR [--port N] [--mount /PREFIX/=DIR ...]

Every answer says Cache-Control: no-cache and is sent whole, so a new build is seen at once
(the service worker keeps the game for offline play, not the browser's HTTP cache); conditional
requests are not answered with 304, since file times have whole seconds here and a build made in
the same second as the last answer would look unchanged. A browser that accepts gzip gets the
page's files gzip-compressed, as a compressing web server would send them. --mount serves another folder
under a path prefix (the browser tests' question lists). Prints the address when it listens.
"""
import argparse
import functools
import gzip
import http.server
import io
import os
import sys
import threading

COMPRESSED = {".html", ".js", ".wasm", ".data", ".json", ".webmanifest", ".xml"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
        ".xml": "application/xml",
    }
    mounts = {}
    packed = {}  # path -> (mtime_ns, size, gzip bytes)
    packing = threading.Lock()

    def translate_path(self, path):
        for prefix, folder in self.mounts.items():
            if path.startswith(prefix):
                rest = path[len(prefix):].split("?", 1)[0].split("#", 1)[0]
                return os.path.join(folder, *[p for p in rest.split("/") if p not in ("", ".", "..")])
        return super().translate_path(path)

    def send_head(self):
        del self.headers["If-Modified-Since"]
        del self.headers["If-None-Match"]
        path = self.translate_path(self.path)
        if (os.path.splitext(path)[1] in COMPRESSED and os.path.isfile(path)
                and "gzip" in self.headers.get("Accept-Encoding", "")):
            return self.send_gzip(path)
        return super().send_head()

    def send_gzip(self, path):
        st = os.stat(path)
        with self.packing:
            hit = self.packed.get(path)
            if not hit or hit[:2] != (st.st_mtime_ns, st.st_size):
                with open(path, "rb") as f:
                    hit = (st.st_mtime_ns, st.st_size, gzip.compress(f.read(), 6))
                self.packed[path] = hit
        body = hit[2]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("ZW_SERVE_LOG"):
            super().log_message(format, *args)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("site")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--mount", action="append", default=[], metavar="/PREFIX/=DIR")
    args = ap.parse_args()
    for m in args.mount:
        prefix, _, folder = m.partition("=")
        Handler.mounts[prefix] = os.path.abspath(folder)
    handler = functools.partial(Handler, directory=os.path.abspath(args.site))
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as e:
        sys.exit(f"serve: cannot listen on 127.0.0.1:{args.port}: {e.strerror}")
    print(f"ZW Quiz is served on http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
