#!/usr/bin/env python3
"""A minimal arena player: the lowest play that is not a pass, else the pass.

Run it with: ddz-tool arena --games 10 --seats "cmd:python3 tools/arena/example_agent.py",ai,ai
"""
import json
import sys

for line in sys.stdin:
    message = json.loads(line)
    if message["type"] != "decide":
        continue  # "end" notices want no answer
    moves = message["moves"]
    choice = next((i for i, m in enumerate(moves) if m["type"] != "pass"), 0)
    print(json.dumps({"move": choice}), flush=True)
