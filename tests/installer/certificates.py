"""A throwaway self-signed code-signing certificate made by openssl, for
the signing tests: its PEM certificate (what osslsigncode verifies
against) and a PKCS#12 file with its key under a password; and a
throwaway time-stamping server."""
import contextlib
import http.server
import os
import socket
import subprocess
import tempfile
import threading


def throwaway_certificate(folder, common_name, password):
    key, certificate, pfx = (os.path.join(folder, n) for n in ("clave.pem", "certificado.pem", "certificado.pfx"))
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=" + common_name, "-addext", "extendedKeyUsage=codeSigning",
                    "-keyout", key, "-out", certificate], check=True, capture_output=True)
    subprocess.run(["openssl", "pkcs12", "-export", "-inkey", key, "-in", certificate, "-out", pfx,
                    "-passout", "pass:" + password], check=True, capture_output=True)
    return certificate, pfx


class TimeStampingServer:
    """A throwaway RFC 3161 time-stamping server on this machine, for the
    signing tests (no real one is reachable from the test machines): an
    HTTP server on 127.0.0.1 that answers each time-stamp query with
    `openssl ts -reply`, signed by a certificate of its own made here. Use
    as a context manager; `url` is where to send queries, `certificate`
    what to verify the time stamps against, `answered` how many queries got
    a time stamp."""

    def __init__(self, folder):
        self.folder = os.path.join(folder, "sellado")
        os.makedirs(self.folder)
        key, self.certificate = (os.path.join(self.folder, n) for n in ("clave.pem", "certificado.pem"))
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=Sellado de tiempo de prueba",
                        "-addext", "extendedKeyUsage=critical,timeStamping",
                        "-addext", "keyUsage=critical,digitalSignature",
                        "-keyout", key, "-out", self.certificate], check=True, capture_output=True)
        with open(os.path.join(self.folder, "serie"), "w") as f:
            f.write("01\n")
        self.config = os.path.join(self.folder, "sellado.cnf")
        with open(self.config, "w") as f:
            f.write("[ tsa ]\ndefault_tsa = sellado\n[ sellado ]\n"
                    f"serial = {self.folder}/serie\nsigner_cert = {self.certificate}\nsigner_key = {key}\n"
                    "signer_digest = sha256\ndefault_policy = 1.2.3.4.1\ndigests = sha1, sha256, sha384, sha512\n"
                    "accuracy = secs:1\ness_cert_id_alg = sha256\n")
        self.answered = 0
        self.server = None
        self.thread = None

    def stamp(self, query):
        """The reply to one query, or None when openssl made none."""
        with tempfile.TemporaryDirectory(dir=self.folder) as work:
            query_file, reply_file = os.path.join(work, "consulta.tsq"), os.path.join(work, "respuesta.tsr")
            with open(query_file, "wb") as f:
                f.write(query)
            done = subprocess.run(["openssl", "ts", "-reply", "-config", self.config, "-queryfile", query_file,
                                   "-out", reply_file], capture_output=True)
            if done.returncode != 0 or not os.path.exists(reply_file):
                return None
            with open(reply_file, "rb") as f:
                return f.read()

    def __enter__(self):
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                reply = owner.stamp(self.rfile.read(int(self.headers.get("Content-Length", 0))))
                if reply is None:
                    self.send_error(500)
                    return
                owner.answered += 1
                self.send_response(200)
                self.send_header("Content-Type", "application/timestamp-reply")
                self.send_header("Content-Length", str(len(reply)))
                self.end_headers()
                self.wfile.write(reply)

            def log_message(self, *arguments):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        return self

    @property
    def url(self):
        return "http://127.0.0.1:%d/" % self.server.server_address[1]

    def __exit__(self, *exception):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


@contextlib.contextmanager
def refusing_url():
    """An http URL on this machine that refuses connections: its port is
    held, bound but not listening, while the context lasts."""
    with socket.socket() as held:
        held.bind(("127.0.0.1", 0))
        yield "http://127.0.0.1:%d/" % held.getsockname()[1]
