"""Writes every scene and prop prefab: python3 assets/scenes/tools/build.py"""
import sys
import os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import props  # noqa: E402
import menus  # noqa: E402

props.build()
menus.build()
try:
    import gameplay  # noqa: E402
    gameplay.build()
except ImportError as e:
    print("gameplay scene skipped:", e)
import scenarios  # noqa: E402
scenarios.main()
print("scenes and prefabs written")
