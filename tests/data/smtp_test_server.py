"""An SMTP server on 127.0.0.1 for the mail tests.

Every message received is written to OUTDIR as NNN.json: the envelope (sender, recipients), the
login used, the headers, the text and HTML bodies and the attachments (base64). With --tls it
makes a self-signed certificate for localhost and 127.0.0.1 (OUTDIR/cert.pem, the file to trust)
and requires STARTTLS. With --user and --password it requires that login.

Prints "READY <port>" once it listens, then serves until its standard input closes.
"""

import argparse
import base64
import json
import os
import socket
import ssl
import subprocess
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Recorder:
    def __init__(self, outdir):
        self.outdir = outdir
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        import email
        from email import policy

        message = email.message_from_bytes(envelope.original_content, policy=policy.default)
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": login_of(session),
            "tls": session.ssl is not None,
            "headers": [[k, str(v)] for k, v in message.items()],
            "text": None,
            "html": None,
            "attachments": [],
        }
        for part in message.walk():
            if part.is_multipart():
                continue
            if part.get_content_disposition() == "attachment" or part.get_filename():
                record["attachments"].append({
                    "filename": part.get_filename(),
                    "type": part.get_content_type(),
                    "data": base64.b64encode(part.get_payload(decode=True)).decode(),
                })
            elif part.get_content_type() == "text/plain" and record["text"] is None:
                record["text"] = part.get_content().replace("\r\n", "\n")
            elif part.get_content_type() == "text/html" and record["html"] is None:
                record["html"] = part.get_content().replace("\r\n", "\n")
        self.count += 1
        path = os.path.join(self.outdir, "%03d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f)
        os.replace(path + ".tmp", path)
        return "250 OK"


def login_of(session):
    data = getattr(session, "auth_data", None)
    login = getattr(data, "login", None)
    return login.decode() if isinstance(login, bytes) else login


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def make_certificate(outdir):
    cert = os.path.join(outdir, "cert.pem")
    key = os.path.join(outdir, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=localhost",
                    "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("outdir")
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--user")
    parser.add_argument("--password")
    args = parser.parse_args()

    params = {}
    if args.tls:
        params["tls_context"] = make_certificate(args.outdir)
        params["require_starttls"] = True
    if args.user:
        def authenticate(server, session, envelope, mechanism, auth_data):
            ok = auth_data.login.decode() == args.user and auth_data.password.decode() == args.password
            return AuthResult(success=ok, handled=False, auth_data=auth_data)
        params["authenticator"] = authenticate
        params["auth_required"] = True
        params["auth_require_tls"] = args.tls

    controller = Controller(Recorder(args.outdir), hostname="127.0.0.1", port=free_port(), **params)
    controller.start()
    print("READY %d" % controller.port, flush=True)
    try:
        sys.stdin.read()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
