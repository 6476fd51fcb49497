"""An HTTP server on 127.0.0.1 for the error-report upload tests.

Every request received is written to OUTDIR as NNN.json: the method, the path, the headers and the
body (UTF-8 text). The answer is the one the test left in OUTDIR before the request: the status in
"status" (200 when missing) and the body in "answer" (empty when missing).

Prints "READY <port>" once it listens, then serves until its standard input closes.
"""

import http.server
import json
import os
import sys
import threading


def make_handler(outdir):
    counter = {"n": 0}
    lock = threading.Lock()

    def read(name, default):
        path = os.path.join(outdir, name)
        if not os.path.exists(path):
            return default
        with open(path, "rb") as f:
            return f.read()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length)
            with lock:
                counter["n"] += 1
                path = os.path.join(outdir, "%03d.json" % counter["n"])
            record = {
                "method": self.command,
                "path": self.path,
                "headers": [[k, v] for k, v in self.headers.items()],
                "body": body.decode("utf-8"),
            }
            with open(path + ".tmp", "w", encoding="utf-8") as f:
                json.dump(record, f)
            os.replace(path + ".tmp", path)

            status = int(read("status", b"200").decode().strip())
            answer = read("answer", b"")
            self.send_response(status)
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            self.send_header("Content-Length", str(len(answer)))
            self.end_headers()
            self.wfile.write(answer)

        def log_message(self, *args):
            pass

    return Handler


def main():
    outdir = sys.argv[1]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(outdir))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("READY %d" % server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
