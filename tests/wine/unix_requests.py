#!/usr/bin/env python3
"""Runs Unix commands that a program under Wine asks for, and tells it when
each has ended. Wine starts Unix programs but cannot wait for them (their
process handle never ends, and `wineserver -w` waits for it forever), so a
test program that needs a Unix step (a symbolic link, which Wine cannot
make; a folder swapped behind the program's back) asks this server through
files instead (tests/wine/unix_request.h):

  unix_requests.py serve FOLDER
      until FOLDER/stop exists: for each FOLDER/NAME.request (UTF-8, one
      argument per line), runs it and writes its exit code to FOLDER/NAME.done
"""
import os
import subprocess
import sys
import time


def serve(folder):
    os.makedirs(folder, exist_ok=True)
    while not os.path.exists(os.path.join(folder, "stop")):
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".request"):
                continue
            request = os.path.join(folder, name)
            with open(request, encoding="utf-8") as f:
                argv = f.read().split("\n")
            while argv and argv[-1] == "":
                argv.pop()
            try:
                # The system's own programs: a user's PATH may name folders
                # that the user the tests run as cannot enter.
                code = subprocess.run(argv, env=dict(os.environ, PATH="/usr/bin:/bin")).returncode
            except OSError as error:
                print("unix_requests: %s: %s" % (argv, error), file=sys.stderr)
                code = 127
            os.remove(request)
            done = request[:-len(".request")] + ".done"
            with open(done + ".part", "w") as f:
                f.write("%d\n" % code)
            os.replace(done + ".part", done)
        time.sleep(0.01)
    return 0


def main():
    if len(sys.argv) != 3 or sys.argv[1] != "serve":
        print(__doc__, file=sys.stderr)
        return 2
    return serve(sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
