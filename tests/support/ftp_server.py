# A throw-away FTP server for the publish tests: one user, one root folder, 127.0.0.1.
# Usage: ftp_server.py ROOT USER PASSWORD PORTFILE PORT [CERTFILE]   (PORT 0: any free port)
# Quirks, from the environment:
#   FTP_NO_MLSD          leaves MLSD and MLST out (a server of the older kind: LIST only)
#   FTP_UNQUOTED_PWD     answers PWD without quotes ("257 current directory is /x")
#   FTP_DISK_FULL=PATH   while PATH exists, writing a file fails as on a full disk (426)
#   FTP_NO_RENAME=PATH   while PATH exists, RNTO is refused (550)
#   FTP_ODD_LIST         answers LIST in a style no listing parser reads ("name (12 bytes)")
#   FTP_LOG              logs every command with its reply to standard error
# Writes the port it listens on to PORTFILE once it accepts connections.
import errno
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, user, password, port_file, port = sys.argv[1:6]
cert = sys.argv[6] if len(sys.argv) > 6 else None

authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")

if cert:
    from pyftpdlib.handlers import TLS_FTPHandler, TLS_DTPHandler
    # pyftpdlib 1.5.7 closes TLS data channels before the handshake completes otherwise.
    _r = TLS_DTPHandler.readable
    TLS_DTPHandler.readable = lambda s: (s._ssl_requested and not s._ssl_established) or _r(s)
    handler = TLS_FTPHandler
    handler.certfile = cert
    handler.tls_control_required = True
    handler.tls_data_required = True
else:
    handler = FTPHandler
handler.authorizer = authorizer
if os.environ.get("FTP_NO_MLSD"):
    handler.proto_cmds = {k: v for k, v in handler.proto_cmds.items() if k not in ("MLSD", "MLST")}
if os.environ.get("FTP_UNQUOTED_PWD"):
    handler.ftp_PWD = lambda self, line: self.respond("257 current directory is %s" % self.fs.cwd)
disk_full = os.environ.get("FTP_DISK_FULL")
odd_list = os.environ.get("FTP_ODD_LIST")


class FullDiskFile:
    def __init__(self, file):
        self._file = file

    def write(self, data):
        if os.path.exists(disk_full):
            raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
        return self._file.write(data)

    def __getattr__(self, name):
        return getattr(self._file, name)


class QuirkyFS(AbstractedFS):
    def open(self, filename, mode):
        file = super().open(filename, mode)
        return FullDiskFile(file) if disk_full and ("w" in mode or "a" in mode) else file

    def format_list(self, basedir, listing, ignore_err=True):
        if not odd_list:
            yield from super().format_list(basedir, listing, ignore_err)
            return
        for name in listing:
            size = os.path.getsize(os.path.join(basedir, name))
            yield ("%s (%d bytes)\r\n" % (name, size)).encode("utf8")


handler.abstracted_fs = QuirkyFS
no_rename = os.environ.get("FTP_NO_RENAME")
if no_rename:
    _rnto = handler.ftp_RNTO

    def refusing_rnto(self, path):
        if os.path.exists(no_rename):
            self._rnfr = None
            # With a terminal title escape and a bell, as a hostile server might send.
            self.respond("550 Renaming \x1b]0;owned\x07refused.")
            return None
        return _rnto(self, path)

    handler.ftp_RNTO = refusing_rnto
handler.passive_ports = None

if os.environ.get("FTP_LOG"):
    logging.basicConfig(level=logging.INFO)
server = FTPServer(("127.0.0.1", int(port)), handler)
tmp = port_file + ".tmp"
with open(tmp, "w") as f:
    f.write(str(server.address[1]))
os.rename(tmp, port_file)
server.serve_forever()
