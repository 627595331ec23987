#!/usr/bin/env bash
# Signs Windows programs in place with Authenticode (osslsigncode), when a key is given:
#   QUILLET_SIGN_PKCS12          the PKCS#12 file with the key and its certificate chain
#   QUILLET_SIGN_PASSWORD_FILE   a file holding its password (never the password itself: a
#                                command line shows up in build logs and process lists)
#   QUILLET_SIGN_TIMESTAMP_URL   optional: a time-stamping server, so that the signature stays
#                                valid after the certificate expires
# Without QUILLET_SIGN_PKCS12 it does nothing.
#   sign.sh FILE...
set -euo pipefail
[[ -n "${QUILLET_SIGN_PKCS12:-}" ]] || exit 0
if [[ ! -r "$QUILLET_SIGN_PKCS12" || ! -r "${QUILLET_SIGN_PASSWORD_FILE:-}" ]]; then
    echo "sign.sh: QUILLET_SIGN_PKCS12 and QUILLET_SIGN_PASSWORD_FILE must name readable files" >&2
    exit 1
fi
timestamp=()
[[ -z "${QUILLET_SIGN_TIMESTAMP_URL:-}" ]] || timestamp=(-ts "$QUILLET_SIGN_TIMESTAMP_URL")
for file in "$@"; do
    signed="$file.signing"
    rm -f "$signed"
    osslsigncode sign -pkcs12 "$QUILLET_SIGN_PKCS12" -readpass "$QUILLET_SIGN_PASSWORD_FILE" \
        -h sha256 -n Quillet "${timestamp[@]}" -in "$file" -out "$signed" >/dev/null
    mv -f "$signed" "$file"
done
