#!/usr/bin/python3
"""Serves the site folder as a static host set up for it should: each file's
brotli or gzip copy (NAME.br, NAME.gz, made by the build) in place of the file
when the browser accepts that encoding, with the file's own type and
`Vary: Accept-Encoding`; every answer revalidated (`Cache-Control: no-cache`),
as the names carry no version: the service worker keeps the site for offline
starts, by version.

    serve.py SITE_FOLDER [--port PORT] [--bind ADDRESS] [--first FOLDER]

--first FOLDER serves that folder's files in place of the site's (the browser
test's content package). Prints "serving on PORT" once it listens (port 0: any free one).
"""
import argparse
import functools
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".ico": "image/x-icon",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, first=None, **kwargs):
        self.first = first
        super().__init__(*args, **kwargs)

    def find(self, path):
        """The file the address names: the --first folder's, else the site's."""
        plain = self.translate_path(path)
        if os.path.isdir(plain):
            plain = os.path.join(plain, "index.html")
        if self.first:
            other = os.path.join(self.first, os.path.relpath(plain, self.directory))
            if os.path.isfile(other):
                return other
        return plain

    def send_head(self):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if not path.endswith("/") and os.path.isdir(self.translate_path(path)):
            return super().send_head()  # the redirect to the folder's address
        file = self.find(path)
        if not os.path.isfile(file):
            self.send_error(404, "File not found")
            return None
        accepted = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
        encoding, body = None, file
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            if name in accepted and os.path.isfile(file + suffix):
                encoding, body = name, file + suffix
                break
        f = open(body, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(file)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f

    def log_message(self, format, *args):
        pass  # one line a request would drown the script's own output


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="0.0.0.0")
    parser.add_argument("--first")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"serve.py: {args.site} holds no index.html: build the site with scripts/web.sh")
    handler = functools.partial(SiteHandler, directory=os.path.abspath(args.site),
                                first=os.path.abspath(args.first) if args.first else None)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    print(f"serving on {server.server_address[1]}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
