# The Debian package, `cpack -G DEB` in a build tree (scripts/make-package.sh makes one):
# brisklet_VERSION_ARCH.deb, installed under /usr whatever the build's own prefix. It carries
# the components Program and Package, never LocalState: each user's album database is made on
# first use in the user's own data folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brisklet)
set(CPACK_PACKAGE_VENDOR "Tessaly Software Developers")
set(CPACK_PACKAGE_CONTACT "Tessaly Software Developers <brisklet@tessaly.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture albums and slide shows for the web browser")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Brisklet is a desktop companion for the web browser. From the browser's\n"
    "context menu pictures go into a slide-show list or into named picture\n"
    "albums kept in a local database. Brisklet's own window shows album\n"
    "galleries and slide shows, downloads a gallery's pictures and makes a\n"
    "thumbnail album of every picture on a page.\n"
    "\n"
    "The package registers Brisklet's native messaging host with Chromium and\n"
    "Firefox; the browser extension is in /usr/share/brisklet/webextension.")

set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Program Package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt reads WebP, TIFF and SVG pictures through plugins the program does not link, so the
# shared-library scan cannot find them; AVIF pictures go through libavif, which it links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins, libqt6svg6, libavif15")
# Opening the tutorial and pictures in the user's browser goes through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "chromium | firefox-esr, hardinfo")
# The system-wide registration with Chromium lies in /etc: the administrator's to change.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
