#!/usr/bin/env python3
"""The Windows programs (run through Wine) against the Linux ones on the same inputs: every text
with a line end in the test sources that could be a program's input, and every command line of
the README's examples, each on a pipe with --trace and --plot, under LC_ALL=C.UTF-8; then the
help, the version, usage errors, files that cannot be opened, a trace on standard error, and the
first README example of each program under C.UTF-8, ru_RU.UTF-8 and ru_RU.CP866 (the two Russian
locales made for the Linux programs with localedef in a folder of our own: LOCPATH). Standard
output, standard error, the exit code and both files must be equal byte for byte (a runtime
error's location aside: it is an address in the program, which differs between the builds).

    compare_with_linux.py LINUX_BIN WINDOWS_BIN SOURCE_DIR

Prints how many runs were compared and each that differs; exit code 1 when one does."""
import concurrent.futures
import glob
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

PROGRAMS = ['integral', 'linsolve', 'linsolve2', 'odetable', 'chordroot']
LOCATION = re.compile(rb'(Runtime error \d{3} at )[0-9A-F]{4}:[0-9A-F]{4}')


def harvested_inputs(source):
    """The texts of the test sources that hold a line end and a digit, for the programs the file
    tests (every program for the files that test them all)."""
    inputs = {p: set() for p in PROGRAMS}
    literal = re.compile(r'"((?:[^"\\]|\\.)*)"')
    for path in sorted(glob.glob(os.path.join(source, 'tests', '*.cpp')) + glob.glob(os.path.join(source, 'tests', '*.h'))):
        name = os.path.basename(path)
        everyone = any(word in name for word in ('recorded', 'hardening', 'pipe_cases', 'programs_on_a_pipe'))
        for match in literal.finditer(open(path, encoding='utf-8').read()):
            text = match.group(1)
            if '\\n' not in text or len(text) > 4000 or not re.search(r'\d', text):
                continue
            try:
                text = text.encode('utf-8').decode('unicode_escape').encode('latin-1').decode('utf-8')
            except (UnicodeError, ValueError):
                continue
            for program in PROGRAMS:
                if everyone or program.rstrip('2') in name:
                    inputs[program].add(text)
    return inputs


def readme_examples(source):
    """(program, arguments, input) of each example command line in the README's code blocks."""
    examples = []
    for line in open(os.path.join(source, 'README.md'), encoding='utf-8'):
        if not line.startswith('    '):
            continue
        command = line.strip().removeprefix('$ ').split('  #')[0]
        stdin = ''
        if '|' in command:
            feed, command = command.split('|', 1)
            words = shlex.split(feed)
            if words[:1] != ['printf'] or len(words) != 2:
                continue
            stdin = words[1].encode().decode('unicode_escape')
        try:
            words = shlex.split(command)
        except ValueError:
            continue
        if not words or words[0] not in PROGRAMS:
            continue
        arguments = []
        skip = False
        for word in words[1:]:  # the files of the example are the comparison's own
            if skip:
                skip = False
            elif word in ('--plot', '--trace'):
                skip = True
            elif not word.startswith(('--plot=', '--trace=')):
                arguments.append(word)
        examples.append((words[0], arguments, stdin))
    return examples


def russian_locales():
    """A folder holding ru_RU.UTF-8 and ru_RU.CP866 for glibc, or None when localedef cannot make them."""
    folder = tempfile.mkdtemp()
    for name, charmap in (('ru_RU.UTF-8', 'UTF-8'), ('ru_RU.CP866', 'IBM866')):
        made = subprocess.run(['localedef', '-i', 'ru_RU', '-f', charmap, os.path.join(folder, name)],
                              capture_output=True) if shutil.which('localedef') else None
        if made is None or not os.path.isdir(os.path.join(folder, name)):
            shutil.rmtree(folder)
            return None
    return folder


