# A throw-away FTP server for the publish tests: one user, one root folder, 127.0.0.1.
# Usage: ftp_server.py ROOT USER PASSWORD PORTFILE PORT [CERTFILE]   (PORT 0: any free port)
# FTP_NO_MLSD in the environment leaves MLSD and MLST out.
# Writes the port it listens on to PORTFILE once it accepts connections.
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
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
    # A server of the older kind: LIST only.
    handler.proto_cmds = {k: v for k, v in handler.proto_cmds.items() if k not in ("MLSD", "MLST")}
handler.passive_ports = None

server = FTPServer(("127.0.0.1", int(port)), handler)
tmp = port_file + ".tmp"
with open(tmp, "w") as f:
    f.write(str(server.address[1]))
os.rename(tmp, port_file)
server.serve_forever()
