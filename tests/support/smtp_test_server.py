#!/usr/bin/python3
# A mail server on loopback for tests, over aiosmtpd (Debian's python3-aiosmtpd,
# so run it with /usr/bin/python3). It listens on a free port of 127.0.0.1,
# prints "port N" once it accepts connections, keeps every mail it accepts as
# a file mailN in the record folder (written under another name and renamed,
# so a file that is there is whole), and ends when its standard input closes.
#
#   smtp_test_server.py RECORD_FOLDER [--login USER:PASSWORD]
#                       [--tls CERT KEY] [--refuse-recipient ADDRESS]
#                       [--address ADDRESS]
#
# --login requires that login (over plain text too: the test runs on loopback);
# --tls offers STARTTLS with that certificate; --refuse-recipient answers 550
# to that one address; --address listens on another address of this machine
# instead of 127.0.0.1. A mail file holds "from ADDRESS", one "to ADDRESS" per
# recipient, "login USER" (empty without a login), a blank line and the mail
# exactly as it came. The file refused-logins holds how many logins failed.
import argparse
import asyncio
import logging
import os
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Recorder:
    def __init__(self, folder, refused):
        self.folder = folder
        self.refused = refused
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.refused is not None and address == self.refused:
            return "550 no such mailbox"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        path = os.path.join(self.folder, "mail%d" % self.count)
        login = session.auth_data if session.authenticated else b""
        with open(path + ".part", "wb") as f:
            f.write(b"from " + envelope.mail_from.encode() + b"\n")
            for rcpt in envelope.rcpt_tos:
                f.write(b"to " + rcpt.encode() + b"\n")
            f.write(b"login " + login + b"\n\n")
            f.write(envelope.original_content)
        os.rename(path + ".part", path)
        return "250 OK"


class Login:
    def __init__(self, folder, user, password):
        self.folder = folder
        self.user = user.encode()
        self.password = password.encode()
        self.refused = 0

    def __call__(self, server, session, envelope, mechanism, auth_data):
        if (isinstance(auth_data, LoginPassword) and auth_data.login == self.user
                and auth_data.password == self.password):
            return AuthResult(success=True, auth_data=auth_data.login)
        self.refused += 1
        path = os.path.join(self.folder, "refused-logins")
        with open(path + ".part", "w") as f:
            f.write("%d\n" % self.refused)
        os.rename(path + ".part", path)
        return AuthResult(success=False, handled=False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--login")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--refuse-recipient")
    parser.add_argument("--address", default="127.0.0.1")
    args = parser.parse_args()
    # AUTH without TLS is what the tests want on loopback, and a refused
    # handshake is what some of them wait for: neither is news to report.
    warnings.simplefilter("ignore")
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)

    recorder = Recorder(args.folder, args.refuse_recipient)
    options = {"hostname": "localhost"}
    if args.login is not None:
        user, _, password = args.login.partition(":")
        options.update(authenticator=Login(args.folder, user, password), auth_required=True,
                       auth_require_tls=False)
    if args.tls is not None:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.tls[0], args.tls[1])
        options.update(tls_context=context)

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(
        loop.create_server(lambda: SMTP(recorder, **options), args.address, 0))
    print("port %d" % server.sockets[0].getsockname()[1], flush=True)
    stdin = sys.stdin.buffer.raw

    def on_input():
        if not os.read(stdin.fileno(), 4096):
            loop.stop()

    loop.add_reader(stdin.fileno(), on_input)
    loop.run_forever()
    server.close()


if __name__ == "__main__":
    main()
