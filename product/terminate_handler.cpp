// The C++ library's default terminate handler prints the type and message of
// the uncaught exception, which pulls the symbol demangler and stdio into the
// image. A GUI process has nowhere to print to, so it simply aborts.
#include <cstdlib>

namespace __gnu_cxx {
[[noreturn]] void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
