"""Writes the package managers' manifests for a Windows release and checks them offline.

winget: a multi-file manifest set (version, installer, default locale) for the installer;
Scoop: an app manifest for the zip. Version and publisher come from the Windows build (release.json,
which CMake writes from project()), and the hashes from the files that build made. The check
validates each manifest against the published schema kept in schemas/ and then the rules the
schemas cannot say: one identifier and version across the set, file names and folder as the
winget repository lays them out, hashes that are those of the files, and a Scoop manifest whose
program and persisted file are the ones the zip holds.

    manifests.py write --build DIR --installer-url URL --zip-url URL [--out DIR] [...]
    manifests.py check DIR --installer FILE --zip FILE
"""

import argparse
import hashlib
import json
import os
import re
import sys
import zipfile

import jsonschema
import yaml

HERE = os.path.dirname(os.path.abspath(__file__))
SCHEMAS = os.path.join(HERE, 'schemas')
MANIFEST_VERSION = '1.6.0'
LOCALE = 'en-US'
# The installer's own key under ...\Uninstall, which winget matches installations by.
PRODUCT_CODE = 'Quillet'
SETTINGS_FILE = 'quillet.ini'


def sha256(path):
    digest = hashlib.sha256()
    with open(path, 'rb') as f:
        for block in iter(lambda: f.read(1 << 20), b''):
            digest.update(block)
    return digest.hexdigest().upper()


def release(build):
    """What the Windows build wrote about its downloads (win/CMakeLists.txt)."""
    with open(os.path.join(build, 'release.json'), encoding='utf-8') as f:
        return json.load(f)


def winget_folder(out, identifier, version):
    """manifests/<first letter>/<identifier's parts>/<version>, as winget's repository has it."""
    return os.path.join(out, 'winget', 'manifests', identifier[0].lower(),
                        *identifier.split('.'), version)


def winget_files(identifier):
    return {'version': identifier + '.yaml',
            'installer': identifier + '.installer.yaml',
            'defaultLocale': '%s.locale.%s.yaml' % (identifier, LOCALE)}


def write_yaml(path, kind, document):
    with open(path, 'w', encoding='utf-8') as f:
        f.write('# yaml-language-server: $schema=https://aka.ms/winget-manifest.%s.%s.schema.json\n'
                % (kind.lower(), MANIFEST_VERSION))
        yaml.safe_dump(document, f, sort_keys=False, allow_unicode=True)


