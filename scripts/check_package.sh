#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks what a user would install: unpacks it
# into a temporary folder, checks its control fields, validates the desktop entry and its icon,
# renders the man pages with groff's warnings on, and runs the unpacked programs: the checker's
# --version and one shared pair (skipped when ../shared is missing), the window's --help and
# --version without a display, and the window for a moment under Qt's offscreen platform; then
# runs lintian on the package.
set -euo pipefail
cd "$(dirname "$0")/.."

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
scripts/package.sh | tee "$scratch/package.log"
deb=$(tail -n 1 "$scratch/package.log")

fail() {
    echo "package check FAILED: $*" >&2
    exit 1
}

root=$scratch/root
dpkg-deb -x "$deb" "$root"
version=$(dpkg-deb -f "$deb" Version)
echo "== package $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
dpkg-deb -f "$deb" Package Version Section Depends

# Depends comes from dpkg-shlibdeps; the window needs Qt's widgets and every program the C library.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

for file in usr/bin/pushtally usr/bin/pushtally-check usr/share/applications/pushtally.desktop \
    usr/share/icons/hicolor/scalable/apps/pushtally.svg usr/share/man/man1/pushtally.1.gz \
    usr/share/man/man1/pushtally-check.1.gz usr/share/doc/pushtally/copyright \
    usr/share/doc/pushtally/changelog.gz; do
    [[ -f $root/$file ]] || fail "$file is missing"
done

echo "== desktop entry and icon"
desktop=$root/usr/share/applications/pushtally.desktop
validation=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $validation"
[[ -z $validation ]] || fail "desktop-file-validate: $validation"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ $(file -b --mime-type "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg") == image/svg+xml ]] \
    || fail "the icon $icon is not an SVG picture"
grep -qx 'Exec=pushtally %f' "$desktop" || fail "the desktop entry does not run pushtally %f"

echo "== man pages"
for page in "$root"/usr/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man $(basename "$page"): $warnings"
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page")
    [[ $rendered == *"Pushtally $version"* ]] \
        || fail "man $(basename "$page") does not name version $version"
done

echo "== the unpacked programs"
checker=$root/usr/bin/pushtally-check
[[ $("$checker" --version) == "pushtally-check $version" ]] \
    || fail "pushtally-check --version says '$("$checker" --version)', not version $version"
# The window's "About Pushtally" tooltip, a literal in the program, names the same version.
grep -aq "Pushtally $version, " "$root/usr/bin/pushtally" \
    || fail "the window's About tooltip does not name version $version"
data=../shared/data
if [[ -f $data/index.tsv ]]; then
    # The first pair that the replay takes whole: it solves its level with every letter counted.
    IFS=$'\t' read -r name _ _ _ letters pushes _ \
        < <(tail -n +2 "$data/index.tsv" | awk -F '\t' '$5 <= 32766' | head -n 1)
    report=$("$checker" "$data/pairs/$name.xsb" "$data/pairs/$name.lurd") \
        || fail "pushtally-check rejects the shared pair $name"
    grep -qE "^  Map solved: +YES$" <<<"$report" || fail "$name: the map is not solved"
    grep -qE "^  Moves: +$letters$" <<<"$report" || fail "$name: not $letters moves"
    grep -qE "^  Pushes: +$pushes$" <<<"$report" || fail "$name: not $pushes pushes"
    echo "checked the shared pair $name: $letters moves, $pushes pushes"
else
    echo "SKIPPED: the check of a shared pair, no shared data at $data"
fi

# Help and the version come without a display: no DISPLAY, no WAYLAND_DISPLAY, the default
# platform.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
help=$("${no_display[@]}" "$root/usr/bin/pushtally" --help) || fail "pushtally --help failed"
[[ $help == *"[FILE]"* ]] || fail "pushtally --help does not list FILE: $help"
[[ $("${no_display[@]}" "$root/usr/bin/pushtally" --version) == "pushtally $version" ]] \
    || fail "pushtally --version does not say 'pushtally $version' without a display"

# The window stays open until it is closed, so timeout ends it (status 124); any other status,
# a crash included, is a failure.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/pushtally" || status=$?
((status == 124)) || fail "the unpacked pushtally ended with status $status within 3 seconds"
echo "the unpacked pushtally ran 3 seconds under the offscreen platform"
# lintian judges the package as Debian's archive would; it prints nothing for a clean one.
# Its complaint about running as root goes to standard error, which is left alone.
findings=$(lintian "$deb") || fail "lintian: $findings"
[[ -z $findings ]] || fail "lintian: $findings"
echo "lintian found nothing"
echo "Package checks passed: $deb"
