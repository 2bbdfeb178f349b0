# Reads its requests and never answers.
import sys

for line in sys.stdin:
    pass
