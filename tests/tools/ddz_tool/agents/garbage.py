# Answers every request, but never with a legal move.
import sys

replies = ["not json", "{\"move\": -1}", "{\"move\": 100000}", "{\"move\": \"0\"}", "[]", ""]
for n, line in enumerate(sys.stdin):
    if "\"decide\"" in line:
        print(replies[n % len(replies)], flush=True)
