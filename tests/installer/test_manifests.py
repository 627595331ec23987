"""scripts/release-manifests.sh on the Windows build's files: the manifests it writes pass its
offline check and say what the release is; and the check finds the faults a hand edit or a
stale file would bring.

    test_manifests.py --build WINDOWS-BUILD --source REPOSITORY --work FOLDER
"""

import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
import unittest

import yaml

ARGS = None
INSTALLER_URL = 'https://downloads.example.org/quillet/quillet-windows-x86_64-setup.exe'
ZIP_URL = 'https://downloads.example.org/quillet/quillet-windows-x86_64.zip'


def sha256(path):
    with open(path, 'rb') as f:
        return hashlib.sha256(f.read()).hexdigest()


class ManifestsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(ARGS.build, 'release.json')) as f:
            cls.release = json.load(f)
        cls.installer = os.path.join(ARGS.build, cls.release['installer'])
        cls.zip = os.path.join(ARGS.build, cls.release['zip'])
        cls.out = os.path.join(ARGS.work, 'written')
        shutil.rmtree(cls.out, ignore_errors=True)
        cls.written = subprocess.run(
            [os.path.join(ARGS.source, 'scripts', 'release-manifests.sh'),
             '--build', ARGS.build, '--out', cls.out, '--installer-url', INSTALLER_URL,
             '--zip-url', ZIP_URL], capture_output=True, text=True)
        cls.winget = os.path.join(cls.out, 'winget', 'manifests', 'q', 'Quillet', 'Quillet',
                                  cls.release['version'])

    def load(self, name):
        with open(os.path.join(self.winget, name)) as f:
            return yaml.safe_load(f)

    def check(self, out):
        return subprocess.run(
            ['/usr/bin/python3', os.path.join(ARGS.source, 'packaging', 'windows', 'manifests.py'),
             'check', out, '--installer', self.installer, '--zip', self.zip],
            capture_output=True, text=True)

    def test_written_manifests_pass_and_name_the_release(self):
        self.assertEqual(self.written.returncode, 0, self.written.stderr)
        version = self.release['version']
        installer = self.load('Quillet.Quillet.installer.yaml')
        self.assertEqual(installer['PackageVersion'], version)
        self.assertEqual(installer['InstallerType'], 'nullsoft')
        self.assertEqual(
            [(i['Scope'], i['InstallerUrl'], i['InstallerSha256'].lower())
             for i in installer['Installers']],
            [(scope, INSTALLER_URL, sha256(self.installer)) for scope in ('user', 'machine')])
        self.assertEqual(installer['AppsAndFeaturesEntries'][0]['DisplayVersion'], version)
        self.assertEqual(self.load('Quillet.Quillet.locale.en-US.yaml')['Publisher'],
                         self.release['publisher'])
        with open(os.path.join(self.out, 'scoop', 'quillet.json')) as f:
            scoop = json.load(f)
        self.assertEqual({k: scoop[k] for k in ('version', 'url', 'hash', 'bin', 'persist')},
                         {'version': version, 'url': ZIP_URL, 'hash': sha256(self.zip),
                          'bin': 'quillet.exe', 'persist': 'quillet.ini'})

    def test_check_finds_faults(self):
        self.assertEqual(self.written.returncode, 0, self.written.stderr)

        def winget(name, change):
            def edit(out):
                path = os.path.join(out, os.path.relpath(self.winget, self.out), name)
                with open(path) as f:
                    document = yaml.safe_load(f)
                change(document)
                with open(path, 'w') as f:
                    yaml.safe_dump(document, f)
            return edit

        def scoop(change):
            def edit(out):
                path = os.path.join(out, 'scoop', 'quillet.json')
                with open(path) as f:
                    document = json.load(f)
                change(document)
                with open(path, 'w') as f:
                    json.dump(document, f)
            return edit

        def first_installer(key, value):
            return lambda d: d['Installers'][0].__setitem__(key, value)

        cases = {
            'stale installer hash': winget('Quillet.Quillet.installer.yaml',
                                           first_installer('InstallerSha256', '0' * 64)),
            'URL without its scheme': winget('Quillet.Quillet.installer.yaml',
                                             first_installer('InstallerUrl', 'downloads/q.exe')),
            'versions disagree': winget('Quillet.Quillet.locale.en-US.yaml',
                                        lambda d: d.__setitem__('PackageVersion', '9.9')),
            'no licence': winget('Quillet.Quillet.locale.en-US.yaml',
                                 lambda d: d.pop('License')),
            'scoop hash of another file': scoop(lambda d: d.__setitem__('hash', 'a' * 64)),
            'settings not persisted': scoop(lambda d: d.pop('persist')),
            'program not in the zip': scoop(lambda d: d.__setitem__('bin', 'Quillet64.exe')),
            'key scoop does not know': scoop(lambda d: d.__setitem__('persists', 'quillet.ini')),
        }
        for name, edit in cases.items():
            with self.subTest(name):
                out = os.path.join(ARGS.work, 'edited')
                shutil.rmtree(out, ignore_errors=True)
                shutil.copytree(self.out, out)
                edit(out)
                result = self.check(out)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertTrue(result.stderr.strip())


if __name__ == '__main__':
    parser = argparse.ArgumentParser()
    for option in ('build', 'source', 'work'):
        parser.add_argument('--' + option, required=True)
    ARGS, rest = parser.parse_known_args()
    os.makedirs(ARGS.work, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + rest)