def run(command, arguments, stdin, folder, locale, locale_path):
    """The outcome of one run: exit code, output, errors, and the trace and picture when asked for."""
    files = [os.path.join(folder, 't.csv'), os.path.join(folder, 'p.svg')] if folder else []
    words = command + (['--trace', files[0], '--plot', files[1]] if files else []) + arguments
    environment = {k: v for k, v in os.environ.items() if not k.startswith(('LC_', 'LANG'))}
    environment['LC_ALL'] = locale
    if locale_path:
        environment['LOCPATH'] = locale_path
    try:
        result = subprocess.run(words, input=stdin.encode(), capture_output=True, env=environment, timeout=300)
    except subprocess.TimeoutExpired:
        return ['timed out']
    outcome = [result.returncode, LOCATION.sub(rb'\1LOCATION', result.stdout), result.stderr]
    for path in files:
        outcome.append(open(path, 'rb').read() if os.path.exists(path) else None)
    return outcome


def compare(case, linux, windows, wine, locale_path):
    program, arguments, stdin, locale, with_files = case
    folders = [tempfile.mkdtemp() if with_files else None for _ in range(2)]
    try:
        # The Windows program writes its files where Wine maps the Linux path (drive Z:).
        a = run([os.path.join(linux, program)], arguments, stdin, folders[0], locale, locale_path)
        b = run([wine, os.path.join(windows, program + '.exe')], arguments, stdin, folders[1], locale, None)
    finally:
        for folder in folders:
            if folder:
                shutil.rmtree(folder)
    return case, a, b


def command_line_cases(examples, locales):
    """The answers before any dialogue, and the ends of runs refused, in each locale."""
    folder = tempfile.gettempdir()  # a folder: no trace can be written to it
    missing = os.path.join(folder, 'no-such-folder-here')
    words = [['--help'], ['-h'], ['--version'], ['-x'], ['--trace'], ['--help', '1'],
             ['--trace', os.path.join(missing, 'x.csv'), '1'], ['--plot', os.path.join(missing, 'x.svg')],
             ['--trace', folder, '1']]
    first = {}
    for program, arguments, stdin in examples:
        first.setdefault(program, (arguments, stdin))
    cases = []
    for locale in locales:
        for program in PROGRAMS:
            cases += [(program, w, '', locale, False) for w in words]
            if program in first:
                arguments, stdin = first[program]
                cases += [(program, arguments, stdin, locale, False), (program, ['--trace', '-'] + arguments, stdin, locale, False)]
    return cases


def main():
    linux, windows, source = sys.argv[1:4]
    wine = shutil.which('wine64') or shutil.which('wine')
    cases = []
    inputs = harvested_inputs(source)
    for program in PROGRAMS:
        for text in sorted(inputs[program]):
            cases.append((program, [], text, 'C.UTF-8', True))
    examples = readme_examples(source)
    cases += [(program, arguments, stdin, 'C.UTF-8', True) for program, arguments, stdin in examples]
    locale_path = russian_locales()
    locales = ['C.UTF-8'] + (['ru_RU.UTF-8', 'ru_RU.CP866'] if locale_path else [])
    if not locale_path:
        print('the Russian locales could not be made (localedef): the command lines under C.UTF-8 only')
    command_lines = command_line_cases(examples, locales)
    cases += command_lines
    differ = 0
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            for case, a, b in pool.map(lambda c: compare(c, linux, windows, wine, locale_path), cases):
                if a != b:
                    differ += 1
                    parts = ['exit code', 'output', 'errors', 'trace', 'picture']
                    print('differs:', case[0], case[1], repr(case[2][:60]), case[3],
                          [part for part, x, y in zip(parts, a, b) if x != y])
    finally:
        if locale_path:
            shutil.rmtree(locale_path)
    print(f'{len(cases)} runs: {len(cases) - len(examples) - len(command_lines)} test inputs and {len(examples)} README '
          f'examples with --trace and --plot, {len(command_lines)} command lines in {len(locales)} locales; {differ} differ')
    return 1 if differ else 0


if __name__ == '__main__':
    sys.exit(main())
