# Plays the first legal move, but never ends: it ignores the end of its input and SIGTERM.
import json
import signal
import sys
import time

signal.signal(signal.SIGTERM, signal.SIG_IGN)
for line in sys.stdin:
    if json.loads(line)["type"] == "decide":
        print(json.dumps({"move": 0}), flush=True)
while True:
    time.sleep(60)