def write(args):
    build = release(args.build)
    version = build['version']
    publisher = build['publisher']
    installer = os.path.join(args.build, build['installer'])
    archive = os.path.join(args.build, build['zip'])
    out = args.out or os.path.join(args.build, 'manifests')
    identifier = args.identifier

    common = {'PackageIdentifier': identifier, 'PackageVersion': version}
    installer_hash = sha256(installer)
    # One installer, two scopes: winget asks for the one the user wants with the installer's
    # own switches; for every user it runs it elevated.
    scopes = [('user', '/CURRENTUSER', None), ('machine', '/ALLUSERS', 'elevationRequired')]
    installers = []
    for scope, switch, elevation in scopes:
        entry = {'Architecture': 'x64', 'Scope': scope, 'InstallerUrl': args.installer_url,
                 'InstallerSha256': installer_hash, 'InstallerSwitches': {'Custom': switch}}
        if elevation:
            entry['ElevationRequirement'] = elevation
        installers.append(entry)
    documents = {
        'version': dict(common, DefaultLocale=LOCALE, ManifestType='version',
                        ManifestVersion=MANIFEST_VERSION),
        'installer': dict(common, InstallerType='nullsoft',
                          InstallModes=['interactive', 'silent', 'silentWithProgress'],
                          UpgradeBehavior='install',
                          # The installer's own exit statuses (packaging/windows/quillet.nsi).
                          ExpectedReturnCodes=[
                              {'InstallerReturnCode': 2, 'ReturnResponse': 'invalidParameter'},
                              {'InstallerReturnCode': 3, 'ReturnResponse': 'packageInUse'}],
                          AppsAndFeaturesEntries=[{'DisplayName': 'Quillet',
                                                   'Publisher': publisher,
                                                   'DisplayVersion': version,
                                                   'ProductCode': PRODUCT_CODE}],
                          Installers=installers, ManifestType='installer',
                          ManifestVersion=MANIFEST_VERSION),
        'defaultLocale': dict(common, PackageLocale=LOCALE, Publisher=publisher,
                              PackageName='Quillet', License=args.license,
                              ShortDescription='Send short messages across the local network '
                                               'from the tray',
                              Description='Quillet sends short text messages between the '
                                          'computers of one local network, one UDP datagram '
                                          'each, and steers the dial-up link of the network\'s '
                                          'gateway machine. It lives in the tray; its icon shows '
                                          'whether the gateway is online.',
                              Tags=['lan', 'messenger', 'udp', 'tray'],
                              ManifestType='defaultLocale', ManifestVersion=MANIFEST_VERSION),
    }
    if args.homepage:
        documents['defaultLocale']['PackageUrl'] = args.homepage
    folder = winget_folder(out, identifier, version)
    os.makedirs(folder, exist_ok=True)
    for kind, name in winget_files(identifier).items():
        write_yaml(os.path.join(folder, name), kind, documents[kind])

    scoop = {
        'version': version,
        'description': documents['defaultLocale']['ShortDescription'],
        'license': args.license,
        'url': args.zip_url,
        'hash': sha256(archive).lower(),
        'bin': 'quillet.exe',
        'shortcuts': [['quillet.exe', 'Quillet']],
        'persist': SETTINGS_FILE,
        # Scoop keeps a persisted file as a hard link in the program's folder, and Quillet saves
        # by replacing its file, which ends the link: before an update or an uninstall takes
        # the folder away, its settings go back to the persisted copy (a copy beside it, then a
        # rename, so that a link still in place is never truncated).
        'uninstaller': {'script': [
            '$ini = "$dir\\%s"' % SETTINGS_FILE,
            'if (Test-Path $ini) {',
            '    Copy-Item -LiteralPath $ini -Destination "$persist_dir\\%s.new" -Force'
            % SETTINGS_FILE,
            '    Move-Item -LiteralPath "$persist_dir\\%s.new" -Destination "$persist_dir\\%s" '
            '-Force' % (SETTINGS_FILE, SETTINGS_FILE),
            '}']},
    }
    if args.homepage:
        scoop['homepage'] = args.homepage
    os.makedirs(os.path.join(out, 'scoop'), exist_ok=True)
    with open(os.path.join(out, 'scoop', 'quillet.json'), 'w', encoding='utf-8') as f:
        json.dump(scoop, f, indent=4)
        f.write('\n')
    print(out)
    return check(out, installer, archive)


def schema_errors(document, schema_name):
    with open(os.path.join(SCHEMAS, schema_name), encoding='utf-8') as f:
        schema = json.load(f)
    # The installer schema names its draft by a URI the library does not know: say it here.
    validator_class = (jsonschema.Draft202012Validator if '$defs' in schema
                       else jsonschema.Draft7Validator)
    validator = validator_class(schema, format_checker=jsonschema.FormatChecker())
    return ['%s: %s' % ('/'.join(str(p) for p in e.absolute_path) or '(top)', e.message)
            for e in validator.iter_errors(document)]


