# Who the program is, for its metainfo, man page and Debian package. The
# version comes from project() in the top-level CMakeLists.txt. The homepage,
# licence and maintainer are the project's own to settle: these are stand-ins
# until it has a public home.
# The AppStream component id: reverse-DNS of the homepage.
set(QUORVANE_APP_ID "io.github.quorvane.Quorvane")
set(QUORVANE_HOMEPAGE "https://github.com/quorvane/quorvane")
set(QUORVANE_LICENSE "MIT")
set(QUORVANE_MAINTAINER "Quorvane developers <quorvane@users.noreply.github.com>")
