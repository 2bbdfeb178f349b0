# Plays two decisions (the first legal move), then leaves in the middle of the game.
import json
import sys

answered = 0
for line in sys.stdin:
    if json.loads(line)["type"] == "decide":
        if answered == 2:
            sys.exit(3)
        print(json.dumps({"move": 0}), flush=True)
        answered += 1