def check(out, installer, archive):
    """Returns the faults found in the manifests under `out` (printed), as a list."""
    faults = []

    def fault(where, text):
        faults.append('%s: %s' % (os.path.relpath(where, out), text))

    roots = os.path.join(out, 'winget', 'manifests')
    sets = [root for root, _, files in os.walk(roots) if any(f.endswith('.yaml') for f in files)]
    if len(sets) != 1:
        fault(roots, 'holds %d manifest sets, not one' % len(sets))
    for folder in sets:
        documents = {}
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), encoding='utf-8') as f:
                document = yaml.safe_load(f)
            kind = document.get('ManifestType') if isinstance(document, dict) else None
            if kind not in ('version', 'installer', 'defaultLocale'):
                fault(os.path.join(folder, name), 'is no version, installer or locale manifest')
                continue
            documents[kind] = (name, document)
            for error in schema_errors(document, 'manifest.%s.%s.json' % (kind, MANIFEST_VERSION)):
                fault(os.path.join(folder, name), error)
        if set(documents) != {'version', 'installer', 'defaultLocale'}:
            fault(folder, 'lacks %s' % sorted({'version', 'installer', 'defaultLocale'} -
                                              set(documents)))
            continue
        identifier = documents['version'][1].get('PackageIdentifier', '')
        version = documents['version'][1].get('PackageVersion', '')
        for kind, (name, document) in documents.items():
            where = os.path.join(folder, name)
            if name != winget_files(identifier)[kind]:
                fault(where, 'should be named %s' % winget_files(identifier)[kind])
            for key, value in (('PackageIdentifier', identifier), ('PackageVersion', version),
                               ('ManifestVersion', MANIFEST_VERSION)):
                if document.get(key) != value:
                    fault(where, '%s is %r, not %r' % (key, document.get(key), value))
        if os.path.normpath(folder) != os.path.normpath(winget_folder(out, identifier, version)):
            fault(folder, 'is not the folder of %s %s' % (identifier, version))
        if documents['defaultLocale'][1].get('PackageLocale') != \
                documents['version'][1].get('DefaultLocale'):
            fault(folder, 'the default locale has no locale manifest')
        expected = sha256(installer)
        for entry in documents['installer'][1].get('Installers', []):
            if entry.get('InstallerSha256', '').upper() != expected:
                fault(folder, 'an installer\'s SHA-256 is not that of %s' % installer)
        scopes = [entry.get('Scope') for entry in documents['installer'][1].get('Installers', [])]
        if len(set(scopes)) != len(scopes):
            fault(folder, 'two installers for one scope')

    scoop_path = os.path.join(out, 'scoop', 'quillet.json')
    with open(scoop_path, encoding='utf-8') as f:
        scoop = json.load(f)
    for error in schema_errors(scoop, 'scoop.schema.json'):
        fault(scoop_path, error)
    if scoop.get('hash', '').lower() != sha256(archive).lower():
        fault(scoop_path, 'hash is not that of %s' % archive)
    with zipfile.ZipFile(archive) as z:
        names = set(z.namelist())
    bins = scoop.get('bin', [])
    for program in [bins] if isinstance(bins, str) else bins:
        if program not in names:
            fault(scoop_path, 'bin %s is not in the zip' % program)
    persist = scoop.get('persist', [])
    if SETTINGS_FILE not in ([persist] if isinstance(persist, str) else persist):
        fault(scoop_path, '%s is not persisted' % SETTINGS_FILE)
    if SETTINGS_FILE in names:
        fault(scoop_path, 'the zip holds a %s that an update would put over the user\'s'
              % SETTINGS_FILE)

    for line in faults:
        print(line, file=sys.stderr)
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    commands = parser.add_subparsers(dest='command', required=True)
    writer = commands.add_parser('write', help='write the manifests of a release and check them')
    writer.add_argument('--build', default='build/windows', help='the Windows build folder')
    writer.add_argument('--installer-url', required=True, help='where the installer is published')
    writer.add_argument('--zip-url', required=True, help='where the zip is published')
    writer.add_argument('--out', help='where to write (default: BUILD/manifests)')
    writer.add_argument('--identifier', default='Quillet.Quillet', help='winget package name')
    writer.add_argument('--license', default='Proprietary', help='the licence to name')
    writer.add_argument('--homepage', help='the project\'s home page')
    checker = commands.add_parser('check', help='check manifests written before')
    checker.add_argument('out')
    checker.add_argument('--installer', required=True)
    checker.add_argument('--zip', required=True)
    args = parser.parse_args()
    if args.command == 'write':
        faults = write(args)
    else:
        faults = check(args.out, args.installer, args.zip)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
