#!/usr/bin/env python3
"""Compares where resident memory lies, mapping by mapping, between groups of runs.

Each file is a copy of /proc/PID/smaps (TOLVAN_BENCH_SMAPS=FILE makes the Xvfb run
benchmark keep one at the peak of a run of 99). The libraries are mapped at random
addresses and the kernel maps file pages in aligned blocks around each page touched,
so one run's figure for a library moves by a block or more: compare medians of several
runs of each group, not single runs.
(tools/memory/maps.sh keeps several of the tool and of the floor.)
    compare-maps.py NAME=GLOB [NAME=GLOB ...]
e.g. compare-maps.py tool='maps/tool.*' floor='maps/floor.*'
"""
import collections
import glob
import re
import statistics
import sys

HEADER = re.compile(r'^[0-9a-f]+-[0-9a-f]+ (\S+) \S+ \S+ \S+\s*(.*)$')


def resident_by_mapping(path):
    """Resident KiB of each (file name or [kind], permissions) in one smaps copy."""
    sizes = collections.Counter()
    current = None
    with open(path) as lines:
        for line in lines:
            header = HEADER.match(line)
            if header:
                current = ((header.group(2) or '[anon]').split('/')[-1], header.group(1))
            elif line.startswith('Rss:') and current:
                sizes[current] += int(line.split()[1])
    return sizes


def main():
    groups = {}
    for argument in sys.argv[1:]:
        name, _, pattern = argument.partition('=')
        files = sorted(glob.glob(pattern))
        if not name or not files:
            sys.exit('compare-maps: %s matches no file' % argument)
        groups[name] = [resident_by_mapping(f) for f in files]
    if not groups:
        sys.exit(__doc__)
    names = list(groups)
    keys = set().union(*(m.keys() for runs in groups.values() for m in runs))

    def median(name, key):
        return statistics.median(m.get(key, 0) for m in groups[name])
    rows = []
    for key in keys:
        values = [median(n, key) for n in names]
        if max(values) - min(values) >= 8:
            rows.append((values[0] - values[-1], key, values))
    rows.sort(key=lambda row: -abs(row[0]))
    print('%-44s' % 'mapping (median KiB)' + ''.join('%10s' % n for n in names))
    for _, key, values in rows:
        print('%-44s' % (key[0][:36] + ' ' + key[1]) + ''.join('%10.0f' % v for v in values))
    for label, pick in (('total, median', statistics.median), ('total, lowest', min)):
        print('%-44s' % label +
              ''.join('%10.0f' % pick(sum(m.values()) for m in groups[n]) for n in names))


if __name__ == '__main__':
    main()
