# Who the program is, for its metainfo and man page. The version comes from
# project() in the top-level CMakeLists.txt; the Debian package's own
# identity (maintainer, licence) is in debian/control and debian/copyright.
# The project has no public home yet: until it has, nothing names a homepage
# or a screenshot address, and the maintainer in debian/ is a stand-in.
# The AppStream component id, reverse-DNS as AppStream asks; a stand-in too.
set(QUORVANE_APP_ID "io.github.quorvane.Quorvane")
set(QUORVANE_LICENSE "MIT")
