#!/usr/bin/env bash
# Signs quillet.exe and the installer the way a release does (packaging/windows/sign.sh, and
# make-installer.sh, which signs the installer and the uninstaller it holds), with a throwaway
# certificate authority and key made here, and verifies both signatures against that authority.
#   test_signing.sh BUILD-FOLDER SOURCE-FOLDER
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The authority, and a code-signing certificate it issues.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Quillet test authority" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" \
    -keyout ca.key -out ca.pem 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=Quillet test signer" \
    -keyout signer.key -out signer.csr 2>/dev/null
printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature" \
    "extendedKeyUsage=codeSigning" >signer.ext
openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
    -extfile signer.ext -out signer.pem 2>/dev/null
# The password only in a file, as a release keeps it.
head -c 18 /dev/urandom | base64 >password
openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem \
    -passout file:password -out signer.p12
export QUILLET_SIGN_PKCS12=$work/signer.p12 QUILLET_SIGN_PASSWORD_FILE=$work/password

verify() {
    osslsigncode verify -CAfile ca.pem -in "$1" >"$1.verify" 2>&1
}
cp "$build/bin/quillet.exe" quillet.exe
if verify quillet.exe; then
    echo "an unsigned quillet.exe passed the verification" >&2
    exit 1
fi
"$source/packaging/windows/sign.sh" quillet.exe
"$build/make-installer.sh" quillet-signed-setup.exe >/dev/null
status=0
for file in quillet.exe quillet-signed-setup.exe; do
    if ! verify "$file" || ! grep -q "Signature verification: ok" "$file.verify"; then
        echo "$file: the signature does not verify" >&2
        cat "$file.verify" >&2
        status=1
    fi
done

# A key without its password file signs nothing.
cp "$build/bin/quillet.exe" unsigned.exe
if QUILLET_SIGN_PASSWORD_FILE=$work/missing "$source/packaging/windows/sign.sh" unsigned.exe \
    2>/dev/null; then
    echo "sign.sh went on without the password file" >&2
    status=1
fi
exit $status
