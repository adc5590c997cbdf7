# A throw-away vsftpd for the publish tests: anonymous login with every write allowed, the login
# folder ROOT, on 127.0.0.1 and a free port. It runs as the user who starts it, without chroot, so
# remote paths are the real ones.
# Usage: vsftpd_server.py ROOT WORKFOLDER PORTFILE
# Writes the port it listens on to PORTFILE once it accepts connections; exits 3 when vsftpd is
# missing or does not start (its reason is in WORKFOLDER/vsftpd.out).
import ctypes
import os
import signal
import socket
import subprocess
import sys
import time

VSFTPD = "/usr/sbin/vsftpd"
root, work, port_file = sys.argv[1:4]
if not os.access(VSFTPD, os.X_OK):
    sys.exit(3)

probe = socket.socket()
probe.bind(("127.0.0.1", 0))
port = probe.getsockname()[1]
probe.close()

conf = os.path.join(work, "vsftpd.conf")
with open(conf, "w") as f:
    f.write(f"""listen=YES
listen_address=127.0.0.1
listen_port={port}
background=NO
run_as_launching_user=YES
seccomp_sandbox=NO
anonymous_enable=YES
no_anon_password=YES
local_enable=NO
write_enable=YES
anon_upload_enable=YES
anon_mkdir_write_enable=YES
anon_other_write_enable=YES
anon_world_readable_only=NO
anon_umask=022
anon_root={root}
pasv_enable=YES
pasv_address=127.0.0.1
xferlog_enable=NO
vsftpd_log_file={os.path.join(work, "vsftpd.log")}
""")

libc = ctypes.CDLL(None)
PR_SET_PDEATHSIG = 1
with open(os.path.join(work, "vsftpd.out"), "w") as out:
    # vsftpd ends with this script, however it is stopped.
    server = subprocess.Popen([VSFTPD, conf], stdout=out, stderr=out,
                              preexec_fn=lambda: libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL))
deadline = time.time() + 10
while True:
    if server.poll() is not None or time.time() > deadline:
        sys.exit(3)
    try:
        socket.create_connection(("127.0.0.1", port), 0.2).close()
        break
    except OSError:
        time.sleep(0.05)
tmp = port_file + ".tmp"
with open(tmp, "w") as f:
    f.write(str(port))
os.rename(tmp, port_file)
signal.signal(signal.SIGTERM, lambda *_: (server.kill(), sys.exit(0)))
server.wait()
