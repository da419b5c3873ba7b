#!/usr/bin/env python3
"""Serves the web page (build/web/site) on 127.0.0.1 for play and tests.

  serve.py SITE_DIR [--port N] [--mount /PREFIX/=DIR ...]

Every answer says Cache-Control: no-cache, so the browser asks again each time and a new build
is seen at once (the service worker keeps the game for offline play, not the browser's HTTP
cache). The ETag is a hash of the file's bytes, not of its time (file times have whole seconds
here, and a build made in the same second would look unchanged), and a request that names it
gets 304: so the service worker's install, which asks for the files the page has just loaded,
gets them from the browser's cache. A file with a precompressed copy beside it (FILE.br, FILE.gz:
tools/web/make-site.py writes them) is sent as that copy to a browser that accepts its encoding,
brotli first; any other compressible file goes gzip-compressed to a browser that accepts gzip,
as a compressing web server would send them. --mount serves another folder
under a path prefix (the browser tests' question lists). Prints the address when it listens;
with ZW_SERVE_LOG set, logs every answer with the size of its body.
"""
import argparse
import functools
import gzip
import hashlib
import http.server
import io
import os
import sys
import threading

COMPRESSED = {".html", ".js", ".wasm", ".bin", ".json", ".webmanifest", ".xml"}


class Handler(http.server.SimpleHTTPRequestHandler):
    # Chromium keeps no HTTP/1.0 answer in its cache, so none would be asked for with its ETag.
    protocol_version = "HTTP/1.1"
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".bin": "application/octet-stream",
        ".woff2": "font/woff2",
        ".xml": "application/xml",
    }
    mounts = {}
    packed = {}  # path -> (hash of the bytes, gzip bytes)
    packing = threading.Lock()
    body_size = "-"

    def translate_path(self, path):
        for prefix, folder in self.mounts.items():
            if path.startswith(prefix):
                rest = path[len(prefix):].split("?", 1)[0].split("#", 1)[0]
                return os.path.join(folder, *[p for p in rest.split("/") if p not in ("", ".", "..")])
        return super().translate_path(path)

    def send_head(self):
        self.body_size = "-"  # one connection serves many requests
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()  # a folder's redirect, or 404
        with open(path, "rb") as f:
            body = f.read()
        digest = hashlib.sha1(body).hexdigest()[:20]
        accepted = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
        encoding = None
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            if name in accepted and os.path.isfile(path + suffix):
                encoding = name
                with open(path + suffix, "rb") as f:
                    ready = f.read()
                break
        packed = encoding is None and os.path.splitext(path)[1] in COMPRESSED and "gzip" in accepted
        if packed:
            encoding = "gzip"
        tag = f'"{digest}-{encoding}"' if encoding else f'"{digest}"'
        asked = [t.strip().removeprefix("W/") for t in self.headers.get("If-None-Match", "").split(",")]
        if tag in asked or "*" in asked:
            self.body_size = 0
            self.send_response(304)
            self.send_header("ETag", tag)
            self.end_headers()
            return None
        if encoding and not packed:
            body = ready
        elif packed:
            with self.packing:
                hit = self.packed.get(path)
                if not hit or hit[0] != digest:
                    hit = (digest, gzip.compress(body, 6))
                    self.packed[path] = hit
            body = hit[1]
        self.body_size = len(body)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if encoding:
            self.send_header("Content-Encoding", encoding)
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", tag)
        self.end_headers()
        return io.BytesIO(body)

    def log_request(self, code="-", size="-"):
        super().log_request(code, self.body_size if size == "-" else size)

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
