#!/usr/bin/env bash
# Installs what building and testing Glyphary needs on Debian 12, as root.
# Does nothing when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config git python3
    qt6-base-dev qt6-svg-dev qt6-l10n-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libpugixml-dev rapidjson-dev libcurl4-openssl-dev libzip-dev
    iso-codes openssl ca-certificates
    clang clang-format libclang-rt-14-dev
    locales
    python3-fonttools
    fonts-noto-core fonts-noto-ui-extra fonts-dejavu-core fonts-sil-padauk fonts-sil-mingzat
    fonts-sil-scheherazade fonts-nanum fonts-babelstone-han fonts-hanazono fonts-ancient-scripts
    fonts-unifont
    # System families standing in for the Windows ones of the font table
    fonts-noto-cjk fonts-noto-color-emoji fonts-crosextra-caladea fonts-liberation2
    librsvg2-bin
    # An X server for tests, benchmarks and the tests of popup focus
    xvfb xauth qt6-qpa-plugins libx11-dev
    # Web links of the descriptions open in the desktop's browser through xdg-open
    xdg-utils
    # The program starts fontconfig itself, on a thread, before the window needs it
    libfontconfig-dev
    # Qt's own translation files, which the test of translation files checks
    qt6-translations-l10n
)

# Pinned npm packages (name@version and the registry's dist.integrity), packed into
# $GLYPHARY_DOWNLOAD_DIR/npm/ where the build reads them (CMake GLYPHARY_DOWNLOAD_DIR).
download_dir=${GLYPHARY_DOWNLOAD_DIR:-/var/cache/glyphary}
npm_packages=(
    # Fonts of scripts newer than Debian's Noto files (tools/fonts.tsv; OFL-1.1).
    "@fontsource/noto-sans-kawi@5.3.0 sha512-is10ka5Tfu/JKEB3YrjKaeaxCS+dJrAkZ37yJMR0AYmNjlu7gMcXPzdx5iV5uuzNowMYI0HvOQ9Nfah3d05HDg=="
    "@fontsource/noto-sans-sunuwar@5.3.0 sha512-nJqCx3/i/C4uG53j8qXDk4h48kkTcAg4TxHuNMWgI5BIvhvX2RfjdYp7RIRMJFP99ZHXGy0spR10jIsUAmY1Pw=="
    "@fontsource/noto-serif-dives-akuru@5.3.0 sha512-1BYkB6H3ZluekhrE7BZ7+tAKVD36hCjLrzNoydD0me1YgHEGKKn7hqGyM7pPLtS4bQBgADRDxdLENKkCaZTJcQ=="
    "@fontsource/noto-serif-old-uyghur@5.3.0 sha512-wZ5UEgeM+C5yCQbG2PghAd/fdSkTb9udv9mkl6YEqs4+Qh2zBRPGq56leX9BwQhbNeycyyi1wl6so2Rgfy+6tA=="
    "@fontsource/noto-sans-tangsa@5.3.0 sha512-g0eCc2onM/JygQlsR/V27wy1FtEnbTlYY3VIFlhzV/5txkttC6CsW1pClS1gYIiItAVTAKCdTYOLZUzMQ8/lDw=="
    "@fontsource/kanchenjunga@5.3.0 sha512-6FjPdfHuIKkH1UIkR2++MMa5hPbHbGITxEXiUE6cIjnRXaHd4LcfisFypnR9Bw9QdPh5rhHcyEI2+OZga7LKgQ=="
    "@fontsource/noto-serif-khitan-small-script@5.3.0 sha512-Zb0ma3XHfc+3NKf0aesK91HRc/zjiY0l/TmnnwmtvJadO/WmNQ/q5ijB5ZVRoy0bcqpQdcp6F1LHHzJGkiZZFg=="
    # Emoji pictures (tools/gen_emoji.py; Apache-2.0).
    "@iconify-json/noto@1.2.9 sha512-DQiuXENbun41ch+XPSV55H9FaWKpHTyz46YIKtSaKYD4fIDDzL1tR6H4np/T38jfrTAeI3rcKF0mqHYeZVAuaw=="
)

fetch_npm() {
    local entry spec integrity tgz got
    mkdir -p "$download_dir/npm"
    for entry in "${npm_packages[@]}"; do
        spec=${entry%% *}
        integrity=${entry#* }
        # npm pack names scoped packages "scope-name-version.tgz"
        tgz=$(printf '%s' "$spec" | sed -e 's/^@//' -e 's#/#-#' -e 's/@/-/').tgz
        if [ ! -f "$download_dir/npm/$tgz" ]; then
            echo "Fetching $spec"
            (cd "$download_dir/npm" && npm pack --silent "$spec" >/dev/null)
        fi
        got=sha512-$(openssl dgst -sha512 -binary "$download_dir/npm/$tgz" | base64 -w0)
        if [ "$got" != "$integrity" ]; then
            echo "Integrity mismatch for $spec: $got" >&2
            rm -f "$download_dir/npm/$tgz"
            exit 1
        fi
    done
}

missing=()
if ! command -v npm >/dev/null; then
    missing+=(npm)
fi
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

# A single-byte locale whose toupper() is not ASCII-only ('i' -> 0xDD):
# the tests check that the ASCII case helpers ignore the C library's locale.
test_locale=tr_TR.ISO-8859-9
need_locale=0
if ! locale -a 2>/dev/null | grep -qix 'tr_TR.iso88599'; then
    need_locale=1
fi

if [ ${#missing[@]} -eq 0 ] && [ $need_locale -eq 0 ]; then
    fetch_npm
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    if [ ${#missing[@]} -ne 0 ]; then
        echo "Missing packages: ${missing[*]}; run this script as root to install them." >&2
        exit 1
    fi
    echo "Locale $test_locale is missing (run as root to generate it); its test is skipped." >&2
    exit 0
fi

if [ ${#missing[@]} -ne 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ $need_locale -eq 1 ]; then
    echo "Generating locale $test_locale"
    localedef -i tr_TR -f ISO-8859-9 "$test_locale"
fi

fetch_npm
