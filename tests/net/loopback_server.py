#!/usr/bin/env python3
"""A small HTTPS server on the loopback interface for the HTTP client's tests.

Usage: loopback_server.py --cert CERT.pem --key KEY.pem

Prints "READY https://127.0.0.1:<port>" as its first line once it listens,
then serves until it is terminated. Paths:
  /echo            200, JSON {method, path, query, body, contentType}
  /status/<n>      status n, body "status <n>"
  /bytes           200, every byte value 0..255, Content-Type image/png
  /redirect?to=U   302 to U
  /hang            reads the request and never answers
  /drop            reads the request and closes the connection unanswered
"""

import argparse
import json
import ssl
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # keep the test output quiet
        pass

    def _body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def _reply(self, status, body, content_type="text/plain", extra=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def _serve(self):
        body = self._body()
        url = urllib.parse.urlsplit(self.path)
        if url.path == "/echo":
            echo = {
                "method": self.command,
                "path": url.path,
                "query": url.query,
                "body": body.decode("latin-1"),
                "contentType": self.headers.get("Content-Type", ""),
            }
            self._reply(200, json.dumps(echo).encode(), "application/json")
        elif url.path.startswith("/status/"):
            code = int(url.path[len("/status/"):])
            self._reply(code, ("status %d" % code).encode())
        elif url.path == "/bytes":
            self._reply(200, bytes(range(256)), "image/png")
        elif url.path == "/redirect":
            target = urllib.parse.parse_qs(url.query).get("to", [""])[0]
            self._reply(302, b"", extra=[("Location", target)])
        elif url.path == "/hang":
            threading.Event().wait()
        elif url.path == "/drop":
            self.close_connection = True
            self.connection.close()
        else:
            self._reply(404, b"not found")

    do_GET = _serve
    do_POST = _serve


class Server(ThreadingHTTPServer):
    daemon_threads = True
    context = None

    def finish_request(self, request, client_address):
        # The handshake runs on the request's thread, so a client that stalls
        # or refuses the certificate holds up nobody else.
        tls = self.context.wrap_socket(request, server_side=True)
        try:
            super().finish_request(tls, client_address)
        finally:
            tls.close()

    def handle_error(self, request, client_address):
        pass  # refused handshakes and dropped clients are what the tests do


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    args = parser.parse_args()

    server = Server(("127.0.0.1", 0), Handler)
    server.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    server.context.load_cert_chain(args.cert, args.key)
    print("READY https://127.0.0.1:%d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
