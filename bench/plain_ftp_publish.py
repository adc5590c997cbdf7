# The plain client of the publish benchmark: every file of an album folder (hidden ones left out)
# over one connection with Python's ftplib, each stored under a temporary name and renamed into
# place, folders made first. Prints the seconds from login to the last rename.
# Usage: plain_ftp_publish.py HOST PORT USER PASSWORD ALBUM REMOTEDIR
import ftplib
import os
import sys
import time

host, port, user, password, album, remote = sys.argv[1:7]
files = []
for folder, subfolders, names in os.walk(album):
    subfolders[:] = sorted(d for d in subfolders if not d.startswith("."))
    files += [os.path.relpath(os.path.join(folder, n), album) for n in sorted(names) if not n.startswith(".")]

start = time.perf_counter()
ftp = ftplib.FTP()
ftp.connect(host, int(port))
ftp.login(user, password)
made = set()
for file in files:
    parts = os.path.dirname(file).split("/") if os.path.dirname(file) else []
    for i in range(len(parts) + 1):
        folder = "/".join([remote] + parts[:i])
        if folder not in made:
            made.add(folder)
            try:
                ftp.mkd(folder)
            except ftplib.error_perm:
                pass
    target = remote + "/" + file
    temporary = os.path.join(os.path.dirname(target), ".part-" + os.path.basename(target))
    with open(os.path.join(album, file), "rb") as f:
        ftp.storbinary("STOR " + temporary, f)
    ftp.rename(temporary, target)
ftp.quit()
print("%.3f" % (time.perf_counter() - start))
