#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Serves the folder that scripts/web writes, as a school's static web server would: each file
with its type (.wasm as application/wasm, which the browser's streaming compilation asks for), its
brotli or gzip copy where the browser takes one, and the caching headers of a plain server (an
ETag, and a bare confirmation for a copy the browser holds).

  serve.py FOLDER [--port PORT] [--bind ADDRESS] [--mbit RATE] [--latency MS] [--log FILE]

--mbit and --latency throttle every response, as a slow school network would (20 Mbit/s and
40 ms, say): the benchmark measures the first window through them. --port 0 takes a free port and
prints it on the first line of standard output.
"""

import argparse
import email.utils
import http.server
import os
import socketserver
import sys
import threading
import time

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
}

link = threading.Lock()
link_free = 0.0


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    folder = '.'
    rate = 0.0  # bytes a second, 0 for no limit
    latency = 0.0
    log = None

    def do_HEAD(self):
        self.respond(body=False)

    def do_GET(self):
        self.respond(body=True)

    def respond(self, body):
        path = self.path.split('?', 1)[0].split('#', 1)[0]
        if path.endswith('/'):
            path += 'index.html'
        name = os.path.normpath(path).lstrip('/')
        full = os.path.join(self.folder, name)
        if name.startswith('..') or not os.path.isfile(full):
            self.send_error(404)
            return
        accepted = [part.split(';')[0].strip()
                    for part in self.headers.get('Accept-Encoding', '').split(',')]
        encoding = None
        for candidate, suffix in (('br', '.br'), ('gzip', '.gz')):
            if candidate in accepted and os.path.isfile(full + suffix):
                encoding, full = candidate, full + suffix
                break
        stat = os.stat(full)
        tag = '"%x-%x"' % (stat.st_mtime_ns, stat.st_size)
        if self.latency:
            time.sleep(self.latency)
        # A copy the browser holds already is only confirmed, as by any web server.
        if tag in [t.strip() for t in self.headers.get('If-None-Match', '').split(',')]:
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            if self.log:
                self.log.write(f'{time.monotonic():.3f} {name} unchanged 0\n')
                self.log.flush()
            return
        with open(full, 'rb') as file:
            data = file.read()
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(name)[1],
                                                   'application/octet-stream'))
        self.send_header('Content-Length', str(len(data)))
        self.send_header('Last-Modified', email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header('ETag', tag)
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Vary', 'Accept-Encoding')
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.end_headers()
        if self.log:
            self.log.write(f'{time.monotonic():.3f} {name} {encoding or "identity"} {len(data)}\n')
            self.log.flush()
        if not body:
            return
        if not self.rate:
            self.wfile.write(data)
            return
        chunk = 16384
        for offset in range(0, len(data), chunk):
            piece = data[offset:offset + chunk]
            # Each piece takes its turn on the one link, however many responses share it.
            with link:
                global link_free
                link_free = max(link_free, time.monotonic()) + len(piece) / self.rate
                due = link_free
            wait = due - time.monotonic()
            if wait > 0:
                time.sleep(wait)
            self.wfile.write(piece)

    def log_message(self, format, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('folder')
    parser.add_argument('--port', type=int, default=8031)
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--mbit', type=float, default=0)
    parser.add_argument('--latency', type=float, default=0, help='milliseconds')
    parser.add_argument('--log')
    args = parser.parse_args()
    Handler.folder = os.path.abspath(args.folder)
    Handler.rate = args.mbit * 1e6 / 8
    Handler.latency = args.latency / 1000
    Handler.log = open(args.log, 'a') if args.log else None
    server = Server((args.bind, args.port), Handler)
    print(server.server_address[1], flush=True)
    if args.port:
        print(f'serving {args.folder} on http://{args.bind}:{server.server_address[1]}/',
              file=sys.stderr)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
