"""The source tree keeps its floors: scripts/check_floors passes on it."""
import os
import subprocess
import sys

source = os.environ.get("KAMBRIO_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
run = subprocess.run([sys.executable, os.path.join(source, "scripts", "check_floors"), "--root", source],
                     capture_output=True, text=True)
sys.stdout.write(run.stdout)
sys.stderr.write(run.stderr)
sys.exit(run.returncode)
