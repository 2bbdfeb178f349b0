# Answers its first request with megabytes and no line end.
import sys

sys.stdin.readline()
sys.stdout.write("x" * (4 << 20))
sys.stdout.flush()
for line in sys.stdin:
    pass
