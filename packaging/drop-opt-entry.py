#!/usr/bin/env python3
"""Copies a package's data archive (data.tar.xz) without its entry for the folder /opt, every
other entry as it stands: drop-opt-entry.py SOURCE TARGET. See PostBuildDeb.cmake for why."""

import sys
import tarfile


def main(source, target):
    with tarfile.open(source) as archive, tarfile.open(target, "w:xz", format=tarfile.GNU_FORMAT) as copy:
        for member in archive:
            if member.name.rstrip("/") in ("./opt", "opt"):
                continue
            copy.addfile(member, archive.extractfile(member) if member.isreg() else None)


if __name__ == "__main__":
    main(*sys.argv[1:])
