// libfennimar_host is made of the host's static libraries, linked in whole; this is its only
// source of its own. It names the library for a reader of the binary.
namespace fennimar {
extern const char* const kHostLibraryName;
const char* const kHostLibraryName = "fennimar_host";
}  // namespace fennimar
