#!/usr/bin/env python3
"""Runs layer_rule.py on a small made-up repository and checks that it
names each offending include, and only those."""
import pathlib
import subprocess
import sys
import tempfile

rule = pathlib.Path(__file__).with_name("layer_rule.py")

files = {
    "CMakeLists.txt": "ksd_layer(ksd_platform src/platform)\n"
    "ksd_layer(ksd_model src/model ksd_platform)\n"
    "ksd_layer(ksd_ui src/ui ksd_model ksd_platform)\n",
    "src/model/good.hpp": '#include "platform/keys.hpp"\n#include <string>\n',
    "src/model/up.cpp": '#include "ui/run.hpp"\n',
    "src/ui/curses.cpp": "#include <ncursesw/curses.h>\n",
    "tests/model/good_test.cpp": '#include "testkit/model/states.hpp"\n#include "testkit/platform/temp_dir.hpp"\n',
    "tests/model/up_test.cpp": '#include "testkit/ui/headless_run.hpp"\n',
    "tests/model/loose_test.cpp": '#include "testkit/loose.hpp"\n',
    "tests/model/climbing_test.cpp": '#include "../ui/fixture.hpp"\n',
    "tests/ui/good_test.cpp": '#include "testkit/ui/headless_run.hpp"\n',
    "tests/testkit/platform/temp_dir.hpp": "#include <string>\n",
    "tests/testkit/model/states.hpp": '#include "model/run_state.hpp"\n',
    "tests/testkit/model/up.hpp": '#include "testkit/ui/headless_run.hpp"\n',
    "tests/testkit/ui/headless_run.hpp": '#include "ui/run.hpp"\n#include "testkit/model/states.hpp"\n',
    "tests/testkit/loose.hpp": "",
}
expected = {
    "src/model/up.cpp: model includes ui/run.hpp of a higher layer",
    "src/ui/curses.cpp: curses <ncursesw/curses.h> outside src/platform/terminal",
    "tests/model/up_test.cpp: tests/model includes testkit/ui/headless_run.hpp of a higher layer",
    "tests/model/loose_test.cpp: testkit/loose.hpp is not in a layer folder of the test kit",
    "tests/model/climbing_test.cpp: ../ui/fixture.hpp climbs out of the include folders",
    "tests/testkit/model/up.hpp: tests/testkit/model includes testkit/ui/headless_run.hpp of a higher layer",
    "tests/testkit/loose.hpp: not in a layer folder of the test kit",
}

with tempfile.TemporaryDirectory() as d:
    root = pathlib.Path(d)
    for name, text in files.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text(text)
    run = subprocess.run([sys.executable, str(rule), d], capture_output=True, text=True)
    found = set(run.stdout.splitlines()[:-1])
    if found != expected or run.returncode != 1:
        print("missed:", *sorted(expected - found), sep="\n  ")
        print("reported wrongly:", *sorted(found - expected), sep="\n  ")
        print("exit status", run.returncode)
        sys.exit(1)
print("layer_rule_test: ok")
