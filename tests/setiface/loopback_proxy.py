#!/usr/bin/python3
"""A proxy on loopback for the tests of the proxy dialog's connection test.

Starts an origin web server and a proxy that speaks HTTP (absolute-URI
requests) and SOCKS4 on one port, prints "origin PORT" and "proxy PORT", then
one line per request it passes on ("HTTP HEAD http://127.0.0.1:PORT/x",
"SOCKS4 127.0.0.1:PORT"). A request for the path /needs-login is answered by
the proxy itself with 407. Ends when its standard input is closed.
"""
import http.server
import socket
import socketserver
import struct
import sys
import threading
import urllib.parse

log_lock = threading.Lock()


def log(line):
    with log_lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


class Origin(http.server.BaseHTTPRequestHandler):
    def do_HEAD(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", "9")
        self.end_headers()

    def do_GET(self):
        self.do_HEAD()
        self.wfile.write(b"origin ok")

    def log_message(self, *args):
        pass


def read_until(sock, marker, limit=65536):
    data = b""
    while marker not in data:
        chunk = sock.recv(4096)
        if not chunk:
            break
        data += chunk
        if len(data) > limit:
            break
    return data


def relay(a, b):
    def pump(src, dst):
        try:
            while True:
                chunk = src.recv(65536)
                if not chunk:
                    break
                dst.sendall(chunk)
        except OSError:
            pass
        finally:
            try:
                dst.shutdown(socket.SHUT_WR)
            except OSError:
                pass

    t = threading.Thread(target=pump, args=(b, a), daemon=True)
    t.start()
    pump(a, b)
    t.join()


class Proxy(socketserver.BaseRequestHandler):
    def handle(self):
        client = self.request
        first = client.recv(1, socket.MSG_PEEK)
        if first == b"\x04":
            self.socks4(client)
        elif first:
            self.http(client)

    def socks4(self, client):
        head = b""
        while len(head) < 8:
            chunk = client.recv(8 - len(head))
            if not chunk:
                return
            head += chunk
        _, command, port = struct.unpack(">BBH", head[:4])
        address = socket.inet_ntoa(head[4:8])
        read_until(client, b"\x00")  # the user ID
        if command != 1:
            client.sendall(b"\x00\x5b" + head[2:8])
            return
        try:
            upstream = socket.create_connection((address, port), timeout=5)
        except OSError:
            client.sendall(b"\x00\x5b" + head[2:8])
            return
        log("SOCKS4 %s:%d" % (address, port))
        client.sendall(b"\x00\x5a" + head[2:8])
        with upstream:
            relay(client, upstream)

    def http(self, client):
        request = read_until(client, b"\r\n\r\n")
        line = request.split(b"\r\n", 1)[0].decode("latin-1")
        parts = line.split(" ")
        if len(parts) != 3:
            return
        method, url, _ = parts
        target = urllib.parse.urlsplit(url)
        if target.path == "/needs-login":
            client.sendall(b"HTTP/1.1 407 Proxy Authentication Required\r\n"
                           b"Proxy-Authenticate: Basic realm=\"test\"\r\n"
                           b"Content-Length: 0\r\nConnection: close\r\n\r\n")
            return
        if target.scheme != "http" or not target.hostname:
            client.sendall(b"HTTP/1.1 501 Not Implemented\r\nContent-Length: 0\r\n\r\n")
            return
        log("HTTP %s %s" % (method, url))
        path = target.path or "/"
        if target.query:
            path += "?" + target.query
        with socket.create_connection((target.hostname, target.port or 80), timeout=5) as up:
            up.sendall(("%s %s HTTP/1.0\r\nHost: %s\r\nConnection: close\r\n\r\n"
                        % (method, path, target.netloc)).encode("latin-1"))
            while True:
                chunk = up.recv(65536)
                if not chunk:
                    break
                client.sendall(chunk)


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    origin = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Origin)
    origin.daemon_threads = True
    proxy = Server(("127.0.0.1", 0), Proxy)
    for server in (origin, proxy):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    log("origin %d" % origin.server_address[1])
    log("proxy %d" % proxy.server_address[1])
    sys.stdin.read()
    proxy.shutdown()
    origin.shutdown()


if __name__ == "__main__":
    main()
