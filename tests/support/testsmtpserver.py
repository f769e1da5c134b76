#!/usr/bin/python3
"""A loopback SMTP server for the mail tests (aiosmtpd).

It listens on 127.0.0.1 on a free port and prints "READY <port>" once it
accepts connections. Every message it takes is appended to the record file
as one line of JSON before the server answers the end of the data, so a
client that got its 250 finds the line already written (a file, not a pipe:
a client that blocks in its send does not read a pipe). The JSON holds the envelope, the
login name, whether the session ran over TLS, the raw message in Base64, the
message's headers (raw and decoded) and its leaf parts with decoded content.

Options:
  --record FILE                  where the messages are written
  --tls none|starttls|implicit   how the connection is encrypted
  --cert FILE --key FILE         the server's PEM certificate and key
  --user NAME --password PW      require AUTH with these credentials
  --refuse-rcpt ADDRESS          answer RCPT TO for this address with 550
  --hang-at COMMAND              never answer this command (MAIL, RCPT, DATA)
  --silent                       accept connections and never say a word
  --stall-data                   a plain server that stops reading the
                                 message after its 354 reply
"""

import argparse
import asyncio
import base64
import email
import email.policy
import json
import logging
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def emit(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def b64(data):
    return base64.b64encode(data).decode("ascii")


def describe(raw):
    message = email.message_from_bytes(raw, policy=email.policy.default)
    headers = [{"name": name, "raw": text, "value": str(value)}
               for (name, text), (_, value) in zip(message.raw_items(), message.items())]
    parts = []
    for part in message.walk():
        if part.is_multipart():
            continue
        payload = part.get_payload(decode=True) or b""
        parts.append({
            "contentType": part.get_content_type(),
            "charset": part.get_content_charset() or "",
            "disposition": part.get_content_disposition() or "",
            "filename": part.get_filename() or "",
            "transferEncoding": str(part.get("Content-Transfer-Encoding", "")),
            "headers": [{"name": n, "raw": v} for n, v in part.raw_items()],
            "content": b64(payload),
        })
    return {
        "topContentType": message.get_content_type(),
        "headers": headers,
        "parts": parts,
    }


class Handler:
    def __init__(self, args):
        self.args = args

    async def _hang(self, command):
        if self.args.hang_at and self.args.hang_at.upper() == command:
            await asyncio.Event().wait()

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        await self._hang("MAIL")
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        await self._hang("RCPT")
        if address in (self.args.refuse_rcpt or []):
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        await self._hang("DATA")
        raw = envelope.original_content or envelope.content
        record = {
            "mailFrom": envelope.mail_from,
            "rcptTos": envelope.rcpt_tos,
            "login": session.auth_data.decode("utf-8") if isinstance(session.auth_data, bytes) else
                     (session.auth_data or ""),
            "tls": bool(session.ssl) or self.args.tls == "implicit",
            "ehlo": session.host_name or "",
            "raw": b64(raw),
        }
        record.update(describe(raw))
        with open(self.args.record, "a", encoding="utf-8") as out:
            out.write(json.dumps(record) + "\n")
        return "250 2.0.0 Message accepted"


def authenticator_for(args):
    def authenticate(server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        if auth_data.login == args.user.encode("utf-8") and auth_data.password == args.password.encode("utf-8"):
            return AuthResult(success=True, auth_data=auth_data.login)
        return AuthResult(success=False, handled=False)
    return authenticate


async def silent_client(reader, writer):
    # Holds the connection open without a greeting until the client gives up.
    await reader.read()
    writer.close()


async def stalling_client(reader, writer):
    # Just enough SMTP to reach the message; then the client's writes pile
    # up until the socket buffers are full.
    writer.write(b"220 testsmtp.localhost ESMTP\r\n")
    while True:
        line = await reader.readline()
        if not line:
            break
        command = line[:4].upper()
        if command == b"DATA":
            writer.write(b"354 End data with <CR><LF>.<CR><LF>\r\n")
            await writer.drain()
            writer.transport.pause_reading()
            await asyncio.Event().wait()
        elif command == b"QUIT":
            writer.write(b"221 Bye\r\n")
            await writer.drain()
            break
        else:
            writer.write(b"250 OK\r\n")
        await writer.drain()
    writer.close()


async def main():
    # The failures the tests provoke (refused certificates, dropped
    # connections) are expected; aiosmtpd's own warnings about them and about
    # the test set-up are noise.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    warnings.simplefilter("ignore")
    parser = argparse.ArgumentParser()
    parser.add_argument("--record", default="/dev/null")
    parser.add_argument("--tls", choices=["none", "starttls", "implicit"], default="starttls")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user")
    parser.add_argument("--password", default="")
    parser.add_argument("--refuse-rcpt", action="append")
    parser.add_argument("--hang-at")
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("--stall-data", action="store_true")
    args = parser.parse_args()

    loop = asyncio.get_running_loop()
    if args.silent:
        server = await asyncio.start_server(silent_client, "127.0.0.1", 0)
    elif args.stall_data:
        server = await asyncio.start_server(stalling_client, "127.0.0.1", 0)
    else:
        context = None
        if args.tls != "none":
            context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            context.load_cert_chain(args.cert, args.key)
        handler = Handler(args)
        options = {
            "hostname": "testsmtp.localhost",
            "ident": "Kordo test SMTP",
            "tls_context": context if args.tls == "starttls" else None,
            "require_starttls": args.tls == "starttls",
            "loop": loop,
        }
        if args.user:
            options.update(auth_required=True, authenticator=authenticator_for(args),
                           # Implicit TLS counts as encrypted, which aiosmtpd
                           # only knows of STARTTLS.
                           auth_require_tls=args.tls == "starttls")
        server = await loop.create_server(lambda: SMTP(handler, **options), "127.0.0.1", 0,
                                          ssl=context if args.tls == "implicit" else None)
    port = server.sockets[0].getsockname()[1]
    emit("READY %d" % port)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        pass
