#!/usr/bin/env python3
"""Writes the linker script that gathers the program's run code at the front of its text.

Reads callgrind profiles (taken with --demangle=no) and keeps every function of the
program's own binary that ran. The kernel maps the text in blocks around each page
touched, so code that runs, spread among code that never does, keeps nearly the whole
text resident; gathered, the blocks of the rest are never touched.
    order.py BINARY_NAME PROFILE... > app/hot-text.ld
"""
import re
import sys

NAME = re.compile(r'c?(fn|ob)=\((\d+)\)(?: (.*))?')


def functions_run(binary, profile):
    """The names of the functions of the binary (its path ending in binary) that ran."""
    names = {'fn': {}, 'ob': {}}
    current_object = None
    run = set()
    with open(profile, errors='replace') as lines:
        for line in lines:
            match = NAME.match(line.rstrip('\n'))
            if not match:
                continue
            kind, number, text = match.groups()
            if text:
                names[kind][number] = text
            if line.startswith('ob='):
                current_object = names['ob'].get(number)
            elif line.startswith('fn=') and current_object and current_object.endswith(binary):
                run.add(names['fn'][number])
    return run


def sections_of(name):
    """The input sections a function's code can sit in (-ffunction-sections)."""
    if name.endswith('.cold'):  # the split-off cold part, run after all
        return ['.text.unlikely.' + name[:-5]]
    # A complete-object constructor or destructor is an alias of the base one's code
    # (C1E for a plain constructor, C1I for a template one: vector<T>(first, last)).
    variants = {name, re.sub(r'C1(?=[EI])', 'C2', name, count=1), name.replace('D1E', 'D2E', 1)}
    return [prefix + variant for variant in sorted(variants)
            for prefix in ('.text.', '.text.hot.', '.text.startup.')]


def main():
    if len(sys.argv) < 3:
        sys.exit('usage: order.py BINARY_NAME PROFILE...')
    run = set()
    for profile in sys.argv[2:]:
        run |= functions_run(sys.argv[1], profile)
    # A recursion's inner levels are named name'2; addresses without a symbol are left.
    run = {re.sub(r"'\d+$", '', name) for name in run}
    run = sorted(name for name in run if re.fullmatch(r'[A-Za-z_][A-Za-z0-9_.]*', name))
    if not run:
        sys.exit('order.py: no function of %s in the profiles' % sys.argv[1])
    print('/* Written by tools/hot-text/profile.sh: the code a start and a run of 99 under')
    print('   Xvfb execute, gathered before the rest of the text. */')
    print('SECTIONS\n{\n  .text.run :\n  {')
    for name in run:
        for section in sections_of(name):
            print('    *(%s)' % section)
    # The start code and the C library's small static part, not split per function.
    print('    *crt1.o(.text) *crti.o(.text) *crtbeginS.o(.text) *libc_nonshared.a:*(.text)')
    print('  }\n}\nINSERT BEFORE .text;')


main()
